/*
 * Checks what is kept about past publishing: revision markers written into the pages, the report
 * and log made for the user, and the folders, recent files and folder groups held in the settings.
 * The marker tests work on strings first and then on real files, where bytes are compared so that
 * a changed encoding or line end shows. Tests that reach the settings or the log path create a
 * TempConfig before anything else, and their counts rely on starting without stored entries. List
 * sizes and index bases differ between the stores, and the expected values fix them.
 */
#include "TempConfig.h"

#include "core/publish/FolderGroups.h"
#include "core/publish/FolderHistory.h"
#include "core/publish/PublishRecords.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/NumberedList.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vm::publish;

namespace {

// 15 March 2023, 12:00 and 16 July 2023, 18:00.
constexpr double march = 45000.5;
// The whole part counts days and the fraction is the time of day: 0.75 of 24 hours is 18:00, and
// 123 days lie between the two dates. Both fractions are exact in binary, so the tests can compare
// the values with ==.
constexpr double july = 45123.75;
// A fixed locale keeps the day and month names the same on every machine.
const QLocale british(QLocale::English, QLocale::UnitedKingdom);

// Every part gets a break, the last one too, so an empty part stands for an empty line.
QString lines(std::initializer_list<const char *> parts)
{
    QString text;
    for (const char *part : parts)
        text += QString::fromUtf8(part) + u'\n';
    return text;
}

// A file that cannot be opened gives a text of its own, so it is not mistaken for an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed ASSERT leaves only this helper and not the test that called it. The file is closed when
// the function returns, so the bytes are on hand for the code that reads them next.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Old markers are taken out wherever they stand, and the new pair goes to the very end, LR before
// LMR. A marker alone on its line takes the line with it; one among other text takes only itself.
// For a minor revision the old LMR stamp is carried over as text, which is why 45000,5 keeps its
// comma; without an old one the new date is used for both.
TEST(Restamping, MarkersAreRenewedOrKeptAndNothingElseChanges)
{
    const struct {
        const char *name;
        QString page;
        Revision revision;
        QString stamped;
    } cases[] = {
        {"major renews both",
         lines({"<html>", "</html>", "<!-- LR45000.5LR -->", "<!-- LMR45000.5LMR -->"}),
         Revision::Major,
         lines({"<html>", "</html>", "<!-- LR45123.75LR -->", "<!-- LMR45123.75LMR -->"})},
        {"minor keeps the major date",
         lines({"<html>", "</html>", "<!-- LR45000.5LR -->", "<!-- LMR45000.5LMR -->"}),
         Revision::Minor,
         lines({"<html>", "</html>", "<!-- LR45123.75LR -->", "<!-- LMR45000.5LMR -->"})},
        {"minor without an LMR yet gets one", lines({"<html>", "</html>"}), Revision::Minor,
         lines({"<html>", "</html>", "<!-- LR45123.75LR -->", "<!-- LMR45123.75LMR -->"})},
        {"no </html>: the marker in the middle goes, the pair comes at the end",
         lines({"<p>one", "<!-- LR45000.5LR -->", "<p>two"}), Revision::Major,
         lines({"<p>one", "<p>two", "<!-- LR45123.75LR -->", "<!-- LMR45123.75LMR -->"})},
        {"text after </html> is kept",
         lines({"</html>", "<!-- LMR45000.5LMR -->", "trailing words", ""}), Revision::Minor,
         lines(
             {"</html>", "trailing words", "", "<!-- LR45123.75LR -->", "<!-- LMR45000.5LMR -->"})},
        {"a marker among other text leaves the text on its line",
         lines({"<p>a<!-- lr45000.5lr -->b</p>"}), Revision::Major,
         lines({"<p>ab</p>", "<!-- LR45123.75LR -->", "<!-- LMR45123.75LMR -->"})},
        {"an old stamp with a comma is kept as it stood",
         lines({"</html>", "<!-- LR45000,5LR -->", "<!-- LMR45000,5LMR -->"}), Revision::Minor,
         lines({"</html>", "<!-- LR45123.75LR -->", "<!-- LMR45000,5LMR -->"})},
        {"a last line without a break gets one", QStringLiteral("</html>"), Revision::Major,
         lines({"</html>", "<!-- LR45123.75LR -->", "<!-- LMR45123.75LMR -->"})},
        {"an unfinished marker is no marker", lines({"<!-- LR45000.5 -->"}), Revision::Major,
         lines({"<!-- LR45000.5 -->", "<!-- LR45123.75LR -->", "<!-- LMR45123.75LMR -->"})},
    };
    // Comparing std::string values makes GoogleTest print a failing page as readable text.
    for (const auto &c : cases)
        EXPECT_EQ(restampText(c.page, c.revision, july).toStdString(), c.stamped.toStdString())
            << c.name;
}

TEST(Restamping, TwiceIsOnceWithTheLaterStamp)
{
    const QString page = lines({"<html>", "<!-- LMR1LMR -->", "</html>", "x"});
    for (Revision revision : {Revision::Major, Revision::Minor}) {
        // The second run must find the pair the first one wrote. For a major revision both stamps
        // move on to the later date; for a minor one the LMR stamp stays at 1 through both runs.
        const QString twice = restampText(restampText(page, revision, march), revision, july);
        EXPECT_EQ(twice, restampText(page, revision, july));
        // This search text does not match an LMR marker, whose L is followed by M, so the two
        // kinds are counted apart.
        EXPECT_EQ(twice.count(QStringLiteral("<!-- LR")), 1);
        EXPECT_EQ(twice.count(QStringLiteral("<!-- LMR")), 1);
    }
}

TEST(Restamping, StampsUseAPointInEveryLocale)
{
    // German writes a decimal comma, so a stamp formatted with the default locale would come out
    // as 45123,75.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(lastRevisionMarker(july), QStringLiteral("<!-- LR45123.75LR -->"));
    // The default locale belongs to the whole process and would reach the tests that run later.
    // The check above is an EXPECT, which goes on after a failure, so this line is still reached.
    QLocale::setDefault(QLocale::c());
}

TEST(Restamping, AFileKeepsItsEncodingAndLineEnds)
{
    QTemporaryDir dir;
    // The first file holds é as two UTF-8 bytes and ends its lines with "\n". In the second the
    // lone byte E9 is not valid UTF-8, so the page has to be read as a single-byte text and
    // written back that way. The new markers take the line ends of their file.
    const struct {
        const char *name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"lf.htm", "<p>\xC3\xA9</p>\n</html>\n",
         "<p>\xC3\xA9</p>\n</html>\n<!-- LR45123.75LR -->\n<!-- LMR45123.75LMR -->\n"},
        {"latin.htm", "<p>\xE9</p>\r\n</html>\r\n<!-- LR1LR -->\r\n",
         "<p>\xE9</p>\r\n</html>\r\n<!-- LR45123.75LR -->\r\n<!-- LMR45123.75LMR -->\r\n"},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeAll(path, c.before);
        ASSERT_TRUE(restampFile(path, Revision::Major, july).ok()) << c.name;
        EXPECT_EQ(readAll(path), c.after) << c.name;
    }
    // A missing page is an error, and the failed call must not leave a new file behind.
    const vm::Status missing =
        restampFile(dir.filePath(QStringLiteral("none.htm")), Revision::Minor, july);
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.htm"))));
}

