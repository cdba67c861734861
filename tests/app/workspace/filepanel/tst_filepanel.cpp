/*
 * Drives a real main window over a site folder on disk and checks what its file panel lists,
 * selects, stores and drops into the editor. Apart from the restart test, which makes two windows
 * over the same folders, a test builds its own Panel: settings and folders are laid out first,
 * then the window starts on them. A test then acts through menu actions, handlers or synthetic
 * events and reads the outcome from the list, the settings store, the editor text or the recorded
 * messages. Dialog and file name answers are queued before the call that asks for them, because
 * that call does not return until it is answered. Changes made on disk behind the panel's back
 * arrive later, so those checks poll, while results of a command are compared at once. The
 * process's current folder is shared state that the panel moves and some tests set.
 */
#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"

#include "app/common/CommandRegistry.h"
#include "app/common/HTMLLocationForm.h"
#include "app/tags/TagCommands.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/filepanel/DirectoryListBox.h"
#include "app/workspace/filepanel/DriveComboBox.h"
#include "app/workspace/filepanel/FileListBox.h"
#include "app/workspace/filepanel/FilePanel.h"
#include "app/workspace/filepanel/HTMLCustomAmendedForm.h"
#include "app/workspace/filepanel/HTMLMessageForm.h"
#include "app/workspace/mainwindow/QuillsetForm.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtEndian>

#include <unistd.h>

using namespace vm::app;
namespace keys = vm::keys;

namespace {

// The first line of a settings file. Panel puts it in front of the settings text a test passes in,
// so tests write only the sections and values.
const QByteArray header = "Vellumark settings 1\n";

// A picture header the size readers know: a GIF's logical screen.
QByteArray gifOfSize(int width, int height)
{
    // Each side takes two bytes, low byte first: a width of 300 becomes 0x2C 0x01. Sides up to
    // 65535 fit. The zero bytes at the end only give the file something after the size fields.
    QByteArray bytes("GIF89a");
    bytes.append(char(width & 0xFF)).append(char(width >> 8));
    bytes.append(char(height & 0xFF)).append(char(height >> 8));
    bytes.append(QByteArray(16, '\0'));
    return bytes;
}

// A WebP picture's header with its extended chunk: the canvas's size less one, 24 bits each.
QByteArray webpOfSize(int width, int height)
{
    // Stores a number in three bytes, low byte first. For a width of 1200 the caller passes 1199,
    // which is 0x4AF and comes out as AF 04 00.
    const auto le24 = [](int v) {
        // The sum starts from a QByteArray so that each + appends a byte; adding the chars to each
        // other first would be integer arithmetic.
        return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF) + char((v >> 16) & 0xFF);
    };
    // The two length fields contain zero bytes, so their size is given explicitly; without it the
    // literal would end at the first zero. The lengths must match what follows: 0x0A is 4 flag
    // bytes plus two 3-byte sides, and 0x16 is 22, the 4 bytes of "WEBP", 8 of chunk header and
    // those 10.
    return QByteArray("RIFF") + QByteArray("\x16\0\0\0", 4) + "WEBPVP8X" +
           QByteArray("\x0A\0\0\0", 4) + QByteArray(4, '\0') + le24(width - 1) + le24(height - 1);
}

// The default content is a single byte, enough where a test looks only at names or times. Tests
// that read a picture's size or open a page pass real content.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    TestFolders::write(path, bytes);
}

// Backdates or postdates a file for the selection-by-time tests. Call it after the content is
// written, as a later write would set the time to now again.
void setWritten(const QString &path, const QDateTime &when)
{
    // The file has to be open for its time to be set, and ReadWrite opens it without emptying it.
    // A failing QVERIFY leaves only this helper: the test is marked as failed but its next line
    // still runs.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// The main window over a site folder, started with the given stored settings.
struct Panel : MainWindowFixture {
    // The settings are captured by reference, so the callback has to run while the base is being
    // constructed. It works out the site folder from setUp, because this struct's own members do
    // not exist yet at that point.
    explicit Panel(const QByteArray &settings = {})
        : MainWindowFixture([&settings](MainWindowFixture &setUp) {
              // The site folder exists from the start, so a test can put files in it right away
              // and open it without creating it.
              QDir().mkpath(siteIn(setUp.folders));
              if (!settings.isEmpty())
                  TestFolders::write(setUp.folders.settingsFile(), header + settings);
          })
    {}
    // Static so that the constructor's callback can use it before the site member is initialised;
    // both then agree on the same path.
    static QString siteIn(const TestFolders &folders)
    {
        return folders.home() + QStringLiteral("/site");
    }
    const QString site = siteIn(folders);

    FilePanelCommands &panel() const { return form.filePanel(); }
    TFileListBox *list() const { return panel().FileListBox1; }
    QAction *action(const char *id) const
    {
        return form.commands().action(QString::fromLatin1(id));
    }
    // Names come in row order, so comparing against a list checks the sorting as well as the
    // contents.
    QStringList entries() const
    {
        QStringList names;
        for (int row = 0; row < list()->count(); ++row)
            names.append(list()->entry(row));
        return names;
    }
    // Gives a negative number when the name is not listed, which choose() checks for. Rows shift
    // when the listing changes, so look a row up again after files are added or removed.
    int row(const QString &name) const { return list()->fileModel()->rowOf(name); }
    // Makes `name` the only selected entry and the current one.
    void choose(const QString &name)
    {
        // If the name is not listed the helper returns here with a recorded failure, leaving the
        // selection as it was.
        const int r = row(name);
        QVERIFY2(r >= 0, qPrintable(name));
        // Both are set because they are read separately: dropOnLine() drags the current row, while
        // the menu commands work on the selected rows. The selection comes last so that it ends as
        // exactly this one row, whatever moving the current row did to it.
        list()->setCurrentRow(r);
        list()->selectRows({r});
    }
    // Goes through the panel's own change handler and demands success. A test that expects the
    // change to fail calls the handler directly instead.
    void open(const QString &folder) { QVERIFY(panel().DirectoryListBox1Change(folder)); }
    // Types the mask as a user would. Selecting the old text first makes the keys replace it
    // rather than extend it, and Return is what applies the mask.
    void typeMask(const QString &text)
    {
        QLineEdit *edit = panel().FilterCombo->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    bool showExposed()
    {
        // A fixed window size makes the geometry repeatable. The folder list test depends on it:
        // forty folders must not fit, so that the one it looks for starts out of view.
        form.resize(900, 600);
        return showActive();
    }
};

// True when what the screen shows of `widget` is what the widget draws now: a list whose
// drawing is held back keeps showing an old listing.
bool shownAsDrawn(QWidget *widget)
{
    // The grab is taken from the screen by window, so the widget's position is mapped into window
    // coordinates and only its own rectangle is compared. The window has to be exposed for this to
    // mean anything.
    QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    const QImage screen =
        window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    // Asks the widget to paint afresh, independent of what is on screen. Both images get the same
    // pixel format so that the comparison is about pixels alone. Callers poll this function, since
    // a repaint reaches the screen some time after the change that caused it.
    const QImage drawn = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return screen == drawn;
}

} // namespace

// Qt Test calls the private slots one after another. A slot whose name ends in _data is not a
// test: it fills the table of rows with which the test of the same name is repeated.
class TestFilePanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStart_hasTheDefaultMasksAndListsHtmlOnly();
    void typedMask_isInsertedThirdAndWrittenOnce();
    void storedMasks_areSplitAtTheSectionSign();
    void storedMasks_emptyValueLeavesTheDefaultList();
    void fileMasksDialog_replacesTheListAndWritesIt();
    void viewIncludeImages_toggles();
    void popupIncludeImages_onlySwitchesPicturesOn();
    void multimediaAndAllFiles_checkEveryIncludeItem();
    void popup_rightPressSelectsAndItemsFollowTheSelection();
    void dropPicture_insertsAnImageTagWithItsSize();
    void dropWebpOrSvg_insertsAnImageTagWithItsSize();
    void dropPage_insertsALinkAroundTheDropPoint();
    void dropPicture_asksForTheAlternativeText();
    void dropFromElsewhere_insertsNothing();
    void selectModified_reportsTheCount_data();
    void selectModified_reportsTheCount();
    void customDays_selectsFilesOfTheLastDays();
    void thisSession_selectsFilesWrittenSinceTheStart();
    void thisSession_withoutARecord_says();
    void selectAllAndInvert();
    void folderChange_isRememberedAndOfferedInChangeTo();
    void changeTo_aFolderThatIsGone_says();
    void lastDirAndLastMask_comeBackAtTheNextStart();
    void lastDrive_isWhereTheFolderListStartsWithoutALastDir();
    void listing_followsChangesMadeOutside();
    void folderRemovedOutside_movesUpToTheNearestFolder();
    void listing_keepsOddNamesAndSurvivesLinkLoops();
    void listing_ofAnUnreadableFolder_isEmpty();
    void listing_ofTwentyThousandFiles();
    void open_fromTheList_opensPagesAndLeavesPictures();
    void saveAs_listsAndSelectsTheNewFile();
    void saveAs_fromTheWindows_leavesTheListFollowingLaterChanges();
    void folderList_clickKeepsTheScrollAndOpensTheFolderUnderThePointer_data();
    void folderList_clickKeepsTheScrollAndOpensTheFolderUnderThePointer();
    void drop_followsTheKeysHeldAtThePressInTheList();
};

