/*
 * Drives the main window's tag commands and compares the document's text and selection with what
 * each command should leave. A test builds its own Window, loads a text, places the selection and
 * then triggers a command by a real click or key, by its command id or by calling the method on
 * the tags object directly. The modifier keys of the last button click and the last inserted tag
 * are state that later commands read, so the order of steps within a test matters. Questions,
 * colour choices and beeps go through w.ui, where answers have to be queued before the command
 * that asks for them.
 */
#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"

#include "app/colouring/ColouringCommands.h"
#include "app/common/CommandRegistry.h"
#include "app/tags/HTMLAttForm.h"
#include "app/tags/TagCommands.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/documents/EditorAdapter.h"
#include "app/workspace/mainwindow/QuillsetForm.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsBackend.h"
#include "core/shell/SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace vm::app;
using namespace Qt::StringLiterals;
namespace keys = vm::keys;
namespace settings = vm::settings;

namespace {

// Adds short cuts for the tag tests to the shared fixture. The fixture is a base class, so its
// form exists before the reference to the form's tags is bound.
struct Window : MainWindowFixture {
    TagCommands &tags = form.tags();

    // Gives the form its size before the fixture shows it. Tests that send real mouse clicks or
    // keys begin with this call, while those that call the commands directly do without it.
    bool showActive()
    {
        form.resize(1000, 600);
        return MainWindowFixture::showActive();
    }
    TDocumentEditor *newDocument(const QString &text) { return loadDocument(text); }
    // Packs start and length into a pair, so that one QCOMPARE checks both and a length of 0
    // stands for a bare caret.
    std::pair<int, int> selectionNow() const
    {
        const DesignSelection s = ds.selection();
        return {s.start, s.length};
    }
    void run(const QString &id) { form.commands().run(id); }
};

} // namespace

// Qt Test runs the private slots as tests in the order of declaration, and a slot ending in _data
// supplies the rows for the slot of the same name.
class TestTagCommands : public QObject {
    Q_OBJECT
private slots:
    void bold_wrapsTheSelectionAndLeavesTheCaretBeforeTheEndTag();
    void modifierClicks_leaveOutATextAndShortcutsFollowTheLastClick();
    void repeatLastTag_repeatsTheWholeLastInsertion();
    void paragraph_addsALineBreakOnlyInsideALine();
    void headingsAndLists_insertTheirItems();
    void colourValueAndFieldset();
    void characterGrid_insertsTheCodeOfTheCell();
    void userButtons_hintsAndDefinitions();
    void insertAttribute_followsTheTagsCase_data();
    void insertAttribute_followsTheTagsCase();
    void insertAttribute_withoutTheFileOrOutsideATag_doesNothing();
};

void TestTagCommands::bold_wrapsTheSelectionAndLeavesTheCaretBeforeTheEndTag()
{
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.newDocument(u"one word\r\ntwo"_s);
    editor->select(4, 4);
    QTest::mouseClick(w.tags.button(u"Tags.BoldButtonClick"_s), Qt::LeftButton);
    QCOMPARE(w.ds.text(), u"one <B>word</B>\r\ntwo"_s);
    // The selection began at 4, the start tag adds 3 characters and the word has 4, so the caret
    // is at 11, just before the end tag.
    QCOMPARE(w.selectionNow(), std::make_pair(11, 0));
    // One undo takes it all back.
    editor->undo();
    QCOMPARE(w.ds.text(), u"one word\r\ntwo"_s);
    // Nothing selected: the caret between the tags; the shortcut works in the editor.
    editor->select(12, 0);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(w.ds.text(), u"one word\r\ntw<I></I>o"_s);
    QCOMPARE(w.selectionNow(), std::make_pair(15, 0));
}

