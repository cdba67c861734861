/*
 * Runs copy, move, rename, remove and trash operations on real files in temporary folders and
 * compares what is on disk afterwards with what was there before. Small helpers write, age and
 * list files and build transfer options. A test sets up its files, calls the operations, then
 * checks the returned status, the bytes and often the whole list of names, where a leftover
 * staging file would show as an extra entry. Some tests skip themselves where the machine has no
 * second file system or the user has the wrong rights.
 */
#include "core/common/FileOperations.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

using namespace vm::common;
using namespace Qt::StringLiterals;

// A file that cannot be opened gives the same empty array as an empty file, so the tests compare
// with non-empty bytes, which also proves that the file is there.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failing ASSERT returns from this helper only, not from the test that called it: the failure is
// recorded and the test runs on. The file is closed on return, so the bytes are written out before
// an operation reads them.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Whole seconds, far in the past: a copy that merely got the current time cannot match it, and no
// fraction of a second can be lost in storing it.
const QDateTime longAgo = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

void age(const QString &path, const QDateTime &when = longAgo)
{
    // ReadWrite keeps the content, where WriteOnly alone would truncate it; setFileTime needs an
    // open file. Call this after the last write, which would set a new time.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

QStringList namesIn(const QString &folder)
{
    // Hidden and System bring in dot files and dangling links, so a staging file cannot escape the
    // list. Folders are left out, and the order by name allows comparison with a fixed list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Bytes of a page big enough to take several pieces of a transfer.
QByteArray bigBytes()
{
    QByteArray bytes;
    // Running numbers make the content differ from place to place, so a lost or swapped piece
    // changes the bytes, and a second call gives the same bytes to compare with. The loop ends
    // after the number 465264 at exactly 3145745 bytes, 17 past 3 MiB, so a transfer in pieces of,
    // say, 64 KiB ends with a partial one.
    for (int i = 0; bytes.size() < 3 * 1024 * 1024 + 17; ++i)
        bytes.append(QByteArray::number(i)).append(' ');
    return bytes;
}

TransferOptions replacing(bool overwrite)
{
    TransferOptions options;
    options.overwrite = overwrite;
    return options;
}

// The transfer goes on while the callback returns true and is given up at the first false. Its
// first argument is the number of bytes done.
TransferOptions stoppingWhen(std::function<bool(qint64, qint64)> progress, bool overwrite = false)
{
    TransferOptions options = replacing(overwrite);
    options.progress = std::move(progress);
    return options;
}

// Makes moveFile copy and then remove the source even inside one file system, where a plain rename
// would do, so that path can be tested without a second file system.
TransferOptions byCopy()
{
    TransferOptions options;
    options.byCopy = true;
    return options;
}

// The folder and its content go when this object is destroyed, also when an ASSERT leaves the test
// early. path() only builds a name and creates nothing.
struct Folder {
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

} // namespace

TEST(FileOperations, copyToANewName_keepsBytesTimeAndPermissions)
{
    Folder f;
    const QString from = f.path(QStringLiteral("page.html"));
    write(from, bigBytes());
    age(from);
    // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so a copy
    // that did not carry the permissions over would be noticed.
    ASSERT_TRUE(
        QFile::setPermissions(from, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString to = f.path(QStringLiteral("copy.html"));

    ASSERT_TRUE(copyFile(from, to).ok());

    EXPECT_EQ(readAll(to), bigBytes());
    EXPECT_EQ(QFileInfo(to).lastModified().toUTC(), longAgo);
    EXPECT_EQ(QFileInfo(to).permissions(), QFileInfo(from).permissions());
    EXPECT_EQ(namesIn(f.dir.path()), (QStringList{u"copy.html"_s, u"page.html"_s}));
}

// Nothing is replaced unless the caller asked: the old bytes and time stay.
TEST(FileOperations, copyOverAnExistingFileWithoutOverwrite_keepsItsBytesAndTime)
{
    Folder f;
    const QString from = f.path(QStringLiteral("new.html"));
    const QString to = f.path(QStringLiteral("old.html"));
    write(from, "new");
    write(to, "old bytes");
    age(to);

    const vm::Status status = copyFile(from, to, replacing(false));

    ASSERT_FALSE(status.ok());
    // The error names the destination, which is the file in the way, and not the source.
    EXPECT_EQ(status.error().file, to);
    EXPECT_EQ(readAll(to), QByteArray("old bytes"));
    EXPECT_EQ(QFileInfo(to).lastModified().toUTC(), longAgo);
    // The refused copy left both files in place, so the same pair serves for the move, which must
    // also keep its source.
    EXPECT_TRUE(moveFile(from, to, replacing(false)).error().file == to);
    EXPECT_EQ(readAll(from), QByteArray("new"));
}

TEST(FileOperations, copyWithOverwrite_replacesAndLeavesNoStagingFile)
{
    Folder f;
    const QString from = f.path(QStringLiteral("new.html"));
    const QString to = f.path(QStringLiteral("old.html"));
    write(from, "new");
    write(to, "old bytes");
    ASSERT_TRUE(copyFile(from, to, replacing(true)).ok());
    // The new content is shorter than the old: writing over the old file without truncating it
    // would leave "new bytes" here.
    EXPECT_EQ(readAll(to), QByteArray("new"));
    EXPECT_EQ(namesIn(f.dir.path()), (QStringList{u"new.html"_s, u"old.html"_s}));
}

// A copy onto its own source is refused before anything is opened for writing, by its own
// name, through a link and through a hard link.
TEST(FileOperations, copyOntoItself_isRefusedAndNeverTruncatesTheSource)
{
    Folder f;
    const QString source = f.path(QStringLiteral("page.html"));
    write(source, "precious");
    const QString link = f.path(QStringLiteral("link.html"));
    ASSERT_TRUE(QFile::link(source, link));
    const QString hard = f.path(QStringLiteral("hard.html"));
    // A hard link is a second name of equal rank for the same file, so comparing paths or
    // resolving symbolic links cannot reveal it; the identity of the file itself has to be
    // compared.
    ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(hard).constData()),
              0);
    for (const QString &target : {source, link, hard}) {
        // With overwrite true the existing target is no ground for refusal, so only the check for
        // the same file protects the source. Three targets, two settings and two operations make
        // twelve refusals.
        for (const bool overwrite : {false, true}) {
            EXPECT_FALSE(copyFile(source, target, replacing(overwrite)).ok())
                << target.toStdString();
            EXPECT_FALSE(moveFile(source, target, replacing(overwrite)).ok())
                << target.toStdString();
            EXPECT_EQ(readAll(source), QByteArray("precious")) << target.toStdString();
        }
    }
    EXPECT_EQ(namesIn(f.dir.path()).size(), 3);
}

// A cancelled copy (or one that fails midway) leaves the destination as it was.
TEST(FileOperations, copyStoppedMidway_leavesTheOldDestinationAndNoStagingFile)
{
    Folder f;
    const QString from = f.path(QStringLiteral("big.html"));
    const QString to = f.path(QStringLiteral("old.html"));
    write(from, bigBytes());
    write(to, "old bytes");
    int pieces = 0;
    // The callback returns true on its first call (1 < 2) and false on its second, so the copy
    // stops after it has begun. Overwrite is on, so the old destination survives because of the
    // staging and not because the copy was refused at the start.
    const vm::Status status =
        copyFile(from, to, stoppingWhen([&pieces](qint64, qint64) { return ++pieces < 2; }, true));
    ASSERT_FALSE(status.ok());
    // The message tells a stop asked for by the callback from a read or write error.
    EXPECT_EQ(status.error().message, QString::fromLatin1(StoppedReason));
    EXPECT_EQ(readAll(to), QByteArray("old bytes"));
    EXPECT_EQ(namesIn(f.dir.path()), (QStringList{u"big.html"_s, u"old.html"_s}));
}

TEST(FileOperations, moveByCopy_verifiesThenRemovesTheSource)
{
    Folder f;
    const QString from = f.path(QStringLiteral("page.html"));
    write(from, bigBytes());
    // A rename would keep the time by itself; on the copying path it has to be set on the new
    // file, which the check against longAgo shows.
    age(from);
    QDir(f.dir.path()).mkdir(QStringLiteral("sub"));
    const QString to = f.path(QStringLiteral("sub/page.html"));
    ASSERT_TRUE(moveFile(from, to, byCopy()).ok());
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_EQ(readAll(to), bigBytes());
    EXPECT_EQ(QFileInfo(to).lastModified().toUTC(), longAgo);
    EXPECT_EQ(namesIn(f.path(QStringLiteral("sub"))), QStringList{u"page.html"_s});
}

// The copy of a move that fails midway goes, and the source stays whole.
TEST(FileOperations, moveWhoseCopyFailsMidway_keepsTheSourceWhole)
{
    Folder f;
    const QString from = f.path(QStringLiteral("page.html"));
    write(from, bigBytes());
    QDir(f.dir.path()).mkdir(QStringLiteral("sub"));
    const QString to = f.path(QStringLiteral("sub/page.html"));
    const vm::Status status = moveFile(from, to, [] {
        // The first report of 2097152 bytes or more stops the transfer, with about a third of the
        // 3145745 bytes still to come when the pieces are small.
        TransferOptions o = stoppingWhen([](qint64 done, qint64) { return done < 2 * (1 << 20); });
        o.byCopy = true;
        return o;
    }());
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(readAll(from), bigBytes());
    EXPECT_TRUE(namesIn(f.path(QStringLiteral("sub"))).isEmpty());
}

// A move to another file system (the tmpfs of /dev/shm, where it is one) goes by the copy.
TEST(FileOperations, moveToAnotherFileSystem_arrivesWholeAndTheSourceGoes)
{
    const QString shm = QStringLiteral("/dev/shm");
    if (!QFileInfo(shm).isDir() || !QFileInfo(shm).isWritable())
        GTEST_SKIP() << "no /dev/shm here";
    QTemporaryDir there(shm + QStringLiteral("/vm-move-XXXXXX"));
    Folder here;
    // On one device a plain rename would succeed and the copying path would go untested, so the
    // test is skipped rather than passed for nothing.
    if (QStorageInfo(there.path()).device() == QStorageInfo(here.dir.path()).device())
        GTEST_SKIP() << "one file system";
    const QString from = here.path(QStringLiteral("page.html"));
    write(from, bigBytes());
    const QString to = there.filePath(QStringLiteral("page.html"));
    // No byCopy here: moveFile has to find out for itself that a rename cannot cross the file
    // systems.
    ASSERT_TRUE(moveFile(from, to).ok());
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_EQ(readAll(to), bigBytes());
    EXPECT_EQ(namesIn(there.path()), QStringList{u"page.html"_s});
}

TEST(FileOperations, renameToItself_changesNothing)
{
    Folder f;
    const QString path = f.path(QStringLiteral("Index.HTML"));
    write(path, "x");
    // The new name exists, yet it is the file itself, so it must not count as a conflict although
    // overwrite is false.
    EXPECT_TRUE(renameFile(path, path, false).ok());
    EXPECT_EQ(namesIn(f.dir.path()), QStringList{u"Index.HTML"_s});
}

TEST(FileOperations, caseOnlyRename_givesTheNewCase)
{
    Folder f;
    write(f.path(QStringLiteral("Index.HTML")), "x");
    ASSERT_TRUE(renameFile(f.path(QStringLiteral("Index.HTML")),
                           f.path(QStringLiteral("index.html")), false)
                    .ok());
    EXPECT_EQ(namesIn(f.dir.path()), QStringList{u"index.html"_s});
}

// The new name held by another file: refused and both files as they were.
TEST(FileOperations, renameOntoAnotherFile_isRefusedWithoutOverwrite)
{
    Folder f;
    write(f.path(QStringLiteral("Index.HTML")), "one");
    // This needs a file system that tells case apart; on one that ignores case, this write would
    // replace the "one" of the first file.
    write(f.path(QStringLiteral("index.html")), "two");
    const vm::Status status = renameFile(f.path(QStringLiteral("Index.HTML")),
                                         f.path(QStringLiteral("index.html")), false);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(readAll(f.path(QStringLiteral("Index.HTML"))), QByteArray("one"));
    EXPECT_EQ(readAll(f.path(QStringLiteral("index.html"))), QByteArray("two"));
}

// Two names of one file, as a file system that ignores case shows 'Index.HTML' and
// 'index.html': the rename passes through a fresh name and leaves the new name alone.
TEST(FileOperations, renameOntoAnotherNameOfTheSameFile_leavesOnlyTheNewName)
{
    Folder f;
    const QString oldName = f.path(QStringLiteral("Index.HTML"));
    const QString newName = f.path(QStringLiteral("index.html"));
    write(oldName, "page");
    ASSERT_EQ(
        ::link(QFile::encodeName(oldName).constData(), QFile::encodeName(newName).constData()), 0);
    // POSIX rename() does nothing and reports success when both names are links to the same file.
    // A plain rename would thus leave two names here, and the list below would not match.
    ASSERT_TRUE(renameFile(oldName, newName, false).ok());
    EXPECT_EQ(namesIn(f.dir.path()), QStringList{u"index.html"_s});
    EXPECT_EQ(readAll(newName), QByteArray("page"));
}

// On a real file system that ignores case (a FAT image on a loop device, where this machine
// lets the test make and mount one).
TEST(FileOperations, caseOnlyRenameOnAFileSystemThatIgnoresCase)
{
    // The folders are given because sbin is often not in the PATH of a session; findExecutable
    // then looks only in these two.
    const QString mkfs =
        QStandardPaths::findExecutable(QStringLiteral("mkfs.fat"), {u"/sbin"_s, u"/usr/sbin"_s});
    if (mkfs.isEmpty() || ::geteuid() != 0)
        GTEST_SKIP() << "no mkfs.fat, or not allowed to mount";
    Folder f;
    const QString image = f.path(QStringLiteral("fat.img"));
    const QString mountPoint = f.path(QStringLiteral("mnt"));
    QDir().mkpath(mountPoint);
    {
        // The inner block closes the image before mkfs.fat opens it. Resizing the new file gives
        // it its full 4194304 bytes without writing them.
        QFile img(image);
        ASSERT_TRUE(img.open(QIODevice::WriteOnly));
        ASSERT_TRUE(img.resize(4 * 1024 * 1024));
    }
    // execute waits for the program and returns its exit code, so the mount is tried only once the
    // image is formatted.
    if (QProcess::execute(mkfs, {image}) != 0 ||
        QProcess::execute(QStringLiteral("mount"), {u"-o"_s, u"loop"_s, image, mountPoint}) != 0)
        GTEST_SKIP() << "mounting a loop device is not allowed here";
    const QString oldName = mountPoint + QStringLiteral("/Index.HTML");
    write(oldName, "page");
    const vm::Status status =
        renameFile(oldName, mountPoint + QStringLiteral("/index.html"), false);
    // The names are read while the image is mounted, and the umount comes before the checks: an
    // ASSERT that left the test earlier would leave the mount behind, and the temporary folder
    // could not be removed.
    const QStringList names = namesIn(mountPoint);
    QProcess::execute(QStringLiteral("umount"), {mountPoint});
    ASSERT_TRUE(status.ok()) << status.error().message.toStdString();
    EXPECT_EQ(names, QStringList{u"index.html"_s});
}

TEST(FileOperations, removeALink_removesTheLinkNeverItsTarget)
{
    Folder f;
    const QString target = f.path(QStringLiteral("target.html"));
    write(target, "kept");
    const QString link = f.path(QStringLiteral("link.html"));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(removeFile(link).ok());
    EXPECT_FALSE(entryExists(link));
    EXPECT_EQ(readAll(target), QByteArray("kept"));

    // A dangling link goes too.
    ASSERT_TRUE(QFile::link(f.path(QStringLiteral("gone.html")), link));
    EXPECT_TRUE(removeFile(link).ok());
    // QFile::exists follows links and would be false for a dangling link still in place, so it
    // would prove nothing here.
    EXPECT_FALSE(entryExists(link));
}

TEST(FileOperations, removeFolder_onlyAnEmptyOneAndALinkAsALink)
{
    Folder f;
    const QString full = f.path(QStringLiteral("full"));
    QDir().mkpath(full);
    write(full + QStringLiteral("/page.html"), "kept");
    const QString link = f.path(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(full, link));

    const vm::Status refused = removeFolder(full);
    ASSERT_FALSE(refused.ok());
    // The text comes from strerror rather than a literal because it depends on the locale.
    EXPECT_EQ(refused.error().message, QString::fromLocal8Bit(std::strerror(ENOTEMPTY)));
    EXPECT_TRUE(removeFile(full).error().message.contains(u"folder"));

    // The same folder was refused a moment ago for not being empty; through the link only the link
    // goes, whatever the folder holds.
    ASSERT_TRUE(removeFolder(link).ok());
    EXPECT_FALSE(entryExists(link));
    EXPECT_EQ(readAll(full + QStringLiteral("/page.html")), QByteArray("kept"));

    const QString empty = f.path(QStringLiteral("empty"));
    ASSERT_TRUE(makeFolder(empty).ok());
    // A folder that exists already is an error, not a success.
    EXPECT_FALSE(makeFolder(empty).ok());
    ASSERT_TRUE(removeFolder(empty).ok());
    EXPECT_FALSE(QFileInfo::exists(empty));
}

// The desktop trash of the user's data folder: the file and its ".trashinfo".
TEST(FileOperations, moveToTrash_leavesTheFileAndItsInfoInTheTrash)
{
    Folder f;
    const QString data = f.path(QStringLiteral("data"));
    QDir().mkpath(data);
    // Pointing the variable at the test's own folder keeps the user's real trash out of it.
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, and isNull below picks the right way to restore it. This happens before the first
    // ASSERT, so later tests never see the changed value.
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    const QString page = f.path(QStringLiteral("page.html"));
    write(page, "into the trash");
    const vm::Status status = moveToTrash(page);
    if (before.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", before);
    ASSERT_TRUE(status.ok()) << status.error().message.toStdString();
    EXPECT_FALSE(QFile::exists(page));
    EXPECT_EQ(readAll(data + QStringLiteral("/Trash/files/page.html")),
              QByteArray("into the trash"));
    // The trash layout of the freedesktop standard: the info file bears the name of the trashed
    // file plus ".trashinfo", in a folder beside "files".
    const QByteArray info = readAll(data + QStringLiteral("/Trash/info/page.html.trashinfo"));
    EXPECT_TRUE(info.startsWith("[Trash Info]")) << info.toStdString();
    EXPECT_TRUE(info.contains("page.html"));
}

TEST(FileOperations, missingFiles_areErrorsNamingThem)
{
    Folder f;
    const QString gone = f.path(QStringLiteral("gone.html"));
    const QString there = f.path(QStringLiteral("there.html"));
    // All five calls run while the list is built, before the first check. Each must blame the
    // missing source, so an error naming "there.html" would fail.
    for (const vm::Status &status :
         {copyFile(gone, there), moveFile(gone, there), renameFile(gone, there, false),
          removeFile(gone), moveToTrash(gone)}) {
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().file, gone);
        EXPECT_FALSE(status.error().message.isEmpty());
    }
}

// Blanks, quotes, a Tab and a line break in a name are a name like any other.
TEST(FileOperations, oddNames_copyRenameAndDelete)
{
    Folder f;
    for (const QString &name : {u"a b.html"_s, u"\"quoted\" 'it'.html"_s, u"line\nbreak\t.html"_s,
                                u"\u00E9t\u00E9.html"_s}) {
        const QString from = f.path(name);
        // The content is the name itself, so a mix-up between two of the files would show in the
        // bytes.
        write(from, name.toUtf8());
        const QString copy = f.path(u"copy of "_s + name);
        ASSERT_TRUE(copyFile(from, copy).ok()) << name.toStdString();
        EXPECT_EQ(readAll(copy), name.toUtf8());
        const QString renamed = f.path(u"renamed "_s + name);
        ASSERT_TRUE(renameFile(copy, renamed, false).ok());
        ASSERT_TRUE(removeFile(renamed).ok());
        ASSERT_TRUE(removeFile(from).ok());
    }
    EXPECT_TRUE(namesIn(f.dir.path()).isEmpty());
}

// In a folder the user may not write, a delete or a rename fails with the system's reason and
// leaves the file.
TEST(FileOperations, aReadOnlyFolder_givesTheSystemsReason)
{
    // Permission bits do not hold the superuser back, so both calls would succeed and the checks
    // fail.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into any folder";
    Folder f;
    const QString folder = f.path(u"locked"_s);
    QDir().mkpath(folder);
    write(folder + u"/page.html"_s, "kept");
    // Deleting or renaming changes the folder and not the file, so taking the write right from the
    // folder is enough; the execute right stays so that the file can still be reached.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const vm::Status removed = removeFile(folder + u"/page.html"_s);
    const vm::Status renamed = renameFile(folder + u"/page.html"_s, folder + u"/new.html"_s, false);
    // The rights come back before the checks, as otherwise a failing ASSERT would leave a folder
    // that QTemporaryDir cannot empty.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_FALSE(removed.ok());
    ASSERT_FALSE(renamed.ok());
    EXPECT_EQ(renamed.error().message, QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_EQ(readAll(folder + u"/page.html"_s), QByteArray("kept"));
}
