#include "core/publish/BatchPublish.h"

#include "core/common/AtomicWrite.h"
#include "core/common/DateTimeSerial.h"
#include "core/publish/BatchWrites.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vm::publish {

namespace {

void addOnce(QStringList &list, const QString &path)
{
    for (const QString &known : list) {
        if (workspace::samePath(known, path))
            return;
    }
    list.append(path);
}

bool isSameFile(const QString &path, const QString &source)
{
    const QFileInfo target(path);
    return target.exists() && target.canonicalFilePath() == QFileInfo(source).canonicalFilePath();
}

bool endsTheRun(FailureKind kind)
{
    return kind == FailureKind::Unreadable || kind == FailureKind::CodeError ||
           kind == FailureKind::WriteFailed;
}

// A copy of `source` at `target`, written atomically and given the source's modification
// time (so that a later copy can tell a target that was changed since).
// The folder's entries are synced by the caller, once after its last file.
Status copyKeepingTime(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Error{in.errorString(), source};
    const QByteArray bytes = in.readAll();
    const QDateTime modified = in.fileTime(QFileDevice::FileModificationTime);
    in.close();
    return writeFileSyncingFolderLater(target, bytes, modified);
}

// The folders written to, each synced once.
class FolderSyncs {
public:
    void add(const QString &folder)
    {
        const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        if (!m_folders.contains(clean))
            m_folders.append(clean);
    }
    void syncAll()
    {
        for (const QString &folder : std::as_const(m_folders))
            common::syncFolder(folder);
        m_folders.clear();
    }
    ~FolderSyncs() { syncAll(); }

private:
    QStringList m_folders;
};

} // namespace

BatchOutcome publishBatch(const BatchRequest &request, const BatchEvents &events)
{
    BatchOutcome outcome;
    outcome.expected = int(request.files.size() * request.folders.size());
    const auto fail = [&](const PublishFailure &failure) {
        outcome.failures.append(failure);
        if (events.run.failed)
            events.run.failed(failure);
    };

    // Each file saved if asked and stamped first.
    const QDateTime now = request.now.isValid() ? request.now : QDateTime::currentDateTime();
    const double serial = common::toDateTimeSerial(now);
    QStringList files;
    FolderSyncs syncs; // every way out syncs the folders written to
    for (const QString &file : request.files) {
        QString reason;
        if (events.beforeFile && !events.beforeFile(file, reason)) {
            outcome.stopReason = reason;
            return outcome;
        }
        if (request.revision != Revision::None) {
            syncs.add(QFileInfo(file).absolutePath());
            if (const Status stamped = restampFile(file, request.revision, serial, false);
                !stamped) {
                outcome.unreadable = true;
                fail({FailureKind::Unreadable, file, stamped.error().message});
                if (request.stopOnFailure) {
                    outcome.stopReason = file + QStringLiteral(": ") + stamped.error().message;
                    return outcome;
                }
                continue;
            }
            if (events.stamped)
                events.stamped(file, serial);
        }
        files.append(file);
    }
    syncs.syncAll();

    PublishEvents run = events.run;
    run.confirmCopy = {}; // no copies inside the runs: they are made once, at the end
    std::optional<PublishFailure> stopping;
    run.failed = [&](const PublishFailure &failure) {
        if (failure.kind == FailureKind::Unreadable)
            outcome.unreadable = true;
        if (endsTheRun(failure.kind) && !stopping)
            stopping = failure;
        fail(failure);
    };
    for (const QString &folder : request.folders) {
        if (!QFileInfo(folder).isDir()) {
            outcome.missingFolders.append(folder);
            if (events.folderMissing)
                events.folderMissing(folder);
            continue;
        }
        PublishOptions options = request.options;
        options.publishTo = folder;
        options.matchFolder =
            request.options.matchFolder.isEmpty() ? folder : request.options.matchFolder;
        options.copyTo.clear();
        options.syncFolderEachFile = false;
        syncs.add(folder);
        for (const QString &file : files) {
            if (events.publishing)
                events.publishing(file, folder);
            stopping.reset();
            const PublishOutcome one = publishFiles({file}, options, run);
            for (const PublishedFile &published : one.published) {
                outcome.published.append(published);
                ++outcome.written;
                addOnce(outcome.writtenFiles, published.source);
                addOnce(outcome.writtenFolders, folder);
            }
            if (stopping && request.stopOnFailure) {
                outcome.stopReason = stopping->path + QStringLiteral(": ") + stopping->message;
                return outcome;
            }
        }
        syncs.syncAll();
    }

    // The copy-to folders: asked once each, every source copied there once.
    for (const QString &folder : request.options.copyTo) {
        if (folder.isEmpty() || (events.run.confirmCopy && !events.run.confirmCopy(folder)))
            continue;
        syncs.add(folder);
        for (const QString &source : files) {
            if (events.copying)
                events.copying(source, folder);
            const QString copy = targetPath(folder, QFileInfo(source).fileName());
            if (isSameFile(copy, source)) {
                fail({FailureKind::IsSource, copy, isSourceMessage(source)});
                continue;
            }
            if (const Status written = copyKeepingTime(source, copy); !written) {
                fail({FailureKind::CopyFailed, copy,
                      QStringLiteral("%1: %2").arg(QLatin1String(CopyFailedMessage),
                                                   written.error().message)});
                continue;
            }
            outcome.copies.append({source, copy});
            if (events.run.copied)
                events.run.copied(outcome.copies.last());
        }
    }
    return outcome;
}

