/*
 * Drives the application's help commands through a real main window and checks which help page
 * comes up. Tests mostly run a command by its id, or click a widget, then compare the page and
 * anchor the help window shows with the expected one. Much of the code is about the help pointer,
 * a mode in which choosing a command shows its topic instead of running it and in which disabled
 * commands can be chosen as well. Prompts and messages land in the fixture's ui object, where
 * answers have to be queued before the command that asks for them.
 */
#include "common/MainWindowFixture.h"

#include "app/common/CommandRegistry.h"
#include "app/help/HTMLHelpForm.h"
#include "app/help/HelpCommandIds.h"
#include "app/help/HelpCommands.h"
#include "app/printing/PrintCommandIds.h"
#include "app/printing/PrintCommands.h"
#include "app/workspace/documents/DocumentCommandIds.h"
#include "core/common/AppPaths.h"
#include "core/common/IniFile.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>

using namespace vm::app;
using namespace Qt::StringLiterals;
namespace keys = vm::keys;
namespace settings = vm::settings;

namespace {

// Records the addresses the desktop is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // The handler is registered for the whole process and names its slot by string, so the
    // destructor must unregister it or a later request would go to a dead object.
    UrlRecorder() { QDesktopServices::setUrlHandler(u"file"_s, this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(u"file"_s); }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

// The print dialogs count their calls and refuse.
struct CountingDialogs : PrintDialogs {
    // Stays 0 as long as help takes the place of printing. The comma expressions below count the
    // call first and then return false, as a cancelled dialog would.
    int calls = 0;
    bool printDialog(QPrinter &, QWidget *) override { return ++calls, false; }
    bool pageSetup(QPrinter &, QWidget *) override { return ++calls, false; }
    void preview(QPrinter &, QWidget *, const std::function<bool(QPrinter &)> &) override
    {
        ++calls;
    }
};

// The fixture plus shorthands for commands looked up by id and for the page on show.
struct Window : MainWindowFixture {
    HelpCommands &help() { return form.help(); }
    QAction *action(const char *id) { return form.commands().action(QString::fromLatin1(id)); }
    void run(const char *id) { form.commands().run(QString::fromLatin1(id)); }
    QString shownPage()
    {
        // No help window yet, or a hidden one, gives an empty string, so a test can hide the
        // window and then see whether a command brings it back.
        THelpForm *f = help().helpForm();
        if (!f || !f->isVisible())
            return {};
        const QUrl url = f->source();
        // Keeps what follows the last /help/ so the result does not depend on where the help files
        // are installed: a path ending in /help/file.html with the fragment save becomes
        // file.html#save.
        const QString name = url.toLocalFile().section(u"/help/"_s, -1);
        return url.hasFragment() ? name + u'#' + url.fragment() : name;
    }
};

} // namespace

class HelpTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function. The override cursor belongs to the application, so a help
    // mode left on would carry over into the next test.
    void cleanup() { QVERIFY(!QApplication::overrideCursor()); }
    void thePointerShowsTheTopicOfADisabledCommand();
    void thePointerTwiceShowsItsPopup();
    void escapeLeavesThePointer();
    void theHelpButtonStaysDownWhileThePointerLasts();
    void eachCommandGetsItsOwnStateBack();
    void thePointerBeforePrintOrPreview();
    void aClickOnThePanelShowsItsTopic();
    void theMenuNamesTheTagAtTheCaret();
    void helpOnTagOpensTheReference();
    void theReferenceIndex();
    void theBrowserHelpFile();
    void theHelpWindowClosesWithTheMainWindow();
    void everyNumberedCommandHasItsTopic();
    void helpFilesAsksForBothPaths();
};

void HelpTest::thePointerShowsTheTopicOfADisabledCommand()
{
    Window w;
    QVERIFY(!w.action(ids::FileSave)->isEnabled()); // no document
    w.run(ids::HelpPointer);
    QVERIFY(w.help().helpMode());
    // The mode has to enable the command, since a disabled one could not be chosen to ask about
    // it.
    QVERIFY(w.action(ids::FileSave)->isEnabled());
    QVERIFY(w.action(ids::HelpPointer)->isChecked());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    w.run(ids::FileSave);
    QCOMPARE(w.shownPage(), u"file.html#save"_s);
    QVERIFY(w.ui.fileRequests.isEmpty()); // it did not run
    // One topic ends the mode, and the command goes back to the disabled state it had before.
    QVERIFY(!w.help().helpMode());
    QVERIFY(!w.action(ids::FileSave)->isEnabled());
    QVERIFY(!w.action(ids::HelpPointer)->isChecked());
}