// Passing no settings means that no settings file is written, so the panel has to supply its own
// nine masks. The mask in force matches index.html but not logo.gif.
void TestFilePanel::firstStart_hasTheDefaultMasksAndListsHtmlOnly()
{
    Panel p;
    touch(p.site + QStringLiteral("/index.html"));
    touch(p.site + QStringLiteral("/logo.gif"));
    p.open(p.site);
    QCOMPARE(p.panel().masks().size(), 9);
    QCOMPARE(p.panel().maskInForce(), u"*.*htm*");
    QCOMPARE(p.entries(), QStringList{QStringLiteral("index.html")});
    // The list in force was stored, so the next start finds it.
    QVERIFY(vm::settings::exists(keys::Masks));
    QCOMPARE(p.panel().currentFolder(), p.site);
    // The panel moves the whole process into the folder it shows, not only its own idea of the
    // current folder. Other tests rely on this, and some set the process's folder elsewhere first.
    QCOMPARE(QDir::currentPath(), p.site);
}

// A mask that is not yet known goes in at index 2 and the nine built-in masks grow to ten. The
// file filter accepts several patterns separated by semicolons, and a file is listed if one of
// them fits.
void TestFilePanel::typedMask_isInsertedThirdAndWrittenOnce()
{
    Panel p;
    touch(p.site + QStringLiteral("/a.htm"));
    touch(p.site + QStringLiteral("/b.css"));
    touch(p.site + QStringLiteral("/c.gif"));
    p.open(p.site);
    p.typeMask(QStringLiteral("*.htm;*.css"));
    QCOMPARE(p.panel().masks().value(2), u"*.htm;*.css");
    QCOMPARE(p.panel().masks().size(), 10);
    QCOMPARE(p.entries(), (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.css")}));
    const QString stored = vm::settings::read(keys::Masks);
    // The list is stored as one string with the section sign between masks, so the position
    // survives storing. The mask in force is kept separately under its own key.
    QCOMPARE(stored.split(QChar(0xA7)).value(2), u"*.htm;*.css");
    QCOMPARE(vm::settings::read(keys::LastMask), u"*.htm;*.css");

    // The same mask again is applied without writing anything.
    vm::settings::write(keys::Masks, QStringLiteral("sentinel"));
    // Switching away and back makes sure that the mask is really applied again. Neither mask is
    // new to the list, so its length stays at ten and the sentinel stays in place; one write of
    // the list would replace it.
    p.typeMask(QStringLiteral("*.gif"));
    p.typeMask(QStringLiteral("*.htm;*.css"));
    QCOMPARE(p.entries(), (QStringList{QStringLiteral("a.htm"), QStringLiteral("b.css")}));
    QCOMPARE(p.panel().masks().size(), 10);
    QCOMPARE(vm::settings::read(keys::Masks), u"sentinel");
}

void TestFilePanel::storedMasks_areSplitAtTheSectionSign()
{
    // The bytes C2 A7 are the section sign in UTF-8. The separator after the last mask must not
    // yield an empty third entry, and with no last mask stored the first of the list comes into
    // force.
    Panel p("[Software\\Orlwick\\Vellumark\\LatestFiles]\n"
            "\"Masks\"=\"*.htm\xC2\xA7*.gif\xC2\xA7\"\n");
    QCOMPARE(p.panel().masks(), (QStringList{QStringLiteral("*.htm"), QStringLiteral("*.gif")}));
    QCOMPARE(p.panel().maskInForce(), u"*.htm");
}

// An empty stored list counts as no list at all, not as a list with nothing in it. The stored last
// mask is not among the nine defaults, so it is added at the end here, unlike a typed one, which
// goes in third.
void TestFilePanel::storedMasks_emptyValueLeavesTheDefaultList()
{
    Panel p("[Software\\Orlwick\\Vellumark\\LatestFiles]\n"
            "\"Masks\"=\"\"\n"
            "\"LastMask\"=\"*.txt;*.css\"\n");
    const QStringList masks = p.panel().masks();
    QCOMPARE(masks.size(), 10); // the nine built-in masks and the last mask at the end
    QCOMPARE(masks.first(), u"*.*htm*");
    QCOMPARE(masks.last(), u"*.txt;*.css");
    QCOMPARE(p.panel().maskInForce(), u"*.txt;*.css");
    // The panel and the list widget each hold the mask; a difference between them would show files
    // that do not fit the mask displayed.
    QCOMPARE(p.list()->mask(), u"*.txt;*.css");
}

void TestFilePanel::fileMasksDialog_replacesTheListAndWritesIt()
{
    Panel p;
    touch(p.site + QStringLiteral("/a.css"));
    p.open(p.site);
    // The answer is set up before FileMasks1Click() because the click runs the dialog and comes
    // back only when it closes.
    answerNextDialog<QDialog>([](QDialog &form) {
        auto *list = form.findChild<QListWidget *>(QStringLiteral("MaskList"));
        // Falls back to whatever list widget the dialog has if the name is not found.
        if (!list)
            list = form.findChild<QListWidget *>();
        QVERIFY(list);
        // Only the first entry is kept, then "*.css" goes on top.
        while (list->count() > 1)
            delete list->takeItem(1);
        list->insertItem(0, QStringLiteral("*.css"));
        form.accept();
    });
    p.panel().FileMasks1Click();
    QCOMPARE(p.panel().masks(), (QStringList{QStringLiteral("*.css"), QStringLiteral("*.*htm*")}));
    // The mask that was in force is still in the list, yet the new first entry takes over:
    // accepting the dialog restarts from the top. The stored string has no separator after its
    // last mask.
    QCOMPARE(p.panel().maskInForce(), u"*.css");
    QCOMPARE(p.entries(), QStringList{QStringLiteral("a.css")});
    QCOMPARE(vm::settings::read(keys::Masks), QStringLiteral("*.css\u00A7*.*htm*"));
    QCOMPARE(vm::settings::read(keys::LastMask), u"*.css");
}

void TestFilePanel::viewIncludeImages_toggles()
{
    Panel p;
    touch(p.site + QStringLiteral("/page.html"));
    touch(p.site + QStringLiteral("/logo.gif"));
    p.open(p.site);
    QAction *view = p.action("View.IncludeImages");
    // The picture patterns are joined to the mask in force with semicolons, so pages stay listed
    // beside the pictures. The View item, its twin in the panel's menu and the stored flag have to
    // move together.
    view->trigger();
    QCOMPARE(p.panel().maskInForce(), u"*.*htm*;*.gif;*.jpg;*.png");
    QCOMPARE(p.entries(), (QStringList{QStringLiteral("logo.gif"), QStringLiteral("page.html")}));
    QVERIFY(view->isChecked());
    QVERIFY(p.action("FilePanel.IncludeImages")->isChecked());
    QVERIFY(vm::settings::read(keys::ShowImages));

    // Switching off does not cut the picture patterns out again; it puts the first mask of the
    // list in force.
    view->trigger();
    QCOMPARE(p.panel().maskInForce(), u"*.*htm*"); // the first mask of the list
    QCOMPARE(p.entries(), QStringList{QStringLiteral("page.html")});
    QVERIFY(!view->isChecked());
    QVERIFY(!p.action("FilePanel.IncludeImages")->isChecked());
    QVERIFY(!vm::settings::read(keys::ShowImages));
}

void TestFilePanel::popupIncludeImages_onlySwitchesPicturesOn()
{
    Panel p;
    touch(p.site + QStringLiteral("/page.html"));
    touch(p.site + QStringLiteral("/logo.gif"));
    p.open(p.site);
    QAction *popup = p.action("FilePanel.IncludeImages");
    // Triggered twice on purpose: an item that toggled would be off again after the second time.
    // This one must leave the pictures listed and both menu items checked.
    popup->trigger();
    popup->trigger();
    QCOMPARE(p.panel().maskInForce(), u"*.*htm*;*.gif;*.jpg;*.png");
    QCOMPARE(p.entries(), (QStringList{QStringLiteral("logo.gif"), QStringLiteral("page.html")}));
    QVERIFY(popup->isChecked());
    QVERIFY(p.action("View.IncludeImages")->isChecked());
    QVERIFY(p.panel().imagesFlag());
}

// The include levels build on each other: asking for multimedia checks the picture items too, in
// both menus. The two images-only checks at the end show which marks a narrower mask clears and
// which it leaves.
void TestFilePanel::multimediaAndAllFiles_checkEveryIncludeItem()
{
    Panel p;
    touch(p.site + QStringLiteral("/page.html"));
    touch(p.site + QStringLiteral("/tune.mid"));
    touch(p.site + QStringLiteral("/README"));
    p.open(p.site);
    p.action("View.IncludeMultimedia")->trigger();
    QCOMPARE(p.entries(), (QStringList{QStringLiteral("page.html"), QStringLiteral("tune.mid")}));
    for (const char *id : {"View.IncludeImages", "View.IncludeMultimedia",
                           "FilePanel.IncludeImages", "FilePanel.IncludeMultimedia"})
        QVERIFY2(p.action(id)->isChecked(), id);
    // Written under the spelling the command uses: the same value.
    QVERIFY(vm::settings::read(keys::ShowMultimedia));

    p.action("FilePanel.ShowAllFiles")->trigger();
    QCOMPARE(p.entries().size(), 3); // a name without a dot too
    QVERIFY(p.action("View.ShowAllFiles")->isChecked());
    // The folder holds no GIF, so the listing becomes empty, which is a normal outcome and not an
    // error. The all-files mark goes with the mask that earned it.
    p.action("FilePanel.GifOnly")->trigger();
    QCOMPARE(p.panel().maskInForce(), u"*.gif");
    QVERIFY(p.entries().isEmpty());
    QVERIFY(!p.action("View.ShowAllFiles")->isChecked());
    QVERIFY(p.action("View.IncludeMultimedia")->isChecked()); // the images-only items leave it
}

void TestFilePanel::popup_rightPressSelectsAndItemsFollowTheSelection()
{
    Panel p;
    touch(p.site + QStringLiteral("/a.html"));
    touch(p.site + QStringLiteral("/b.html"));
    touch(p.site + QStringLiteral("/c.gif"));
    p.open(p.site);
    p.action("FilePanel.ShowAllFiles")->trigger();
    // The window has to be on screen before row rectangles are asked for, since the presses below
    // are aimed at them.
    p.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.form));

    // Calls the handler that prepares the menu instead of opening the menu, which would wait for a
    // choice. Nothing is selected yet, so Open is disabled and the background item is hidden
    // altogether.
    p.panel().FileListBoxMenuPopup();
    QVERIFY(!p.action("FilePanel.Open")->isEnabled());
    QVERIFY(!p.action("FilePanel.ViewAsBackground")->isVisible());

    // A right press on an entry that is not selected selects it alone.
    p.list()->selectRows({0, 1});
    // The names sort as a.html, b.html, c.gif, so this is row 2, outside the selection of rows 0
    // and 1. The same rectangle serves the second press, where row 2 is part of the selection.
    const QRect c = p.list()->visualRect(p.list()->fileModel()->index(p.row("c.gif")));
    QTest::mousePress(p.list()->viewport(), Qt::RightButton, {}, c.center());
    QCOMPARE(p.list()->selectedRows(), QList<int>{p.row("c.gif")});
    QCOMPARE(p.panel().currentFile(), p.site + QStringLiteral("/c.gif"));
    p.panel().FileListBoxMenuPopup();
    QVERIFY(p.action("FilePanel.Open")->isEnabled());
    QVERIFY(p.action("FilePanel.ViewAsBackground")->isVisible());

    // On a selected entry the selection stays.
    p.list()->selectRows({0, 2});
    QTest::mousePress(p.list()->viewport(), Qt::RightButton, {}, c.center());
    QCOMPARE(p.list()->selectedRows(), (QList<int>{0, 2}));
    // Outside the entries nothing changes.
    QTest::mousePress(p.list()->viewport(), Qt::RightButton, {},
                      QPoint(5, p.list()->viewport()->height() - 3));
    QCOMPARE(p.list()->selectedRows(), (QList<int>{0, 2}));
}

