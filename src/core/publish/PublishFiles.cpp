#include "core/publish/PublishFiles.h"

#include "core/common/LineBreaks.h"
#include "core/publish/BatchWrites.h"

#include "core/common/AtomicWrite.h"
#include "core/shell/Registry.h"
#include "core/workspace/documents/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vm::publish {

namespace {

bool isSameFile(const QString &path, const QString &source)
{
    const QFileInfo target(path);
    return target.exists() && target.canonicalFilePath() == QFileInfo(source).canonicalFilePath();
}

const ReplaceCode *findCode(const QList<ReplaceCode> &codes, QStringView name)
{
    for (const ReplaceCode &code : codes)
        if (code.name.compare(name, Qt::CaseInsensitive) == 0)
            return &code;
    return nullptr;
}

} // namespace

QString isSourceMessage(const QString &source)
{
    return source + QLatin1String(IsSourceSkipping);
}

int lineLengthFromText(const QString &text)
{
    bool number = false;
    const int length = text.trimmed().toInt(&number);
    return number && length >= MinLineLength && length <= MaxLineLength ? length
                                                                        : DefaultLineLength;
}

PublishOptions storedPublishOptions(settings::SettingsBackend &backend)
{
    PublishOptions options;
    options.publishTo = settings::read(keys::PublishTo, backend);
    options.removeComments = settings::read(keys::PublishRemoveComments, backend);
    options.removeBlankLines = settings::read(keys::RemoveBlankLines, backend);
    options.compact = settings::read(keys::CompactFile, backend);
    options.wrap = settings::read(keys::WrapText, backend);
    options.lineLength = lineLengthFromText(settings::read(keys::LineLength, backend));
    if (settings::read(keys::TagsUpperCase, backend))
        options.tagCase = TagCase::Upper;
    else if (settings::read(keys::TagsLowerCase, backend))
        options.tagCase = TagCase::Lower;
    else if (settings::read(keys::TagsNoChange, backend))
        options.tagCase = TagCase::Keep;
    settings::Registry registry(backend);
    if (registry.openKey(settings::keyText(keys::ReplaceCodesKey), false)) {
        for (const QString &name : registry.getValueNames())
            options.codes.append({name, registry.readString(name)});
        registry.closeKey();
    }
    return options;
}

QString targetPath(const QString &folder, const QString &fileName)
{
    return folder.endsWith(u'/') ? folder + fileName : folder + u'/' + fileName;
}

PublishedText publishText(QString text, const QString &fileName, const QString &folder,
                          const PublishOptions &options)
{
    PublishedText result;
    result.fileName = fileName;
    const QString matchFolder =
        options.matchFolder.isEmpty() ? options.publishTo : options.matchFolder;
    protectRevisionMarkers(text);
    QList<ReplaceCode> codes = options.codes;
    if (const ReplaceCode *rules = findCode(codes, QString::fromLatin1(NameChangeRules))) {
        NameChange changed = applyNameChanges(std::move(text), fileName, rules->value, matchFolder);
        text = std::move(changed.text);
        result.fileName = std::move(changed.fileName);
        codes.removeIf([](const ReplaceCode &code) {
            return code.name.compare(QLatin1String(NameChangeRules), Qt::CaseInsensitive) == 0;
        });
    }
    if (options.removeComments)
        text = removeComments(text);
    restoreRevisionMarkers(text);

    CodeContext context;
    context.codes = std::move(codes);
    context.matchFolder = matchFolder;
    context.fileName = result.fileName;
    context.fullPath = QDir::cleanPath(QDir(folder).absoluteFilePath(result.fileName));
    context.previewMode = options.previewMode;
    context.now = options.now;
    context.locale = options.locale;
    CodeFlags flags; // each page starts with both cleared
    // A page without codes is kept as it is, not copied.
    if (text.contains(u"{{")) {
        Expansion expansion = expandCodes(text, context, flags);
        result.unclosedCondition = expansion.unclosedCondition;
        if (expansion.error) {
            result.codeError = std::move(expansion.error);
            return result;
        }
        text = std::move(expansion.text);
    }

    if (options.tagCase != TagCase::Keep)
        text = changeTagCase(text, options.tagCase);
    if (options.removeBlankLines)
        text = removeBlankLines(text);
    // Each pass's text replaces the one before it as soon as it is made, so that no more than
    // two are held at once.
    if (options.compact) {
        text = squeezeBlanks(text);
        text = joinLines(text);
        if (options.wrap)
            text = wrapLines(text, options.lineLength);
    }
    result.text = asCrLfLines(untilPageEnd(text));
    return result;
}