void HelpTest::thePointerTwiceShowsItsPopup()
{
    Window w;
    QSignalSpy popups(&w.help(), &HelpCommands::popupShown);
    w.run(ids::HelpPointer);
    w.run(ids::HelpPointer);
    QCOMPARE(popups.size(), 1);
    // The first argument of the first signal recorded is the pop-up's text.
    QVERIFY(popups.first().first().toString().startsWith(u"Shows the topic"_s));
    QVERIFY(!w.help().helpMode());
    QVERIFY(w.shownPage().isEmpty());
    // Takes down any What's This text still on the screen, so that it does not outlast the test.
    QWhatsThis::hideText();
}

void HelpTest::theHelpButtonStaysDownWhileThePointerLasts()
{
    Window w;
    // The checks on visibility and the mouse clicks below need a window that is really on the
    // screen.
    QVERIFY(w.showActive());
    auto *button = w.form.findChild<QToolButton *>(u"HelpButton"_s);
    QVERIFY(button);
    auto *toolbar = qobject_cast<QToolBar *>(button->parentWidget());
    QVERIFY(toolbar);
    QVERIFY(button->isVisible());
    QCOMPARE(button->toolTip(), u"Help Pointer (Shift+F1)"_s);
    QVERIFY(!button->icon().isNull());
    auto *standard = w.form.findChild<QToolBar *>(u"StdToolbar"_s);
    QVERIFY(standard);
    // The toolbar's own widget for the action, so the test can see and click what the user does.
    QWidget *save = standard->widgetForAction(w.action(ids::FileSave));
    QVERIFY(save && save->isVisible());
    QVERIFY(!save->isEnabled()); // no document

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(w.help().helpMode());
    QVERIFY(button->isChecked());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    // A disabled widget ignores the mouse, so without this the next click could not ask for the
    // topic.
    QVERIFY(save->isEnabled());
    // The next button chosen shows its topic instead of running, and the pointer's is up again.
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(w.shownPage(), u"file.html#save"_s);
    QVERIFY(w.ui.fileRequests.isEmpty());
    QVERIFY(!w.help().helpMode());
    QVERIFY(!button->isChecked());
    QVERIFY(!save->isEnabled());

    // The button twice: its own pop-up, and the mode is over.
    QSignalSpy popups(&w.help(), &HelpCommands::popupShown);
    // The spy is made only now, so the count of one below covers just these two clicks.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isChecked());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(popups.size(), 1);
    QVERIFY(!w.help().helpMode());
    QVERIFY(!button->isChecked());
    QWhatsThis::hideText();
}

void HelpTest::escapeLeavesThePointer()
{
    Window w;
    QVERIFY(w.showActive());
    w.run(ids::HelpPointer);
    // The key goes to the main window itself, not to a particular control. It must end the mode
    // without a topic coming up and with the commands back as they were.
    QTest::keyClick(&w.form, Qt::Key_Escape);
    QVERIFY(!w.help().helpMode());
    QVERIFY(!w.action(ids::FileSave)->isEnabled());
    QVERIFY(w.shownPage().isEmpty());
}

void HelpTest::eachCommandGetsItsOwnStateBack()
{
    Window w;
    w.loadDocument(u"<P>x</P>"_s);
    // A command some window disabled while a document is open stays disabled.
    QAction *check = w.form.commands().action(u"Tools.CheckTags"_s);
    // Disabled by hand while FileSave is enabled, so the two commands enter the mode in different
    // states. Restoring one common state afterwards would get one of them wrong.
    check->setEnabled(false);
    w.run(ids::HelpPointer);
    QVERIFY(check->isEnabled());
    // In the mode this shows the topic about the Contents command. Run normally, the same command
    // opens index.html, as theHelpWindowClosesWithTheMainWindow checks.
    w.run(ids::HelpContents);
    QCOMPARE(w.shownPage(), u"helpmenu.html#contents"_s);
    QVERIFY(!check->isEnabled());
    QVERIFY(w.action(ids::FileSave)->isEnabled());
}

