/*
 * Drives the tag checker window through a real main window and compares what it shows, saves and
 * asks with the files on disk and with direct calls to the tagcheck functions. Each test builds
 * its own Window, writes a page into the fixture's folders, opens it and starts the check by a
 * command. That command blocks while the modal checker is open, so the test's work runs inside it
 * as a callback. Message boxes and file dialogs are answered from queues in w.ui, which must be
 * filled before the question comes up and are consumed in order. The recorded messages then show
 * which questions were asked, and in what order.
 */
#include "common/MainWindowFixture.h"

#include "app/common/CommandRegistry.h"
#include "app/tagcheck/TagCheckMain.h"
#include "app/workspace/documents/EditorAdapter.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/tagcheck/TagChecker.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <functional>

using namespace vm::app;
using namespace Qt::StringLiterals;
namespace keys = vm::keys;
namespace settings = vm::settings;
namespace tagcheck = vm::tagcheck;

namespace {

const QString mustSave = u"You must save the file before checking the tags."_s;
// The checker window's own question, asked on Exit while its text differs from its file. It is
// separate from the main window's question before the check and the reload question after a save.
const QString saveQuestion = u"The file has been changed. Save it?"_s;
// The main window's question before a modified document is checked.
QString entryQuestion(const QString &caption)
{
    return caption + u" has changed. Save it?"_s;
}
QString reloadQuestion(const QString &caption)
{
    return caption + u" has unsaved changes, and the tag checker saved its file. Reload it and "
                     u"lose your changes?"_s;
}

// A small page with one unknown tag on its third line.
const QByteArray unknownTagPage = "<HTML><HEAD><TITLE>t</TITLE></HEAD>\r\n"
                                  "<BODY>\r\n"
                                  "<P>x <FOO>y</P>\r\n"
                                  "</BODY></HTML>\r\n";

// The main window fixture with helpers for page files and for running code inside the modal
// checker window.
struct Window : MainWindowFixture {
    // Writes the bytes as given, so a test decides the line ends and the encoding of the file
    // itself.
    QString page(const QString &name, const QByteArray &bytes) const
    {
        const QString path = folders.home() + u"/pages/"_s + name;
        TestFolders::write(path, bytes);
        return path;
    }
    // Opens a page file in the main window's editor.
    QString open(const QString &name, const QByteArray &bytes)
    {
        // QVERIFY expands to a plain return, which does not compile in a function returning
        // QString, hence the lambda. A failed open is recorded as a test failure, but the path is
        // still returned and the caller goes on.
        const QString path = page(name, bytes);
        [&] { QVERIFY(docs.OpenDocument(path, false, false, true)); }();
        return path;
    }

    // Runs command `id` and `work` in the checker window while it is open. A window still open
    // after `work` is closed without its question, so a fault fails the test instead of hanging
    // it. True when a checker window opened.
    bool runChecker(const std::function<void(TTagCheckForm &)> &work,
                    const QString &id = u"Tools.CheckTags"_s)
    {
        // The timer is local, so if the command returns without running an event loop, the pending
        // timeout dies with it and cannot hit a later window. In that case the result stays false.
        bool opened = false;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *checker = qobject_cast<TTagCheckForm *>(modal);
            // A modal window of another kind is closed, because the command would otherwise never
            // return. It does not count as an opened checker.
            if (checker == nullptr) {
                if (modal)
                    modal->close();
                return;
            }
            // Set before waiting for exposure, so the result tells that the window opened even if
            // it never became visible on screen. In that case the work is skipped.
            opened = true;
            if (QTest::qWaitForWindowExposed(checker)) {
                // Focus moves only inside the active window on some window systems.
                checker->activateWindow();
                (void)QTest::qWaitForWindowActive(checker);
                // A QVERIFY that fails inside the work returns only from that callback. Control
                // comes back here and the window is still closed below.
                work(*checker);
            }
            if (checker->isVisible())
                checker->done(QDialog::Rejected);
        });
        // Must be started before the command runs, since run() returns only after the modal window
        // has closed. The zero timeout fires in that window's event loop.
        timer.start(0);
        form.commands().run(id);
        return opened;
    }
};

// Takes the lines from the list widget, so tests compare what the user sees and not the checker's
// internal result.
QStringList reportLines(const TTagCheckForm &checker)
{
    QStringList lines;
    for (int i = 0; i < checker.ListReport->count(); ++i)
        lines.append(checker.ListReport->item(i)->text());
    return lines;
}

// The first report line holding `fragment`, or -1.
int rowWith(const TTagCheckForm &checker, const QString &fragment)
{
    for (int i = 0; i < checker.ListReport->count(); ++i) {
        if (checker.ListReport->item(i)->text().contains(fragment))
            return i;
    }
    return -1;
}

// Double-clicks a report line as the user does.
void doubleClickRow(TTagCheckForm &checker, int row)
{
    // A failure here leaves only this helper. Callers that need the row for later steps check it
    // themselves first.
    QVERIFY(row >= 0);
    QListWidgetItem *item = checker.ListReport->item(row);
    // Scrolling comes first, because the rectangle of an item outside the visible part would give
    // a point the viewport cannot be clicked at.
    checker.ListReport->scrollToItem(item);
    const QPoint at = checker.ListReport->visualItemRect(item).center();
    // The point is in viewport coordinates, so the events go to the viewport and not to the list
    // widget around it.
    QTest::mouseClick(checker.ListReport->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(checker.ListReport->viewport(), Qt::LeftButton, {}, at);
}

// Gives the text with CR LF line ends, so it can be compared directly with the content of a CR LF
// file. For a file with LF ends it is longer than the file by one character per line.
QString editorTextOf(const TTagCheckForm &checker)
{
    return designText(*checker.REFile->document());
}

// Types `text` at the start of the checker's text.
void typeAtStart(TTagCheckForm &checker, const QString &text)
{
    // The caret is moved before typing because key clicks insert wherever it stands. Going through
    // the keyboard also sets the modified state and builds undo steps as real typing does.
    checker.REFile->moveCursor(QTextCursor::Start);
    checker.REFile->setFocus();
    QTest::keyClicks(checker.REFile, text);
}

} // namespace

