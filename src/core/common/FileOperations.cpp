#include "core/common/FileOperations.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QRandomGenerator>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vm::common {

namespace {

namespace fs = std::filesystem;

constexpr qint64 pieceSize = 1 << 20;

fs::path fsPath(const QString &path)
{
#ifdef Q_OS_WIN
    return fs::path(path.toStdWString());
#else
    return fs::path(QFile::encodeName(path).toStdString());
#endif
}

Error failure(const QString &reason, const QString &file)
{
    return Error{reason, QDir::toNativeSeparators(file)};
}

QString systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// Renames `from` to `to`; with `replace` false an entry at `to` is never replaced, also when it
// appears meanwhile, on file systems that can tell.
Status renameEntry(const QString &from, const QString &to, bool replace)
{
#ifdef Q_OS_LINUX
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (!replace) {
        if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
            return {};
        if (errno != EINVAL && errno != ENOSYS)
            return failure(systemText(errno), errno == EEXIST ? to : from);
        // A file system without the no-replace rename: test, then rename.
        if (entryExists(to))
            return failure(QStringLiteral("The file already exists"), to);
    }
    if (std::rename(a.constData(), b.constData()) == 0)
        return {};
    return failure(systemText(errno), from);
#else
    if (!replace && entryExists(to))
        return failure(QStringLiteral("The file already exists"), to);
    std::error_code ec;
    fs::rename(fsPath(from), fsPath(to), ec);
    if (ec)
        return failure(QString::fromStdString(ec.message()), from);
    return {};
#endif
}

bool flushToDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

// The digest of bytes taken a piece at a time, the same however they were read.
class Digest {
public:
    void add(const char *data, qint64 size)
    {
        m_value = qHashBits(data, size_t(size), m_value);
        m_bytes += size;
    }
    bool operator==(const Digest &) const = default;
    qint64 bytes() const { return m_bytes; }

private:
    size_t m_value = 0x5eed;
    qint64 m_bytes = 0;
};

// The digest of the file `path` read in the pieces a copy writes.
Result<Digest> digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(file.errorString(), path);
    const auto buffer = std::make_unique<char[]>(pieceSize);
    Digest digest;
    for (;;) {
        const qint64 n = file.read(buffer.get(), pieceSize);
        if (n < 0)
            return failure(file.errorString(), path);
        if (n == 0)
            return digest;
        digest.add(buffer.get(), n);
    }
}

// The bytes of `source` written to a fresh file beside `destination`, flushed to the disk, with
// the source's permissions and times. The file is removed again unless `keep` is called.
class StagedCopy {
public:
    StagedCopy(const QString &source, const QString &destination)
        : m_source(source), m_destination(destination)
    {}
    ~StagedCopy()
    {
        if (m_file.isOpen())
            m_file.close();
        if (!m_kept && !m_file.fileName().isEmpty())
            QFile::remove(m_file.fileName());
    }
    StagedCopy(const StagedCopy &) = delete;
    StagedCopy &operator=(const StagedCopy &) = delete;

