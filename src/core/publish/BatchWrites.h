#pragma once

#include "core/common/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vm::publish {

// Writes `bytes` as the whole file `path` as writeFileAtomically does (a temporary file beside
// it, synced to the disk, then renamed over the old one), but leaves the sync of the folder's
// entries to the caller, who syncs each folder once after its last file
// (common::syncFolder). With `modified` the file gets that modification time.
Status writeFileSyncingFolderLater(const QString &path, const QByteArray &bytes,
                                   std::optional<QDateTime> modified = std::nullopt);

} // namespace vm::publish
