/*
 * Builds preview pages from a PreviewRequest and reads the resulting files back byte by byte. Each
 * test writes the settings it needs, makes a preview folder, fills in a request and passes both to
 * buildPreviewPage, whose result names the built file. The fixture gives each test its own site
 * with one saved page and points TMPDIR at a folder beside it, so a test can check that the site
 * stayed unchanged. The last tests cover how requested paths map to files and how preview folders
 * are removed.
 */
#include "TempConfig.h"

#include "core/preview/PreviewPage.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vm;
using namespace vm::preview;

namespace {

// A file that cannot be opened gives a marker text instead of an empty array, so it cannot pass
// for an empty file in a comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Parent folders are made first because opening a file does not create them. The fatal assertion
// leaves only this helper; the calling test goes on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A site folder with one page, and a temporary folder of its own for the preview folders.
struct PreviewPageTest : testing::Test {
    TempConfig config;
    QTemporaryDir dir;
    QByteArray savedTemp = qgetenv("TMPDIR");
    // Members are initialised in the order they are declared, so dir must stay above site, and
    // site above page.
    QString site = dir.path() + QStringLiteral("/site");
    QString page = site + QStringLiteral("/page.htm");
    // Lower-case tags, an unfilled code, CRLF line ends and indentation are all things publishing
    // may alter, so an exact match with these bytes shows the page was not published.
    const QByteArray saved = "<html><title>{{filename}}</title>\r\n<table>\r\n  <p>   a</p>\r\n";