    // `durable`: flushed to the disk before it may take the destination's place.
    // `digest`: the bytes written are summed up as they go, for a check of the copy.
    Status write(const TransferOptions &options, bool durable, Digest *digest = nullptr)
    {
        QFile in(m_source);
        if (!in.open(QIODevice::ReadOnly))
            return failure(in.errorString(), m_source);
        if (Status made = create(); !made)
            return made;
#ifdef Q_OS_UNIX
        struct stat info {};
        if (::fstat(in.handle(), &info) != 0)
            return failure(systemText(errno), m_source);
        const qint64 total = qint64(info.st_size);
#else
        const QFileInfo info(m_source);
        const qint64 total = in.size();
#endif
        qint64 done = 0;
#ifdef Q_OS_LINUX
        // In the kernel where it can (no copy through this process); else piece by piece.
        int pieces = 0;
        while (!digest && done < total) {
            // Pieces that grow to 128 MB: few calls for a big file, early progress for any.
            const qint64 want = std::min<qint64>(total - done, pieceSize << std::min(pieces++, 7));
            const ssize_t n =
                ::copy_file_range(in.handle(), nullptr, m_file.handle(), nullptr, size_t(want), 0);
            if (n <= 0) {
                if (n < 0 && done == 0 &&
                    (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                     errno == EBADF))
                    break;
                if (n < 0)
                    return failure(systemText(errno), m_destination);
                break; // the source got shorter meanwhile
            }
            done += n;
            if (options.progress && !options.progress(done, total))
                return failure(QString::fromLatin1(StoppedReason), m_destination);
        }
        if (done > 0) {
            in.seek(done);
            m_file.seek(done);
        }
#endif
        const auto buffer = std::make_unique<char[]>(pieceSize);
        for (;;) {
            const qint64 n = in.read(buffer.get(), pieceSize);
            if (n < 0)
                return failure(in.errorString(), m_source);
            if (n == 0)
                break;
            if (digest)
                digest->add(buffer.get(), n);
            if (m_file.write(buffer.get(), n) != n)
                return failure(m_file.errorString(), m_destination);
            done += n;
            if (options.progress && !options.progress(done, total))
                return failure(QString::fromLatin1(StoppedReason), m_destination);
        }
        if (!m_file.flush())
            return failure(m_file.errorString(), m_destination);
#ifdef Q_OS_UNIX
        if (::fchmod(m_file.handle(), info.st_mode & 07777) != 0)
            return failure(systemText(errno), m_destination);
        // Times last: every write moves them.
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ::futimens(m_file.handle(), times);
#else
        if (!m_file.setPermissions(info.permissions()))
            return failure(m_file.errorString(), m_destination);
        m_file.setFileTime(info.lastModified(), QFileDevice::FileModificationTime);
        m_file.setFileTime(info.lastRead(), QFileDevice::FileAccessTime);
#endif
        if (durable && !flushToDisk(m_file))
            return failure(m_file.errorString(), m_destination);
        m_file.close();
        return {};
    }

    QString path() const
    {
        return m_file.fileName();
    }
    void keep()
    {
        m_kept = true;
    }

private:
    // A fresh hidden name beside the destination, opened only when nothing bears it.
    Status create()
    {
        const QString stem = folderOf(m_destination) + QStringLiteral("/.~") +
                             QFileInfo(m_destination).fileName() + u'.';
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_file.setFileName(stem + QString::number(QRandomGenerator::global()->generate(), 36));
            if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
                return {};
            if (entryExists(m_file.fileName()))
                continue;
            const Error why = failure(m_file.errorString(), m_destination);
            m_file.setFileName(QString());
            return why;
        }
        m_file.setFileName(QString());
        return failure(QStringLiteral("No free name for the copy"), m_destination);
    }

    QString m_source;
    QString m_destination;
    QFile m_file;
    bool m_kept = false;
};

// Whether `source` may go to `destination`; true when something stands at the destination.
Result<bool> checkTransfer(const QString &source, const QString &destination, bool overwrite)
{
    const QFileInfo from(source);
    if (!from.exists())
        return failure(QStringLiteral("The file does not exist"), source);
    if (from.isDir())
        return failure(QStringLiteral("This is a folder, not a file"), source);
    const QFileInfo to(destination);
    const bool there = to.exists();
    if (there && sameFile(source, destination))
        return failure(QStringLiteral("A file cannot be copied or moved onto itself"), destination);
    if (there && to.isDir())
        return failure(QStringLiteral("A folder of that name exists"), destination);
    const bool taken = there || to.isSymLink();
    if (!overwrite && taken)
        return failure(QStringLiteral("The file already exists"), destination);
    return taken;
}

Status copyInPlace(const QString &source, const QString &destination,
                   const TransferOptions &options, bool verify, bool replaces)
{
    StagedCopy staged(source, destination);
    // A copy that replaces a file, or stands in for a source that goes, is on the disk before
    // it takes its place; a new copy beside a source that stays needs no wait.
    const bool durable = verify || replaces;
    Digest written;
    if (Status wrote = staged.write(options, durable, verify ? &written : nullptr); !wrote)
        return wrote;
    if (verify) {
        // The copy read back from the disk is what was read from the source, which has its
        // size still.
        const Result<Digest> copy = digestOf(staged.path());
        if (!copy)
            return failure(copy.error().message, destination);
        if (copy->bytes() != written.bytes() || QFileInfo(source).size() != written.bytes())
            return failure(QStringLiteral("The copy does not have the size of the original"),
                           destination);
        if (!(*copy == written))
            return failure(QStringLiteral("The copy differs from the original"), destination);
    }
    if (Status placed = renameEntry(staged.path(), destination, options.overwrite); !placed)
        return failure(placed.error().message, destination);
    staged.keep();
    return {};
}

