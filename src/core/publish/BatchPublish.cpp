/*
 * Publishes files into folders and copies files unchanged, telling the caller of each step through
 * events. publishBatch first stamps the sources if asked, then prepares and writes each remaining
 * file for each folder, and last copies the sources to the copy-to folders; copyBatch only copies,
 * after one question about newer targets. Both hand their writes to DurableWrites and go on
 * reading, so the outcome is filled in by callbacks, and a failed write may show only some files
 * later. That is why they wait before reading a file that may be pending, before telling a
 * failure, and at the end of each folder.
 */
#include "core/publish/BatchPublish.h"

#include "core/common/DateTimeSerial.h"
#include "core/common/DurableWrites.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vm::publish {

namespace {

// The first spelling of a path is the one kept; a later one that samePath takes as equal is
// dropped.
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
    // Canonical paths see through links and "..", so two spellings of one file match. Existence is
    // asked first because the canonical path of a missing file is empty, and two missing files
    // would look the same.
    return target.exists() && target.canonicalFilePath() == QFileInfo(source).canonicalFilePath();
}

bool endsTheRun(FailureKind kind)
{
    // Other kinds, such as CopyFailed and IsSource, are recorded and told but do not stop a batch.
    return kind == FailureKind::Unreadable || kind == FailureKind::CodeError ||
           kind == FailureKind::WriteFailed;
}

// The bytes and modification time of `source`, for a copy that keeps its time (so that a later
// copy can tell a target that was changed since).
struct SourceFile {
    QByteArray bytes;
    QDateTime modified;
};
Result<SourceFile> readSource(const QString &source)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Error{in.errorString(), source};
    SourceFile file{in.readAll(), in.fileTime(QFileDevice::FileModificationTime)};
    // readAll gives back what it got without saying that it broke off, so the error is asked for
    // here; otherwise part of a source could be copied as the whole.
    if (in.error() != QFileDevice::NoError)
        return Error{in.errorString(), source};
    return file;
}

} // namespace

