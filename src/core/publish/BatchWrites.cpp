#include "core/publish/BatchWrites.h"

#include <QSaveFile>

namespace vm::publish {

Status writeFileSyncingFolderLater(const QString &path, const QByteArray &bytes,
                                   std::optional<QDateTime> modified)
{
    // The commit syncs the file's data to the disk before it takes the old file's place.
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    // The time is given to the temporary file, which keeps it when it is renamed.
    if (written && modified)
        file.setFileTime(*modified, QFileDevice::FileModificationTime);
    if (!written || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Error{QStringLiteral("The file cannot be saved: %1.").arg(reason), path};
    }
    return Status::success();
}

} // namespace vm::publish
