#include "core/common/AtomicWrite.h"

#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vm::common {

namespace {

bool syncToDisk([[maybe_unused]] int fd)
{
#ifdef Q_OS_UNIX
    return ::fsync(fd) == 0;
#else
    return true;
#endif
}

} // namespace

void syncFolder([[maybe_unused]] const QString &dir)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

namespace {

Status writeAndCommit(const QString &path, const QByteArray &bytes,
                      std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile file(path);
    // Commit alone does not see a write that the disk cut short: the flush is checked first.
    const bool written =
        file.open(QIODevice::WriteOnly) && (!permissions || file.setPermissions(*permissions)) &&
        file.write(bytes) == bytes.size() && file.flush() && syncToDisk(file.handle());
    if (!written || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Error{QStringLiteral("The file cannot be saved: %1.").arg(reason), path};
    }
    return Status::success();
}

} // namespace

Status writeFileAtomically(const QString &path, const QByteArray &bytes,
                           std::optional<QFileDevice::Permissions> permissions)
{
    Status written = writeAndCommit(path, bytes, permissions);
    if (written)
        syncFolder(QFileInfo(path).absolutePath());
    return written;
}

Status writeFileAtomicallyInFolder(const QString &path, const QByteArray &bytes)
{
    return writeAndCommit(path, bytes, std::nullopt);
}

} // namespace vm::common
