/*
 * Runs the main window through its previews: the internal browser, the two external browsers, the
 * application buttons and the ISP dialog, and checks both what is shown and that pages and
 * settings on disk stay as they should. A test builds the Preview fixture, often with a lambda
 * that prepares files and settings, opens a document and triggers a command. Pages load
 * asynchronously, so a test waits for the title before it questions the page by script. The
 * internal browser's command opens and closes in turn and is locked for a while after opening; a
 * test that closes with a second click ends that lock or waits it out. Dialog answers are queued
 * beforehand because the dialogs block the call that opens them.
 */
#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"

#include "app/common/CommandRegistry.h"
#include "app/preview/HTMLAppCmdForm.h"
#include "app/preview/HTMLISPSelect.h"
#include "app/preview/InternalBrowser.h"
#include "app/preview/PreviewCommandIds.h"
#include "app/preview/PreviewCommands.h"
#include "app/workspace/documents/DocumentCommandIds.h"
#include "app/workspace/editor/EditorCommandIds.h"
#include "app/workspace/filepanel/FilePanel.h"
#include "app/workspace/mainwindow/MainWindowCommandIds.h"
#include "core/preview/PicturePages.h"
#include "core/scripts/ScriptTexts.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>

using namespace vm::app;
using namespace Qt::StringLiterals;
namespace keys = vm::keys;
namespace settings = vm::settings;

namespace {

// How long a page may take to come up in the view.
constexpr int pageTimeoutMs = 20000;

// True once `done` holds, false when the page time runs out first. The browser is served all
// along (QTest::qWaitFor sleeps between its looks and leaves the busy browser waiting).
template <typename Predicate> bool waitUntil(Predicate done)
{
    const QDeadlineTimer deadline(pageTimeoutMs);
    // The condition is looked at before the deadline, so one that already holds succeeds without
    // any wait. The deadline runs from the start and covers all rounds together.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Gives the names directly in the folder, sorted, with hidden files but without sub-folders.
// Comparing two such lists reveals a temporary or backup file left beside the page.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Adds short ways to the preview parts of the main window. area() belongs to the main window, but
// its view only exists after a page has been shown, so js() may only be called once a preview is
// open.
struct Preview : MainWindowFixture {
    using MainWindowFixture::MainWindowFixture;

    PreviewCommands &preview() { return form.preview(); }
    TIntBrowserArea &area() { return preview().browserArea(); }
    QString site() const { return folders.home() + u"/site"_s; }

    // The result of `script` in the page shown, once it has one.
    QVariant js(const QString &script)
    {
        // The page answers through a callback, so the call waits until it has come. After a
        // timeout the result is an invalid QVariant, which converts to an empty string, 0 or
        // false; the warning tells that apart from a real answer.
        QVariant result;
        bool done = false;
        area().view()->page()->runJavaScript(script, [&](const QVariant &value) {
            result = value;
            done = true;
        });
        if (!waitUntil([&] { return done; }))
            qWarning("no answer from the page to %s", qPrintable(script));
        return result;
    }
    bool waitForTitle(const QString &title)
    {
        // hasView() comes first because there may be no view yet when the waiting starts.
        return waitUntil([&] { return area().hasView() && area().view()->title() == title; });
    }
    QAction *action(const char *id) { return form.commands().action(id); }
};

// A site of a page with a picture in a sub-folder and a style sheet one folder up.
void writeSite(const QString &site, const QByteArray &page)
{
    TestFolders::write(site + u"/page.htm"_s, page);
    // The width of 7 is what the page later reports as naturalWidth; a picture that failed to load
    // would report 0.
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QDir().mkpath(site + u"/img"_s);
    QVERIFY(picture.save(site + u"/img/pic.png"_s));
    // The path resolves to "css/look.css" beside the site folder, so the style only arrives if the
    // preview can follow an address that leads above the page's own folder.
    TestFolders::write(site + u"/../css/look.css"_s, "#text { color: rgb(1, 2, 3); }\n");
}

// The page can tell how it was treated. "{{filename}}" is filled in by publishing and the four
// blanks in "saved    text" shrink to one by compacting; in a page shown as saved both stay. The
// picture and the style sheet have relative addresses, which must still work from the preview.
const QByteArray sitePage = "<html><head><title>{{filename}}</title>\r\n"
                            "<link rel=\"stylesheet\" href=\"../css/look.css\"></head>\r\n"
                            "<body>\r\n<p id=\"text\">saved    text</p>\r\n"
                            "<img id=\"pic\" src=\"img/pic.png\">\r\n</body></html>\r\n";

} // namespace

class tst_Preview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void prePublished_modifiedPage_showsEditsAndLeavesTheFileAlone();
    void withoutPrePublishing_theSavedTextIsShown();
    void untitledDocument_answeredNo_opensNothing();
    void selectIsp_cancel_changesNothing();
    void size800_onA1024Screen_isNarrowerBy224();
    void twoClicksWithinTheLock_openOnce();
    void picturePages_showThePicture();
    void browser1_getsThePagePath();
    void browser2_withoutProgram_reachesTheDefaultHandler();
    void appButton_startsWithTheDocumentAndSelection();
    void appButton_setUp_storesAndDeletes();
    void ispSelect_keepsItsNames();
    void killedPreview_leavesThePage_andTheNextStartRemovesItsFolder();
    void workOffline_letsNothingFromTheNetworkLoad();
    void lists_areBounded();
    void pageOfAnyName_isShownAsAPage();
    void dateScript_showsTodayNotTheFilesDate();
};