// Qt Test runs each slot here as a test. A slot ending in _data is called first and fills the
// table for the slot of the same name, which then runs once per row.
class TestTagCheck : public QObject {
    Q_OBJECT
private slots:
    void entry_needsAFileOnDisk_data();
    void entry_needsAFileOnDisk();
    void entry_isOnTheToolsMenuAndTheEditorPopup();
    void window_checksTheFileOnDiskNotTheEditorText();
    void entry_modifiedDocumentIsOfferedToBeSavedFirst_data();
    void entry_modifiedDocumentIsOfferedToBeSavedFirst();
    void window_loadsChecksAndSavesALongFileWhole();
    void doubleClick_selectsTheTagTheLineNames_data();
    void doubleClick_selectsTheTagTheLineNames();
    void map_levelLimitsTheDepthAndDoubleClickSelectsTheTag();
    void save_reloadsTheMainEditorUnmodifiedWithoutAsking();
    void save_withUnsavedEditsInTheDocumentAsksBeforeReloading_data();
    void save_withUnsavedEditsInTheDocumentAsksBeforeReloading();
    void exit_withChangesAsks_data();
    void exit_withChangesAsks();
    void statusBar_followsTheCaretAndTheModifiedState();
    void copy_putsTheReportOrTheTextOnTheClipboard();
    void print_goesThroughThePrintFunctionWithTheTitle();
    void saveAs_writesAnotherFileAndLeavesTheDocumentAlone();
    void save_characterTheEncodingLacks_asksAndFallsBackAsADocumentDoes_data();
    void save_characterTheEncodingLacks_asksAndFallsBackAsADocumentDoes();
    void placement_isReadAtCreationAndWrittenOnResizeAndClose();
    void reloadDocument_keepsTheDocumentWhenTheFileCannotBeRead();
};

// The kind column selects how the document is prepared, and the command column selects the menu
// entry used. The expected message is only the beginning of the text, and an empty one means that
// no message may appear.
void TestTagCheck::entry_needsAFileOnDisk_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expectedMessage");
    QTest::newRow("untitled document") << u"untitled"_s << u"Tools.CheckTags"_s << mustSave;
    QTest::newRow("file deleted since it was opened")
        << u"deleted"_s << u"Tools.CheckTags"_s << mustSave;
    QTest::newRow("from the editor pop-up") << u"untitled"_s << u"Popup.CheckTags"_s << mustSave;
    QTest::newRow("file that cannot be read")
        << u"binary"_s << u"Tools.CheckTags"_s << u"Vellumark could not open this file:"_s;
    // Has no command to run, because both commands are disabled without a document. The test calls
    // the handler directly instead.
    QTest::newRow("no document") << u"none"_s << QString() << QString();
}

void TestTagCheck::entry_needsAFileOnDisk()
{
    QFETCH(QString, kind);
    QFETCH(QString, command);
    QFETCH(QString, expectedMessage);
    Window w;
    if (kind == u"untitled") {
        w.loadDocument(u"<P>unsaved"_s);
    } else if (kind == u"deleted") {
        const QString path = w.open(u"gone.html"_s, unknownTagPage);
        QVERIFY(QFile::remove(path));
    } else if (kind == u"binary") {
        // The file must open normally first and is replaced only afterwards. The length 6 covers
        // the three characters of the tag and three NUL bytes, which a plain C string would drop.
        const QString path = w.open(u"later.html"_s, unknownTagPage);
        // Turned into a file the reader refuses after it was opened.
        TestFolders::write(path, QByteArray("<P>\0\0\0", 6));
    }
    bool opened = false;
    // Calls the handler directly, so it needs its own guard in place of runChecker. Any modal
    // window counts as opened here and is closed, so a wrong one fails the test instead of
    // blocking it.
    if (kind == u"none") {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        guard.start(0);
        w.form.tagCheck().Validate1Click();
    } else {
        // The work is empty, since no checker should open. If one does, runChecker closes it and
        // returns true.
        opened = w.runChecker([](TTagCheckForm &) {}, command);
    }
    QVERIFY(!opened);
    if (expectedMessage.isEmpty()) {
        QVERIFY(w.ui.messages.isEmpty());
    } else {
        // Exactly one message, compared by its beginning, because the message for an unreadable
        // file goes on after the fixed part.
        QCOMPARE(w.ui.messages.size(), 1);
        QVERIFY2(w.ui.messages.first().text.startsWith(expectedMessage),
                 qPrintable(w.ui.messages.first().text));
    }
}

