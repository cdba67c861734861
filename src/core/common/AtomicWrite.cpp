#include "core/common/AtomicWrite.h"

#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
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

#ifdef Q_OS_LINUX
mode_t modeOf(QFileDevice::Permissions p)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR},
        {QFileDevice::ExeOwner, S_IXUSR},   {QFileDevice::ReadGroup, S_IRGRP},
        {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH},  {QFileDevice::WriteOther, S_IWOTH},
        {QFileDevice::ExeOther, S_IXOTH}};
    for (const auto &[flag, bit] : bits) {
        if (p.testFlag(flag))
            mode |= bit;
    }
    return mode;
}

Error systemError(const QString &path, int error)
{
    return Error{QStringLiteral("The file cannot be saved: %1.")
                     .arg(QString::fromLocal8Bit(std::strerror(error))),
                 path};
}

// Writes through a file without a name in the folder, so that a program killed while writing
// leaves nothing behind. A new file gets its own name at once; a file that takes an old one's
// place is first linked at a hidden name of its own (".vellumark-" + six characters + ".part",
// which no page mask or page test takes for a page) and renamed over the old one straight
// after. Nothing when the file system cannot make such files: the caller writes another way.
std::optional<Status> writeThroughUnnamedFile(const QString &path, const QByteArray &bytes,
                                              std::optional<QFileDevice::Permissions> permissions,
                                              const std::optional<QDateTime> &modified)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return std::nullopt;
    const auto failed = [&](int error) -> Status {
        ::close(fd);
        return systemError(path, error);
    };
    // The mode asked for; else a replaced file's own; else the usual one of a new file. A mode
    // the file already has is not set again (each change of the file is a step of the disk's
    // journal).
    struct stat old {};
    const bool replacing = ::stat(target.constData(), &old) == 0;
    struct stat fresh {};
    const auto giveMode = [&](mode_t mode) {
        if (::fstat(fd, &fresh) != 0 || (fresh.st_mode & 07777) != mode)
            ::fchmod(fd, mode);
    };
    if (permissions)
        giveMode(modeOf(*permissions));
    else if (replacing)
        giveMode(old.st_mode & 07777);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(errno);
        }
        done += n;
    }
    if (modified) {
        const qint64 ms = modified->toMSecsSinceEpoch();
        const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        const timespec times[2] = {{0, UTIME_OMIT},
                                   {time_t(seconds), long(ms - seconds * 1000) * 1000000L}};
        if (::futimens(fd, times) != 0)
            return failed(errno);
    }
    if (::fsync(fd) != 0)
        return failed(errno);
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    // No /proc, or links refused: the other way.
    const auto otherWay = [fd] {
        ::close(fd);
        return std::nullopt;
    };
    if (!replacing) {
        if (::linkat(AT_FDCWD, self, AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0) {
            ::close(fd);
            return Status::success();
        }
        if (errno != EEXIST)
            return otherWay();
    }
    static thread_local std::mt19937 random{std::random_device{}()};
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = folder + "/.vellumark-";
        for (int i = 0; i < 6; ++i)
            name += letters[std::uniform_int_distribution<int>(0, 61)(random)];
        name += ".part";
        if (::linkat(AT_FDCWD, self, AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            if (attempt == 0 && replacing)
                return otherWay();
            return failed(errno);
        }
        if (::rename(name.constData(), target.constData()) != 0) {
            const int error = errno;
            ::unlink(name.constData());
            return failed(error);
        }
        ::close(fd);
        return Status::success();
    }
    return failed(EEXIST);
}
#endif

Status writeAndCommit(const QString &path, const QByteArray &bytes,
                      std::optional<QFileDevice::Permissions> permissions,
                      const std::optional<QDateTime> &modified = std::nullopt)
{
#ifdef Q_OS_LINUX
    if (std::optional<Status> written = writeThroughUnnamedFile(path, bytes, permissions, modified))
        return *written;
#endif
    QSaveFile file(path);
    // Commit alone does not see a write that the disk cut short: the flush is checked first.
    // The time is given to the temporary file, which keeps it when it is renamed.
    const bool written =
        file.open(QIODevice::WriteOnly) && (!permissions || file.setPermissions(*permissions)) &&
        file.write(bytes) == bytes.size() && file.flush() &&
        (!modified || file.setFileTime(*modified, QFileDevice::FileModificationTime)) &&
        syncToDisk(file.handle());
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

Status writeFileAtomicallyInFolder(const QString &path, const QByteArray &bytes,
                                   std::optional<QDateTime> modified)
{
    return writeAndCommit(path, bytes, std::nullopt, modified);
}

} // namespace vm::common