#ifdef Q_OS_LINUX
// The desktop's home trash ($XDG_DATA_HOME/Trash, its "files" and
// its "info" with one ".trashinfo" a file), for a file on the trash's own file system; nothing
// for a file elsewhere, which Qt's trash takes to its file system's own trash folder.
std::optional<Status> moveToHomeTrash(const QString &path)
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    const QString trash = data + QStringLiteral("/Trash");
    struct stat file {};
    struct stat home {};
    if (::lstat(QFile::encodeName(path).constData(), &file) != 0)
        return Status(failure(systemText(errno), path));
    for (const char *sub : {"/files", "/info"}) {
        const QByteArray folder = QFile::encodeName(trash + QLatin1String(sub));
        if (::mkdir(QFile::encodeName(data).constData(), 0700) != 0 && errno != EEXIST)
            return std::nullopt;
        if (::mkdir(QFile::encodeName(trash).constData(), 0700) != 0 && errno != EEXIST)
            return std::nullopt;
        if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
            return std::nullopt;
    }
    if (::stat(QFile::encodeName(trash).constData(), &home) != 0 || home.st_dev != file.st_dev)
        return std::nullopt;
    const QFileInfo info(path);
    const QString base = info.fileName();
    QString name = base;
    int fd = -1;
    QString infoPath;
    for (int n = 2;; ++n) {
        infoPath = trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo");
        if (!entryExists(trash + QStringLiteral("/files/") + name)) {
            fd = ::open(QFile::encodeName(infoPath).constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
            if (fd >= 0)
                break;
            if (errno != EEXIST)
                return Status(failure(systemText(errno), path));
        }
        const qsizetype dot = base.lastIndexOf(u'.');
        name = dot > 0 ? base.left(dot) + QStringLiteral(".%1").arg(n) + base.mid(dot)
                       : base + QStringLiteral(".%1").arg(n);
    }
    const QByteArray text =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(info.absoluteFilePath(), "/") +
        "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() +
        "\n";
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    const QByteArray into = QFile::encodeName(trash + QStringLiteral("/files/") + name);
    if (!written || std::rename(QFile::encodeName(path).constData(), into.constData()) != 0) {
        const int code = written ? errno : EIO;
        QFile::remove(infoPath);
        return Status(failure(systemText(code), path));
    }
    return Status();
}
#endif

bool acrossFileSystems(int code)
{
#ifdef Q_OS_UNIX
    return code == EXDEV;
#else
    Q_UNUSED(code)
    return false;
#endif
}

} // namespace

bool sameFile(const QString &a, const QString &b)
{
    std::error_code ec;
    const bool same = fs::equivalent(fsPath(a), fsPath(b), ec);
    return !ec && same;
}

bool entryExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString freshNameIn(const QString &folder)
{
    for (;;) {
        const QString name = QStringLiteral("%1/~vm%2.tmp")
                                 .arg(folder)
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
        if (!entryExists(name))
            return name;
    }
}

Status copyFile(const QString &source, const QString &destination, const TransferOptions &options)
{
    const Result<bool> taken = checkTransfer(source, destination, options.overwrite);
    if (!taken)
        return taken.error();
    return copyInPlace(source, destination, options, false, *taken);
}