void TestTagCheck::entry_isOnTheToolsMenuAndTheEditorPopup()
{
    Window w;
    QMenu *tools = w.form.menuBar()->findChild<QMenu *>(u"Tools1"_s);
    QVERIFY(tools);
    QCOMPARE(tools->title(), u"&Tools"_s);
    QAction *check = w.form.commands().action(u"Tools.CheckTags"_s);
    QVERIFY(check);
    QCOMPARE(check->text(), u"Chec&k Tags (current file)"_s);
    QVERIFY(tools->actions().contains(check));
    QAction *popup = w.form.commands().action(u"Popup.CheckTags"_s);
    QVERIFY(popup);
    QCOMPARE(popup->text(), u"Chec&k Tags..."_s);
    // Both wait for a document.
    QVERIFY(!check->isEnabled());
    QVERIFY(!popup->isEnabled());
    w.open(u"a.html"_s, unknownTagPage);
    QVERIFY(check->isEnabled());
    QVERIFY(popup->isEnabled());

    // The editor's pop-up menu offers it after "Attributes...".
    TDocumentEditor *editor = w.ds.GetEditor();
    // The window has to be shown and active before the pop-up menu is requested.
    QVERIFY(w.showActive());
    QStringList items;
    // The list is read as soon as sendEvent returns, so it has to be filled while the menu is
    // open. The timer is therefore set before the event is sent and runs in the menu's own event
    // loop.
    QTimer::singleShot(0, qApp, [&] {
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu) {
            // Commands are told apart by object name, which holds the command id, and separators
            // are kept as a dash so that positions in the menu stay true.
            for (QAction *a : menu->actions())
                items.append(a->isSeparator() ? u"-"_s : a->objectName());
        }
        QApplication::activePopupWidget()->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            editor->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(editor->viewport(), &event);
    const qsizetype attributes = items.indexOf(u"Popup.Attributes"_s);
    // Checked before the next line uses the index: a missing entry gives -1, and adding one would
    // then compare the first menu item. If the entry is the last one, value() gives an empty
    // string and the comparison fails without a crash.
    QVERIFY2(attributes >= 0, qPrintable(items.join(u' ')));
    QCOMPARE(items.value(attributes + 1), u"Popup.CheckTags"_s);
}

void TestTagCheck::window_checksTheFileOnDiskNotTheEditorText()
{
    Window w;
    // The file lacks the html start tag; the editor's unsaved text has it.
    const QByteArray file = "<HEAD><TITLE>t</TITLE></HEAD>\r\n<BODY><FOO></BODY></HTML>\r\n";
    w.open(u"disk.html"_s, file);
    // The editor's text has every tag the file lacks and no unknown one, so a check that wrongly
    // used the editor would give a visibly different report.
    w.ds.setText(u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY></BODY></HTML>"_s);
    QVERIFY(w.ds.isModified());
    // Not saved first: the check reads the file as last saved.
    w.ui.answers.enqueue(MessageButton::No);

    QStringList report;
    QString text;
    QString caption;
    // Starts as the opposite of the expected value, so the check after the window closes cannot
    // pass unless the callback really read the mode.
    bool mapMode = true;
    QVERIFY(w.runChecker([&](TTagCheckForm &checker) {
        report = reportLines(checker);
        text = editorTextOf(checker);
        caption = checker.windowTitle();
        mapMode = checker.mapMode();
        QVERIFY(!checker.SaveButton->isEnabled());
        QCOMPARE(checker.StatusPanels.at(3)->text(), QDir::toNativeSeparators(checker.fileName()));
        // Nothing was changed in the checker, so Exit closes at once. The message list at the end
        // confirms it, holding only the question asked on entry.
        checker.ExitButtonClick();
        QVERIFY(!checker.isVisible());
    }));
    QCOMPARE(caption, u"Vellumark - Tag Check"_s);
    QCOMPARE(text, QString::fromLatin1(file));
    QVERIFY(!mapMode);
    QCOMPARE(report.value(0), u"Line 1 Char 1 - No opening <HTML> tag."_s);
    // The whole report must equal a direct check of the file's text, so the window neither adds,
    // drops nor reorders lines.
    QCOMPARE(report, tagcheck::checkTags(QString::fromLatin1(file)).lines);
    // Leaving without saving leaves the editor's own text alone.
    QVERIFY(w.ds.isModified());
    QCOMPARE(w.ui.texts(), QStringList{entryQuestion(u"disk.html"_s)});
}

// Only Yes writes the document to its file, and only Cancel keeps the checker from opening. The
// two flags therefore differ in just the No row.
void TestTagCheck::entry_modifiedDocumentIsOfferedToBeSavedFirst_data()
{
    QTest::addColumn<MessageButton>("answer");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes saves, then checks") << MessageButton::Yes << true << true;
    QTest::newRow("no checks the file as last saved") << MessageButton::No << true << false;
    QTest::newRow("cancel does nothing") << MessageButton::Cancel << false << false;
}

void TestTagCheck::entry_modifiedDocumentIsOfferedToBeSavedFirst()
{
    QFETCH(MessageButton, answer);
    QFETCH(bool, checked);
    QFETCH(bool, saved);
    Window w;
    const QString path = w.open(u"entry.html"_s, unknownTagPage);
    const QString edited = u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><ZZ></BODY></HTML>"_s;
    // Contains an unknown tag other than the one in the file, so the report alone shows which of
    // the two texts was checked.
    w.ds.setText(edited);
    QVERIFY(w.ds.isModified());
    w.ui.answers.enqueue(answer);

    QString checkerText;
    QStringList report;
    const bool opened = w.runChecker([&](TTagCheckForm &checker) {
        checkerText = editorTextOf(checker);
        report = reportLines(checker);
        checker.ExitButtonClick();
    });
    QCOMPARE(opened, checked);
    // One message in all three cases: leaving an unchanged checker asks nothing, and neither does
    // the document afterwards.
    QCOMPARE(w.ui.messages.size(), 1);
    const Message &question = w.ui.messages.first();
    QCOMPARE(question.text, entryQuestion(u"entry.html"_s));
    QCOMPARE(question.caption, u"Vellumark"_s);
    QCOMPARE(question.buttons, MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    // The edited text is plain ASCII, so its Latin-1 bytes are what a save writes.
    const QByteArray onDisk = saved ? edited.toLatin1() : unknownTagPage;
    QCOMPARE(TestFolders::read(path), onDisk);
    if (checked) {
        // The report always agrees with what the checker shows: the file on disk.
        QCOMPARE(checkerText, QString::fromLatin1(onDisk));
        QCOMPARE(report, tagcheck::checkTags(QString::fromLatin1(onDisk)).lines);
    }
    // The editor keeps its text whatever the answer. Yes clears the modified state because the
    // file now matches it, while No and Cancel leave it set.
    QCOMPARE(w.ds.text(), edited);
    QCOMPARE(w.ds.isModified(), !saved);
}

void TestTagCheck::window_loadsChecksAndSavesALongFileWhole()
{
    Window w;
    // Far beyond the page-size limit and the editor's own 64000 characters; LF line ends and a
    // Windows-1252 "é", which the save must keep.
    QByteArray file = "<HTML><HEAD><TITLE>t\xE9</TITLE></HEAD>\n<BODY>\n";
    // Counts the two header lines. Each paragraph added below raises it by one, so with n
    // paragraphs it ends at n + 2 and the unclosed tag is on line n + 3.
    int lines = 2;
    while (file.size() < 90000) {
        file += "<P>Another line of the long page.</P>\n";
        ++lines;
    }
    file += "<B>bold to the end\n</BODY></HTML>\n";
    const int boldLine = lines + 1;
    w.open(u"long.html"_s, file);
    const QString path = w.ds.filePath();
    // Written after the document is open, so the small limit applies to the checker and the reload
    // but not to the first open.
    settings::write(keys::MaxEditSize, u"100"_s);

    QStringList report;
    qsizetype length = 0;
    QVERIFY(w.runChecker([&](TTagCheckForm &checker) {
        report = reportLines(checker);
        length = editorTextOf(checker).size();
        // One typed character is enough to enable saving, and it also shows in the file that the
        // save took the checker's text.
        typeAtStart(checker, u"X"_s);
        QVERIFY(checker.SaveButton->isEnabled());
        QTest::mouseClick(checker.SaveButton, Qt::LeftButton);
        QVERIFY(checker.saved());
        QVERIFY(!checker.SaveButton->isEnabled());
        checker.ExitButtonClick();
    }));
    // No question at all: the accented character fits the file's encoding, and the document had no
    // unsaved edits that a reload could lose.
    QVERIFY(w.ui.messages.isEmpty());
    // The whole file was checked: the tag on its last lines is found.
    QVERIFY2(report.join(u'\n').contains(u"<B> opened in line %1 char 1"_s.arg(boldLine)),
             qPrintable(report.join(u'\n')));
    QCOMPARE(length, file.size() + file.count('\n')); // each LF counted as CR LF
    // The file keeps its LF line ends and the single byte of the accented character. In the main
    // editor the same content has CR LF, as the next comparison shows.
    QCOMPARE(TestFolders::read(path), QByteArray("X") + file);
    QCOMPARE(w.ds.text(), u"X"_s + QString::fromLatin1(file).replace(u"\n"_s, u"\r\n"_s));
}

void TestTagCheck::doubleClick_selectsTheTagTheLineNames_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("lineHolding");
    QTest::addColumn<QString>("typedFirst");
    QTest::addColumn<QString>("expectedSelection");
    QTest::addColumn<int>("expectedCaret"); // design position, -1: the end of the text

    // Positions count CR LF as two characters. The first line takes 37, the second 8 and "<P>x "
    // 5, so the tag runs from 50 to 55 and the caret ends behind it. The next row types ten
    // characters in front, which gives 65.
    QTest::newRow("finding") << unknownTagPage << u"Unrecognised opening tag <FOO>"_s << QString()
                             << u"<FOO>"_s << 55;
    // The line and column are read from the report line, so the tag is found in the edited
    // text, not at its former offset.
    QTest::newRow("after the first line got longer")
        << unknownTagPage << u"Unrecognised opening tag <FOO>"_s << u"<!-- x -->"_s << u"<FOO>"_s
        << 65;
    // The first two lines again take 45 characters and the two blanks 2, so the tag starts at 47
    // and ends at 50.
    const QByteArray unclosed = "<HTML><HEAD><TITLE>t</TITLE></HEAD>\r\n<BODY>\r\n  <B>x\r\n";
    QTest::newRow("location line with leading blanks")
        << unclosed << u"Location of opening <B> tag"_s << QString() << u"<B>"_s << 50;
    // This line names no tag, so nothing is selected and the caret goes to the end of the text.
    QTest::newRow("end of file") << unclosed << u"End of file"_s << QString() << QString() << -1;
    const QByteArray clean =
        "<HTML><HEAD><TITLE>t</TITLE></HEAD>\r\n<BODY>\r\n<P>x</P>\r\n</BODY></HTML>\r\n";
    // This line leads nowhere. The caret is expected at 3 because the test itself puts it there
    // before the double-click.
    QTest::newRow("no errors found")
        << clean << u"NO ERRORS FOUND"_s << QString() << QString() << 3;
}

void TestTagCheck::doubleClick_selectsTheTagTheLineNames()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, lineHolding);
    QFETCH(QString, typedFirst);
    QFETCH(QString, expectedSelection);
    QFETCH(int, expectedCaret);
    Window w;
    w.open(u"nav.html"_s, file);
    QString selected;
    // A value no row expects, so the comparison fails if the callback stops early.
    int caret = -2;
    int end = 0;
    bool focused = false;
    QVERIFY(w.runChecker([&](TTagCheckForm &checker) {
        if (!typedFirst.isEmpty())
            typeAtStart(checker, typedFirst);
        // The caret starts away from every target.
        select(*checker.REFile, 3, 0);
        // Focus is given to the report first, so finding it in the text afterwards proves that the
        // double-click moved it.
        checker.ListReport->setFocus();
        const int row = rowWith(checker, lineHolding);
        QVERIFY2(row >= 0, qPrintable(reportLines(checker).join(u'\n')));
        doubleClickRow(checker, row);
        selected = selectedText(*checker.REFile);
        const DesignSelection s = selection(*checker.REFile);
        // The far end of the selection, which is also the caret's position when nothing is
        // selected.
        caret = s.start + s.length;
        end = designLength(*checker.REFile->document());
        focused = checker.REFile->hasFocus();
    }));
    QCOMPARE(selected, expectedSelection);
    QCOMPARE(caret, expectedCaret < 0 ? end : expectedCaret);
    // The row expecting 3 is the one without a target, where the focus need not move.
    if (expectedCaret != 3)
        QVERIFY(focused);
}

