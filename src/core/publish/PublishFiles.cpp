/*
 * Turns source pages into published ones and copies the sources to further folders. publishFiles
 * drives a run: preparePage reads a page, hands its text to publishText for the passes, works out
 * the target and encodes the result, and the bytes then go to a DurableWrites queue that reports
 * back through callbacks. The callbacks change the run's outcome, so the queue is finished before
 * each return. Failures travel as data: a page carries its own list and says whether the run must
 * end. Copying starts only when all pages have gone through without ending the run.
 */
#include "core/publish/PublishFiles.h"

#include "core/common/CharSearch.h"
#include "core/common/DurableWrites.h"
#include "core/shell/Registry.h"
#include "core/workspace/documents/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vm::publish {

namespace {

// Canonical paths see through links and "..", so a target that reaches the source by another route
// is still recognised. The existence test comes first because canonicalFilePath() is empty for a
// missing file, and two empty paths would compare equal.
bool isSameFile(const QString &path, const QString &source)
{
    const QFileInfo target(path);
    return target.exists() && target.canonicalFilePath() == QFileInfo(source).canonicalFilePath();
}

// The pointer leads into `codes` and holds only until that list is changed. With several codes of
// one name the first wins.
const ReplaceCode *findCode(const QList<ReplaceCode> &codes, QStringView name)
{
    for (const ReplaceCode &code : codes)
        if (code.name.compare(name, Qt::CaseInsensitive) == 0)
            return &code;
    return nullptr;
}

// Whether the eight characters at `s` are all ASCII.
bool eightAscii(const char16_t *s)
{
#if VM_CHAR_SEARCH_SSE2
    // The caller must have eight characters left at `s`; no alignment is needed. The mask 0xFF80
    // keeps the bits that an ASCII character has clear, so every unit must come out as zero, which
    // sets all 16 bits of the byte mask.
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
    const __m128i high = _mm_and_si128(units, _mm_set1_epi16(short(0xFF80)));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
#else
    for (int k = 0; k < 8; ++k) {
        if (s[k] >= 0x80)
            return false;
    }
    return true;
#endif
}

// The bytes of a published text in its page's encoding, taking no more memory than they need;
// none when a character cannot be written in it (for UTF-8: an unpaired surrogate). Runs of
// ASCII go eight characters at a time.
std::optional<QByteArray> encodePage(const QString &text, common::TextEncoding encoding)
{
    if (encoding == common::TextEncoding::Windows1252)
        return common::encodeText(text, encoding);
    const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    const qsizetype bomBytes = encoding == common::TextEncoding::Utf8WithBom ? 3 : 0;
    // The length first, so that the bytes are made once and at their size.
    qsizetype length = bomBytes;
    // This pass only counts, and must choose the same branches as the writing pass below, as the
    // buffer gets exactly this size. "é" counts 2, "€" counts 3 and a surrogate pair counts 4.
    for (qsizetype i = 0; i < n;) {
        if (i + 8 <= n && eightAscii(s + i)) {
            length += 8;
            i += 8;
            continue;
        }
        const char16_t c = s[i++];
        if (c < 0x80) {
            ++length;
        } else if (c < 0x800) {
            length += 2;
        } else if (!QChar::isSurrogate(c)) {
            length += 3;
        } else if (QChar::isHighSurrogate(c) && i < n && QChar::isLowSurrogate(s[i])) {
            length += 4;
            // `i` already stands on the low half, so one more step passes the pair.
            ++i;
        } else {
            return std::nullopt;
        }
    }
    // The buffer can stay uninitialised because the second pass fills every byte counted.
    QByteArray bytes(length, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(bytes.data());
    if (bomBytes > 0) {
        *out++ = 0xEF;
        *out++ = 0xBB;
        *out++ = 0xBF;
    }
    for (qsizetype i = 0; i < n;) {
        if (i + 8 <= n && eightAscii(s + i)) {
#if VM_CHAR_SEARCH_SSE2
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
            // Packing narrows each unit to a byte and leaves values below 0x80 as they are. Only
            // the low eight bytes are stored, so nothing is written past the eight that were
            // counted.
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(units, units));
#else
            for (int k = 0; k < 8; ++k)
                out[k] = static_cast<unsigned char>(s[i + k]);
#endif
            out += 8;
            i += 8;
            continue;
        }
        const char16_t c = s[i++];
        if (c < 0x80) {
            *out++ = static_cast<unsigned char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *out++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            // The low half is read without a check since the first pass has already refused
            // unpaired surrogates. U+1F600, for example, becomes F0 9F 98 80.
            const char32_t u = QChar::surrogateToUcs4(c, s[i++]);
            *out++ = static_cast<unsigned char>(0xF0 | (u >> 18));
            *out++ = static_cast<unsigned char>(0x80 | ((u >> 12) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        }
    }
    return bytes;
}

} // namespace

QString isSourceMessage(const QString &source)
{
    return source + QLatin1String(IsSourceSkipping);
}

// Surrounding blanks are allowed: " 120 " gives 120, while "24", "201" and "wide" all give 80.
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
    // The three settings are tried in this order, so upper case wins when several are set. With
    // none set the default of PublishOptions stays, which is upper case too.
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
    // Only "/" counts as an ending separator, and an empty folder gives "/" and the name.
    return folder.endsWith(u'/') ? folder + fileName : folder + u'/' + fileName;
}

// The order of the passes is part of the result. Name changes come first because the codes see the
// new file name, and the line breaks are settled last because encodePage writes the text as it
// stands.
PublishedText publishText(QString text, const QString &fileName, const QString &folder,
                          const PublishOptions &options)
{
    PublishedText result;
    result.fileName = fileName;
    const QString matchFolder =
        options.matchFolder.isEmpty() ? options.publishTo : options.matchFolder;
    // The markers stay protected through the name changes and the comment removal, and are
    // restored before the codes are expanded.
    protectRevisionMarkers(text);
    QList<ReplaceCode> codes = options.codes;
    if (const ReplaceCode *rules = findCode(codes, QString::fromLatin1(NameChangeRules))) {
        NameChange changed = applyNameChanges(std::move(text), fileName, rules->value, matchFolder);
        text = std::move(changed.text);
        result.fileName = std::move(changed.fileName);
        // The rules are taken out, under any spelling of case, so that the expansion does not
        // treat them as an ordinary replacement. `rules` points into this list and must not be
        // used afterwards.
        codes.removeIf([](const ReplaceCode &code) {
            return code.name.compare(QLatin1String(NameChangeRules), Qt::CaseInsensitive) == 0;
        });
    }
    if (options.removeComments)
        removeCommentsInPlace(text);
    restoreRevisionMarkers(text);

    CodeContext context;
    context.codes = std::move(codes);
    context.matchFolder = matchFolder;
    context.fileName = result.fileName;
    // The full path joins the source's folder with the changed name; it is not the path of the
    // target.
    context.fullPath = QDir::cleanPath(QDir(folder).absoluteFilePath(result.fileName));
    context.previewMode = options.previewMode;
    context.now = options.now;
    context.locale = options.locale;
    CodeFlags flags; // each page starts with both cleared
    if (text.contains(u"{{")) {
        ExpansionNotes expansion = expandCodesInPlace(text, context, flags);
        // Noted before the error test, so that a page with both problems reports both. On an error
        // the text of the result stays empty.
        result.unclosedCondition = expansion.unclosedCondition;
        if (expansion.error) {
            result.codeError = std::move(expansion.error);
            return result;
        }
    }

    // Every pass rewrites the page in its own buffer, so that a run holds one copy of it.
    if (options.tagCase != TagCase::Keep)
        changeTagCaseInPlace(text, options.tagCase);
    if (options.removeBlankLines)
        removeBlankLinesInPlace(text);
    // The line length reaches the pass only when wrapping is on, and without `compact` the wrap
    // option has no effect.
    if (options.compact)
        compactTextInPlace(text,
                           options.wrap ? std::optional<int>(options.lineLength) : std::nullopt);
    cutAfterPageEndInPlace(text);
    asCrLfLinesInPlace(text);
    result.text = std::move(text);
    return result;
}

// A page without bytes has at least one failure. `ends` separates the failures that stop the run
// from the one for a target that is its own source, which only skips the page.
PreparedPage preparePage(const QString &source, const PublishOptions &options)
{
    PreparedPage page;
    page.source = source;
    const auto fail = [&](FailureKind kind, const QString &path, const QString &message) {
        page.failures.append({kind, path, message, source});
    };
    // The page is decoded with CR LF breaks in one pass, and the file's bytes let go.
    Result<common::DecodedText> loaded = workspace::readEngineDocument(source);
    if (!loaded) {
        fail(FailureKind::Unreadable, source, loaded.error().message);
        page.ends = true;
        return page;
    }
    const common::TextEncoding encoding = loaded.value().encoding;
    QString text = std::move(loaded.value().text);
    // A last line without a break gets one before the passes run: "abc" becomes "abc" and CR LF.
    // An empty page stays empty.
    if (!text.isEmpty() && !text.endsWith(u"\r\n")) {
        text.reserve(text.size() + 2);
        text += QStringLiteral("\r\n");
    }
    const QFileInfo info(source);
    PublishedText published =
        publishText(std::move(text), info.fileName(), info.absolutePath(), options);
    // Only a warning, so the page goes on to be encoded unless something else stops it.
    if (published.unclosedCondition)
        fail(FailureKind::UnclosedCondition, source, QString::fromLatin1(UnclosedConditionMessage));
    if (published.codeError) {
        fail(FailureKind::CodeError, source, *published.codeError);
        page.ends = true;
        return page;
    }

    page.target = targetPath(options.publishTo, published.fileName);
    // This can be tested only now, since the name changes may have given the page another name
    // than its source.
    if (isSameFile(page.target, source)) {
        fail(FailureKind::IsSource, page.target, isSourceMessage(source));
        return page;
    }
    // The published text has CR LF breaks only, as the target is written.
    page.bytes = encodePage(published.text, encoding);
    // The encoding is the one the source was read in, so characters brought in by codes or name
    // changes may not fit it. The first such character is looked up for the message.
    if (!page.bytes) {
        const std::optional<QChar> c =
            workspace::firstUnencodableCharacter(published.text, encoding);
        fail(FailureKind::WriteFailed, page.target,
             QStringLiteral("The page is a Windows-1252 file, which cannot hold the "
                            "character \"%1\"")
                 .arg(c ? QString(*c) : QString()));
        page.ends = true;
    }
    return page;
}

PublishOutcome publishFiles(const QStringList &files, const PublishOptions &options,
                            const PublishEvents &events)
{
    PublishOutcome outcome;
    const auto fail = [&](const PublishFailure &failure) {
        outcome.failures.append(failure);
        if (events.failed)
            events.failed(failure);
    };

    // The targets are written while the next pages are read and rewritten; a target that
    // cannot be written ends the run.
    common::DurableWrites writes;
    // Each turn prepares one page and queues its write, whose result may arrive in a later turn
    // through the callback.
    for (const QString &source : files) {
        writes.waitFor(source); // a page written earlier in the run is read as written
        PreparedPage page = preparePage(source, options);
        // Waiting lets the callbacks of earlier pages run first, so the caller hears events in the
        // order of the files.
        if (!page.failures.isEmpty())
            writes.wait(); // what was written before is told before
        for (const PublishFailure &failure : std::as_const(page.failures))
            fail(failure);
        if (page.ends) {
            outcome.ended = true;
            writes.finish();
            return outcome;
        }
        // The page was skipped without ending the run, and its failure has been told above.
        if (!page.bytes)
            continue;
        // `source` is captured by value because the callback can outlast this turn of the loop.
        // The outcome and `fail` are captured by reference, which holds as long as the queue is
        // finished before the method returns.
        writes.write(
            {page.target, std::move(*page.bytes), std::nullopt},
            [&, source](const QString &target, const Status &written) {
                if (!written) {
                    fail({FailureKind::WriteFailed, target, written.error().message, source});
                    outcome.ended = true;
                    return;
                }
                outcome.published.append({source, target});
                if (events.published)
                    events.published(outcome.published.last());
            });
        // The failure seen here may belong to an earlier file whose write has only now been
        // reported.
        if (outcome.ended)
            break;
    }
    // Writes still under way can fail too, so `ended` is settled only after this, and no copy is
    // made before it is known.
    writes.finish();
    if (outcome.ended)
        return outcome;

    for (const QString &folder : options.copyTo) {
        // An empty folder is passed over before the question is asked, so confirmCopy never gets
        // an empty name.
        if (folder.isEmpty() || (events.confirmCopy && !events.confirmCopy(folder)))
            continue;
        for (const QString &source : files) {
            // The copy takes the name of the source, not the name that the changes gave the
            // published page.
            const QString copy = targetPath(folder, QFileInfo(source).fileName());
            if (isSameFile(copy, source)) {
                fail({FailureKind::IsSource, copy, isSourceMessage(source), source});
                continue;
            }
            // The source may itself be the target of a write made earlier in the run, and must
            // then be read after that write.
            writes.waitFor(source);
            QFile in(source);
            if (!in.open(QIODevice::ReadOnly)) {
                fail({FailureKind::CopyFailed, copy,
                      QStringLiteral("%1: %2").arg(QLatin1String(CopyFailedMessage),
                                                   in.errorString()),
                      source});
                continue;
            }
            // The bytes are copied as they are, without the passes or any change of encoding.
            writes.write({copy, in.readAll(), std::nullopt},
                         [&, source, copy](const QString &, const Status &written) {
                             if (!written) {
                                 fail(
                                     {FailureKind::CopyFailed, copy,
                                      QStringLiteral("%1: %2").arg(QLatin1String(CopyFailedMessage),
                                                                   written.error().message),
                                      source});
                                 // `ended` is left alone: a failed copy is recorded and the other
                                 // files and folders are still tried.
                                 return;
                             }
                             outcome.copies.append({source, copy});
                             if (events.copied)
                                 events.copied(outcome.copies.last());
                         });
        }
        // Finishing each folder tells all its copies before the next folder is asked about. The
        // queue is used again after a finish, as it was after the pages.
        writes.finish();
    }
    return outcome;
}

} // namespace vm::publish