namespace {

// Drops the file list's current entry on the active editor at the start of `line`.
void dropOnLine(Panel &p, TDocumentEditor *editor, int line)
{
    // The data comes from the list's own model, as in a real drag, because the editor does not
    // take a drop from elsewhere. The model creates the object for the caller, which is why it is
    // deleted at the end, after both events have been handled.
    QMimeData *mime =
        p.list()->fileModel()->mimeData({p.list()->fileModel()->index(p.list()->currentRow())});
    const QPoint point = editor->pointAt(editor->lineStart(line));
    // A drop is preceded by an enter event, and the editor has to accept that first. Neither event
    // carries keyboard modifiers, so Ctrl or Shift can reach the insertion only through what was
    // recorded earlier.
    QDragEnterEvent enter(point, Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(editor->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(point), Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(editor->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    delete mime;
}

// A saved page in the site folder, shown in the window.
TDocumentEditor *savedPage(Panel &p, const QString &text)
{
    // The page goes into the site folder whatever folder the panel shows, so the links inserted
    // later are relative to the site folder. It also adds index.html to that folder, which can
    // shift the rows of the list.
    const QString page = p.site + QStringLiteral("/index.html");
    touch(page, text.toUtf8());
    p.form.show();
    if (!QTest::qWaitForWindowExposed(&p.form))
        return nullptr;
    // Gives nullptr if the window does not appear or the page does not open, so callers check the
    // result before using it.
    if (!p.form.documents().OpenDocument(page, false, false, true))
        return nullptr;
    return p.form.documents().documentSlots().GetEditor();
}

} // namespace

void TestFilePanel::dropPicture_insertsAnImageTagWithItsSize()
{
    // Turns off the question for the alternative text. The tag then goes in without a dialog and
    // with an empty ALT; without this setting the drop would stop and wait for an answer.
    Panel p("[Software\\Orlwick\\Vellumark]\n\"AskForAltData\"=dword:00000000\n");
    touch(p.site + QStringLiteral("/logo.gif"), gifOfSize(40, 30));
    p.open(p.site);
    p.action("FilePanel.ShowAllFiles")->trigger();
    TDocumentEditor *editor = savedPage(p, QStringLiteral("one\r\ntwo\r\n"));
    QVERIFY(editor);
    p.choose(QStringLiteral("logo.gif"));
    dropOnLine(p, editor, 1);
    const QString image =
        QStringLiteral("<IMG SRC=\"logo.gif\" ALT=\"\" WIDTH=40 HEIGHT=30 BORDER=0>");
    QCOMPARE(editor->text(), QStringLiteral("one\r\n") + image + QStringLiteral("two\r\n"));
    QCOMPARE(p.ui.texts(), QStringList());
}

void TestFilePanel::dropWebpOrSvg_insertsAnImageTagWithItsSize()
{
    Panel p("[Software\\Orlwick\\Vellumark]\n\"AskForAltData\"=dword:00000000\n");
    touch(p.site + QStringLiteral("/photo.webp"), webpOfSize(1200, 675));
    // One side carries the unit px and the other has no unit, so both spellings have to be read as
    // plain pixel numbers, 64 and 48.
    touch(p.site + QStringLiteral("/map.svg"),
          "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64px\" "
          "height=\"48\"/>\n");
    p.open(p.site);
    p.action("FilePanel.ShowAllFiles")->trigger();
    TDocumentEditor *editor = savedPage(p, QStringLiteral("one\r\ntwo\r\n"));
    QVERIFY(editor);
    p.choose(QStringLiteral("photo.webp"));
    dropOnLine(p, editor, 1);
    p.choose(QStringLiteral("map.svg"));
    dropOnLine(p, editor, 0);
    QCOMPARE(
        editor->text(),
        QStringLiteral("<IMG SRC=\"map.svg\" ALT=\"\" WIDTH=64 HEIGHT=48 BORDER=0>one\r\n"
                       "<IMG SRC=\"photo.webp\" ALT=\"\" WIDTH=1200 HEIGHT=675 BORDER=0>two\r\n"));
    QCOMPARE(p.ui.texts(), QStringList());
}

void TestFilePanel::dropPage_insertsALinkAroundTheDropPoint()
{
    Panel p;
    QDir().mkpath(p.site + QStringLiteral("/more"));
    touch(p.site + QStringLiteral("/more/page.html"));
    touch(p.site + QStringLiteral("/page.html"));
    p.open(p.site);
    TDocumentEditor *editor = savedPage(p, QStringLiteral("one\r\ntwo\r\n"));
    QVERIFY(editor);
    p.choose(QStringLiteral("page.html"));
    dropOnLine(p, editor, 1);
    QCOMPARE(editor->text(), QStringLiteral("one\r\n<A HREF=\"page.html\"></A>two\r\n"));
    // The caret stands between the start and the end tag.
    QCOMPARE(editor->selection().start, 5 + 20);

    // A page of a sub-folder is referred to through it.
    p.open(p.site + QStringLiteral("/more"));
    // Both folders hold a page.html. The link must name the one in the folder now listed, counted
    // from where the edited page is saved, hence ./more/page.html.
    p.choose(QStringLiteral("page.html"));
    dropOnLine(p, editor, 0);
    QVERIFY(editor->text().startsWith(QStringLiteral("<A HREF=\"./more/page.html\"></A>one")));
}

void TestFilePanel::dropPicture_asksForTheAlternativeText()
{
    // With no settings given the question for the alternative text is on, the opposite of the two
    // picture tests above.
    Panel p;
    // A width of 300 does not fit in one byte, so the expected WIDTH comes out right only if both
    // bytes of the field are read.
    touch(p.site + QStringLiteral("/logo.gif"), gifOfSize(300, 2));
    p.open(p.site);
    p.action("FilePanel.IncludeImages")->trigger();
    TDocumentEditor *editor = savedPage(p, QStringLiteral("x"));
    QVERIFY(editor);
    p.choose(QStringLiteral("logo.gif"));
    answerNextDialog<TLocationForm>([](TLocationForm &form) {
        QCOMPARE(form.Label1->text(), u"Alternative text for image");
        QVERIFY(form.Edit1->text().isEmpty());
        form.Edit1->setText(QStringLiteral("Our logo"));
        form.accept();
    });
    dropOnLine(p, editor, 0);
    QCOMPARE(
        editor->text(),
        QStringLiteral("<IMG SRC=\"logo.gif\" ALT=\"Our logo\" WIDTH=300 HEIGHT=2 BORDER=0>x"));

    // A picture that cannot be read gives its message and a size of 0.
    QFile::remove(p.site + QStringLiteral("/logo.gif"));
    // Cancelling the question does not cancel the drop: the tag goes in with an empty ALT. The
    // drag data is taken from the list straight after the file is removed, while the entry is
    // still listed.
    answerNextDialog<TLocationForm>([](TLocationForm &form) { form.reject(); });
    dropOnLine(p, editor, 0);
    QVERIFY(editor->text().startsWith(
        QStringLiteral("<IMG SRC=\"logo.gif\" ALT=\"\" WIDTH=0 HEIGHT=0 BORDER=0>")));
    QCOMPARE(p.ui.texts().size(), 2); // once for the width, once for the height
    QCOMPARE(p.ui.messages.first().text,
             QStringLiteral("Cannot find the image file ") + p.site + QStringLiteral("/logo.gif"));
}

void TestFilePanel::dropFromElsewhere_insertsNothing()
{
    Panel p;
    p.open(p.site);
    TDocumentEditor *editor = savedPage(p, QStringLiteral("x"));
    QVERIFY(editor);
    QMimeData mime;
    // The data offers both plain text and the address of an existing page, two things an editor
    // might well take. Since it was not made by the file list, neither may change the text.
    mime.setText(QStringLiteral("<B>"));
    mime.setUrls({QUrl::fromLocalFile(p.site + QStringLiteral("/index.html"))});
    const QPoint point = editor->pointAt(editor->caretPosition());
    QDropEvent drop(QPointF(point), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(editor->viewport(), &drop);
    QCOMPARE(editor->text(), u"x");
}

// The rows cover the three wordings of the report: none, a singular and a plural.
void TestFilePanel::selectModified_reportsTheCount_data()
{
    QTest::addColumn<int>("recent");
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << 0 << QStringLiteral("No files selected");
    QTest::newRow("one") << 1 << QStringLiteral("1 file selected");
    QTest::newRow("three") << 3 << QStringLiteral("3 files selected");
}

void TestFilePanel::selectModified_reportsTheCount()
{
    QFETCH(int, recent);
    QFETCH(QString, message);
    Panel p;
    const QDateTime now = QDateTime::currentDateTime();
    // Creates p0.html to p3.html, of which the first `recent` ones are written now and the others
    // three days ago, well outside 24 hours.
    for (int i = 0; i < 4; ++i) {
        const QString path = p.site + QStringLiteral("/p%1.html").arg(i);
        touch(path);
        setWritten(path, i < recent ? now : now.addDays(-3));
    }
    p.open(p.site);
    // Row 3 is old in each data row, as `recent` is 3 at most. Selecting it beforehand shows that
    // the command replaces the selection instead of adding to it.
    p.list()->selectRows({3});
    // The text is kept and compared after the command. If the message never appeared the string
    // would still be empty and the test would fail.
    QString shown;
    answerNextDialog<TMessageForm>([&shown](TMessageForm &form) {
        shown = form.MessageLabel->text();
        QCOMPARE(form.windowTitle(), u"Vellumark");
        form.accept();
    });
    p.action("FilePanel.Last24Hours")->trigger();
    QCOMPARE(shown, message);
    QCOMPARE(p.list()->selectedRows().size(), recent);
    // Checks which files were picked, not only how many. With recent = 1, "p0.html" sorts before
    // "p1", but "p1.html" does not, because it is longer than the prefix it shares.
    for (int row : p.list()->selectedRows())
        QVERIFY(p.list()->entry(row) < QStringLiteral("p%1").arg(recent));
}

void TestFilePanel::customDays_selectsFilesOfTheLastDays()
{
    Panel p;
    const QDateTime now = QDateTime::currentDateTime();
    const QString fresh = p.site + QStringLiteral("/fresh.html");
    const QString old = p.site + QStringLiteral("/old.html");
    touch(fresh);
    touch(old);
    setWritten(fresh, now.addDays(-2));
    setWritten(old, now.addDays(-9));
    p.open(p.site);
    answerNextDialog<TCustomAmendedForm>([](TCustomAmendedForm &form) {
        form.CountEdit->setValue(3);
        form.DaysButton->setChecked(true);
        // The count is reported in a second dialog once the first is accepted, so its answer has
        // to be set up from inside the first answer and before accept().
        answerNextDialog<TMessageForm>([](TMessageForm &message) { message.accept(); });
        form.accept();
    });
    p.panel().Custom1Click();
    // With 3 days asked for, the file from 2 days ago is in and the one from 9 days ago is out.
    QCOMPARE(p.list()->selectedRows(), QList<int>{p.row(QStringLiteral("fresh.html"))});
}

void TestFilePanel::thisSession_selectsFilesWrittenSinceTheStart()
{
    Panel p;
    const QString before = p.site + QStringLiteral("/before.html");
    const QString since = p.site + QStringLiteral("/since.html");
    touch(before);
    touch(since);
    // This run's start was recorded when the window was made.
    setWritten(before, QDateTime::currentDateTime().addSecs(-600));
    // A minute ahead of now, so that the file is later than the recorded start even though the
    // window was made a moment ago and file times may be coarse.
    setWritten(since, QDateTime::currentDateTime().addSecs(60));
    p.open(p.site);
    answerNextDialog<TMessageForm>([](TMessageForm &form) {
        QCOMPARE(form.MessageLabel->text(), u"1 file selected");
        form.accept();
    });
    p.action("FilePanel.ThisSession")->trigger();
    QCOMPARE(p.panel().selection(), QStringList{since});
}

void TestFilePanel::thisSession_withoutARecord_says()
{
    Panel p;
    touch(p.site + QStringLiteral("/a.html"));
    p.open(p.site);
    // Selected beforehand so that the end of the test can show that a command that cannot run
    // leaves the selection alone.
    p.list()->selectRows({0});
    // This run was recorded at its start; without the record there is nothing to go by.
    QFile::remove(p.folders.home() + QStringLiteral("/sessions.ini"));
    p.action("FilePanel.ThisSession")->trigger();
    QCOMPARE(p.ui.texts(), QStringList{QStringLiteral("Can't find Session Record")});
    QCOMPARE(p.list()->selectedRows(), QList<int>{0});
}

void TestFilePanel::selectAllAndInvert()
{
    Panel p;
    for (const char *name : {"a.html", "b.html", "c.html"})
        touch(p.site + u'/' + QLatin1String(name));
    p.open(p.site);
    // Row 1 of three is selected, so inverting gives rows 0 and 2. Select all then has to fill in
    // the gap as well.
    p.list()->selectRows({1});
    p.action("FilePanel.InvertSelection")->trigger();
    QCOMPARE(p.list()->selectedRows(), (QList<int>{0, 2}));
    p.action("FilePanel.SelectAll")->trigger();
    QCOMPARE(p.panel().selection().size(), 3);
}

void TestFilePanel::folderChange_isRememberedAndOfferedInChangeTo()
{
    Panel p;
    QDir().mkpath(p.site + QStringLiteral("/pics"));
    p.open(p.site);
    // A double click in the folder list opens the folder.
    TDirectoryListBox *folders = p.panel().DirectoryListBox1;
    // The list also holds rows for other folders, so the row is looked up by path. It stays at -1
    // if the folder is not there, and the check after the loop stops the test.
    int pics = -1;
    for (int row = 0; row < folders->count(); ++row) {
        if (folders->folderAt(row) == p.site + QStringLiteral("/pics"))
            pics = row;
    }
    QVERIFY(pics >= 0);
    // Sends the list's signal directly, which tests the panel's response without needing a visible
    // window. Real mouse clicks on this list have their own test further down.
    Q_EMIT folders->folderOpened(folders->folderAt(pics));
    QCOMPARE(p.panel().currentFolder(), p.site + QStringLiteral("/pics"));
    QCOMPARE(vm::settings::read(keys::LastDir), QDir::toNativeSeparators(p.site + "/pics"));
    // The newest folder comes first. The site folder, opened before it, moves to index 1, which is
    // also its place in the Change To menu.
    QCOMPARE(p.panel().recentFolders().value(0), p.site + QStringLiteral("/pics"));
    QCOMPARE(p.panel().recentFolders().value(1), p.site);

    // Change To goes back.
    Q_EMIT p.panel().ChangeToMenu->aboutToShow();
    // The items are read only after aboutToShow, the signal that a menu sends before it opens.
    // Item texts use native separators, while currentFolder() uses slashes.
    const QList<QAction *> items = p.panel().ChangeToMenu->actions();
    QVERIFY(items.size() >= 2);
    QCOMPARE(items[1]->text(), QDir::toNativeSeparators(p.site));
    items[1]->trigger();
    QCOMPARE(p.panel().currentFolder(), p.site);
    QCOMPARE(QDir::currentPath(), p.site);
}

void TestFilePanel::changeTo_aFolderThatIsGone_says()
{
    Panel p;
    const QString gone = p.site + QStringLiteral("/gone");
    QDir().mkpath(gone);
    p.open(gone);
    // The folder is opened and left again before it is removed. Removing the folder on display
    // would send the panel upwards instead of giving this message.
    p.open(p.site);
    QVERIFY(QDir(gone).removeRecursively());
    p.panel().MRUFolderListMRUItemClick(gone);
    QCOMPARE(p.ui.texts(),
             QStringList{QStringLiteral("Error changing to ") + QDir::toNativeSeparators(gone)});
    // A failed change leaves the panel where it was.
    QCOMPARE(p.panel().currentFolder(), p.site);
}

// Builds its windows by hand, since Panel makes just one. The folders and the scripted answers are
// declared first, so they outlive both windows and the second start finds what the first one
// stored.
void TestFilePanel::lastDirAndLastMask_comeBackAtTheNextStart()
{
    TestFolders folders;
    ScriptedInteraction ui;
    const QString site = folders.home() + QStringLiteral("/web site");
    QDir().mkpath(site);
    {
        // The inner scope destroys the first window before the second is made, as between two runs
        // of the program.
        TQuillsetMainForm form;
        QVERIFY(form.filePanel().DirectoryListBox1Change(site));
        // Return is not pressed, so the mask is merely standing in the box. It has to be stored
        // when the window closes.
        form.filePanel().FilterCombo->setEditText(QStringLiteral("*.css"));
        form.close();
    }
    QCOMPARE(vm::settings::read(keys::LastMask), u"*.css");
    // Moves the process out of the site folder, where the first window left it. Otherwise the
    // second window could show the right folder just by starting in the current one.
    QDir::setCurrent(QDir::tempPath());
    TQuillsetMainForm again;
    QCOMPARE(again.filePanel().currentFolder(), site);
    QCOMPARE(again.filePanel().maskInForce(), u"*.css");
    QCOMPARE(again.filePanel().browseFolder(), site);
}

void TestFilePanel::lastDrive_isWhereTheFolderListStartsWithoutALastDir()
{
    const QString home = QDir::homePath();
    // Started elsewhere: the stored drive wins over the folder the program was started in.
    QVERIFY(QDir::setCurrent(QDir::rootPath()));
    // Backslashes are doubled for the settings file, where they are an escape character. With
    // slash as the native separator the path contains none and passes through unchanged.
    Panel p("[Software\\Orlwick\\Vellumark]\n\"LastDrive\"=\"" +
            QDir::toNativeSeparators(home).toUtf8().replace("\\", "\\\\") + "\"\n");
    // The drive box holds a whole folder path here, not a letter.
    QCOMPARE(p.panel().DriveComboBox1->drive(), home);
    QCOMPARE(p.panel().currentFolder(), home);
}

void TestFilePanel::listing_followsChangesMadeOutside()
{
    Panel p;
    touch(p.site + QStringLiteral("/a.html"));
    p.open(p.site);
    p.choose(QStringLiteral("a.html"));
    touch(p.site + QStringLiteral("/b.html"));
    // The new file is noticed by watching the folder, which needs the event loop, so the check is
    // repeated until it holds or times out.
    QTRY_COMPARE(p.entries(), (QStringList{QStringLiteral("a.html"), QStringLiteral("b.html")}));
    // The selection and the current entry survive the new listing.
    QCOMPARE(p.panel().currentFile(), p.site + QStringLiteral("/a.html"));
    QVERIFY(QFile::remove(p.site + QStringLiteral("/a.html")));
    QTRY_COMPARE(p.entries(), QStringList{QStringLiteral("b.html")});

    QDir().mkpath(p.site + QStringLiteral("/new folder"));
    // The lambda is called on the spot inside the macro, so each attempt walks the folder list
    // again and sees its present rows.
    QTRY_VERIFY([&p] {
        TDirectoryListBox *folders = p.panel().DirectoryListBox1;
        for (int row = 0; row < folders->count(); ++row) {
            if (folders->folderAt(row).endsWith(u"/new folder"))
                return true;
        }
        return false;
    }());
}

void TestFilePanel::folderRemovedOutside_movesUpToTheNearestFolder()
{
    Panel p;
    const QString deep = p.site + QStringLiteral("/a/b");
    QDir().mkpath(deep);
    touch(p.site + QStringLiteral("/index.html"));
    p.open(deep);
    // Removes the shown folder and its parent together. The panel has to climb two levels, from
    // a/b past a, to the first folder that still exists.
    QVERIFY(QDir(p.site + QStringLiteral("/a")).removeRecursively());
    QTRY_COMPARE(p.panel().currentFolder(), p.site);
    QCOMPARE(QDir::currentPath(), p.site);
    QCOMPARE(p.entries(), QStringList{QStringLiteral("index.html")});
    // Moving up happens silently, in contrast to picking a vanished folder from Change To, which
    // reports an error.
    QVERIFY(p.ui.messages.isEmpty());
}

void TestFilePanel::listing_keepsOddNamesAndSurvivesLinkLoops()
{
    Panel p;
    const QStringList names{QStringLiteral("with space.html"), QStringLiteral("caf\u00E9.html"),
                            QStringLiteral("line\nbreak.html"), QStringLiteral(".hidden.html")};
    for (const QString &name : names)
        touch(p.site + u'/' + name);
    // Links that lead round in a circle, and one to its own folder.
    QVERIFY(QFile::link(p.site + QStringLiteral("/loopb.html"), p.site + "/loopa.html"));
    // loopa and loopb point at each other, so neither leads to a file. Their names fit the mask
    // but they are absent from the expected list, and following them must not hang the listing.
    QVERIFY(QFile::link(p.site + QStringLiteral("/loopa.html"), p.site + "/loopb.html"));
    QVERIFY(QFile::link(p.site, p.site + QStringLiteral("/self")));
    p.open(p.site);
    QStringList expected = names;
    // The list sorts without regard to case, so the expected names are put in the same order. The
    // name with a leading dot is expected too.
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(p.entries(), expected);
    // The row shows a line break as a symbol, the entry keeps the name.
    const int broken = p.row(QStringLiteral("line\nbreak.html"));
    QVERIFY(!p.list()->fileModel()->index(broken).data().toString().contains(u'\n'));

    // Going in through the link shows the same files again, and the link inside it does not lead
    // the listing round in circles.
    p.open(p.site + QStringLiteral("/self"));
    QCOMPARE(p.entries(), expected);
}

void TestFilePanel::listing_ofAnUnreadableFolder_isEmpty()
{
    // Permissions do not hold back the superuser, so neither of the two states below could be
    // produced.
    if (::geteuid() == 0)
        QSKIP("the superuser reads every folder");
    Panel p;
    const QString closed = p.site + QStringLiteral("/closed");
    QDir().mkpath(closed);
    touch(closed + QStringLiteral("/a.html"));
    // With execute permission alone the folder can be entered but not read. The change therefore
    // succeeds and the listing is merely empty.
    QVERIFY(QFile::setPermissions(closed, QFileDevice::ExeOwner | QFileDevice::ExeUser));
    p.open(closed);
    QVERIFY(p.entries().isEmpty());
    // Now the reverse: without execute permission the folder cannot be entered, so the change
    // itself fails and is reported.
    QVERIFY(QFile::setPermissions(closed, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Called directly, because open() would fail the test when the change is refused.
    p.panel().DirectoryListBox1Change(closed);
    QCOMPARE(p.ui.texts().value(0), QStringLiteral("Error changing to ") + closed);
    // Gives the owner full access again, without which the file inside could not be deleted when
    // the folders are cleared away.
    QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestFilePanel::listing_ofTwentyThousandFiles()
{
    Panel p;
    const QString big = p.site + QStringLiteral("/big");
    QDir().mkpath(big);
    for (int i = 0; i < 20000; ++i) {
        // Padding to five digits makes the order by name the same as the order by number, so the
        // last row must be page19999.html. Without it page10 would sort before page2.
        QFile f(big + QStringLiteral("/page%1.html").arg(i, 5, 10, QChar(u'0')));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    p.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.form));
    p.open(big);
    QCOMPARE(p.list()->count(), 20000);
    QCOMPARE(p.list()->entry(19999), u"page19999.html");
    p.action("FilePanel.SelectAll")->trigger();
    // The paths handed out are capped at SelectionMax, but the rows are not: inverting straight
    // afterwards leaves nothing selected, so all 20000 rows had been.
    QCOMPARE(p.panel().selection().size(), FilePanelCommands::SelectionMax);
    p.action("FilePanel.InvertSelection")->trigger();
    QVERIFY(p.list()->selectedRows().isEmpty());
    // Lets events that are already waiting run once while the long listing is still in place.
    QTest::qWait(0);
}

void TestFilePanel::open_fromTheList_opensPagesAndLeavesPictures()
{
    Panel p;
    touch(p.site + QStringLiteral("/a.html"), "<P>a");
    touch(p.site + QStringLiteral("/b.gif"), gifOfSize(1, 1));
    p.open(p.site);
    p.action("FilePanel.ShowAllFiles")->trigger();
    QSignalSpy pictures(&p.panel(), &FilePanelCommands::pictureChosen);
    p.choose(QStringLiteral("b.gif"));
    // The picture is announced by signal, with true as the second value for the background
    // command, and no document is opened for it.
    p.action("FilePanel.ViewAsBackground")->trigger();
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.first().value(0).toString(), p.site + QStringLiteral("/b.gif"));
    QCOMPARE(pictures.first().value(1).toBool(), true);
    QCOMPARE(p.form.documents().documentSlots().openCount(), 0);

    // A page and a picture are activated together. Only the page opens, and the signal count stays
    // at 1, so the picture is passed over and not announced again.
    p.list()->selectRows({0, 1});
    Q_EMIT p.list()->entryActivated();
    QCOMPARE(p.form.documents().documentSlots().openCount(), 1);
    QCOMPARE(p.form.documents().documentSlots().filePath(), p.site + QStringLiteral("/a.html"));
    QCOMPARE(pictures.size(), 1);
}

void TestFilePanel::saveAs_listsAndSelectsTheNewFile()
{
    Panel p;
    touch(p.site + QStringLiteral("/a.html"));
    p.open(p.site);
    p.choose(QStringLiteral("a.html"));
    p.form.documents().FileNewButtonClick();
    // The file name is queued first, because saving asks for it.
    p.ui.fileAnswers.enqueue({p.site + QStringLiteral("/new.html")});
    QVERIFY(p.form.documents().SaveDocument(-1, true, false));
    // At once, not only when the folder watch notices.
    QCOMPARE(p.entries(), (QStringList{QStringLiteral("a.html"), QStringLiteral("new.html")}));
    // Current entry and selection both move from a.html to the new file. The comparison does not
    // poll, so saving itself has to refresh the list.
    QCOMPARE(p.panel().currentFile(), p.site + QStringLiteral("/new.html"));
    QCOMPARE(p.panel().selection(), QStringList{p.site + QStringLiteral("/new.html")});
}

void TestFilePanel::saveAs_fromTheWindows_leavesTheListFollowingLaterChanges()
{
    Panel p;
    touch(p.site + QStringLiteral("/a.html"), "<P>a");
    touch(p.site + QStringLiteral("/b.css"));
    QDir().mkpath(p.site + QStringLiteral("/sub"));
    touch(p.site + QStringLiteral("/sub/c.html"));
    // The comparisons with the screen need a window that is really exposed.
    QVERIFY(p.showExposed());
    p.open(p.site);
    QWidget *shown = p.list()->viewport();
    QTRY_VERIFY(shownAsDrawn(shown));

    // The page is opened from the list and saved under a new name.
    const QRect a = p.list()->visualRect(p.list()->fileModel()->index(p.row("a.html")));
    // A user's double click begins with a single one, which also makes the entry current and
    // selected before it is opened.
    QTest::mouseClick(shown, Qt::LeftButton, {}, a.center());
    QTest::mouseDClick(shown, Qt::LeftButton, {}, a.center());
    QCOMPARE(p.form.documents().documentSlots().filePath(), p.site + QStringLiteral("/a.html"));
    QTRY_VERIFY(shownAsDrawn(shown));
    p.ui.fileAnswers.enqueue({p.site + QStringLiteral("/copy.html")});
    p.action("File.SaveAs")->trigger();
    QCOMPARE(p.ui.fileRequests.size(), 1);
    QCOMPARE(p.form.documents().documentSlots().filePath(), p.site + QStringLiteral("/copy.html"));
    // The style sheet is on disk too but does not fit the mask, so two names are expected.
    QCOMPARE(p.entries(), (QStringList{QStringLiteral("a.html"), QStringLiteral("copy.html")}));
    QCOMPARE(p.panel().selection(), QStringList{p.site + QStringLiteral("/copy.html")});
    QCOMPARE(p.panel().currentFile(), p.site + QStringLiteral("/copy.html"));
    // The list's contents being right is not enough here: the pixels are checked after each step
    // as well, because a widget whose updates are held back has the new rows and still shows the
    // old ones.
    QTRY_VERIFY(shownAsDrawn(shown));

    // Whatever comes later still shows: another folder, a mask, a refresh, a file made outside.
    p.open(p.site + QStringLiteral("/sub"));
    QCOMPARE(p.entries(), QStringList{QStringLiteral("c.html")});
    QTRY_VERIFY(shownAsDrawn(shown));
    p.open(p.site);
    p.typeMask(QStringLiteral("*.css"));
    QCOMPARE(p.entries(), QStringList{QStringLiteral("b.css")});
    QTRY_VERIFY(shownAsDrawn(shown));
    p.action("View.ShowAllFiles")->trigger();
    // a.html, copy.html and b.css; the folder named sub is not a file entry. From here each new
    // file adds one.
    QCOMPARE(p.entries().size(), 3);
    QTRY_VERIFY(shownAsDrawn(shown));
    touch(p.site + QStringLiteral("/quiet.html"));
    p.action("View.Refresh")->trigger();
    // Compared at once, since the refresh command has to read the folder itself. The next file is
    // left to the folder watch, so that check polls.
    QCOMPARE(p.entries().size(), 4);
    QTRY_VERIFY(shownAsDrawn(shown));
    touch(p.site + QStringLiteral("/outside.html"));
    QTRY_COMPARE(p.entries().size(), 5);
    QTRY_VERIFY(shownAsDrawn(shown));
}

// The same test runs for both ways of scrolling, which reach the scroll bar by different routes.
void TestFilePanel::folderList_clickKeepsTheScrollAndOpensTheFolderUnderThePointer_data()
{
    QTest::addColumn<bool>("byWheel");
    QTest::newRow("wheel") << true;
    QTest::newRow("scroll bar") << false;
}

void TestFilePanel::folderList_clickKeepsTheScrollAndOpensTheFolderUnderThePointer()
{
    QFETCH(bool, byWheel);
    Panel p;
    for (int i = 1; i <= 40; ++i)
        QDir().mkpath(p.site + QStringLiteral("/folder%1").arg(i));
    QVERIFY(p.showExposed());
    p.open(p.site);
    TDirectoryListBox *folders = p.panel().DirectoryListBox1;
    QWidget *shown = folders->viewport();
    QScrollBar *bar = folders->verticalScrollBar();
    const int rows = folders->count();
    // Looks rows up by path, because names such as folder28 and folder3 need not stand in numeric
    // order. Gives -1 if the path is not listed.
    auto rowOf = [folders](const QString &folder) {
        for (int row = 0; row < folders->count(); ++row) {
            if (folders->folderAt(row) == folder)
                return row;
        }
        return -1;
    };
    const QString folder28 = p.site + QStringLiteral("/folder28");
    const int row = rowOf(folder28);
    QVERIFY(row >= 0);
    // The whole row has to be inside the viewport; one cut off at the edge does not count. The
    // rectangle is asked for on each call, as it moves with the scrolling.
    auto inView = [folders, shown, row] {
        return shown->rect().contains(folders->visualItemRect(folders->item(row)));
    };
    QVERIFY(!inView());

    // Down until the folder comes into view, as far as the list goes.
    int before = -1;
    // Stops as well when a step no longer moves the bar, so a folder that stays out of view ends
    // in a failed check and not in an endless loop.
    while (!inView() && bar->value() != before) {
        before = bar->value();
        if (byWheel) {
            const QPoint at = shown->rect().center();
            // A vertical angle of -120 is one notch of the wheel towards the user. The event goes
            // to the viewport, where the pointer would be.
            QWheelEvent wheel(at, shown->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(shown, &wheel);
        } else {
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        }
    }
    QVERIFY(inView());
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    // Fixed from here on. The click and the double click both use this point, so they reach
    // folder28 only if the list has not moved in between.
    const QPoint pointer = folders->visualItemRect(folders->item(row)).center();

    // Folders made from outside meanwhile (listed below it) move nothing under the pointer.
    QDir().mkpath(p.site + QStringLiteral("/zz made outside"));
    // Waits until the new folder is listed, as the scroll position says nothing before the rows
    // have been rebuilt.
    QTRY_COMPARE(folders->count(), rows + 1);
    QCOMPARE(bar->value(), scrolled);

    // A click highlights the folder under the pointer and leaves the list where it was.
    QTest::mouseClick(shown, Qt::LeftButton, {}, pointer);
    QCOMPARE(folders->currentRow(), row);
    QCOMPARE(bar->value(), scrolled);
    // A single click only highlights: the panel keeps showing the site folder until the double
    // click.
    QCOMPARE(p.panel().currentFolder(), p.site);
    QDir().mkpath(p.site + QStringLiteral("/zz made outside too"));
    QTRY_COMPARE(folders->count(), rows + 2);
    // The rows have been rebuilt twice since the click, by the watch and by this command. The
    // highlight has to come back on the same row, and putting it back must not scroll the list.
    p.action("View.Refresh")->trigger();
    QCOMPARE(folders->currentRow(), row);
    QVERIFY(folders->item(row)->isSelected());
    QCOMPARE(bar->value(), scrolled);

    // A double click opens it.
    QTest::mouseDClick(shown, Qt::LeftButton, {}, pointer);
    QCOMPARE(p.panel().currentFolder(), folder28);
}

void TestFilePanel::drop_followsTheKeysHeldAtThePressInTheList()
{
    Panel p;
    touch(p.site + QStringLiteral("/page.html"));
    p.open(p.site);
    TDocumentEditor *editor = savedPage(p, QStringLiteral("x"));
    QVERIFY(editor);
    // Any entry will do, since the press is there for the keys held with it.
    const QRect entry = p.list()->visualRect(p.list()->fileModel()->index(0));
    // Ctrl held at the press leaves out the end text, as it does for a tag button.
    QTest::mousePress(p.list()->viewport(), Qt::LeftButton, Qt::ControlModifier, entry.center());
    QTest::mouseRelease(p.list()->viewport(), Qt::LeftButton, Qt::ControlModifier, entry.center());
    // Chosen by name, because index.html was written to this folder meanwhile and row 0 may be
    // that page.
    p.choose(QStringLiteral("page.html"));
    // The press in the list is recorded in the same place the tag commands look. The drop itself
    // carries no modifiers, so the absent end tag below can come only from this record.
    QCOMPARE(p.form.tags().LastClickShift.ctrl, true);
    dropOnLine(p, editor, 0);
    QCOMPARE(editor->text(), QStringLiteral("<A HREF=\"page.html\">x"));
}

// Supplies main() with an application object and runs the slots. The moc output is included below
// because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestFilePanel)
#include "tst_filepanel.moc"