BatchOutcome publishBatch(const BatchRequest &request, const BatchEvents &events)
{
    BatchOutcome outcome;
    // Counted before anything is tried: 2 files and 3 folders make 6, and it stays 6 when a folder
    // is missing or a file cannot be stamped. Copies to the copy-to folders are not part of it.
    outcome.expected = int(request.files.size() * request.folders.size());
    const auto fail = [&](const PublishFailure &failure) {
        outcome.failures.append(failure);
        if (events.run.failed)
            events.run.failed(failure);
    };
    // Every file is written while the next one is read and rewritten; each folder is synced
    // once after its last file (finish), and a way out finishes what was handed over.
    common::DurableWrites writes;
    const auto stop = [&](const QString &reason) {
        // This comes before the return because pending callbacks still change outcome, which is
        // copied on return. They also refer to locals declared after writes, which are destroyed
        // before it, so each way out has to finish first.
        writes.finish();
        if (outcome.stopReason.isEmpty())
            outcome.stopReason = reason;
        return outcome;
    };

    // Each file saved if asked and stamped first.
    const QDateTime now = request.now.isValid() ? request.now : QDateTime::currentDateTime();
    // Taken once, so all files of the batch get the same stamp however long the run lasts.
    const double serial = common::toDateTimeSerial(now);
    QStringList files;
    std::optional<QString> stampFailed;
    // Serves both a stamp that could not be made and one that could not be written; both count as
    // Unreadable. Only the first is kept in stampFailed, as the reason for stopping.
    const auto stampFailure = [&](const QString &file, const QString &message) {
        outcome.unreadable = true;
        fail({FailureKind::Unreadable, file, message, file});
        if (!stampFailed)
            stampFailed = file + QStringLiteral(": ") + message;
    };
    for (const QString &file : request.files) {
        QString reason;
        // A false answer ends the whole batch, not just this file; the callback puts the reason
        // into its second argument.
        if (events.beforeFile && !events.beforeFile(file, reason))
            return stop(reason);
        if (request.revision == Revision::None) {
            files.append(file);
            continue;
        }
        writes.waitFor(file); // a file given twice is read as last written
        Result<QByteArray> stamped = restampedFile(file, request.revision, serial);
        if (!stamped) {
            writes.wait(); // the stamps before are told before
            stampFailure(file, stamped.error().message);
        } else {
            writes.write({file, std::move(stamped.value()), std::nullopt},
                         [&, file](const QString &, const Status &written) {
                             if (!written) {
                                 stampFailure(file, written.error().message);
                                 return;
                             }
                             if (events.stamped)
                                 events.stamped(file, serial);
                             // The file joins the list only when its stamp is written, so one that
                             // failed is neither published nor copied when the batch goes on.
                             files.append(file);
                         });
        }
        if (stampFailed && request.stopOnFailure)
            return stop(*stampFailed);
    }
    writes.finish(); // the sources are read back as they now are on the disk
    // Asked again because the write of the last file may have failed only during finish, after the
    // check in the loop.
    if (stampFailed && request.stopOnFailure)
        return stop(*stampFailed);

    PublishEvents run = events.run;
    run.confirmCopy = {}; // no copies inside the runs: they are made once, at the end
    std::optional<PublishFailure> stopping;
    // Takes the place of the caller's callback, which is still reached through fail. The first
    // failure that ends a run is noted even without stopOnFailure, but is acted on only with it.
    run.failed = [&](const PublishFailure &failure) {
        if (failure.kind == FailureKind::Unreadable)
            outcome.unreadable = true;
        if (endsTheRun(failure.kind) && !stopping)
            stopping = failure;
        fail(failure);
    };
    // Reads stopping without a check, so it may be called only once stopping is known to be set.
    const auto stopReason = [&] {
        return stopping->path + QStringLiteral(": ") + stopping->message;
    };
    for (const QString &folder : request.folders) {
        // A missing folder is listed and told once, not once per file, and is not a failure: the
        // batch goes on to the next folder even with stopOnFailure.
        if (!QFileInfo(folder).isDir()) {
            outcome.missingFolders.append(folder);
            if (events.folderMissing)
                events.folderMissing(folder);
            continue;
        }
        // A fresh copy for each folder, so the match folder filled in for one does not stay set
        // for the next. A match folder chosen by the caller is used for all of them.
        PublishOptions options = request.options;
        options.publishTo = folder;
        options.matchFolder =
            request.options.matchFolder.isEmpty() ? folder : request.options.matchFolder;
        options.copyTo.clear();
        for (const QString &file : files) {
            if (events.publishing)
                events.publishing(file, folder);
            writes.waitFor(file); // a page written earlier in the batch is read as written
            PreparedPage page = preparePage(file, options);
            if (!page.failures.isEmpty())
                writes.wait(); // what was written before is told before
            for (const PublishFailure &failure : std::as_const(page.failures))
                run.failed(failure);
            // Whether a page is written depends on its bytes alone, not on its failures. A page
            // that has both is handed over before the stop below, which then finishes it.
            if (page.bytes) {
                writes.write({page.target, std::move(*page.bytes), std::nullopt},
                             [&, file, folder](const QString &target, const Status &written) {
                                 if (!written) {
                                     run.failed({FailureKind::WriteFailed, target,
                                                 written.error().message, file});
                                     return;
                                 }
                                 outcome.published.append({file, target});
                                 ++outcome.written;
                                 // One file goes to several folders, so these lists need addOnce:
                                 // 2 files in 3 folders give 6 written, but 2 written files and 3
                                 // written folders.
                                 addOnce(outcome.writtenFiles, file);
                                 addOnce(outcome.writtenFolders, folder);
                                 if (run.published)
                                     run.published(outcome.published.last());
                             });
            }
            if (stopping && request.stopOnFailure)
                return stop(stopReason());
        }
        writes.finish();
        // Catches a write of the folder's last pages that failed only during finish, before the
        // next folder is begun.
        if (stopping && request.stopOnFailure)
            return stop(stopReason());
    }

    // The copy-to folders: asked once each, every source copied there once.
    for (const QString &folder : request.options.copyTo) {
        // Without a confirmCopy callback the answer counts as yes. Failures from here on go to
        // fail and not to run.failed, so they never stop the batch, whatever stopOnFailure says.
        if (folder.isEmpty() || (events.run.confirmCopy && !events.run.confirmCopy(folder)))
            continue;
        for (const QString &source : files) {
            if (events.copying)
                events.copying(source, folder);
            const QString copy = targetPath(folder, QFileInfo(source).fileName());
            const auto copyFailed = [&, source](const QString &path, const QString &message) {
                fail({FailureKind::CopyFailed, path,
                      QStringLiteral("%1: %2").arg(QLatin1String(CopyFailedMessage), message),
                      source});
            };
            if (isSameFile(copy, source)) {
                writes.wait();
                fail({FailureKind::IsSource, copy, isSourceMessage(source), source});
                continue;
            }
            writes.waitFor(source);
            Result<SourceFile> read = readSource(source);
            if (!read) {
                writes.wait();
                copyFailed(copy, read.error().message);
                continue;
            }
            // The write may end after the loop has moved on, and copy and copyFailed live for one
            // pass only, so the callback holds its own copies of them.
            writes.write({copy, std::move(read.value().bytes), read.value().modified},
                         [&, source, copy, copyFailed](const QString &, const Status &written) {
                             if (!written) {
                                 copyFailed(copy, written.error().message);
                                 return;
                             }
                             outcome.copies.append({source, copy});
                             if (events.run.copied)
                                 events.run.copied(outcome.copies.last());
                         });
        }
        writes.finish();
    }
    return outcome;
}