TEST(DatesReport, ReadsTheFirstMarkersWithAPointOrAComma)
{
    // The LMR marker fills the major line and the LR marker the minor one, whichever comes first
    // in the page. Of two markers of one kind the first counts. With a comma, 45123,75 still gives
    // 18:00:00, so the fraction is not cut off, and a stamp of 0 is reported like a missing one.
    const struct {
        const char *name;
        QString page;
        QString report;
    } cases[] = {
        {"no markers", QStringLiteral("<html></html>"),
         QStringLiteral("LAST PUBLISHED REVISIONS\r\n\nLast Major Revision: Not known\r\n"
                        "Last Minor Revision: Not known")},
        {"both", lines({"<!-- lmr45000.5lmr -->", "<!-- LR45123.75LR -->"}),
         QStringLiteral("LAST PUBLISHED REVISIONS\r\n\nLast Major Revision: 15 Mar 2023 at "
                        "12:00:00\r\nLast Minor Revision: 16 Jul 2023 at 18:00:00")},
        {"a comma stamp keeps its time", lines({"<!-- LR45123,75LR -->"}),
         QStringLiteral("LAST PUBLISHED REVISIONS\r\n\nLast Major Revision: Not known\r\n"
                        "Last Minor Revision: 16 Jul 2023 at 18:00:00")},
        {"the first of two", lines({"<!-- LR45000.5LR -->", "<!-- LR45123.75LR -->"}),
         QStringLiteral("LAST PUBLISHED REVISIONS\r\n\nLast Major Revision: Not known\r\n"
                        "Last Minor Revision: 15 Mar 2023 at 12:00:00")},
        {"zero is not known", lines({"<!-- LMR0LMR -->"}),
         QStringLiteral("LAST PUBLISHED REVISIONS\r\n\nLast Major Revision: Not known\r\n"
                        "Last Minor Revision: Not known")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(datesReport(readRevisionDates(c.page), british).toStdString(),
                  c.report.toStdString())
            << c.name;
}

TEST(DatesReport, ReadsBackWhatWasStamped)
{
    // The inner call writes March into both markers and the outer minor one moves only LR to July,
    // so the two dates read back must differ.
    const RevisionDates dates = readRevisionDates(restampText(
        restampText(QStringLiteral("</html>"), Revision::Major, march), Revision::Minor, july));
    EXPECT_EQ(dates.lastMajor, march);
    EXPECT_EQ(dates.lastRevision, july);
}

TEST(PublishLog, TheBlockListsEachFileAndFolderOnce)
{
    const QDateTime when(QDate(2023, 7, 16), QTime(18, 5, 9));
    // "/srv/www/" and "/srv/www" are the same folder once the closing slash is ignored, so www
    // appears once, at its first place. Files and folders are listed by their last name only.
    const QString block =
        logBlock(when, {u"/site/src/a.htm"_qs, u"/site/src/b.htm"_qs, u"/site/src/a.htm"_qs},
                 {u"/srv/www/"_qs, u"/srv/mirror"_qs, u"/srv/www"_qs}, {}, british);
    EXPECT_EQ(block.toStdString(), "===============================\n"
                                   "Sun 16 July 2023   18:05:09\n"
                                   "      a.htm\n"
                                   "      b.htm\n"
                                   "Published to:\n"
                                   "      www\n"
                                   "      mirror\n");
    // An error text adds one more line after the folders; with an empty one, as above, the block
    // ends with the folders.
    EXPECT_TRUE(logBlock(when, {u"/a.htm"_qs}, {u"/w"_qs}, u"/a.htm: disk full"_qs, british)
                    .endsWith(u"Published to:\n      w\nNot completed: /a.htm: disk full\n"));
}

TEST(PublishLog, ANewLogIsUtf8WithCrLfAndAnOldOneKeepsItsForm)
{
    QTemporaryDir dir;
    const QString block = QStringLiteral("=\n      caf\u00e9.htm\n");
    // The block comes with "\n" and is fitted to the log: a new file gets "\r\n", an old one keeps
    // what it has. The last log is not valid UTF-8, so its é is added as the single byte E9, and
    // its last line first gets the break it lacks so that the block starts on a line of its own.
    const struct {
        const char *name;
        std::optional<QByteArray> before;
        QByteArray after;
    } cases[] = {
        {"new.txt", std::nullopt, "=\r\n      caf\xC3\xA9.htm\r\n"},
        {"lf.txt", QByteArray("old\n"), "old\n=\n      caf\xC3\xA9.htm\n"},
        {"latin.txt", QByteArray("\xE9t\xE9\r\nno break"),
         "\xE9t\xE9\r\nno break\r\n=\r\n      caf\xE9.htm\r\n"},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // Without earlier bytes no file is written, and appendToLog has to create it.
        if (c.before)
            writeAll(path, *c.before);
        ASSERT_TRUE(appendToLog(path, block).ok()) << c.name;
        EXPECT_EQ(readAll(path), c.after) << c.name;
    }
}

TEST(PublishLog, LivesInTheUserDataFolder)
{
    TempConfig config;
    EXPECT_TRUE(logFilePath().endsWith(u"/home/Published.txt")) << logFilePath().toStdString();
}

TEST(FolderHistory, TheChooserAndThePublisherKeepTheirOwnLengths)
{
    TempConfig config;
    // The chooser: after 30 new folders, the 24 most recent.
    for (int i = 1; i <= 30; ++i)
        rememberPublishFolder(QStringLiteral("/srv/f%1").arg(i), vm::keys::ChooserFoldersMax,
                              vm::keys::ChooserFoldersMax);
    // Read with a limit well above 24, so that the size shows what was stored and not what the
    // reader cut off. The newest comes first: of f1 to f30 the six oldest are gone and f7 is the
    // last.
    QStringList folders = readPublishFolders(100);
    ASSERT_EQ(folders.size(), 24);
    EXPECT_EQ(folders.first(), u"/srv/f30"_qs);
    EXPECT_EQ(folders.last(), u"/srv/f7"_qs);

    // A known folder keeps its place and the key is not rewritten.
    const QStringList before = readPublishFolders(24);
    // No value means that there is nothing to write: the folder is already in the list, and its
    // place does not change.
    EXPECT_FALSE(withChosenFolder(before, u"/srv/f20"_qs, 24).has_value());
    EXPECT_EQ(rememberPublishFolder(u"/srv/f20"_qs, 24, 24), before);
    EXPECT_EQ(readPublishFolders(24), before);

    // The publisher window: up to 100 kept, of which it reads the first 6.
    QStringList many;
    // Prepending puts p120 first and p1 last, in the order in which the history is kept, newest
    // first.
    for (int i = 1; i <= 120; ++i)
        many.prepend(QStringLiteral("/srv/p%1").arg(i));
    // These 99 are p120 down to p22, which leaves room for exactly one more below the limit of
    // 100.
    ASSERT_TRUE(writePublishFolders(many.mid(0, 99)));
    rememberPublishFolder(u"/srv/new"_qs, vm::keys::PublisherFoldersMax,
                          vm::keys::PublisherFoldersMax);
    EXPECT_EQ(readPublishFolders(1000).size(), 100);
    const QStringList shown = readPublishFolders(vm::keys::PublisherFoldersRead);
    EXPECT_EQ(shown, (QStringList{u"/srv/new"_qs, u"/srv/p120"_qs, u"/srv/p119"_qs, u"/srv/p118"_qs,
                                  u"/srv/p117"_qs, u"/srv/p116"_qs}));
    // An empty folder name is not added either.
    EXPECT_FALSE(withChosenFolder(shown, QString(), 100).has_value());
}

TEST(FolderHistory, RecentFilesMoveUpAndOnlyTheFirstAreWritten)
{
    TempConfig config;
    vm::settings::Registry registry;
    ASSERT_TRUE(registry.openKey(vm::settings::keyText(vm::keys::PublishRecentFilesKey), true));
    // Fills the 25 numbered values from 0 to 24, so that entries not written later can be
    // recognized by their names.
    for (int i = 0; i < 25; ++i)
        registry.writeString(QString::number(i), QStringLiteral("/old/%1.htm").arg(i));
    registry.closeKey();

    // The file is already known, so it moves to the front and is not listed twice.
    QStringList files = withRecentFile({u"/a.htm"_qs, u"/b.htm"_qs}, u"/b.htm"_qs);
    EXPECT_EQ(files, (QStringList{u"/b.htm"_qs, u"/a.htm"_qs}));
    // Two files overwrite only the values 0 and 1. The other 23 stay, so the list read back still
    // has 25 entries and goes on with /old/2.htm.
    ASSERT_TRUE(writeRecentFiles(files));
    const QStringList stored = readRecentFiles();
    ASSERT_EQ(stored.size(), 25);
    EXPECT_EQ(stored.mid(0, 3), (QStringList{u"/b.htm"_qs, u"/a.htm"_qs, u"/old/2.htm"_qs}));

    // 30 files are added to the 2 already there, and the list is cut to 25 with the newest in
    // front.
    for (int i = 0; i < 30; ++i)
        files = withRecentFile(files, QStringLiteral("/n%1.htm").arg(i));
    EXPECT_EQ(files.size(), 25);
    EXPECT_EQ(files.first(), u"/n29.htm"_qs);
}

TEST(FolderGroups, FinishReplacesTheKeyAndTheTempGroupIsNeverStored)
{
    TempConfig config;
    // Puts a value under the key that is about to be replaced, so that its absence afterwards
    // shows that the old content is gone.
    vm::settings::write(vm::keys::MultiPublishLog, false);
    QList<QStringList> groups(12);
    groups[0] = {u"/srv/a"_qs, u"/srv/b"_qs};
    groups[2] = {u"/srv/c"_qs};
    // The last of the twelve is the temp group. It is handed over like the others but must come
    // back empty.
    groups[11] = {u"/tmp/scratch"_qs};
    ASSERT_TRUE(finishFolderGroups(u"/srv"_qs, 3, groups));

    const QList<QStringList> read = readFolderGroups();
    ASSERT_EQ(read.size(), 12);
    EXPECT_EQ(read[0], groups[0]);
    EXPECT_EQ(read[2], groups[2]);
    EXPECT_TRUE(read[11].isEmpty());
    // This function counts groups from 1, while the list counts from 0: group 1 is groups[0], and
    // 12 is the temp group.
    EXPECT_EQ(readFolderGroup(1), groups[0]);
    EXPECT_TRUE(readFolderGroup(12).isEmpty());
    EXPECT_EQ(vm::settings::read(vm::keys::LastTab), 3);
    EXPECT_EQ(vm::settings::read(vm::keys::LastMultiDir), u"/srv"_qs);
    // "Log" went with the old key: the box starts checked again.
    EXPECT_FALSE(vm::settings::exists(vm::keys::MultiPublishLog));

    vm::settings::Registry registry;
    ASSERT_TRUE(registry.openKey(vm::settings::keyText(vm::keys::MultiPublishKey), false));
    // A stored name is the group and the place in the group, both counted from 1: groups[0][1] is
    // "1-2" and groups[2][0] is "3-1".
    EXPECT_EQ(registry.readString(u"1-2"_qs), u"/srv/b"_qs);
    EXPECT_EQ(registry.readString(u"3-1"_qs), u"/srv/c"_qs);
}

TEST(FolderGroups, NamesAreStoredForTheFirstElevenGroups)
{
    TempConfig config;
    // Here the index counts from 0, unlike in readFolderGroup, so 1 names the second group.
    ASSERT_TRUE(writeFolderGroupName(1, u"Mirror"_qs));
    // Index 11 is the temp group, whose name is fixed; the call reports false and the list below
    // still says Temp.
    EXPECT_FALSE(writeFolderGroupName(11, u"Scratch"_qs));
    const QStringList names = folderGroupNames();
    ASSERT_EQ(names.size(), 12);
    // A group without a stored name gets its number, counted from 1, so names[10] is Group 11.
    EXPECT_EQ(names[0], u"Group 1"_qs);
    EXPECT_EQ(names[1], u"Mirror"_qs);
    EXPECT_EQ(names[10], u"Group 11"_qs);
    EXPECT_EQ(names[11], u"Temp"_qs);
}