void TestTagCheck::map_levelLimitsTheDepthAndDoubleClickSelectsTheTag()
{
    Window w;
    const QByteArray file = "<HTML>\r\n<BODY>\r\n<!-- note -->\r\n<DIV><B>x</B>\r\n<P>y</P>"
                            "</DIV>\r\n</BODY>\r\n</HTML>\r\n";
    const QString text = QString::fromLatin1(file);
    w.open(u"map.html"_s, file);
    QStringList everyDepth;
    QStringList twoLevels;
    QStringList checkAgain;
    QString selectedTag;
    QString selectedComment;
    QVERIFY(w.runChecker([&](TTagCheckForm &checker) {
        // Level 0 stands for no limit, as the comparison with mapTags(text, 0) below shows, and it
        // is the lowest value the field accepts.
        QCOMPARE(checker.LevelEdit->value(), 0);
        QCOMPARE(checker.LevelEdit->minimum(), 0);
        QTest::mouseClick(checker.MapButton, Qt::LeftButton);
        QVERIFY(checker.mapMode());
        everyDepth = reportLines(checker);
        // The map's lines lead to the tag itself and to the whole comment.
        doubleClickRow(checker, rowWith(checker, u"<BODY>"_s));
        selectedTag = selectedText(*checker.REFile);
        doubleClickRow(checker, rowWith(checker, u"<!--"_s));
        selectedComment = selectedText(*checker.REFile);

        // The map is built anew by the button click that follows, so the list is read only after
        // it.
        checker.LevelEdit->setValue(2);
        QTest::mouseClick(checker.MapButton, Qt::LeftButton);
        twoLevels = reportLines(checker);

        QTest::mouseClick(checker.CheckButton, Qt::LeftButton);
        QVERIFY(!checker.mapMode());
        checkAgain = reportLines(checker);
    }));
    // Keeps only the text of each map line, since that is all the list widget can be compared
    // with.
    auto texts = [](const QList<tagcheck::MapLine> &map) {
        QStringList lines;
        for (const tagcheck::MapLine &line : map)
            lines.append(line.text);
        return lines;
    };
    QCOMPARE(everyDepth, texts(tagcheck::mapTags(text, 0)));
    QCOMPARE(twoLevels, texts(tagcheck::mapTags(text, 2)));
    // Makes sure the page is nested deeply enough for the limit to matter. Without this, a level
    // that had no effect could pass both comparisons above.
    QVERIFY(twoLevels.size() < everyDepth.size());
    // From the map only the opening bracket and the name are selected, without the closing
    // bracket, whereas a line of the check report selects its whole tag.
    QCOMPARE(selectedTag, u"<BODY"_s);
    QCOMPARE(selectedComment, u"<!-- note -->"_s);
    QCOMPARE(checkAgain, tagcheck::checkTags(text).lines);
}