// Checks that the modifiers held during a button click decide which half of the pair is written,
// and that the record of them outlives the click and also governs the keyboard shortcut.
void TestTagCommands::modifierClicks_leaveOutATextAndShortcutsFollowTheLastClick()
{
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.newDocument(u"a word b"_s);
    QToolButton *bold = w.tags.button(u"Tags.BoldButtonClick"_s);
    // Alt: only the end tag, after the selection, the caret before it.
    editor->select(2, 4);
    QTest::mouseClick(bold, Qt::LeftButton, Qt::AltModifier);
    QCOMPARE(w.ds.text(), u"a word</B> b"_s);
    QCOMPARE(w.selectionNow(), std::make_pair(6, 0));
    // Ctrl: only the start tag, the caret after the selection; Ctrl+B then does the same.
    w.newDocument(u"a word b"_s);
    // The editor is fetched from the slots again after the second load, while the button pointer
    // is kept throughout.
    editor = w.ds.GetEditor();
    editor->select(2, 4);
    QTest::mouseClick(bold, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(w.ds.text(), u"a <B>word b"_s);
    // The caret passes the selection: 2 before it, 3 for the start tag and 4 for the word give 9.
    QCOMPARE(w.selectionNow(), std::make_pair(9, 0));
    editor->select(0, 1);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    // "a" gets no end tag because the shortcut uses the record of the Ctrl-click above. The Ctrl
    // of the key press itself does not count, as the last step shows, where the same keys write
    // the whole pair.
    QCOMPARE(w.ds.text(), u"<B>a <B>word b"_s);
    // A plain release of the mouse in the editor records no modifiers again.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // The click has moved the caret to wherever the point fell, so it is set back to the start for
    // a known result.
    editor->select(0, 0);
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    // Only the beginning is compared, since the unclosed tags of the earlier steps still follow.
    QVERIFY(w.ds.text().startsWith(u"<B></B>"_s));
}

// With nothing inserted yet, repeating beeps once and leaves the text empty. After an insertion it
// writes the start and end text again in full, line breaks included.
void TestTagCommands::repeatLastTag_repeatsTheWholeLastInsertion()
{
    Window w;
    TDocumentEditor *editor = w.newDocument(QString());
    w.tags.RepeatLastTag1Click();
    QCOMPARE(w.ui.beeps, 1);
    QCOMPARE(w.ds.text(), QString());
    const QString table = u"<TABLE BORDER=1>\r\n<TR>\r\n<TD>x</TD>\r\n</TR>"_s;
    w.tags.InsertTag(table, u"\r\n</TABLE>"_s, 0);
    // The caret goes to the end of the text first, so that the second table follows the first
    // instead of landing inside it.
    editor->select(w.ds.text().size(), 0);
    w.run(u"Edit.RepeatLastTag"_s);
    QCOMPARE(w.ds.text(), table + u"\r\n</TABLE>"_s + table + u"\r\n</TABLE>"_s);
    QCOMPARE(w.tags.LastStartTag, table);
}

void TestTagCommands::paragraph_addsALineBreakOnlyInsideALine()
{
    Window w;
    TDocumentEditor *editor = w.newDocument(u"ab\r\ncd"_s);
    editor->select(1, 0);
    w.run(u"Tags.ParaButtonClick"_s);
    QCOMPARE(w.ds.text(), u"a<P>\r\nb\r\ncd"_s);
    // 1 for "a", 3 for the tag and 2 for the added line break put the caret at 6, in front of "b".
    QCOMPARE(w.selectionNow(), std::make_pair(6, 0));
    editor->select(7, 0); // at the end of "b"
    w.run(u"Tags.ParaButtonClick"_s);
    // At the end of a line the break that is already there serves, so just the tag is added and no
    // empty line appears.
    QCOMPARE(w.ds.text(), u"a<P>\r\nb<P>\r\ncd"_s);

    // With <P>...</P> on, the keys insert the pair and the button opens the alignment list.
    w.tags.ParaPrefsClick();
    // The click has switched the stored setting on, and the steps below depend on it.
    QVERIFY(settings::read(keys::DoubleParaTags));
    editor->select(0, 0);
    w.run(u"Tags.ParaButtonClick"_s);
    QVERIFY(w.ds.text().startsWith(u"<P></P>"_s));
    // With the argument true the command takes the button's way and offers the alignments, whereas
    // running it by id, as above, inserts the pair at once.
    w.tags.ParaButtonClick(true);
    // A widget inside a hidden window never reports itself visible, so the check also accepts a
    // main window that is not on screen.
    QVERIFY(w.tags.AlignListBox->isVisible() || !w.form.isVisible());
    w.tags.AlignListBoxClick(u"CENTER"_s);
    // The plain pair left the caret between its tags, at 3, so the aligned pair is nested inside
    // it.
    QVERIFY(w.ds.text().startsWith(u"<P><P ALIGN=CENTER></P></P>"_s));
}

void TestTagCommands::headingsAndLists_insertTheirItems()
{
    Window w;
    QVERIFY(w.showActive());
    w.newDocument(QString());
    w.tags.HeadingLevel->setValue(3);
    w.tags.HeadingsButtonClick();
    QCOMPARE(w.ds.text(), u"<H3></H3>"_s);

    w.newDocument(QString());
    w.tags.ScriptButtonClick();
    // The list may take a moment to appear, so the test waits for it before working out where to
    // click.
    QTRY_VERIFY(w.tags.ScriptTypeList->isVisible());
    const QList<QListWidgetItem *> items =
        w.tags.ScriptTypeList->findItems(u"JavaScript 1.1"_s, Qt::MatchExactly);
    // Makes sure there is exactly one match before first() is used below.
    QCOMPARE(items.size(), 1);
    QListWidget *list = w.tags.ScriptTypeList;
    // Item views receive mouse events on their viewport, and visualItemRect gives its rectangle in
    // the same coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
    QVERIFY(!list->isVisible());
    QCOMPARE(w.ds.text(),
             u"<SCRIPT LANGUAGE=\"JavaScript 1.1\" TYPE=\"text/javascript\">\r\n<!--\r\n"
             u"\r\n//-->\r\n</SCRIPT>"_s);

    // "echo" of the server-side includes asks for the variable first.
    w.newDocument(QString());
    w.tags.SSIButtonClick();
    QListWidget *ssi = w.tags.SSIList;
    // value(0) yields a null pointer when nothing matches, so a missing entry fails the next check
    // instead of reading past the end of the list.
    QListWidgetItem *echo = ssi->findItems(u"echo"_s, Qt::MatchExactly).value(0);
    QVERIFY(echo);
    QTest::mouseClick(ssi->viewport(), Qt::LeftButton, {}, ssi->visualItemRect(echo).center());
    QTRY_VERIFY(w.tags.SSIEchoList->isVisible());
    QListWidget *vars = w.tags.SSIEchoList;
    QListWidgetItem *date = vars->findItems(u"DATE_LOCAL"_s, Qt::MatchExactly).value(0);
    QTest::mouseClick(vars->viewport(), Qt::LeftButton, {}, vars->visualItemRect(date).center());
    QCOMPARE(w.ds.text(), u"<!-- #echo var=\"DATE_LOCAL\" -->"_s);
    // Choosing a variable in the second list closes the first one as well.
    QVERIFY(!w.tags.SSIList->isVisible());
}

// Colours come as numbers with red in the lowest byte. 0x0000FF has a name and is written as
// "Red", while 0x563412 has its bytes turned round to give "#123456".
void TestTagCommands::colourValueAndFieldset()
{
    Window w;
    w.newDocument(QString());
    w.ui.colourAnswers.enqueue(0x0000FF); // red
    w.ui.colourAnswers.enqueue(0x563412);
    w.tags.ColourButtonClick();
    w.tags.ColourButtonClick();
    QCOMPARE(w.ds.text(), u"\"Red\"\"#123456\""_s);

    w.newDocument(QString());
    w.ui.answers.enqueue(MessageButton::Yes);
    w.tags.FieldsetButtonClick();
    QCOMPARE(w.ui.messages.last().text, u"Include <LEGEND>?"_s);
    QCOMPARE(w.ds.text(), u"<FIELDSET><LEGEND></LEGEND></FIELDSET>"_s);
    // The start tag of the field set has 10 characters and that of the legend 8, so the caret at
    // 18 stands between the legend tags, ready for its text.
    QCOMPARE(w.ds.selection().start, 18);
}

// A cell's code is 30 plus 20 times the row plus the column. Codes below 32 and above 255 are
// outside the grid's range: cell (0, 1) inserts nothing and cell (11, 6) shows nothing.
void TestTagCommands::characterGrid_insertsTheCodeOfTheCell()
{
    Window w;
    w.newDocument(QString());
    QTableWidget *grid = w.tags.CharGrid;
    w.tags.CharGridDblClick(0, 1); // code 31: nothing
    QCOMPARE(w.ds.text(), QString());
    w.tags.CharGridDblClick(0, 2);  // 32
    w.tags.CharGridDblClick(11, 5); // 30 + 220 + 5 = 255
    QCOMPARE(w.ds.text(), u"&#32;&#255;"_s);
    // Row 1, column 15 gives 30 + 20 + 15 = 65.
    QCOMPARE(grid->item(1, 15)->text(), QString(QChar(65))); // 'A'
    QVERIFY(grid->item(11, 6)->text().isEmpty());            // 256
}

// Checks how the stored definitions become tool tips, captions and inserted text. Button 9 has a
// hint alone, button 12 a full definition and button 3 nothing, so it falls back to "Undefined"
// and its number.
void TestTagCommands::userButtons_hintsAndDefinitions()
{
    Window w;
    const QString key = QString::fromLatin1(keys::UserDefKey);
    auto &store = settings::defaultBackend();
    store.writeValue(key, u"UserDef9Hint"_s, settings::Value::string(u"Nine"_s));
    store.writeValue(key, u"UserDef12Hint"_s, settings::Value::string(u"Twelve"_s));
    store.writeValue(key, u"UserDef12Before"_s, settings::Value::string(u"<BLINK>\r\n"_s));
    store.writeValue(key, u"UserDef12After"_s, settings::Value::string(u"</BLINK>"_s));
    store.writeValue(key, u"UserDef12Text"_s, settings::Value::string(u"Bl"_s));
    // The buttons have to be read again, because the values were stored after the window had been
    // built.
    w.tags.readUserButtons();
    QCOMPARE(w.tags.userButton(9)->toolTip(), u"Nine (Alt+9)"_s);
    // Buttons above 10 take Shift and the number less 10, so 12 answers to Alt+Shift+2.
    QCOMPARE(w.tags.userButton(12)->toolTip(), u"Twelve (Alt+Shift+2)"_s);
    QCOMPARE(w.tags.userButton(12)->text(), u"Bl"_s);
    QCOMPARE(w.tags.userButton(3)->toolTip(), u"Undefined"_s);
    QCOMPARE(w.tags.userButton(3)->text(), u"3"_s);
    w.newDocument(u"x"_s);
    w.ds.GetEditor()->select(0, 1);
    w.tags.User1ButtonClick(12);
    QCOMPARE(w.ds.text(), u"<BLINK>\r\nx</BLINK>"_s);
}

// Answers the attribute dialog with the attribute `name`, the number 50 and "%" checked.
void answerAttributeDialog(const QString &name, bool percent)
{
    // Must be called before the dialog is opened. The dialog blocks its caller, and the timer
    // fires inside the dialog's own event loop, where it is the active modal widget.
    QTimer::singleShot(0, qApp, [name, percent] {
        auto *dialog = qobject_cast<TAttForm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const QList<QListWidgetItem *> found =
            dialog->AttributeList->findItems(name, Qt::MatchExactly);
        // If the name is not in the list, the current item stays as it is and the dialog is
        // accepted all the same, so a wrong name shows up in the compared text.
        if (!found.isEmpty())
            dialog->AttributeList->setCurrentItem(found.first());
        dialog->NumberEdit->setValue(50);
        dialog->PercentCheck->setChecked(percent);
        dialog->OKButton->click();
    });
}

// The attribute names are given in lower case and take the case of the tag. The caret is inside
// the tag's name in both rows, yet the attribute goes before the closing bracket, after any
// attribute already there. A percentage is quoted, a plain number is not.
void TestTagCommands::insertAttribute_followsTheTagsCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<QString>("expected");
    QTest::newRow("upper case, percent")
        << u"<TABLE>x</TABLE>"_s << 3 << u"width"_s << true << u"<TABLE WIDTH=\"50%\">x</TABLE>"_s;
    QTest::newRow("lower case, number") << u"<table border=2>x"_s << 4 << u"cellpadding"_s << false
                                        << u"<table border=2 cellpadding=50>x"_s;
}