    void SetUp() override
    {
        QDir().mkpath(dir.path() + QStringLiteral("/tmp"));
        // The tmp folder lies beside the site and not in it, and it exists before the variable
        // names it.
        qputenv("TMPDIR", QFile::encodeName(dir.path() + QStringLiteral("/tmp")));
        writeAll(page, saved);
    }
    void TearDown() override { qputenv("TMPDIR", savedTemp); }
    // Hidden files are listed too, so a dot file left next to the page would also fail the
    // comparison.
    QStringList siteFiles() const { return QDir(site).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(PreviewPageTest, prePublished_editorText_isPublishedIntoTheFolderOnly)
{
    // Both settings are written before previewPublishOptions is called. Compacting shows in the
    // result as the line break between title and paragraph becoming one blank, while the three
    // blanks inside the paragraph stay.
    settings::write(keys::CompactFile, true);
    settings::write(keys::PublishTo, QStringLiteral("/elsewhere"));
    auto folder = PreviewFolder::create();
    ASSERT_TRUE(folder.ok());
    PreviewRequest request;
    request.pagePath = page;
    request.editorText = QStringLiteral("<html><title>{{filename}}</title>\r\n<p>   edited</p>");
    request.prePublish = true;
    request.options = previewPublishOptions(page, {});
    request.tables.borders = true;
    const auto built = buildPreviewPage(request, folder.value()->path());
    ASSERT_TRUE(built.ok()) << built.error().message.toStdString();
    EXPECT_EQ(QFileInfo(built->builtFile).absolutePath(), folder.value()->path());
    const QByteArray bytes = readAll(built->builtFile);
    // These three bytes are the UTF-8 byte order mark.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("<TITLE>page.htm</TITLE>")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("</TITLE> <P>   edited</P>")) << bytes.toStdString();
    EXPECT_EQ(readAll(page), saved);
    EXPECT_EQ(siteFiles(), QStringList{QStringLiteral("page.htm")});
    // Building a preview leaves the user's own publishing target as it was.
    EXPECT_EQ(settings::read(keys::PublishTo), QStringLiteral("/elsewhere"));
}

TEST_F(PreviewPageTest, withoutPrePublishing_theSavedFileIsShown)
{
    auto folder = PreviewFolder::create();
    ASSERT_TRUE(folder.ok());
    PreviewRequest request;
    request.pagePath = page;
    // The request does not turn prePublish on, so this text must not reach the built file.
    request.editorText = QStringLiteral("<p>unsaved</p>");
    const auto plain = buildPreviewPage(request, folder.value()->path());
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(readAll(plain->builtFile), saved);

    // The same request is built again with a table mark. The tag is now rewritten, so the bytes
    // differ from the saved page, but the content still comes from the file and not from the
    // editor.
    request.tables.background = true;
    const auto marked = buildPreviewPage(request, folder.value()->path());
    ASSERT_TRUE(marked.ok());
    EXPECT_TRUE(readAll(marked->builtFile).contains("<TABLE BGCOLOR=\"#&FF80FF\">"));
    EXPECT_FALSE(readAll(marked->builtFile).contains("unsaved"));
    EXPECT_EQ(readAll(page), saved);
}

TEST_F(PreviewPageTest, unclosedCode_givesTheUnpublishedPageAndTheMessage)
{
    auto folder = PreviewFolder::create();
    ASSERT_TRUE(folder.ok());
    PreviewRequest request;
    request.pagePath = page;
    // The code is opened and never closed. The build still succeeds and reports the problem in
    // codeError; the lower-case tag in the output shows that the text was passed on unpublished.
    request.editorText = QStringLiteral("<p>{{filename</p>");
    request.prePublish = true;
    request.options = previewPublishOptions(page, {});
    const auto built = buildPreviewPage(request, folder.value()->path());
    ASSERT_TRUE(built.ok());
    ASSERT_TRUE(built->codeError.has_value());
    EXPECT_TRUE(readAll(built->builtFile).contains("<p>{{filename</p>"));
}

TEST_F(PreviewPageTest, previewOptions_matchTheChosenNameAndCopyNowhere)
{
    settings::Registry registry;
    ASSERT_TRUE(registry.openKey(settings::keyText(keys::PublishCopyToKey), true));
    // One copy target is stored, so an empty copyTo below shows that the preview options leave it
    // out and not that there was none.
    registry.writeString(QStringLiteral("1"), QStringLiteral("/copies"));
    registry.closeKey();
    const publish::PublishOptions chosen = previewPublishOptions(page, QStringLiteral("myisp"));
    EXPECT_TRUE(chosen.previewMode);
    EXPECT_TRUE(chosen.copyTo.isEmpty());
    EXPECT_EQ(chosen.matchFolder, QStringLiteral("myisp"));
    // With no name chosen, matching falls back to the folder that holds the page.
    EXPECT_EQ(previewPublishOptions(page, {}).matchFolder, site);
}

TEST_F(PreviewPageTest, chosenIsp_choosesTheFolderConditionalValues)
{
    settings::Registry registry;
    ASSERT_TRUE(registry.openKey(settings::keyText(keys::ReplaceCodesKey), true));
    registry.writeString(QStringLiteral("host"),
                         QStringLiteral("[[myisp]]at the isp[[default]]anywhere else"));
    registry.closeKey();
    auto folder = PreviewFolder::create();
    ASSERT_TRUE(folder.ok());
    PreviewRequest request;
    request.pagePath = page;
    request.editorText = QStringLiteral("<p>{{host}}</p>");
    request.prePublish = true;
    // The first pass matches the section named myisp. The second has no name, so the page's folder
    // is matched instead; no section has that name and the default one is used.
    for (const auto &[isp, expected] :
         {std::pair{QStringLiteral("myisp"), QByteArray("<P>at the isp</P>")},
          std::pair{QString(), QByteArray("<P>anywhere else</P>")}}) {
        request.options = previewPublishOptions(page, isp);
        const auto built = buildPreviewPage(request, folder.value()->path());
        ASSERT_TRUE(built.ok());
        EXPECT_TRUE(readAll(built->builtFile).contains(expected))
            << readAll(built->builtFile).toStdString();
    }
}

TEST_F(PreviewPageTest, scheme_givesTheBuiltPageForThePageAndFilesForTheRest)
{
    EXPECT_EQ(previewSourceFor(page, page, QStringLiteral("/p/page.htm")),
              QStringLiteral("/p/page.htm"));
    // The path is spelled differently but leads to the same page, so the comparison cannot be on
    // the raw text.
    EXPECT_EQ(previewSourceFor(site + QStringLiteral("/img/../page.htm"), page,
                               QStringLiteral("/p/page.htm")),
              QStringLiteral("/p/page.htm"));
    EXPECT_EQ(
        previewSourceFor(site + QStringLiteral("/img/a.gif"), page, QStringLiteral("/p/page.htm")),
        site + QStringLiteral("/img/a.gif"));
}

TEST_F(PreviewPageTest, folder_goesWithItsRun_andALeftoverOneAtTheNextStart)
{
    // Declared outside the block so that the path can still be checked after the folder object is
    // gone.
    QString path;
    {
        auto folder = PreviewFolder::create();
        ASSERT_TRUE(folder.ok());
        path = folder.value()->path();
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(u"vellumark-preview-"));
        EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                  QFile::Permissions());
        // A live run's folder is never taken for a leftover.
        EXPECT_EQ(PreviewFolder::removeLeftoverFolders(), 0);
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_FALSE(QFileInfo::exists(path));

    // A folder whose lock names a process that has ended, as a killed run leaves it.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted(10000));
    // The id is taken before waiting for the end, because QProcess gives 0 once the process is no
    // longer running.
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(10000));
    const QString left =
        QDir(qEnvironmentVariable("TMPDIR")).filePath(QStringLiteral("vellumark-preview-dead01"));
    // This also creates the folder itself, which must exist before a lock file can be placed in
    // it.
    writeAll(left + QStringLiteral("/page.htm"), "x");
    const QString lockPath = left + QStringLiteral("/owner.lock");
    {
        QLockFile lock(lockPath);
        ASSERT_TRUE(lock.tryLock(0));
        // The lock file is read while the lock is held, since unlocking deletes it. Its first line
        // is the process id; only that line is exchanged for the ended process's id, and the rest
        // stays as QLockFile wrote it.
        QByteArray held = readAll(lockPath);
        lock.unlock();
        held = QByteArray::number(endedPid) + held.mid(held.indexOf('\n'));
        writeAll(lockPath, held);
    }
    EXPECT_EQ(PreviewFolder::removeLeftoverFolders(), 1);
    EXPECT_FALSE(QFileInfo::exists(left));
}

} // namespace