void tst_Preview::prePublished_modifiedPage_showsEditsAndLeavesTheFileAlone()
{
    // The publishing folder is set to a place that does not exist. The preview must neither need
    // it nor leave the setting changed, which is checked after the browser has closed.
    Preview w([](MainWindowFixture &f) {
        writeSite(f.folders.home() + u"/site"_s, sitePage);
        settings::write(keys::CompactFile, true);
        settings::write(keys::PublishTo, u"/nowhere/else"_s);
        settings::write(keys::PrePublish, true);
    });
    QVERIFY(w.showActive());
    const QString page = w.site() + u"/page.htm"_s;
    QVERIFY(w.docs.OpenDocument(page, false, false, true));
    // Only the editor's text changes. From here on "edited" can only come from the editor and
    // "saved" only from the file.
    w.ds.setText(QString::fromUtf8(sitePage).replace(u"saved"_s, u"edited"_s));
    QVERIFY(w.ds.isModified());
    const QStringList before = filesIn(w.site());

    w.preview().Borders1Click();
    w.preview().IntBrowserButtonClick();
    QVERIFY(w.preview().browserOpen());
    QVERIFY(w.waitForTitle(u"page.htm"_s));
    // Compacted: the blanks squeezed; edited: the editor's text, not the file's.
    QCOMPARE(w.js(u"document.getElementById('text').textContent"_s).toString(), u"edited text"_s);
    // The title can be known before the picture has loaded, so the question is repeated until the
    // width arrives.
    QTRY_COMPARE_WITH_TIMEOUT(w.js(u"document.getElementById('pic').naturalWidth"_s).toInt(), 7,
                              pageTimeoutMs);
    // This colour is set only in the style sheet one folder up, so it proves that the sheet was
    // loaded.
    QCOMPARE(w.js(u"getComputedStyle(document.getElementById('text')).color"_s).toString(),
             u"rgb(1, 2, 3)"_s);
    // The address list names the page itself, not the copy that is really shown.
    QCOMPARE(w.area().addresses().value(0), page);
    // Table borders are on, but the page has no table, and switching them on must not bring one
    // in.
    QCOMPARE(w.js(u"document.querySelector('table') === null"_s).toBool(), true);
    // Shown without ever writing over the page or beside it.
    QCOMPARE(TestFolders::read(page), sitePage);
    QCOMPARE(filesIn(w.site()), before);
    // Nothing that changes a document works while the browser is open.
    QVERIFY(!w.action(ids::FileSave)->isEnabled());
    QVERIFY(!w.action(ids::EditUndo)->isEnabled());
    // The count guards the loop: if no action were named "Tags." any more, the check inside would
    // pass without having looked at anything.
    int tagCommands = 0;
    for (QAction *a : w.form.findChildren<QAction *>(Qt::FindDirectChildrenOnly)) {
        if (a->objectName().startsWith(u"Tags."_s)) {
            ++tagCommands;
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        }
    }
    QVERIFY(tagCommands > 0);
    QVERIFY(w.action(ids::FileExit)->isEnabled());
    // The browser area in place of the pages and tabs, the file panel hidden (full size is on
    // by default), the status bar given to the browser's texts.
    QVERIFY(!w.form.ButtonsPagePanel->isVisible());
    QVERIFY(!w.form.PageControl1->isVisible());
    QVERIFY(!w.form.LeftPanel->isVisible());
    // While the browser is open, the second status panel is widened to 500 and the three after it
    // make room; all of this is undone on closing.
    QCOMPARE(w.form.StatusPanels[1]->width(), 500);
    for (int i = 2; i <= 4; ++i)
        QVERIFY(w.form.StatusPanels[i]->isHidden());
    QCOMPARE(w.area().TitleLabel->text(), u"page.htm"_s);
    // Sending the signal by hand stands for moving the mouse over a link, which needs no real
    // pointer position.
    Q_EMIT w.area().view()->page()->linkHovered(u"http://example.org/a"_s);
    QCOMPARE(w.form.StatusPanels[1]->text(), u"http://example.org/a"_s);
    QCOMPARE(w.action(ids::PreviewInternalBrowser)->toolTip(), u"Close Internal Browser"_s);
    // The folder's name is kept now because it is needed after closing, when the folder must be
    // gone.
    const QString folder = w.preview().previewFolder();
    QVERIFY(QFileInfo(folder).isDir());

    // Does what the timer does when it runs out. Without it the click on the next line would fall
    // within the lock and the browser would stay open.
    w.preview().BrowserLockTimerTimer();
    w.preview().IntBrowserButtonClick();
    QVERIFY(!w.preview().browserOpen());
    QCOMPARE(TestFolders::read(page), sitePage);
    QCOMPARE(filesIn(w.site()), before);
    // The document still counts as changed, so previewing the edits did not pass for saving them.
    QVERIFY(w.ds.isModified());
    QCOMPARE(settings::read(keys::PublishTo), u"/nowhere/else"_s);
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(w.action(ids::FileSave)->isEnabled());
    QVERIFY(w.form.ButtonsPagePanel->isVisible());
    QVERIFY(w.form.PageControl1->isVisible());
    QVERIFY(w.form.LeftPanel->isVisible());
    QVERIFY(w.form.StatusPanels[1]->width() != 500);
    for (int i = 2; i <= 4; ++i)
        QVERIFY(!w.form.StatusPanels[i]->isHidden());
    QCOMPARE(w.action(ids::PreviewInternalBrowser)->toolTip(), u"Internal Browser"_s);
}