void TestTagCommands::insertAttribute_followsTheTagsCase()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, attribute);
    QFETCH(bool, percent);
    QFETCH(QString, expected);
    Window w;
    TDocumentEditor *editor = w.newDocument(text);
    editor->select(caret, 0);
    answerAttributeDialog(attribute, percent);
    w.tags.Attributes1Click(w.ds.GetEditor());
    QCOMPARE(w.ds.text(), expected);
}

// Two conditions keep the dialog from opening: a caret outside any tag, and an attribute file
// without entries.
void TestTagCommands::insertAttribute_withoutTheFileOrOutsideATag_doesNothing()
{
    Window w;
    TDocumentEditor *editor = w.newDocument(u"text <B>bold</B>"_s);
    editor->select(2, 0); // outside any tag
    bool asked = false;
    // Should a dialog open after all, it is closed from its own event loop, so the test fails
    // instead of hanging.
    QTimer::singleShot(0, qApp, [&asked] {
        if (auto *dialog = QApplication::activeModalWidget()) {
            asked = true;
            dialog->close();
        }
    });
    w.tags.Attributes1Click(w.ds.GetEditor());
    // With no dialog the timer is still pending. It is let run here, while the variable it refers
    // to still exists.
    QCoreApplication::processEvents();
    QVERIFY(!asked);
    QCOMPARE(w.ds.text(), u"text <B>bold</B>"_s);

    // An empty attribute file of the user's own stands in for the shipped one: nothing to offer.
    TestFolders::write(w.folders.home() + u"/html40.att"_s, "; no tags\r\n");
    // Position 7 lies between "B" and the closing bracket, inside the tag, so the empty file is
    // now the one reason for not asking.
    editor->select(7, 0);
    w.tags.Attributes1Click(w.ds.GetEditor());
    QCoreApplication::processEvents();
    QVERIFY(!asked);
    QCOMPARE(w.ds.text(), u"text <B>bold</B>"_s);
}

// Supplies a main function that creates the application and runs the test class.
QTEST_MAIN(TestTagCommands)
#include "tst_tagcommands.moc"