void HelpTest::thePointerBeforePrintOrPreview()
{
    Window w;
    auto dialogs = std::make_unique<CountingDialogs>();
    // Ownership moves to the printing commands on the next line, so this plain pointer is kept for
    // reading the count later.
    CountingDialogs *counting = dialogs.get();
    w.form.printing().setDialogs(std::move(dialogs));
    w.loadDocument(u"text"_s);
    const std::pair<const char *, const char *> cases[] = {
        {ids::FilePrint, "file.html#print"},
        {ids::FilePrintPreview, "file.html#preview"},
        {ids::FilePrintPreviewAsFormatted, "file.html#preview"},
        {ids::FilePageSetup, "file.html#pagesetup"},
        {ids::FilePrintSetup, "file.html#printsetup"},
    };
    for (const auto &[id, page] : cases) {
        // The mode ends with the first command chosen, so it is entered again for each case.
        w.run(ids::HelpPointer);
        w.run(id);
        QCOMPARE(w.shownPage(), QString::fromLatin1(page));
    }
    // The total over the five cases: no print, preview or setup dialog was reached.
    QCOMPARE(counting->calls, 0);
}

void HelpTest::aClickOnThePanelShowsItsTopic()
{
    Window w;
    QVERIFY(w.showActive());
    w.run(ids::HelpPointer);
    QWidget *panel = w.form.LeftPanel;
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(w.shownPage(), u"windows.html#filepanel"_s);
    QVERIFY(!w.help().helpMode());
    // Out of the mode, a click is only a click.
    w.help().helpForm()->hide();
    // The help window was hidden just before, so a page showing after this click could only come
    // from the click.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(w.shownPage().isEmpty());
}

void HelpTest::theMenuNamesTheTagAtTheCaret()
{
    Window w;
    QMenu *menu = w.form.menuBar()->findChild<QMenu *>(u"Help1"_s);
    QVERIFY(menu);
    QAction *entry = w.action(ids::HelpOnTag);
    // Emits the menu's signal without opening it. The caption and the enabled state are refreshed
    // on that signal, so it is sent again after each move of the caret.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QCOMPARE(entry->text(), u"Help on <TAG>"_s);
    QVERIFY(!entry->isEnabled());
    TDocumentEditor *editor = w.loadDocument(u"<TABLE><TR></td>\r\n<P>words</P>"_s);
    // Caret 13 is inside the closing </td>, which still gives TD in capitals. Caret 1 is inside
    // <TABLE>. Caret 23 is in the text "words", where no tag is named although a P element
    // surrounds it.
    const std::pair<int, const char *> cases[] = {
        {13, "Help on &<TD>"}, {1, "Help on &<TABLE>"}, {23, "Help on <TAG>"}};
    for (const auto &[caret, caption] : cases) {
        editor->select(caret, 0);
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QCOMPARE(entry->text(), QString::fromLatin1(caption));
        QCOMPARE(entry->isEnabled(), !QString::fromLatin1(caption).contains(u"TAG"_s));
    }
}

void HelpTest::helpOnTagOpensTheReference()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(u"<TR><td>x</td><h2>y</h2><foo>"_s);
    struct Case {
        int caret;
        const char *page;
        const char *filter;
    };
    // In the text above, caret 6 is inside <td>, 18 is right behind <h2> and before its y, and 27
    // is inside <foo>.
    const Case cases[] = {
        {6, "html40/td.html", ""},        // listed under its own name
        {18, "html40/headings.html", ""}, // a jump to another keyword
        {27, "", "FOO"},                  // unlisted: the index filtered by it
    };
    for (const Case &c : cases) {
        // Hidden between cases so that a page left from the case before cannot pass for this
        // one's.
        if (THelpForm *f = w.help().helpForm())
            f->hide();
        editor->select(c.caret, 0);
        // The pop-up entry takes the tag at the caret when chosen, whatever the menu showed.
        w.run(ids::PopupHelpOnTag);
        if (*c.page) {
            QCOMPARE(w.shownPage(), QString::fromLatin1(c.page));
        } else {
            QVERIFY(w.help().helpForm()->isVisible());
            QCOMPARE(w.help().helpForm()->filterText(), QString::fromLatin1(c.filter));
        }
    }
}