void tst_Preview::withoutPrePublishing_theSavedTextIsShown()
{
    Preview w([](MainWindowFixture &f) {
        writeSite(f.folders.home() + u"/site"_s, sitePage);
        settings::write(keys::PrePublish, false);
    });
    QVERIFY(w.showActive());
    const QString page = w.site() + u"/page.htm"_s;
    QVERIFY(w.docs.OpenDocument(page, false, false, true));
    // This text exists only in the editor. Neither its title nor its body may appear until
    // permanent saving is switched on below.
    w.ds.setText(u"<html><head><title>unsaved</title></head></html>"_s);
    w.preview().IntBrowserButtonClick();
    // The unfilled "{{filename}}" and the four blanks show that the file was displayed as it is,
    // without publishing or compacting.
    QVERIFY(w.waitForTitle(u"{{filename}}"_s));
    QCOMPARE(w.js(u"document.getElementById('text').textContent"_s).toString(), u"saved    text"_s);
    w.preview().BrowserLockTimerTimer();
    w.preview().IntBrowserButtonClick();
    QCOMPARE(TestFolders::read(page), sitePage);
    QVERIFY(w.ds.isModified());

    // "Permanent Save on Viewing" saves for real first.
    w.action(ids::PreviewPermanentSave)->trigger();
    QVERIFY(settings::read(keys::PermSave));
    w.preview().IntBrowserButtonClick();
    QVERIFY(w.waitForTitle(u"unsaved"_s));
    // Now the preview has saved the document: the changed mark is gone and the file holds the
    // editor's text.
    QVERIFY(!w.ds.isModified());
    QVERIFY(TestFolders::read(page).contains("<title>unsaved</title>"));
}

void tst_Preview::untitledDocument_answeredNo_opensNothing()
{
    Preview w;
    w.loadDocument(u"<p>new</p>"_s);
    // The answer is queued before the click because the question is asked while the click is being
    // handled.
    w.ui.answers.enqueue(MessageButton::No);
    w.preview().IntBrowserButtonClick();
    QCOMPARE(w.ui.texts(),
             QStringList{u"File needs to be saved before viewing.\r\nSave it now?"_s});
    QCOMPARE(w.ui.messages.first().buttons, MessageButton::Yes | MessageButton::No);
    QVERIFY(!w.preview().browserOpen());
    // After No there is no file dialog, and the check below shows that not even a view was made
    // for the browser.
    QVERIFY(w.ui.fileRequests.isEmpty());
    QVERIFY(!w.area().hasView());
}