Status moveFile(const QString &source, const QString &destination, const TransferOptions &options)
{
    const Result<bool> taken = checkTransfer(source, destination, options.overwrite);
    if (!taken)
        return taken.error();
    if (!options.byCopy) {
#ifdef Q_OS_LINUX
        const QByteArray a = QFile::encodeName(source);
        const QByteArray b = QFile::encodeName(destination);
        int result = -1;
        if (!options.overwrite)
            result =
                ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE);
        if (options.overwrite || (result != 0 && (errno == EINVAL || errno == ENOSYS))) {
            if (!options.overwrite && entryExists(destination))
                return failure(QStringLiteral("The file already exists"), destination);
            result = std::rename(a.constData(), b.constData());
        }
        if (result == 0)
            return {};
        if (!acrossFileSystems(errno))
            return failure(systemText(errno), errno == EEXIST ? destination : source);
#else
        if (Status renamed = renameEntry(source, destination, options.overwrite); renamed)
            return renamed;
#endif
    }
    // Across file systems: copied, read back, compared, put in place, and only then the source
    // goes.
    const bool replaced = entryExists(destination);
    if (Status copied = copyInPlace(source, destination, options, true, replaced); !copied)
        return copied;
    QFile original(source);
    if (!original.remove()) {
        const QString reason = original.errorString();
        // The move did not happen: the new copy goes again unless it replaced a file.
        if (!replaced)
            QFile::remove(destination);
        return failure(QStringLiteral("The original could not be removed: ") + reason, source);
    }
    return {};
}

Status renameFile(const QString &source, const QString &destination, bool overwrite)
{
    if (!entryExists(source))
        return failure(QStringLiteral("The file does not exist"), source);
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(destination).absoluteFilePath())
        return {};
    if (!sameFile(source, destination)) {
        if (QFileInfo(destination).isDir() && !QFileInfo(destination).isSymLink())
            return failure(QStringLiteral("A folder of that name exists"), destination);
        return renameEntry(source, destination, overwrite);
    }
    // The same file under another name: through a fresh name, so that a change of case alone
    // works on any file system.
    const QString fresh = freshNameIn(folderOf(source));
    if (Status first = renameEntry(source, fresh, false); !first)
        return first;
    if (entryExists(destination) && sameFile(fresh, destination)) {
        // Another hard link of the same file already bears the new name.
        if (QFile::remove(fresh))
            return {};
    } else if (Status second = renameEntry(fresh, destination, false); second) {
        return {};
    }
    const Error why = failure(QStringLiteral("The new name could not be given"), destination);
    (void)renameEntry(fresh, source, false);
    return why;
}

Status removeFile(const QString &path)
{
    const QFileInfo info(path);
    if (!entryExists(path))
        return failure(QStringLiteral("The file does not exist"), path);
    if (info.isDir() && !info.isSymLink())
        return failure(QStringLiteral("This is a folder, not a file"), path);
    QFile file(path);
    if (!file.remove())
        return failure(file.errorString(), path);
    return {};
}

Status moveToTrash(const QString &path)
{
    if (!entryExists(path))
        return failure(QStringLiteral("The file does not exist"), path);
#ifdef Q_OS_LINUX
    if (std::optional<Status> trashed = moveToHomeTrash(path))
        return *trashed;
#endif
    QFile file(path);
    if (!file.moveToTrash())
        return failure(file.errorString().isEmpty()
                           ? QStringLiteral("The trash does not take this file")
                           : file.errorString(),
                       path);
    return {};
}

Status makeFolder(const QString &path)
{
    std::error_code ec;
    if (fs::create_directory(fsPath(path), ec))
        return {};
    if (!ec)
        return failure(QStringLiteral("A file or folder of that name exists"), path);
    return failure(QString::fromStdString(ec.message()), path);
}

Status removeFolder(const QString &path)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(fsPath(path), ec);
    if (ec)
        return failure(QString::fromStdString(ec.message()), path);
    if (fs::is_symlink(status)) {
        // The link goes, never what it leads to.
        if (!fs::remove(fsPath(path), ec))
            return failure(QString::fromStdString(ec.message()), path);
        return {};
    }
    if (!fs::is_directory(status))
        return failure(QStringLiteral("This is not a folder"), path);
#ifdef Q_OS_UNIX
    if (::rmdir(QFile::encodeName(path).constData()) != 0)
        return failure(systemText(errno), path);
#else
    if (!fs::remove(fsPath(path), ec))
        return failure(QString::fromStdString(ec.message()), path);
#endif
    return {};
}

} // namespace vm::common