void HelpTest::theReferenceIndex()
{
    Window w;
    w.run(ids::HelpHtml40);
    QCOMPARE(w.shownPage(), u"html40/index.html"_s);
    THelpForm *f = w.help().helpForm();
    f->showIndex(u"tab"_s);
    // The lower-case filter finds the upper-case keyword, and nothing else in the index matches
    // it.
    QCOMPARE(f->shownKeywords(), (QStringList{u"TABLE"_s}));
    QVERIFY(w.ui.texts().isEmpty());
}

void HelpTest::theBrowserHelpFile()
{
    Window w;
    UrlRecorder urls;
    // Nothing stored: the path is asked for; a wrong one is told.
    w.ui.textAnswers.enqueue(w.folders.home() + u"/nowhere.html"_s);
    w.run(ids::HelpBrowserHtml);
    QCOMPARE(w.ui.inputRequests.size(), 1);
    QCOMPARE(w.ui.inputRequests.first().heading, u"Location of Browser HTML Help file"_s);
    QCOMPARE(w.ui.texts(), QStringList{HelpCommands::setUpAgainText()});
    QVERIFY(urls.opened.isEmpty());
    // A file that is there opens with the desktop's program, without asking again.
    const QString real = w.folders.home() + u"/ref.html"_s;
    TestFolders::write(real, "<P>ref</P>");
    settings::write(keys::IeHtmlHelp, real);
    w.run(ids::HelpBrowserHtml);
    QCOMPARE(w.ui.inputRequests.size(), 1);
    QCOMPARE(urls.opened, (QList<QUrl>{QUrl::fromLocalFile(real)}));
    // Cancelled with nothing stored: nothing happens.
    w.run(ids::HelpRefLibrary);
    QCOMPARE(w.ui.inputRequests.size(), 2);
    QCOMPARE(w.ui.inputRequests.last().heading, u"Location of HTML Ref. Library Help File"_s);
    QCOMPARE(w.ui.texts().size(), 1);
}

void HelpTest::theHelpWindowClosesWithTheMainWindow()
{
    Window w;
    QVERIFY(w.showActive());
    w.run(ids::HelpContents);
    QCOMPARE(w.shownPage(), u"index.html"_s);
    // The window must really be up before the main one is closed, or its being gone afterwards
    // would prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(w.help().helpForm()));
    w.form.close();
    QTRY_VERIFY(!w.help().helpForm()->isVisible());
}

void HelpTest::everyNumberedCommandHasItsTopic()
{
    Window w;
    const vm::common::IniFile contexts(vm::common::findDataFile(u"help/contexts.ini"_s));
    int numbered = 0;
    for (QAction *action : w.form.commands().actions()) {
        // A command without the property yields 0 and is skipped below.
        const int context = action->property("helpContext").toInt();
        if (context <= 0)
            continue;
        ++numbered;
        QVERIFY2(contexts.valueExists(u"Contexts"_s, QString::number(context)),
                 qPrintable(action->objectName()));
    }
    // Guards against a loop that found no numbered command and so checked nothing.
    QVERIFY(numbered > 0);
}

void HelpTest::helpFilesAsksForBothPaths()
{
    Window w;
    QMenu *preferences = w.form.menuBar()->findChild<QMenu *>(u"Preferences1"_s);
    QVERIFY(preferences);
    QList<QMenu *> setUps;
    // The search goes through nested menus too, so a second submenu with the same title would be
    // counted.
    for (QMenu *sub : preferences->findChildren<QMenu *>())
        if (sub->title() == u"&Set up"_s)
            setUps.append(sub);
    QCOMPARE(setUps.size(), 1); // one "&Set up", holding Help Files too
    QVERIFY(setUps.first()->actions().contains(w.action(ids::PreferencesHelpFiles)));
    // The order matters: the first answer goes to the reference library path and the second to the
    // browser help path. Both are stored just as typed.
    w.ui.textAnswers.enqueue(u"/lib/ref.html"_s);
    w.ui.textAnswers.enqueue(u"/lib/browser.html"_s);
    w.run(ids::PreferencesHelpFiles);
    QCOMPARE(w.ui.inputRequests.size(), 2);
    QCOMPARE(settings::read(keys::HtmlRefLibHelp), u"/lib/ref.html"_s);
    QCOMPARE(settings::read(keys::IeHtmlHelp), u"/lib/browser.html"_s);
}

QTEST_MAIN(HelpTest)
#include "tst_help.moc"