void TestTagCheck::save_reloadsTheMainEditorUnmodifiedWithoutAsking()
{
    Window w;
    const QString path = w.open(u"fix.html"_s, unknownTagPage);
    // A document without unsaved edits follows the file the checker saved.
    QVERIFY(!w.ds.isModified());
    // The slot is remembered and another tab is created in between, so the test also shows that
    // the reload goes to the checked document's slot.
    const int slot = w.ds.activeSlot();
    w.docs.FileNewButtonClick(); // another tab, then back: the checker's document is active
    w.ds.activate(slot);

    QStringList afterFix;
    QVERIFY(w.runChecker([&](TTagCheckForm &checker) {
        const int row = rowWith(checker, u"<FOO>"_s);
        // Without a row the double-click would select nothing, and the typing below would insert
        // the new tag at the caret instead of replacing the old one.
        QVERIFY(row >= 0);
        doubleClickRow(checker, row);
        // Replace the selected unknown tag by a known one.
        QTest::keyClicks(checker.REFile, u"<I>"_s);
        // The check runs before the save, so the new report can only come from the text in the
        // window, not from the file.
        QTest::mouseClick(checker.CheckButton, Qt::LeftButton);
        afterFix = reportLines(checker);
        QTest::mouseClick(checker.SaveButton, Qt::LeftButton);
        QVERIFY(checker.saved());
        QTest::mouseClick(checker.ExitButton, Qt::LeftButton);
        QVERIFY(!checker.isVisible());
    }));
    QByteArray fixed = unknownTagPage;
    fixed.replace("<FOO>", "<I>");
    QCOMPARE(TestFolders::read(path), fixed);
    QCOMPARE(afterFix, tagcheck::checkTags(QString::fromLatin1(fixed)).lines);
    QCOMPARE(w.ds.activeSlot(), slot);
    QCOMPARE(w.ds.text(slot), QString::fromLatin1(fixed));
    QVERIFY(!w.ds.isModified(slot));
    QVERIFY2(w.ui.messages.isEmpty(), qPrintable(w.ui.texts().join(u'\n')));
    // The reload starts with an empty undo history, so undo cannot bring back the text from before
    // the checker's save.
    QCOMPARE(w.ds.GetEditor(slot)->canUndo(), false);
}

void TestTagCheck::save_withUnsavedEditsInTheDocumentAsksBeforeReloading_data()
{
    // A list and not a single answer, so that a row can leave the reload question without any
    // queued answer.
    QTest::addColumn<QList<MessageButton>>("answers"); // to the reload question, if any
    QTest::addColumn<bool>("reloaded");
    QTest::newRow("no keeps the edits") << QList<MessageButton>{MessageButton::No} << false;
    QTest::newRow("closed without a choice keeps the edits") << QList<MessageButton>{} << false;
    QTest::newRow("yes reloads") << QList<MessageButton>{MessageButton::Yes} << true;
}

