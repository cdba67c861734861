#pragma once

#include "core/common/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace vm::common {

// Writes `bytes` as the whole file `path`: into a temporary file beside it, flushed and synced
// to the disk, then renamed over the old file. The old file stays untouched unless every byte
// of the new one was written (a full disk, a vanished folder or a missing right leaves it as it
// was). The error names the file and gives the system's reason. With `permissions` the file
// gets that mode before it takes the old one's place (else a new file gets the usual mode and
// a replaced one keeps its own).
Status writeFileAtomically(const QString &path, const QByteArray &bytes,
                           std::optional<QFileDevice::Permissions> permissions = std::nullopt);
// The same, except that the folder's entry is left for the caller to make durable (syncFolder),
// once for many files written there. With `modified` the file gets that modification time
// before it takes its name.
Status writeFileAtomicallyInFolder(const QString &path, const QByteArray &bytes,
                                   std::optional<QDateTime> modified = std::nullopt);

// Makes a folder's entries (a file renamed, created or removed there) durable.
void syncFolder(const QString &dir);

} // namespace vm::common