PublishOutcome publishFiles(const QStringList &files, const PublishOptions &options,
                            const PublishEvents &events)
{
    PublishOutcome outcome;
    const auto fail = [&](FailureKind kind, const QString &path, const QString &message) {
        PublishFailure failure{kind, path, message};
        outcome.failures.append(failure);
        if (events.failed)
            events.failed(failure);
    };

    for (const QString &source : files) {
        Result<workspace::LoadedText> loaded = workspace::readDocumentFile(source);
        if (!loaded) {
            fail(FailureKind::Unreadable, source, loaded.error().message);
            outcome.ended = true;
            return outcome;
        }
        // The passes work on the engine's form; the conversions are single passes, where
        // replacing each break by QString::replace grows with the square of the page.
        QString text = common::withCrLfBreaks(loaded.value().text);
        if (!text.isEmpty() && !text.endsWith(u"\r\n"))
            text += QStringLiteral("\r\n");
        const QFileInfo info(source);
        PublishedText page =
            publishText(std::move(text), info.fileName(), info.absolutePath(), options);
        if (page.unclosedCondition)
            fail(FailureKind::UnclosedCondition, source,
                 QString::fromLatin1(UnclosedConditionMessage));
        if (page.codeError) {
            fail(FailureKind::CodeError, source, *page.codeError);
            outcome.ended = true;
            return outcome;
        }

        const QString target = targetPath(options.publishTo, page.fileName);
        if (isSameFile(target, source)) {
            fail(FailureKind::IsSource, target, isSourceMessage(source));
            continue;
        }
        workspace::FileFormat format = loaded.value().format;
        format.lineEnding = workspace::LineEnding::CrLf;
        page.text = common::withLfBreaks(page.text);
        const std::optional<QByteArray> bytes = workspace::encodeDocument(page.text, format);
        if (!bytes) {
            const std::optional<QChar> c =
                workspace::firstUnencodableCharacter(page.text, format.encoding);
            fail(FailureKind::WriteFailed, target,
                 QStringLiteral("The page is a Windows-1252 file, which cannot hold the "
                                "character \"%1\"")
                     .arg(c ? QString(*c) : QString()));
            outcome.ended = true;
            return outcome;
        }
        if (const Status written = options.syncFolderEachFile
                                       ? common::writeFileAtomically(target, *bytes)
                                       : writeFileSyncingFolderLater(target, *bytes);
            !written) {
            fail(FailureKind::WriteFailed, target, written.error().message);
            outcome.ended = true;
            return outcome;
        }
        outcome.published.append({source, target});
        if (events.published)
            events.published(outcome.published.last());
    }

    for (const QString &folder : options.copyTo) {
        if (folder.isEmpty() || (events.confirmCopy && !events.confirmCopy(folder)))
            continue;
        for (const QString &source : files) {
            const QString copy = targetPath(folder, QFileInfo(source).fileName());
            if (isSameFile(copy, source)) {
                fail(FailureKind::IsSource, copy, isSourceMessage(source));
                continue;
            }
            QFile in(source);
            if (!in.open(QIODevice::ReadOnly)) {
                fail(FailureKind::CopyFailed, copy,
                     QStringLiteral("%1: %2").arg(QLatin1String(CopyFailedMessage),
                                                  in.errorString()));
                continue;
            }
            const QByteArray bytes = in.readAll();
            if (const Status written = common::writeFileAtomically(copy, bytes); !written) {
                fail(FailureKind::CopyFailed, copy,
                     QStringLiteral("%1: %2").arg(QLatin1String(CopyFailedMessage),
                                                  written.error().message));
                continue;
            }
            outcome.copies.append({source, copy});
            if (events.copied)
                events.copied(outcome.copies.last());
        }
    }
    return outcome;
}

} // namespace vm::publish
