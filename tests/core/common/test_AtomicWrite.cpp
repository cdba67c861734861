#include "core/common/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Caps the size of files this process may write, as a full disk does (also for root).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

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
