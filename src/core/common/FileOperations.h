#pragma once

#include "core/common/Result.h"

#include <QString>

#include <functional>

namespace vm::common {

// How a copy or a move runs.
struct TransferOptions {
    // Replace a destination that exists (the caller asked first); otherwise such a destination
    // is an error and stays as it was.
    bool overwrite = false;
    // Called after each piece of the data with the bytes written so far and the whole size;
    // false stops the transfer, which then fails with `StoppedReason` and leaves nothing behind.
    std::function<bool(qint64 done, qint64 total)> progress = {};
    // A move copies, verifies and removes the source even on one file system (the path a move
    // to another file system takes).
    bool byCopy = false;
};

// The reason of a transfer that `progress` stopped.
inline constexpr char StoppedReason[] = "Stopped before the end";

// True when `a` and `b` name one file (through links, hard links, or a file system that ignores
// case); false when either is missing.
bool sameFile(const QString &a, const QString &b);

// True when something, a dangling link too, stands at `path`.
bool entryExists(const QString &path);

// Copies the file `source` to `destination`: the bytes go to a fresh name beside the
// destination and are renamed over it when complete and flushed to the disk, with the source's
// permissions and modification time. A copy onto the source itself (also through a link) is
// refused and never touches it. On failure the destination is as it was.
Status copyFile(const QString &source, const QString &destination,
                const TransferOptions &options = {});

// Moves the file `source` to `destination`. On one file system this is a rename; across file
// systems (or with `byCopy`) the file is copied as copyFile does, the copy is read back and
// compared with the source (size and bytes), and only then is it put in place and the source
// removed. Any failure removes the partial copy and leaves the source whole.
Status moveFile(const QString &source, const QString &destination,
                const TransferOptions &options = {});

// Renames `source` to `destination` (any folder of the same file system). A destination that is
// the source itself asks for nothing; one that is the same file under another name (a name
// that differs only in case on a file system that ignores case, or a hard link) passes through
// a fresh unused name, and a failed second step renames the file back. Another file at the
// destination is replaced only with `overwrite`.
Status renameFile(const QString &source, const QString &destination, bool overwrite);

// Deletes the file `path` for good; a link is removed as a link, never its target. A folder is
// refused.
Status removeFile(const QString &path);

// Moves `path` into the desktop's trash (a link as a link). A file the trash refuses stays.
Status moveToTrash(const QString &path);

// Creates the folder `path` (its parent must exist).
Status makeFolder(const QString &path);

// Removes the folder `path` when it is empty; a link to a folder is removed as a link. Nothing
// inside is followed or removed. The reason of a failure is the system's text.
Status removeFolder(const QString &path);

// An unused name in `folder` for a file on its way to another name.
QString freshNameIn(const QString &folder);

} // namespace vm::common
