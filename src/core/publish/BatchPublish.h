#pragma once

#include "core/publish/PublishFiles.h"
#include "core/publish/PublishRecords.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace vm::publish {

// The batch commands over a list of files and a group of folders, for the batch window and the
// command line alike: the batch publish (re-stamping, one publish run per file and folder,
// folder by folder, then the copy-to folders once) and the batch copy.

struct BatchRequest {
    QStringList files;
    QStringList folders; // in group order
    Revision revision = Revision::None;
    // The passes and the copy-to folders; `publishTo` is set per folder, and `matchFolder`
    // too unless it is given.
    PublishOptions options;
    QDateTime now; // the moment of the stamps; invalid: the clock's
    // The window stops at a failed save, stamp or run; the command line tries every file and
    // folder.
    bool stopOnFailure = true;
};

struct BatchEvents {
    // Before a file is stamped and published (the window's save question); false stops the
    // batch with `reason` said.
    std::function<bool(const QString &file, QString &reason)> beforeFile;
    std::function<void(const QString &file, double serial)> stamped;
    std::function<void(const QString &folder)> folderMissing;
    // A run is about to start (the progress window's label and its events).
    std::function<void(const QString &file, const QString &folder)> publishing;
    // A copy into a copy-to folder is about to be made.
    std::function<void(const QString &file, const QString &folder)> copying;
    // Each run's own events. `confirmCopy` is asked once per copy-to folder for the whole
    // batch, each source copied there once.
    PublishEvents run;
};

struct BatchOutcome {
    int expected = 0; // files times folders
    int written = 0;
    QList<PublishedFile> published;
    QStringList writtenFiles;   // the sources published at least once, first-seen order
    QStringList writtenFolders; // the folders written to, first-seen order
    QList<CopiedFile> copies;   // into the copy-to folders
    QStringList missingFolders;
    QList<PublishFailure> failures;
    bool unreadable = false; // a file could not be read or stamped
    QString stopReason;      // the batch stopped early, for this reason
    bool complete() const { return stopReason.isEmpty() && written == expected; }
};

BatchOutcome publishBatch(const BatchRequest &request, const BatchEvents &events = {});

// "Publication completed", or "Publication not completed: " + n + " of " + m + " copies were
// written."
QString completionMessage(const BatchOutcome &outcome);

// The batch copy: every file into every folder under its own name, atomically, with its
// modification time kept. Targets newer than their sources are asked about once.
enum class NewerAnswer { Replace, Skip, Cancel };
struct CopyEvents {
    // Asked once with every newer target (none: the question is not asked); empty: Skip.
    std::function<NewerAnswer(const QStringList &targets)> replaceNewer;
    std::function<void(const CopiedFile &)> copied;
    std::function<void(const QString &target)> keptNewer;
    std::function<void(const PublishFailure &)> failed;
    std::function<void(const QString &file, const QString &folder)> copying;
};
struct CopyOutcome {
    int expected = 0;
    QList<CopiedFile> copies;
    QStringList keptNewer;
    QList<PublishFailure> failures;
    bool cancelled = false;
};
CopyOutcome copyBatch(const QStringList &files, const QStringList &folders,
                      const CopyEvents &events = {});

// At most `max` lines, then "... and " + N + " more", joined by CR LF.
QString listedLines(const QStringList &lines, int max = 20);

// The texts of the batch commands.
inline constexpr char DoesNotExistSkipping[] = " does not exist - skipping";
inline constexpr char PublicationCompleted[] = "Publication completed";
inline constexpr char NewerQuestion[] = "Replace files that are newer than the files being copied?";
inline constexpr int BatchFilesMax = 500;
QString tooManyFilesMessage(bool copying);
inline constexpr char TooManyFilesCaption[] = "Publishing Multiple Files";

} // namespace vm::publish