void tst_Preview::selectIsp_cancel_changesNothing()
{
    Preview w([](MainWindowFixture &f) {
        writeSite(f.folders.home() + u"/site"_s, sitePage);
        settings::write(keys::PublishTo, u"/nowhere/else"_s);
        settings::write(keys::PrePublish, true);
    });
    const QString page = w.site() + u"/page.htm"_s;
    QVERIFY(w.docs.OpenDocument(page, false, false, true));
    w.ds.setText(u"<p>changed</p>"_s);
    const QStringList before = filesIn(w.site());
    // Set inside the dialog's handler. Without it the test would also pass if the dialog never
    // came up and nothing happened at all.
    bool shown = false;
    answerNextDialog<TISPSelectForm>([&](TISPSelectForm &isp) {
        shown = true;
        QCOMPARE(isp.ISPList->currentItem()->text(), u"[none]"_s);
        click(isp.CancelButton);
    });
    // Ctrl and Alt together with the click bring up the ISP choice before the page is published.
    w.preview().IntBrowserButtonClick(Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(shown);
    QVERIFY(!w.preview().browserOpen());
    // A cancelled choice must not leave the lock on, or the next click would be ignored.
    QVERIFY(!w.preview().browserLocked());
    QCOMPARE(settings::read(keys::PublishTo), u"/nowhere/else"_s);
    QCOMPARE(TestFolders::read(page), sitePage);
    QCOMPARE(filesIn(w.site()), before);
    QVERIFY(w.ds.isModified());
}

void tst_Preview::size800_onA1024Screen_isNarrowerBy224()
{
    Preview w([](MainWindowFixture &f) {
        writeSite(f.folders.home() + u"/site"_s, sitePage);
        settings::write(keys::PrePublish, false);
    });
    w.form.resize(1000, 700);
    QVERIFY(w.showActive());
    QVERIFY(w.docs.OpenDocument(w.site() + u"/page.htm"_s, false, false, true));
    // The screen width is given here, so the result does not depend on the screen the test runs
    // on.
    w.area().setScreenWidth(1024);
    w.preview().IntBrowserButtonClick();
    w.action(ids::PreviewSize800)->trigger();
    QVERIFY(w.action(ids::PreviewSize800)->isChecked());
    QVERIFY(!w.action(ids::PreviewSizeNormal)->isChecked());
    QWidget *panel = w.area().BrowserPanel;
    QWebEngineView *view = w.area().view();
    // The view gives up the difference between the real and the simulated screen: 1024 - 800 =
    // 224. A panel of 900 would leave a view of 676.
    QTRY_COMPARE(view->width(), panel->width() - 224);
    // The height is six tenths of the width in whole numbers, at most the height of the panel: a
    // width of 676 gives 4056 / 10 = 405.
    QCOMPARE(view->height(), std::min(view->width() * 6 / 10, panel->height()));
    QVERIFY(panel->rect().contains(view->geometry()));
    QCOMPARE(w.area().SizeLabel->text(), u"Screen size: 800 x 600"_s);
    QVERIFY(w.area().SizeLabel->isVisible());

    // On a narrower screen the wider sizes cannot be chosen, and one chosen counts as normal.
    w.area().setScreenWidth(780);
    // The sizes are enabled or disabled when the menu opens, so that step is called here directly.
    // A width of 780 is too narrow for 800 and 1024 but enough for 640.
    w.preview().SetBrowserSizeMenuPopup();
    QVERIFY(!w.action(ids::PreviewSize800)->isEnabled());
    QVERIFY(!w.action(ids::PreviewSize1024)->isEnabled());
    QVERIFY(w.action(ids::PreviewSize640)->isEnabled());
    // 800 is still the chosen size, but it no longer fits, so the view takes the whole width and
    // the size label disappears.
    w.area().applySize();
    QCOMPARE(view->width(), panel->width());
    QVERIFY(w.area().SizeLabel->isHidden());

    // The program's close closes the browser first: its folder goes.
    const QString folder = w.preview().previewFolder();
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(w.form.close());
    QVERIFY(!w.preview().browserOpen());
    QVERIFY(!QFileInfo::exists(folder));
}

void tst_Preview::twoClicksWithinTheLock_openOnce()
{
    Preview w([](MainWindowFixture &f) {
        writeSite(f.folders.home() + u"/site"_s, sitePage);
        settings::write(keys::PrePublish, false);
    });
    QVERIFY(w.docs.OpenDocument(w.site() + u"/page.htm"_s, false, false, true));
    // Triggered through the action, as a real click would be, so that the lock takes part. The
    // tests that call the handler directly end the lock themselves.
    w.action(ids::PreviewInternalBrowser)->trigger();
    QVERIFY(w.preview().browserOpen());
    w.action(ids::PreviewInternalBrowser)->trigger();
    QVERIFY(w.preview().browserOpen()); // the second click came within the lock
    QCOMPARE(w.preview().BrowserLockTimer.interval(), 2000);
    // Here the lock runs out by itself; 5 seconds leave room for its 2 seconds on a slow machine.
    // The third click then closes the browser.
    QTRY_VERIFY_WITH_TIMEOUT(!w.preview().browserLocked(), 5000);
    w.action(ids::PreviewInternalBrowser)->trigger();
    QVERIFY(!w.preview().browserOpen());
}

void tst_Preview::picturePages_showThePicture()
{
    Preview w;
    QVERIFY(w.showActive());
    const QString pictures = w.folders.home() + u"/pics"_s;
    QDir().mkpath(pictures);
    QImage picture(9, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // Quotes, angle brackets and blanks are all legal in a file name. Put into the page unescaped,
    // the quote would end the attribute and "<c>" would become a tag.
    const QString odd = pictures + u"/a \"b\" <c>.png"_s;
    QVERIFY(picture.save(odd, "PNG"));

    // A size read from the header, and a name that must stay text.
    w.preview().showPicture(odd, false);
    QVERIFY(w.preview().browserOpen());
    QVERIFY(w.waitForTitle(odd));
    // One picture, no script and the exact path as the title show that the name was taken as text
    // and changed nothing in the structure of the page.
    QCOMPARE(w.js(u"document.images.length"_s).toInt(), 1);
    QCOMPARE(w.js(u"document.images[0].getAttribute('width')"_s).toString(), u"9"_s);
    QCOMPARE(w.js(u"document.images[0].getAttribute('height')"_s).toString(), u"4"_s);
    QTRY_COMPARE_WITH_TIMEOUT(w.js(u"document.images[0].naturalWidth"_s).toInt(), 9, pageTimeoutMs);
    QCOMPARE(w.js(u"document.querySelectorAll('script').length"_s).toInt(), 0);
    QCOMPARE(w.area().addresses().value(0), odd);
    QVERIFY(w.area().fullPanel());

    // No size in the header: neither WIDTH nor HEIGHT.
    const QString broken = pictures + u"/broken.png"_s;
    // The file has the name of a picture but no readable header, so no size can be taken from it.
    TestFolders::write(broken, "not a picture");
    w.preview().showPicture(broken, false);
    QVERIFY(w.waitForTitle(broken));
    QCOMPARE(w.js(u"document.images[0].hasAttribute('width') || "
                  u"document.images[0].hasAttribute('height')"_s)
                 .toBool(),
             false);

    // The background page.
    w.preview().showPicture(odd, true);
    const QString pageFile = QDir(w.preview().previewFolder())
                                 .filePath(QString::fromLatin1(vm::preview::PicturePageName));
    // For the background page the list shows the generated file in the preview folder, unlike the
    // plain picture above, whose own path is listed.
    QCOMPARE(w.area().addresses().value(0), pageFile);
    // The body may not be there yet while the page loads, so the script returns an empty text
    // until it is. The expected address is fully encoded because blanks, quotes and angle brackets
    // may not stand in a URL as they are.
    QTRY_COMPARE_WITH_TIMEOUT(
        w.js(u"document.body ? document.body.getAttribute('background') : ''"_s).toString(),
        QUrl::fromLocalFile(odd).toString(QUrl::FullyEncoded), pageTimeoutMs);
    QCOMPARE(w.js(u"document.querySelector('h1').textContent"_s).toString(), odd);
    // The page starts with the UTF-8 byte order mark, from which the browser knows the encoding of
    // the path it contains.
    QVERIFY(TestFolders::read(pageFile).startsWith("\xEF\xBB\xBF"));
    QVERIFY(!w.area().fullPanel());

    // A picture opened by showPicture() can be closed by a single click without ending a lock
    // first.
    w.preview().IntBrowserButtonClick();
    QVERIFY(!w.preview().browserOpen());
    QVERIFY(!QFileInfo::exists(pageFile));
}

namespace {

// A program that writes its arguments, one a line, into `record`.
QString recordingScript(const TestFolders &folders, const QString &record)
{
    // The blank in the script's name is deliberate: a command line that is split at blanks without
    // regard to quotes would not find the program.
    const QString script = folders.home() + u"/bin/record args"_s;
    // "$@" in quotes keeps each argument whole, so a path with blanks takes up one line of the
    // record and a path torn apart would take several.
    TestFolders::write(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                   QFile::encodeName(record) + "\"\n");
    // A file just written may not be run; the owner's execute permission has to be added.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

QStringList recorded(const QString &record)
{
    // The program runs on its own and writes later, so the record is waited for. The text returned
    // after a timeout makes the failed comparison easy to read.
    if (!QTest::qWaitFor([&] { return QFileInfo(record).size() > 0; }, 10000))
        return {u"<nothing recorded>"_s};
    QString text = QString::fromUtf8(TestFolders::read(record));
    // Drops the last line break; otherwise the split would add an empty argument at the end.
    text.chop(1);
    return text.split(u'\n');
}

} // namespace

// Stands in for the desktop's file handler. QDesktopServices calls the slot by its name, so it
// needs a QObject with a slot "open" that takes one QUrl.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

void tst_Preview::browser1_getsThePagePath()
{
    Preview w([](MainWindowFixture &f) {
        TestFolders::write(f.folders.home() + u"/my site/page one.htm"_s, "<p>x</p>");
    });
    const QString record = w.folders.home() + u"/record.txt"_s;
    settings::write(keys::Ie3Path, recordingScript(w.folders, record));
    const QString page = w.folders.home() + u"/my site/page one.htm"_s;
    QVERIFY(w.docs.OpenDocument(page, false, false, true));
    w.action(ids::PreviewBrowser1)->trigger();
    // The path contains two blanks and must still arrive as a single argument, with nothing before
    // or after it.
    QCOMPARE(recorded(record), QStringList{page});
    QVERIFY(w.ui.messages.isEmpty());

    // A program that cannot start is named with the reason.
    settings::write(keys::Ie3Path, w.folders.home() + u"/no such browser"_s);
    w.action(ids::PreviewBrowser1)->trigger();
    // Exactly one message, and none from the successful start before it. Only its beginning is
    // compared because the reason in the second line comes from the system.
    QCOMPARE(w.ui.messages.size(), 1);
    QVERIFY(w.ui.messages.first().text.startsWith(u"Cannot start "_s + w.folders.home() +
                                                  u"/no such browser\r\n"_s));
}

void tst_Preview::browser2_withoutProgram_reachesTheDefaultHandler()
{
    Preview w([](MainWindowFixture &f) {
        TestFolders::write(f.folders.home() + u"/site/page.htm"_s, "<p>x</p>");
    });
    UrlCatcher catcher;
    // From here on file addresses go to the catcher, so no real program is started on the machine
    // that runs the test.
    QDesktopServices::setUrlHandler(u"file"_s, &catcher, "open");
    const QString page = w.folders.home() + u"/site/page.htm"_s;
    QVERIFY(w.docs.OpenDocument(page, false, false, true));
    w.action(ids::PreviewBrowser2)->trigger();
    // The registration refers to the catcher, so it is taken back before that object goes out of
    // scope.
    QDesktopServices::unsetUrlHandler(u"file"_s);
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(page)});
    QVERIFY(w.ui.messages.isEmpty());

    // A modified untitled document is asked about first, in the second browser's words.
    w.loadDocument(u"<p>new</p>"_s);
    // The question depends on the document being untitled and changed, so the changed mark is set
    // explicitly.
    w.ds.setModified(true);
    w.ui.answers.enqueue(MessageButton::No);
    w.action(ids::PreviewBrowser2)->trigger();
    QCOMPARE(w.ui.texts(),
             QStringList{u"File needs to be saved before veiwing.\r\nSave it now?"_s});
}

void tst_Preview::appButton_startsWithTheDocumentAndSelection()
{
    Preview w([](MainWindowFixture &f) {
        TestFolders::write(f.folders.home() + u"/site/a \"q\" %1.htm"_s, "<p>x</p>");
    });
    const QString record = w.folders.home() + u"/record.txt"_s;
    const QString script = recordingScript(w.folders, record);
    settings::Registry registry;
    QVERIFY(registry.openKey(settings::keyText(keys::AppsKey), true));
    // Slot 3 holds a quoted program followed by "-x %1 %3 %1". Only the first "%1" becomes the
    // page; the second one stays as it is written and arrives as an argument of its own.
    registry.writeString(u"AppCmdLine3"_s, u"\""_s + script + u"\" -x %1 %3 %1"_s);
    registry.closeKey();
    // The name itself contains quotes and "%1". An inserted value must not be read again, neither
    // for placeholders nor for quotes, or the path would arrive changed or in pieces.
    const QString page = w.folders.home() + u"/site/a \"q\" %1.htm"_s;
    QVERIFY(w.docs.OpenDocument(page, false, false, true));
    QCOMPARE(w.preview().AppButtons.size(), 16);
    w.preview().AppButton1Click(3, false);
    // No files are selected in the file list: "%3" gives nothing and its argument goes.
    QCOMPARE(recorded(record), (QStringList{u"-x"_s, page, u"%1"_s}));
    QVERIFY(w.ui.messages.isEmpty());

    // The files selected in the file list, joined by ";".
    const QString listed = w.folders.home() + u"/listed"_s;
    TestFolders::write(listed + u"/one.htm"_s, "1");
    TestFolders::write(listed + u"/two words.htm"_s, "2");
    QVERIFY(w.form.filePanel().DirectoryListBox1Change(listed));
    w.form.filePanel().SelectAll3Click();
    // The file list may still be filling after the folder change, so the selection is waited for.
    QTRY_COMPARE(w.form.filePanel().selection().size(), 2);
    // recorded() is content with any file that is not empty, so the first run's record must go or
    // it would be read again.
    QFile::remove(record);
    w.preview().AppButton1Click(3, false);
    // Both files form one argument, joined by ";", although the second name contains a blank.
    QCOMPARE(recorded(record),
             (QStringList{u"-x"_s, page, listed + u"/one.htm;"_s + listed + u"/two words.htm"_s,
                          u"%1"_s}));
}

void tst_Preview::appButton_setUp_storesAndDeletes()
{
    Preview w;
    // Slots count from 0 and their captions from 1, so button 5 shows "6" while it is empty, and
    // the dialog below calls it "Application 6".
    QToolButton *button = w.preview().AppButtons.value(5);
    QVERIFY(button);
    QCOMPARE(button->text(), u"6"_s);
    QVERIFY(button->font().bold());
    const QString program = w.folders.home() + u"/my tools/edit"_s;
    w.ui.fileAnswers.enqueue({program});
    answerNextDialog<TAppCmdForm>([&](TAppCmdForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Application Command Line"_s);
        QCOMPARE(form.AppLabel->text(), u"Application 6"_s);
        QTest::mouseClick(form.BrowseButton, Qt::LeftButton);
        // Browsing puts quotes around the chosen program because its path may contain blanks, as
        // this one does.
        QCOMPARE(form.CmdLineEdit->text(), u"\""_s + program + u"\""_s);
        form.CmdLineEdit->setText(form.CmdLineEdit->text() + u" %1"_s);
        form.HintEdit->setText(u"Edit it"_s);
        // Nine characters are typed and seven are kept: "EditorXYZ" becomes "EditorX".
        QTest::keyClicks(form.ButtonTextEdit, u"EditorXYZ"_s);
        QCOMPARE(form.ButtonTextEdit->text(), u"EditorX"_s);
        click(form.OKButton);
    });
    // An empty slot is set up, not started.
    w.preview().AppButton1Click(5, false);
    settings::Registry registry;
    QVERIFY(registry.openKey(settings::keyText(keys::AppsKey), false));
    QCOMPARE(registry.readString(u"AppCmdLine5"_s), u"\""_s + program + u"\" %1"_s);
    QCOMPARE(registry.readString(u"AppHint5"_s), u"Edit it"_s);
    QCOMPARE(registry.readString(u"ButtonText5"_s), u"EditorX"_s);
    QCOMPARE(button->text(), u"EditorX"_s);
    QCOMPARE(button->toolTip(), u"Edit it"_s);

    // The slot is filled now, so a plain click would start the program; the second argument of the
    // click below asks for the set-up instead. Delete clears the entries in the dialog and OK
    // makes it final.
    answerNextDialog<TAppCmdForm>([&](TAppCmdForm &form) {
        QCOMPARE(form.HintEdit->text(), u"Edit it"_s);
        click(form.DeleteButton);
        click(form.OKButton);
    });
    w.preview().AppButton1Click(5, true);
    // All four values of the slot must go, the picture included. One left behind would turn up
    // again on a button that otherwise looks empty.
    for (const char *name : {"AppCmdLine5", "AppHint5", "ButtonText5", "ButtonGlyph5"})
        QVERIFY2(!registry.valueExists(QString::fromLatin1(name)), name);
    QCOMPARE(button->text(), u"6"_s);
}

void tst_Preview::ispSelect_keepsItsNames()
{
    Preview w([](MainWindowFixture &) {
        settings::Registry registry;
        QVERIFY(registry.openKey(settings::keyText(keys::IspFoldersKey), true));
        // Stored as "Zeta" and "alpha", the names come back in lower case and sorted, with
        // "[none]" always in front.
        registry.writeString(u"0"_s, u"Zeta"_s);
        registry.writeString(u"1"_s, u"alpha"_s);
    });
    TISPSelectForm &isp = w.preview().ispSelect();
    QCOMPARE(isp.names(), (QStringList{u"[none]"_s, u"alpha"_s, u"zeta"_s}));
    answerNextDialog<TISPSelectForm>([&](TISPSelectForm &form) {
        form.ISPEdit->setText(u"Middle"_s);
        click(form.AddButton);
        // "[none]" is already in the list, so adding it once more must change nothing.
        form.ISPEdit->setText(u"[none]"_s);
        click(form.AddButton);
        form.ISPList->setCurrentRow(0);
        click(form.DelButton); // "[none]" stays
        // The row is looked up by name because the list is sorted and adding "middle" has moved
        // "zeta" down.
        form.ISPList->setCurrentRow(form.names().indexOf(u"zeta"_s));
        click(form.DelButton);
        form.ISPList->setCurrentRow(form.names().indexOf(u"middle"_s));
        click(form.OKButton);
    });
    // The lambda above has been waiting for this call. OK returns the selected name; the optional
    // leaves room for a dialog that is cancelled.
    QCOMPARE(isp.choose(), std::optional<QString>(u"middle"_s));
    QCOMPARE(isp.names(), (QStringList{u"[none]"_s, u"alpha"_s, u"middle"_s}));
    settings::Registry registry;
    QVERIFY(registry.openKey(settings::keyText(keys::IspFoldersKey), false));
    // The names are stored under consecutive numbers, so after removing "zeta" there are 0 and 1
    // and no value 2.
    QCOMPARE(registry.readString(u"0"_s), u"alpha"_s);
    QCOMPARE(registry.readString(u"1"_s), u"middle"_s);
    QVERIFY(!registry.valueExists(u"2"_s));
    // The window's size and position are kept under the same key as the names.
    QCOMPARE(registry.readInteger(u"Width"_s), isp.width());
    QVERIFY(registry.valueExists(u"LeftPos"_s));
}

void tst_Preview::killedPreview_leavesThePage_andTheNextStartRemovesItsFolder()
{
    TestFolders folders;
    const QString site = folders.home() + u"/site"_s;
    writeSite(site, sitePage);
    const QString page = site + u"/page.htm"_s;
    settings::write(keys::PrePublish, true);
    settings::write(keys::CompactFile, true);
    settings::write(keys::PublishTo, u"/nowhere/else"_s);
    const QStringList before = filesIn(site);
    // The child takes over this process's environment, so it works with the same private settings
    // and temporary folders.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    QProcess killed;
    killed.setProcessEnvironment(env);
    killed.start(QStringLiteral(PREVIEW_CHILD), {u"show"_s, page});
    QVERIFY2(killed.waitForStarted(), qPrintable(killed.errorString()));
    QByteArray out;
    // Output can arrive in pieces, so each look adds what is new. The wait also ends when the
    // child has stopped, which reports an early failure without using up the full minute.
    QTRY_VERIFY_WITH_TIMEOUT((out += killed.readAllStandardOutput()).contains('\n') ||
                                 killed.state() == QProcess::NotRunning,
                             60000);
    QVERIFY2(out.startsWith("previewing "), (out + killed.readAllStandardError()).constData());
    // "previewing " has 11 characters; what follows, without its line break, is the folder.
    const QString folder = QString::fromUtf8(out.mid(11).trimmed());
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(QFileInfo(folder).absoluteFilePath().startsWith(folders.temp()));
    ::kill(pid_t(killed.processId()), SIGKILL);
    // SIGKILL cannot be caught, so the child has no chance to tidy up. Waiting for its end makes
    // sure that no process is using the folder when the next one starts.
    QVERIFY(killed.waitForFinished(30000));
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);

    // Even a preview cut short leaves the page, its folder and the publishing setting as they
    // were, so none of them may be changed for the duration of a preview and put back later.
    QCOMPARE(TestFolders::read(page), sitePage);
    QCOMPARE(filesIn(site), before);
    QCOMPARE(settings::read(keys::PublishTo), u"/nowhere/else"_s);
    QVERIFY(QFileInfo(folder).isDir()); // nobody was left to remove it

    // The second process only makes its main window and exits, so removing the abandoned folder
    // must be part of the start itself.
    QProcess next;
    next.setProcessEnvironment(env);
    next.start(QStringLiteral(PREVIEW_CHILD), {u"start"_s});
    QVERIFY(next.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(next.state() == QProcess::NotRunning, 60000);
    QCOMPARE(next.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(folder));
}

void tst_Preview::workOffline_letsNothingFromTheNetworkLoad()
{
    QTcpServer server;
    // The server listens on a free port but no connection is ever accepted, so an attempt to reach
    // it would stay visible as a pending one.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QString remote = u"http://127.0.0.1:%1/page.htm"_s.arg(server.serverPort());
    Preview w([](MainWindowFixture &f) {
        TestFolders::write(f.folders.home() + u"/site/page.htm"_s,
                           "<html><head><title>local</title></head></html>");
        settings::write(keys::PrePublish, false);
    });
    w.action(ids::PreviewWorkOffline)->trigger();
    QVERIFY(settings::read(keys::UserOffline));
    QVERIFY(w.action(ids::PreviewWorkOffline)->isChecked());
    QVERIFY(w.docs.OpenDocument(w.folders.home() + u"/site/page.htm"_s, false, false, true));
    w.preview().IntBrowserButtonClick();
    // Local pages still load while working offline. Waiting for this one also means that its load
    // is over before the spy below starts to record.
    QVERIFY(w.waitForTitle(u"local"_s));

    // An address typed into the box: refused before it reaches the network.
    QSignalSpy loaded(&w.area(), &TIntBrowserArea::loadFinished);
    w.area().IntBrowserCombo->setCurrentText(remote);
    w.area().IntBrowserComboClick();
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), pageTimeoutMs);
    QCOMPARE(loaded.first().first().toBool(), false);
    // A failed load alone could also come from the network. That nobody has connected shows that
    // the request was stopped before it got there.
    QVERIFY(!server.hasPendingConnections());
    // The refused address is kept in the list like one that has loaded.
    QCOMPARE(w.area().addresses().value(0), remote);
}

