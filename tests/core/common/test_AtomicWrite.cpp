#include "core/common/AtomicWrite.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A write the disk cuts short must never replace the old file: small writes stay in Qt's
// buffer until the commit, large ones go through at once; both are checked.
TEST(AtomicWrite, diskFullDuringTheWrite_leavesTheOldFileAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    ASSERT_TRUE(vm::common::writeFileAtomically(path, "old contents").ok());
    for (const qsizetype size : {qsizetype(4096), qsizetype(200000)}) {
        vm::Status status;
        {
            FileSizeLimit full(1024);
            status = vm::common::writeFileAtomically(path, QByteArray(size, 'x'));
        }
        ASSERT_FALSE(status.ok()) << size;
        EXPECT_EQ(status.error().file, path);
        EXPECT_TRUE(
            status.error().message.startsWith(QStringLiteral("The file cannot be saved: ")));
        EXPECT_EQ(readAll(path), QByteArray("old contents"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("page.htm")});
    }
}

TEST(AtomicWrite, missingFolder_isAnErrorNamingTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone/page.htm"));
    const vm::Status status = vm::common::writeFileAtomically(path, "x");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().file, path);
    EXPECT_FALSE(QFile::exists(path));
}

// A file written over another keeps the old one's mode, whatever it is; one asked for is
// given; a new file gets the usual mode of a new file.
TEST(AtomicWrite, aReplacedFileKeepsItsModeAndAGivenModeIsSet)
{
    QTemporaryDir dir;
    using P = QFileDevice::Permission;
    // The owner's, group's and others' bits (not those of whoever asks).
    const auto modeOf = [](const QString &path) {
        return QFile(path).permissions() & ~(P::ReadUser | P::WriteUser | P::ExeUser);
    };
    const QFileDevice::Permissions usual = [&] {
        QFile plain(dir.filePath(QStringLiteral("plain")));
        EXPECT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.close();
        return modeOf(plain.fileName());
    }();
    const QFileDevice::Permissions modes[] = {
        P::ReadOwner | P::WriteOwner,
        P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup | P::ReadOther |
            P::ExeOther,
        usual,
    };
    for (const QFileDevice::Permissions mode : modes) {
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        QFile::remove(path);
        ASSERT_TRUE(vm::common::writeFileAtomically(path, "old").ok());
        EXPECT_EQ(modeOf(path), usual);
        ASSERT_TRUE(QFile::setPermissions(path, mode));
        ASSERT_TRUE(vm::common::writeFileAtomically(path, "new").ok());
        EXPECT_EQ(modeOf(path), mode) << int(mode);
        EXPECT_EQ(readAll(path), QByteArray("new"));
        const QFileDevice::Permissions asked = P::ReadOwner | P::WriteOwner | P::ReadGroup;
        ASSERT_TRUE(vm::common::writeFileAtomically(path, "asked", asked).ok());
        EXPECT_EQ(modeOf(path), asked);
    }
}
