#include "core/common/DurableWrites.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vm::common::DurableWrites;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writePlain(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Bytes of their own for file `i`, of sizes from a few bytes to some 300 KB.
QByteArray bytesOf(int i)
{
    return QByteArray::number(i) + ':' + QByteArray((i * 7919) % 300000, char('a' + i % 26));
}

} // namespace

// Files into three folders, some over older files: each gets its bytes, each is told once, in
// the order given, and nothing else is left in the folders.
TEST(DurableWrites, filesOfSeveralFolders_areWrittenAndToldInTheOrderGiven)
{
    QTemporaryDir dir;
    const QStringList folders{dir.filePath(QStringLiteral("one")),
                              dir.filePath(QStringLiteral("two")),
                              dir.filePath(QStringLiteral("three"))};
    for (const QString &folder : folders)
        ASSERT_TRUE(QDir().mkpath(folder));
    QStringList paths;
    for (int i = 0; i < 150; ++i) {
        paths.append(folders[i % 3] + QStringLiteral("/page-%1.htm").arg(i));
        if (i % 4 == 0) {
            ASSERT_TRUE(writePlain(paths.last(), "an older page"));
        }
    }
    QStringList told;
    {
        DurableWrites writes;
        for (int i = 0; i < paths.size(); ++i)
            writes.write({paths[i], bytesOf(i), std::nullopt},
                         [&told](const QString &path, const vm::Status &written) {
                             EXPECT_TRUE(written.ok()) << path.toStdString();
                             told.append(path);
                         });
        writes.finish();
        EXPECT_EQ(told, paths);
    }
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(readAll(paths[i]), bytesOf(i)) << paths[i].toStdString();
    for (const QString &folder : folders)
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 50);
}

// One path written again and again, a large version and then a small one: the file ends as
// the last bytes given, though the small ones take less time to write.
TEST(DurableWrites, samePathGivenTwice_theLaterBytesWin)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    const QByteArray large(4 * 1024 * 1024, 'L');
    DurableWrites writes;
    for (int round = 0; round < 20; ++round) {
        writes.write({path, large, std::nullopt});
        writes.write({path, "small " + QByteArray::number(round), std::nullopt});
    }
    writes.finish();
    EXPECT_EQ(readAll(path), QByteArray("small 19"));
}

// A file the disk cuts short fails alone: its old bytes stay, the files around it are
// written, the failure names the file, and no temporary file is left.
TEST(DurableWrites, aWriteTheDiskCutsShort_failsAloneAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.htm"));
    const QString b = dir.filePath(QStringLiteral("b.htm"));
    const QString c = dir.filePath(QStringLiteral("c.htm"));
    ASSERT_TRUE(writePlain(b, "old b"));
    QList<vm::Status> statuses;
    {
        FileSizeLimit full(64 * 1024);
        DurableWrites writes;
        for (const auto &[path, bytes] :
             {std::pair{a, QByteArray("new a")}, std::pair{b, QByteArray(200 * 1024, 'b')},
              std::pair{c, QByteArray("new c")}})
            writes.write({path, bytes, std::nullopt},
                         [&statuses](const QString &, const vm::Status &written) {
                             statuses.append(written);
                         });
        writes.finish();
    }
    ASSERT_EQ(statuses.size(), 3);
    EXPECT_TRUE(statuses[0].ok());
    ASSERT_FALSE(statuses[1].ok());
    EXPECT_EQ(statuses[1].error().file, b);
    EXPECT_TRUE(
        statuses[1].error().message.startsWith(QStringLiteral("The file cannot be saved: ")));
    EXPECT_TRUE(statuses[2].ok());
    EXPECT_EQ(readAll(a), QByteArray("new a"));
    EXPECT_EQ(readAll(b), QByteArray("old b"));
    EXPECT_EQ(readAll(c), QByteArray("new c"));
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.htm"), QStringLiteral("c.htm")}));
}

// A modification time given with a file is its time once written, new or replacing another.
TEST(DurableWrites, aGivenModificationTime_isTheFilesTime)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh.htm"));
    const QString replaced = dir.filePath(QStringLiteral("replaced.htm"));
    ASSERT_TRUE(writePlain(replaced, "old"));
    const QDateTime when(QDate(2001, 2, 3), QTime(4, 5, 6, 7));
    {
        DurableWrites writes;
        writes.write({fresh, "fresh", when});
        writes.write({replaced, "replaced", when});
    }
    EXPECT_EQ(QFileInfo(fresh).lastModified(), when);
    EXPECT_EQ(QFileInfo(replaced).lastModified(), when);
    EXPECT_EQ(readAll(replaced), QByteArray("replaced"));
}