void TestTagCheck::save_withUnsavedEditsInTheDocumentAsksBeforeReloading()
{
    QFETCH(QList<MessageButton>, answers);
    QFETCH(bool, reloaded);
    Window w;
    const QString path = w.open(u"work.html"_s, unknownTagPage);
    QVERIFY(w.showActive());
    // Typed in the document and not saved.
    TDocumentEditor *editor = w.ds.GetEditor();
    // The text is typed at the end through the keyboard rather than set, so that there is an undo
    // step whose survival can be checked later.
    editor->select(editor->length(), 0);
    editor->setFocus();
    QTest::keyClicks(editor, u"<P>typed</P>"_s);
    const QString edited = QString::fromLatin1(unknownTagPage) + u"<P>typed</P>"_s;
    QCOMPARE(w.ds.text(), edited);
    QVERIFY(w.ds.isModified());
    // The check reads the file as last saved; then the checker saves its own edit.
    w.ui.answers.enqueue(MessageButton::No);
    // Queued behind the answer for the entry question, which is asked first. The reload question
    // takes what comes next.
    for (MessageButton answer : answers)
        w.ui.answers.enqueue(answer);
    QVERIFY(w.runChecker([&](TTagCheckForm &checker) {
        typeAtStart(checker, u"X"_s);
        QTest::mouseClick(checker.SaveButton, Qt::LeftButton);
        QVERIFY(checker.saved());
        QTest::mouseClick(checker.ExitButton, Qt::LeftButton);
        QVERIFY(!checker.isVisible());
    }));
    // The checker's file has the typed letter but not the document's own edit, since the check
    // started from the file as last saved.
    const QByteArray checkerFile = QByteArray("X") + unknownTagPage;
    QCOMPARE(TestFolders::read(path), checkerFile);

    QCOMPARE(w.ui.texts(),
             (QStringList{entryQuestion(u"work.html"_s), reloadQuestion(u"work.html"_s)}));
    // Index 0 is the question on entry and index 1 the one about reloading. Its default is No, so
    // a careless key press keeps the edits.
    const Message &question = w.ui.messages.at(1);
    QCOMPARE(question.caption, u"Vellumark"_s);
    QCOMPARE(question.icon, MessageIcon::Question);
    QCOMPARE(question.buttons, MessageButton::Yes | MessageButton::No);
    QCOMPARE(question.defaultButton, MessageButton::No);
    if (reloaded) {
        QCOMPARE(w.ds.text(), QString::fromLatin1(checkerFile));
        QVERIFY(!w.ds.isModified());
    } else {
        // The edits stay as they were, unsaved, and can still be undone.
        QCOMPARE(w.ds.text(), edited);
        QVERIFY(w.ds.isModified());
        QVERIFY(editor->canUndo());
        // The same editor object must still be in use, since a replaced one would lose the undo
        // history even with equal text.
        QCOMPARE(w.ds.GetEditor(), editor);
    }
}

// Only Yes changes the file, and only Cancel keeps the window open. No closes it and drops the
// checker's changes.
void TestTagCheck::exit_withChangesAsks_data()
{
    QTest::addColumn<MessageButton>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("fileChanged");
    QTest::newRow("cancel") << MessageButton::Cancel << true << false;
    QTest::newRow("no") << MessageButton::No << false << false;
    QTest::newRow("yes") << MessageButton::Yes << false << true;
}