QString completionMessage(const BatchOutcome &outcome)
{
    if (outcome.complete())
        return QString::fromLatin1(PublicationCompleted);
    return QStringLiteral("Publication not completed: %1 of %2 copies were written.")
        .arg(outcome.written)
        .arg(outcome.expected);
}

CopyOutcome copyBatch(const QStringList &files, const QStringList &folders,
                      const CopyEvents &events)
{
    CopyOutcome outcome;
    outcome.expected = int(files.size() * folders.size());
    const auto fail = [&](const PublishFailure &failure) {
        outcome.failures.append(failure);
        if (events.failed)
            events.failed(failure);
    };

    // The targets newer than their sources, asked about once before anything is copied.
    QStringList newer;
    for (const QString &folder : folders) {
        for (const QString &source : files) {
            const QFileInfo target(targetPath(folder, QFileInfo(source).fileName()));
            if (target.exists() && !isSameFile(target.filePath(), source) &&
                target.lastModified() > QFileInfo(source).lastModified())
                newer.append(target.filePath());
        }
    }
    NewerAnswer answer = NewerAnswer::Skip;
    if (!newer.isEmpty() && events.replaceNewer)
        answer = events.replaceNewer(newer);
    if (answer == NewerAnswer::Cancel) {
        outcome.cancelled = true;
        return outcome;
    }

    // Each file's folder and each target folder resolved once: a copy is its own source when
    // both folders are one and the names the same.
    QStringList sourceFolders;
    QStringList names;
    for (const QString &source : files) {
        const QFileInfo info(source);
        sourceFolders.append(QFileInfo(info.absolutePath()).canonicalFilePath());
        names.append(info.fileName());
    }
    FolderSyncs syncs;
    for (const QString &folder : folders) {
        syncs.add(folder);
        const QFileInfo folderInfo(folder);
        const bool exists = folderInfo.isDir();
        const QString canonicalFolder = exists ? folderInfo.canonicalFilePath() : QString();
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString &source = files[i];
            const QString copy = targetPath(folder, names[i]);
            if (events.copying)
                events.copying(source, folder);
            if (exists && canonicalFolder == sourceFolders[i]) {
                fail({FailureKind::IsSource, copy, isSourceMessage(source)});
                continue;
            }
            if (answer == NewerAnswer::Skip && newer.contains(QFileInfo(copy).filePath())) {
                outcome.keptNewer.append(copy);
                if (events.keptNewer)
                    events.keptNewer(copy);
                continue;
            }
            if (!exists) {
                fail({FailureKind::CopyFailed, copy, folder + QLatin1String(DoesNotExistSkipping)});
                continue;
            }
            if (const Status written = copyKeepingTime(source, copy); !written) {
                fail({FailureKind::CopyFailed, copy, written.error().message});
                continue;
            }
            outcome.copies.append({source, copy});
            if (events.copied)
                events.copied(outcome.copies.last());
        }
        syncs.syncAll();
    }
    return outcome;
}

QString listedLines(const QStringList &lines, int max)
{
    QStringList shown = lines.mid(0, max);
    if (lines.size() > max)
        shown.append(QStringLiteral("... and %1 more").arg(lines.size() - max));
    return shown.join(QStringLiteral("\r\n"));
}

QString tooManyFilesMessage(bool copying)
{
    return QStringLiteral("No more than 500 files can be %1 at one time.\r\n"
                          "The extra files you have selected will be ignored.")
        .arg(copying ? QStringLiteral("copied") : QStringLiteral("published"));
}

} // namespace vm::publish