void tst_Preview::lists_areBounded()
{
    Preview w([](MainWindowFixture &) {
        settings::Registry registry;
        QVERIFY(registry.openKey(settings::keyText(keys::IspFoldersKey), true));
        // Five names more than the list takes. The numbers are padded to three digits, "isp007",
        // so that sorting by text keeps them in numeric order.
        for (int i = 0; i < keys::IspNamesMax + 5; ++i)
            registry.writeString(QString::number(i), u"isp%1"_s.arg(i, 3, 10, QChar(u'0')));
    });
    for (int i = 0; i < 30; ++i)
        w.area().addAddress(u"/site/page%1.htm"_s.arg(i));
    w.area().addAddress(u"/site/page10.htm"_s);
    const QStringList addresses = w.area().addresses();
    // Thirty addresses leave the newest 25, page29 down to page5. Adding page10 again moves it to
    // the front instead of listing it twice, so the size stays at 25 and page29 comes second.
    QCOMPARE(addresses.size(), 25);
    QCOMPARE(addresses.first(), u"/site/page10.htm"_s);
    QCOMPARE(addresses.count(u"/site/page10.htm"_s), 1);
    QCOMPARE(addresses.value(1), u"/site/page29.htm"_s);

    TISPSelectForm &isp = w.preview().ispSelect();
    QCOMPARE(isp.names().size(), keys::IspNamesMax + 1); // "[none]" and the first hundred
    isp.ISPEdit->setText(u"one more"_s);
    isp.AddButtonClick();
    // A full list refuses the new name with a beep and no message.
    QCOMPARE(w.ui.beeps, 1);
    QVERIFY(!isp.names().contains(u"one more"_s));
}

