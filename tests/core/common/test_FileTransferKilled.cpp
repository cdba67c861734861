#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr qint64 bigSize = qint64(200) * 1024 * 1024;

// A file of `size` bytes of a pattern of its own; its hash.
QByteArray writePattern(const QString &path, qint64 size, char seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QByteArray block(1 << 20, seed);
    for (int i = 0; i < block.size(); i += 4096)
        block[i] = char(seed + i / 4096);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (qint64 written = 0; written < size; written += block.size()) {
        const QByteArray piece = block.left(int(std::min<qint64>(block.size(), size - written)));
        file.write(piece);
        hash.addData(piece);
    }
    return hash.result();
}

QByteArray hashOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

// A partial copy a killed transfer leaves under its staging name, removed between rounds.
void removeStaged(const QString &folder)
{
    for (const QString &name :
         QDir(folder).entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden))
        QFile::remove(folder + u'/' + name);
}

struct Kill {
    QString mode;
    QString source;
    QString destination;
};

// Runs the child and kills it `after` the transfer began (or lets it end when it is quicker).
void runAndKill(const Kill &k, std::chrono::milliseconds after)
{
    QProcess child;
    child.start(QStringLiteral(FILE_TRANSFER_CHILD), {k.mode, k.source, k.destination});
    ASSERT_TRUE(child.waitForStarted());
    child.waitForReadyRead(10000);
    std::this_thread::sleep_for(after);
    child.kill();
    child.waitForFinished();
}

} // namespace

// A copy over an existing file and a move across file systems, killed at several moments: the
// destination is wholly old or wholly new, and the source is whole.
TEST(FileTransferKilled, destinationOldOrNewAndSourceWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("big.bin"));
    const QByteArray sourceHash = writePattern(source, bigSize, 'n');
    ASSERT_FALSE(sourceHash.isEmpty());

    // Another file system where there is one (the tmpfs of /dev/shm), else the same path a move
    // across file systems takes.
    QString away = QStringLiteral("/dev/shm/vm-killed-XXXXXX");
    std::optional<QTemporaryDir> shm;
    QString moveMode = QStringLiteral("move");
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable() &&
        QStorageInfo(QStringLiteral("/dev/shm")).bytesAvailable() > 3 * bigSize)
        shm.emplace(away);
    if (!shm || !shm->isValid() ||
        QStorageInfo(shm->path()).device() == QStorageInfo(dir.path()).device()) {
        shm.reset();
        moveMode = QStringLiteral("movebycopy");
    }
    const QString moveFolder = shm ? shm->path() : dir.filePath(QStringLiteral("away"));
    QDir().mkpath(moveFolder);

    const QString copyTarget = dir.filePath(QStringLiteral("target.bin"));
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    for (int step = 0; clock.elapsed() < 4000 || rounds < 2; ++step) {
        const std::chrono::milliseconds after((step * 37) % 400);
        // The copy over an older file.
        const QByteArray oldHash = writePattern(copyTarget, 1 << 20, 'o');
        runAndKill({QStringLiteral("copy"), source, copyTarget}, after);
        const QByteArray now = hashOf(copyTarget);
        EXPECT_TRUE(now == oldHash || now == sourceHash) << "copy killed after " << after.count();
        EXPECT_EQ(hashOf(source), sourceHash);

        // The move; a finished move is put back for the next round.
        const QString moved = moveFolder + QStringLiteral("/big.bin");
        QFile::remove(moved);
        runAndKill({moveMode, source, moved}, after);
        if (QFileInfo::exists(source)) {
            EXPECT_EQ(hashOf(source), sourceHash) << "move killed after " << after.count();
            if (QFileInfo::exists(moved)) {
                EXPECT_EQ(hashOf(moved), sourceHash);
            }
        } else {
            ASSERT_EQ(hashOf(moved), sourceHash) << "move killed after " << after.count();
            ASSERT_TRUE(QFile::rename(moved, source) || QFile::copy(moved, source));
        }
        removeStaged(dir.path());
        removeStaged(moveFolder);
        ++rounds;
    }
}