QString completionMessage(const BatchOutcome &outcome)
{
    if (outcome.complete())
        return QString::fromLatin1(PublicationCompleted);
    // With 2 files, 3 folders and one of these missing, this reads "4 of 6 copies were written".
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
            // Only a strictly later time counts as newer; equal times do not. A target that is the
            // source itself is left out, since it is reported as IsSource later.
            if (target.exists() && !isSameFile(target.filePath(), source) &&
                target.lastModified() > QFileInfo(source).lastModified())
                newer.append(target.filePath());
        }
    }
    // Skip is the answer when nobody is asked, so without a replaceNewer callback the newer
    // targets are kept.
    NewerAnswer answer = NewerAnswer::Skip;
    if (!newer.isEmpty() && events.replaceNewer)
        answer = events.replaceNewer(newer);
    // Nothing has been written at this point, so a cancelled outcome holds no copies and no
    // failures.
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
        // An entry is added for every file, even one that does not exist, because the loop below
        // uses one index for files, sourceFolders and names.
        sourceFolders.append(QFileInfo(info.absolutePath()).canonicalFilePath());
        names.append(info.fileName());
    }
    // Every copy is written while the next source is read; each folder is synced once after
    // its last file.
    common::DurableWrites writes;
    for (const QString &folder : folders) {
        const QFileInfo folderInfo(folder);
        const bool exists = folderInfo.isDir();
        const QString canonicalFolder = exists ? folderInfo.canonicalFilePath() : QString();
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString &source = files[i];
            const QString copy = targetPath(folder, names[i]);
            if (events.copying)
                events.copying(source, folder);
            const auto failNow = [&](const PublishFailure &failure) {
                writes.wait(); // the copies before are told before
                fail(failure);
            };
            // The folder must exist for this test: a missing target folder and a missing source
            // folder would both have an empty path and seem to be one.
            if (exists && canonicalFolder == sourceFolders[i]) {
                failNow({FailureKind::IsSource, copy, isSourceMessage(source), source});
                continue;
            }
            // The list holds paths as QFileInfo gives them, so the copy's path goes through
            // QFileInfo too before it is looked up. A kept target is listed in keptNewer and is
            // not a failure.
            if (answer == NewerAnswer::Skip && newer.contains(QFileInfo(copy).filePath())) {
                writes.wait();
                outcome.keptNewer.append(copy);
                if (events.keptNewer)
                    events.keptNewer(copy);
                continue;
            }
            // Unlike in publishBatch, a missing folder gives one failure for each file here.
            if (!exists) {
                failNow({FailureKind::CopyFailed, copy,
                         folder + QLatin1String(DoesNotExistSkipping), source});
                continue;
            }
            writes.waitFor(source);
            Result<SourceFile> read = readSource(source);
            if (!read) {
                failNow({FailureKind::CopyFailed, copy, read.error().message, source});
                continue;
            }
            writes.write(
                {copy, std::move(read.value().bytes), read.value().modified},
                [&, source, copy](const QString &, const Status &written) {
                    if (!written) {
                        fail({FailureKind::CopyFailed, copy, written.error().message, source});
                        return;
                    }
                    outcome.copies.append({source, copy});
                    if (events.copied)
                        events.copied(outcome.copies.last());
                });
        }
        writes.finish();
    }
    return outcome;
}

QString listedLines(const QStringList &lines, int max)
{
    // With 12 lines and a max of 10 the result has 11 lines, the last being "... and 2 more"; with
    // 10 lines or fewer nothing is added.
    QStringList shown = lines.mid(0, max);
    if (lines.size() > max)
        shown.append(QStringLiteral("... and %1 more").arg(lines.size() - max));
    return shown.join(QStringLiteral("\r\n"));
}

QString tooManyFilesMessage(bool copying)
{
    // The 500 is part of the text, so it has to change together with the limit the caller applies.
    return QStringLiteral("No more than 500 files can be %1 at one time.\r\n"
                          "The extra files you have selected will be ignored.")
        .arg(copying ? QStringLiteral("copied") : QStringLiteral("published"));
}

} // namespace vm::publish