void tst_Preview::pageOfAnyName_isShownAsAPage()
{
    Preview w([](MainWindowFixture &f) {
        TestFolders::write(f.folders.home() + u"/site/index.php"_s,
                           "<html><head><title>server page</title></head></html>");
        settings::write(keys::PrePublish, false);
    });
    QVERIFY(w.docs.OpenDocument(w.folders.home() + u"/site/index.php"_s, false, true, true));
    w.preview().IntBrowserButtonClick();
    // The title only appears if the browser treats the file as a page; shown as plain text or
    // offered as a download it would not have this title.
    QVERIFY(w.waitForTitle(u"server page"_s));
}

namespace {

// What the "Last Modified" date script writes for a page modified on `date`.
QString dateScriptText(const QString &before, QDate date)
{
    // The names come from the English locale whatever the system's language. For 3 February 2001
    // and "Changed on" the text is "Changed on Saturday 3 February, 2001."
    const QLocale english(QLocale::English);
    return before + u' ' + english.dayName(date.dayOfWeek()) + u' ' + QString::number(date.day()) +
           u' ' + english.monthName(date.month()) + u", "_s + QString::number(date.year()) + u'.';
}

} // namespace

// The preview serves a page through its own scheme, with no modification time: the page's
// document.lastModified, and so the date the generated date script shows, is the time it was
// loaded, not the time of the file.
void tst_Preview::dateScript_showsTodayNotTheFilesDate()
{
    const QString page = u"<html><head><title>dated</title></head><body>\r\n<p id=\"date\">"_s +
                         vm::scripts::lastModifiedScript(u"Changed on") +
                         u"</p>\r\n</body></html>\r\n"_s;
    // Far enough in the past that it cannot be mistaken for the day of the test.
    const QDate fileDate(2001, 2, 3);
    Preview w([&](MainWindowFixture &f) {
        const QString path = f.folders.home() + u"/site/page.htm"_s;
        TestFolders::write(path, page.toUtf8());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The file must be open for its time to be set, and ReadWrite opens it without emptying
        // it. Noon keeps the date clear of any shift around midnight.
        QVERIFY(
            file.setFileTime(QDateTime(fileDate, QTime(12, 0)), QFileDevice::FileModificationTime));
        settings::write(keys::PrePublish, false);
    });
    QVERIFY(w.showActive());
    QCOMPARE(QFileInfo(w.site() + u"/page.htm"_s).lastModified().date(), fileDate);
    QVERIFY(w.docs.OpenDocument(w.site() + u"/page.htm"_s, false, false, true));
    // The day is taken before and after loading, and either will do, so the test also holds when
    // midnight passes in between.
    const QDate before = QDate::currentDate();
    w.preview().IntBrowserButtonClick();
    QVERIFY(w.waitForTitle(u"dated"_s));
    const QDate after = QDate::currentDate();
    // innerText leaves out the source of the script that stands in the same paragraph; textContent
    // would return it together with the date.
    const QString shown = w.js(u"document.getElementById('date').innerText"_s).toString();
    QVERIFY2(shown == dateScriptText(u"Changed on"_s, before) ||
                 shown == dateScriptText(u"Changed on"_s, after),
             qPrintable(shown));
    QVERIFY(shown != dateScriptText(u"Changed on"_s, fileDate));
}

QTEST_MAIN(tst_Preview)
#include "tst_preview.moc"