void TestTagCheck::exit_withChangesAsks()
{
    QFETCH(MessageButton, answer);
    QFETCH(bool, staysOpen);
    QFETCH(bool, fileChanged);
    Window w;
    const QString path = w.open(u"exit.html"_s, unknownTagPage);
    w.ds.setText(u"editor text"_s);
    w.ui.answers.enqueue(MessageButton::No); // the document is checked unsaved
    bool open = false;
    QVERIFY(w.runChecker([&](TTagCheckForm &checker) {
        typeAtStart(checker, u"Z"_s);
        // Queued only now, after the entry question has used its own answer, so Exit is sure to
        // receive this one.
        w.ui.answers.enqueue(answer);
        // The saved file is then taken in place of the document's unsaved edits.
        w.ui.answers.enqueue(MessageButton::Yes);
        checker.ExitButtonClick();
        // Read before the callback ends, because runChecker then closes a window that is still
        // open, as after Cancel.
        open = checker.isVisible();
    }));
    QCOMPARE(open, staysOpen);
    // The entry and exit questions come up in every row. The third, about reloading, follows only
    // when Yes has saved the file.
    QCOMPARE(w.ui.messages.size(), fileChanged ? 3 : 2);
    const Message &question = w.ui.messages.at(1);
    QCOMPARE(question.text, saveQuestion);
    QCOMPARE(question.caption, u"Vellumark"_s);
    QCOMPARE(question.icon, MessageIcon::Question);
    QCOMPARE(question.buttons, MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    const QByteArray expected = fileChanged ? QByteArray("Z") + unknownTagPage : unknownTagPage;
    QCOMPARE(TestFolders::read(path), expected);
    // Only a saving checker reloads the document.
    QCOMPARE(w.ds.text(), fileChanged ? QString::fromLatin1(expected) : u"editor text"_s);
    QCOMPARE(w.ds.isModified(), !fileChanged);
}

void TestTagCheck::statusBar_followsTheCaretAndTheModifiedState()
{
    Window w;
    w.open(u"status.html"_s, unknownTagPage);
    QStringList before;
    QStringList after;
    QVERIFY(w.runChecker([&](TTagCheckForm &checker) {
        auto panels = [&] {
            QStringList p;
            // Leaves out the fourth panel, which holds the file name and does not follow the
            // caret.
            for (QLabel *label : checker.StatusPanels.mid(0, 3))
                p.append(label->text());
            return p;
        };
        before = panels();
        // The caret moves to line 3, column 5, and a key makes the text modified.
        QTextCursor cursor = checker.REFile->textCursor();
        // Block numbers start at 0, so block 2 is the third line, and an offset of 4 puts the
        // caret at column 5. The space typed there moves it on to column 6.
        cursor.setPosition(checker.REFile->document()->findBlockByNumber(2).position() + 4);
        checker.REFile->setTextCursor(cursor);
        checker.REFile->setFocus();
        QTest::keyClick(checker.REFile, Qt::Key_Space);
        // Waits for the panel instead of reading it once, as the status bar need not be updated
        // within the key event.
        QTRY_COMPARE(checker.StatusPanels.at(2)->text(), u"Char: 6"_s);
        after = panels();
        // Done after the panels are read, since it clears the modified state they are meant to
        // show. The Save button must follow that state even when no save took place.
        checker.REFile->document()->setModified(false);
        QVERIFY(!checker.SaveButton->isEnabled());
    }));
    QCOMPARE(before, (QStringList{QString(), u"Line: 1"_s, u"Char: 1"_s}));
    QCOMPARE(after, (QStringList{u"#"_s, u"Line: 3"_s, u"Char: 6"_s}));
}

void TestTagCheck::copy_putsTheReportOrTheTextOnTheClipboard()
{
    Window w;
    w.open(u"copy.html"_s, unknownTagPage);
    QStringList report;
    QString reportClip;
    QString textClip;
    QVERIFY(w.runChecker([&](TTagCheckForm &checker) {
        report = reportLines(checker);
        // A caret position away from both ends, so the check below notices if copying the whole
        // text moves the caret or leaves a selection from the start.
        const int caret = 7;
        select(*checker.REFile, caret, 0);
        checker.Copy2->trigger();
        reportClip = QApplication::clipboard()->text();
        checker.Copy1->trigger();
        textClip = QApplication::clipboard()->text();
        QCOMPARE(selection(*checker.REFile).start, caret);
    }));
    QCOMPARE(reportClip, report.join(u'\n'));
    // The text is expected in the editor's own form and not with the CR LF ends of the file. The
    // report is joined by single line feeds in the same way.
    QCOMPARE(textClip, toEditorForm(QString::fromLatin1(unknownTagPage)));
    QCOMPARE(w.ui.texts(),
             (QStringList{u"Report copied to clipboard"_s, u"HTML code copied to clipboard"_s}));
}

void TestTagCheck::print_goesThroughThePrintFunctionWithTheTitle()
{
    Window w;
    // Written before the checker opens, with values the print job's font can be compared against.
    settings::write(keys::PrinterFontSize, 14);
    settings::write(keys::PrinterFontStyleBold, true);
    w.open(u"print.html"_s, unknownTagPage);
    struct Job {
        QString title;
        QString text;
        QFont font;
    };
    QList<Job> jobs;
    QStringList report;
    QVERIFY(w.runChecker([&](TTagCheckForm &checker) {
        // Replaces the print function, so no printer or dialog is involved. Text and font are
        // copied during the call, because the document is only passed by reference and may not
        // outlive it.
        checker.printDocument = [&](QTextDocument &document, const QString &title) {
            jobs.append({title, document.toPlainText(), document.defaultFont()});
        };
        report = reportLines(checker);
        checker.Print2->trigger();
        checker.Print1->trigger();
        // The pop-up menus carry the two items.
        QCOMPARE(checker.ReportPopup->actions(), (QList<QAction *>{checker.Copy2, checker.Print2}));
        QCOMPARE(checker.TextPopup->actions(), (QList<QAction *>{checker.Copy1, checker.Print1}));
        QCOMPARE(checker.Print2->text(), u"&Print"_s);
        QCOMPARE(checker.Copy2->text(), u"&Copy"_s);
    }));
    QCOMPARE(jobs.size(), 2);
    // Jobs appear in the order of the triggers above: the report first, then the page text.
    QCOMPARE(jobs.at(0).title, u"Vellumark Tag Check"_s);
    QCOMPARE(jobs.at(0).text, report.join(u'\n'));
    QCOMPARE(jobs.at(0).font.pointSize(), 14);
    QVERIFY(jobs.at(0).font.bold());
    QCOMPARE(jobs.at(1).title, u"Vellumark Tag Check"_s);
    QCOMPARE(jobs.at(1).text, toEditorForm(QString::fromLatin1(unknownTagPage)));
    QVERIFY(w.ui.messages.isEmpty());
}

void TestTagCheck::saveAs_writesAnotherFileAndLeavesTheDocumentAlone()
{
    Window w;
    const QString path = w.open(u"orig.html"_s, unknownTagPage);
    const QString copy = w.folders.home() + u"/pages/copy.html"_s;
    w.ui.fileAnswers.enqueue({copy});
    // Starts as true, so the later check for false holds only if the callback really asked the
    // checker.
    bool saved = true;
    QString fileName;
    QVERIFY(w.runChecker([&](TTagCheckForm &checker) {
        typeAtStart(checker, u"Q"_s);
        QTest::mouseClick(checker.Button1, Qt::LeftButton);
        saved = checker.saved();
        fileName = checker.fileName();
        QCOMPARE(checker.Button1->text(), u"Save &As"_s);
        // Save As does not count as saving the checked file, so Exit still asks. No leaves that
        // file as it was.
        w.ui.answers.enqueue(MessageButton::No);
        checker.ExitButtonClick();
    }));
    QCOMPARE(TestFolders::read(copy), QByteArray("Q") + unknownTagPage);
    QCOMPARE(TestFolders::read(path), unknownTagPage);
    // The checker still names the original file and reports no save, so there is nothing for the
    // document to reload.
    QVERIFY(!saved);
    QCOMPARE(fileName, path);
    QCOMPARE(w.ui.fileRequests.size(), 1);
    const FileDialogRequest &request = w.ui.fileRequests.first();
    QCOMPARE(request.defaultSuffix, u"html"_s);
    QCOMPARE(request.fileName, u"orig.html"_s);
    QCOMPARE(request.filters, (QStringList{u"HTML Documents (*.*htm*)"_s, u"All files (*)"_s}));
    // The text was still unsaved in its own file: Exit asked.
    QCOMPARE(w.ui.texts(), QStringList{saveQuestion});
}

void TestTagCheck::save_characterTheEncodingLacks_asksAndFallsBackAsADocumentDoes_data()
{
    QTest::addColumn<MessageButton>("answer");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("no leaves the file") << MessageButton::No << QByteArray("caf\xE9");
    // The literal is split because a hexadecimal escape takes all the hex digits that follow: in
    // one piece, the letters c, a and f would be read as part of the escape. The bytes are omega
    // as CE A9, then "caf", then the accented e as C3 A9.
    QTest::newRow("yes writes UTF-8") << MessageButton::Yes
                                      << QByteArray("\xCE\xA9"
                                                    "caf\xC3\xA9");
}

void TestTagCheck::save_characterTheEncodingLacks_asksAndFallsBackAsADocumentDoes()
{
    QFETCH(MessageButton, answer);
    QFETCH(QByteArray, written);
    Window w;
    const QByteArray windows1252 = "caf\xE9";
    const QString omega = u"\u03A9"_s;

    // A document of the same name, given a character Windows-1252 cannot hold, and saved.
    const QString documentPath = w.page(u"document/page.htm"_s, windows1252);
    // Opened from a folder of its own, so both files can have the same name and the two questions
    // can be compared word for word.
    QVERIFY(w.docs.OpenDocument(documentPath, false, false, true));
    w.ds.replaceSelection(omega);
    w.ui.answers.enqueue(answer);
    QCOMPARE(w.docs.SaveDocument(-1, false, false), answer == MessageButton::Yes);
    QCOMPARE(w.ui.messages.size(), 1);
    // Taken out by value, which keeps the question for comparison and empties the list, so the
    // count after the checker run starts from zero.
    const Message documentQuestion = w.ui.messages.takeFirst();

    // The same in the tag checker.
    const QString path = w.open(u"page.htm"_s, windows1252);
    bool saved = false;
    // One answer is enough. The document is unmodified, so there is no entry question, and after
    // No the window is closed by runChecker without its exit question.
    w.ui.answers.enqueue(answer);
    QVERIFY(w.runChecker([&](TTagCheckForm &checker) {
        // Put in as a paste does: the keyboard of the tests types ASCII only.
        checker.REFile->moveCursor(QTextCursor::Start);
        checker.REFile->insertPlainText(omega);
        QTest::mouseClick(checker.SaveButton, Qt::LeftButton);
        saved = checker.saved();
    }));
    QCOMPARE(w.ui.messages.size(), 1);
    const Message &question = w.ui.messages.first();
    QCOMPARE(question.text, documentQuestion.text);
    QVERIFY(question.text.contains(u"U+03A9"_s));
    QCOMPARE(question.caption, documentQuestion.caption);
    QCOMPARE(question.icon, documentQuestion.icon);
    QCOMPARE(question.buttons, documentQuestion.buttons);
    QCOMPARE(question.defaultButton, documentQuestion.defaultButton);
    QCOMPARE(saved, answer == MessageButton::Yes);
    QCOMPARE(TestFolders::read(path), written);
    QCOMPARE(TestFolders::read(documentPath), written);
}

void TestTagCheck::placement_isReadAtCreationAndWrittenOnResizeAndClose()
{
    Window w;
    // All placement values are stored before the window is created, because they are read at that
    // point.
    settings::write(keys::TagCheckWidth, 700);
    settings::write(keys::TagCheckHeight, 560);
    settings::write(keys::TagCheckPane1Size, 220);
    settings::write(keys::TagCheckPane2Size, 180);
    w.open(u"place.html"_s, unknownTagPage);
    QSize size;
    int pane1 = 0;
    QVERIFY(w.runChecker([&](TTagCheckForm &checker) {
        size = checker.size();
        pane1 = checker.Splitter->sizes().value(0);
        checker.resize(760, 600);
        // The size is stored when the resize event is handled, so the test waits for the width.
        // Once it is there, the height can be read directly.
        QTRY_COMPARE(settings::read(keys::TagCheckWidth), 760);
        QCOMPARE(settings::read(keys::TagCheckHeight), 600);
        // The text pane keeps its height; the report pane takes the rest.
        QCOMPARE(checker.Splitter->sizes().value(0), 220);
        // Stores the opposite of the real state by hand. The final check then proves that closing
        // wrote the value, as an untouched setting would still be true.
        settings::write(keys::TagCheckMaximized, true);
        checker.ExitButtonClick();
    }));
    QCOMPARE(size, QSize(700, 560));
    QCOMPARE(pane1, 220);
    QCOMPARE(settings::read(keys::TagCheckPane1Size), 220);
    // The window grew from 560 to 600 in height while the text pane stayed at 220, so the report
    // pane must end up larger than its 180.
    QVERIFY(settings::read(keys::TagCheckPane2Size) > 180);
    // The test never sets this key itself, so its presence shows that the position was written
    // too.
    QVERIFY(settings::exists(keys::TagCheckLeft));
    QVERIFY(!settings::read(keys::TagCheckMaximized));
}

void TestTagCheck::reloadDocument_keepsTheDocumentWhenTheFileCannotBeRead()
{
    Window w;
    const QString path = w.open(u"reload.html"_s, "<P>one</P>");
    w.ds.setText(u"edited"_s);
    QVERIFY(QFile::remove(path));
    // A failed read must be noticed before anything is replaced: the call returns false and both
    // the edits and the modified state survive.
    QVERIFY(!w.docs.reloadDocument(w.ds.activeSlot()));
    QCOMPARE(w.ds.text(), u"edited"_s);
    QVERIFY(w.ds.isModified());
    QCOMPARE(w.ui.messages.size(), 1);
    QVERIFY(w.ui.messages.first().text.startsWith(u"Vellumark could not open this file:"_s));

    // The file is written with an LF line end, and the reloaded text has CR LF.
    TestFolders::write(path, "<P>two</P>\n");
    QVERIFY(w.docs.reloadDocument(w.ds.activeSlot()));
    QCOMPARE(w.ds.text(), u"<P>two</P>\r\n"_s);
    QVERIFY(!w.ds.isModified());
    // Still only the message from the failed attempt. reloadDocument replaces unsaved edits
    // without asking, so a caller that wants to protect them has to ask first.
    QCOMPARE(w.ui.messages.size(), 1);
}

// Provides the main function with an application object for widgets. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestTagCheck)
#include "tst_tagcheck.moc"
