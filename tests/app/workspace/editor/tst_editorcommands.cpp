/*
 * Runs the editing commands of the main window on real editors, with a scripted user answering the
 * message and input boxes. `Window` opens documents, sends keys to the active editor and reads
 * back selections and status panels, while the commands are reached through their handlers,
 * through keys or through menu actions. Answers have to be queued, and dialog handlers set, before
 * the command that asks for them. Positions count UTF-16 units, with a CR LF as two. Closing a
 * document is preceded by clearing its modified flag, so that no question comes up.
 */
#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"

#include "app/common/CommandRegistry.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/editor/EditorCommands.h"
#include "app/workspace/editor/HTMLEditorMarginsForm.h"
#include "app/workspace/editor/HTMLFindDialog.h"
#include "app/workspace/editor/HTMLFontForm.h"
#include "app/workspace/editor/HTMLTabSetForm.h"
#include "app/workspace/mainwindow/QuillsetForm.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace vm::app;
using namespace Qt::StringLiterals;
namespace keys = vm::keys;
namespace settings = vm::settings;

namespace {

// The main window with its settings in a folder of their own and a scripted user.
struct Window : MainWindowFixture {
    using MainWindowFixture::MainWindowFixture;
    // Bound after the base class has built the main window, and valid as long as this object.
    EditorCommands &editing = form.editing();

    // A new document holding `text` (CR LF breaks).
    TDocumentEditor *newDocument(const QString &text)
    {
        // The new document becomes the active one, so the next two calls concern it. setText()
        // counts as an edit: it can be undone to the empty document and leaves the document
        // modified.
        docs.FileNewButtonClick();
        ds.setText(text);
        return ds.GetEditor();
    }
    // The tests use panel 0 for the caret's position and panel 3 for insert or overwrite.
    QString panel(int i) const { return form.StatusPanels.at(i)->text(); }
    // Types a key into the active editor, which has the focus as when the user types.
    void type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The active editor is looked up at each key, so a key that switches documents sends the
        // next one to the new editor.
        TDocumentEditor *editor = ds.GetEditor();
        QVERIFY(editor);
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        QTest::keyClick(editor, Qt::Key(key), modifiers);
    }
    // The selection of the active document as (start, length) in its own positions.
    std::pair<int, int> selection() const
    {
        const DesignSelection s = ds.selection();
        return {s.start, s.length};
    }
    // Anchor and caret of the active editor in the document's positions.
    std::pair<int, int> anchorAndCaret() const
    {
        // The selection holds only a start and a length, so the direction comes from the caret.
        // With the caret at the start, the anchor is the other end: start 7, length 3 and caret 7
        // give {10, 7}. An empty selection gives the same position twice.
        const TDocumentEditor *editor = ds.GetEditor();
        const DesignSelection s = editor->selection();
        const int caret = editor->caretPosition();
        return {caret == s.start ? s.start + s.length : s.start, caret};
    }
    // The id must belong to a registered command, as the action is used without a check.
    bool actionEnabled(const QString &id) const { return form.commands().action(id)->isEnabled(); }
    // The item of the menu bar's `menu` whose text is `text`, or nullptr.
    QAction *menuItem(const QString &menu, const QString &text) const
    {
        const auto *placed = form.findChild<QMenu *>(menu);
        if (!placed)
            return nullptr;
        // The text is compared with its mnemonic sign, as in "&Redo".
        const QList<QAction *> items = placed->actions();
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&text](const QAction *a) { return a->text() == text; });
        return found == items.end() ? nullptr : *found;
    }
};

// `count` lines "line 1" to "line <count>" with '\n' breaks.
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(u"line "_s + QString::number(i));
    // Without a break after the last line, the number of lines is `count` and not one more.
    return lines.join(u'\n');
}

qreal pixelsPerPoint(const QWidget &w)
{
    // A point is 1/72 inch: at 96 dots per inch it is 1.33 pixels.
    return w.logicalDpiX() / 72.0;
}

// The messages hold LF before CR, in this order, and are compared character by character.
const QString restartTop = u"\n\rRestart from top?"_s;
const QString restartBottom = u"\n\rRestart from bottom?"_s;

} // namespace

class TestEditorCommands : public QObject {
    Q_OBJECT
private slots:
    void indentAndUnindent_workOnWholeSelectedLines_data();
    void indentAndUnindent_workOnWholeSelectedLines();
    void tabAtTheCaret_isInsertedOrRemovedAsOneUndoStep_data();
    void tabAtTheCaret_isInsertedOrRemovedAsOneUndoStep();
    void smartTabs_enterRepeatsTheTabsOfTheLineAbove_data();
    void smartTabs_enterRepeatsTheTabsOfTheLineAbove();
    void smartTabs_areOneUndoStepAfterTheLineBreak();
    void statusBar_showsLineAndColumnOrCharacterPosition();
    void statusBar_charPositionCountsLineBreaksAsTheFileWritesThem_data();
    void statusBar_charPositionCountsLineBreaksAsTheFileWritesThem();
    void statusBar_countsACharacterPastTheBmpAsTwo();
    void goToLine_movesToTheStartOfTheTypedLine_data();
    void goToLine_movesToTheStartOfTheTypedLine();
    void goToLine_entryThatIsNotANumber_isAnsweredAndTheCaretStays_data();
    void goToLine_entryThatIsNotANumber_isAnsweredAndTheCaretStays();
    void goToLineAndFind_bringAnOffScreenTargetToTheMiddleOfTheView();
    void find_selectedWordSearchesOnAndRestartsFromTheTop();
    void findUp_findsAWordAtTheVeryStart_data();
    void findUp_findsAWordAtTheVeryStart();
    void findNotFound_asksOnceThenReportsAndCloses_data();
    void findNotFound_asksOnceThenReportsAndCloses();
    void replace_replacesOnlyAMatchingSelectionAndMovesOn();
    void replaceAll_reportsTheCountAndUndoesInOneStep_data();
    void replaceAll_reportsTheCountAndUndoesInOneStep();
    void replace_eachReplacementIsOneUndoStep();
    void replaceAll_overManyLinesIsOneUndoStepThatRestoresTheText();
    void replaceAll_theCaretKeepsItsOffsetInTheEditorsText_data();
    void replaceAll_theCaretKeepsItsOffsetInTheEditorsText();
    void extendSelection_ctrlYSelectsTheElementAroundTheCaret_data();
    void extendSelection_ctrlYSelectsTheElementAroundTheCaret();
    void selectTag_ctrlLSelectsTheTagAroundTheCaret_data();
    void selectTag_ctrlLSelectsTheTagAroundTheCaret();
    void editorPopup_selectTagIsEnabledOnlyInsideATag();
    void tagMoves_altArrowsMoveOrExtendToTheNextTag_data();
    void tagMoves_altArrowsMoveOrExtendToTheNextTag();
    void bookmarks_ctrlKSetsAndCtrlQReturnsPerDocument();
    void ctrlTab_cyclesThroughTheOpenDocuments();
    void wordWrap_allPagesAndCurrentPage();
    void tabWidth_isWrittenAndSetsEveryEditorsTabStops();
    void margins_areWrittenAndSetEveryEditor();
    void editorFont_applyChangesTheEditorsAndOkAlsoWrites();
    void insertKey_flipsOverwriteOfTheActiveEditor();
    void lineNumbers_viewItemFollowsTheStoredSettingAndSetsEveryEditor_data();
    void lineNumbers_viewItemFollowsTheStoredSettingAndSetsEveryEditor();
    void lineNumbers_marginFollowsTheLineCountsDigits();
    void redo_takesTheUndoneEditAgainWholeAndIsEnabledOnlyWhenThereIsOne();
};

// ---- Indent and unindent --------------------------------------------------------------------

void TestEditorCommands::indentAndUnindent_workOnWholeSelectedLines_data()
{
    // `start` and `length` are the selection before the command, `selectedStart` and
    // `selectedLength` the one after it. The command widens a selection to whole lines, including
    // the break after the last one if there is one.
    QTest::addColumn<bool>("indent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("selectedStart");
    QTest::addColumn<int>("selectedLength");

    // The selection 0 to 4 ends after "b", before its break. Two Tabs and that break make it 0 to
    // 8.
    QTest::newRow("indent two lines, the break after them selected again")
        << true << u"a\r\nb\r\nc"_s << 0 << 4 << u"\ta\r\n\tb\r\nc"_s << 0 << 8;
    // Position 3 is already the start of the second line, but no character of that line is
    // selected, so "b" gets no Tab.
    QTest::newRow("indent: selection ending just after a break leaves the next line")
        << true << u"a\r\nb\r\nc"_s << 0 << 3 << u"\ta\r\nb\r\nc"_s << 0 << 4;
    QTest::newRow("indent: a part of a line takes the whole line")
        << true << u"abc\r\ndef"_s << 1 << 1 << u"\tabc\r\ndef"_s << 0 << 6;
    // From 3 the block reads Tab, "a", break, break, Tab, "b", which is 8 characters. There is no
    // break after "b" to include.
    QTest::newRow("indent: empty lines stay empty, the last line ends the text")
        << true << u"x\r\na\r\n\r\nb"_s << 3 << 6 << u"x\r\n\ta\r\n\r\n\tb"_s << 3 << 8;
    QTest::newRow("unindent: one Tab each, lines starting with blanks unchanged")
        << false << u"\ta\r\n  b\r\n\t\tc"_s << 0 << 11 << u"a\r\n  b\r\n\tc"_s << 0 << 10;
    // The text is unchanged, but the selection 1 to 4 still grows to both whole lines, 3 + 4
    // characters.
    QTest::newRow("unindent: nothing to take away only selects the block")
        << false << u"a\r\n b\r\nc"_s << 1 << 3 << u"a\r\n b\r\nc"_s << 0 << 7;
}

// The window is not shown here: the handlers are called directly, so no focus is needed.
void TestEditorCommands::indentAndUnindent_workOnWholeSelectedLines()
{
    QFETCH(bool, indent);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QFETCH(int, selectedStart);
    QFETCH(int, selectedLength);
    Window w;
    TDocumentEditor *editor = w.newDocument(text);
    editor->select(start, length);
    if (indent)
        w.editing.IndentButtonClick(w.ds.GetEditor());
    else
        w.editing.UnindentButtonClick(w.ds.GetEditor());
    QCOMPARE(w.ds.text(), expected);
    QCOMPARE(w.selection(), std::make_pair(selectedStart, selectedLength));
    // The block stays selected: the same command again works on the same lines.
    if (indent) {
        // Indent followed by unindent must cancel out in text and selection. That works only if
        // the selection left by the first covers exactly the lines it changed.
        w.editing.IndentButtonClick(w.ds.GetEditor());
        w.editing.UnindentButtonClick(w.ds.GetEditor());
        QCOMPARE(w.ds.text(), expected);
        QCOMPARE(w.selection(), std::make_pair(selectedStart, selectedLength));
    }
    QVERIFY(w.ui.messages.isEmpty());
}

// With nothing selected, unindent looks two characters before the caret first and one before it
// second. The caret ends where the removed Tab stood.
void TestEditorCommands::tabAtTheCaret_isInsertedOrRemovedAsOneUndoStep_data()
{
    QTest::addColumn<bool>("indent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caretAfter");

    // Position 5 is between "c" and "d", as the break takes 2 and 3.
    QTest::newRow("indent puts a Tab at the caret, the caret after it")
        << true << u"ab\r\ncd"_s << 5 << u"ab\r\nc\td"_s << 6;
    QTest::newRow("unindent takes the Tab just before the caret")
        << false << u"ab\r\nc\td"_s << 6 << u"ab\r\ncd"_s << 5;
    // The Tabs are at 0 and 1 and the caret is at 2. The one at 0 goes, which is seen from the
    // caret ending at 0 and not at 1.
    QTest::newRow("unindent takes the Tab two before the caret first")
        << false << u"\t\tx"_s << 2 << u"\tx"_s << 0;
    QTest::newRow("unindent: a Tab two before wins over the character before")
        << false << u"\tab"_s << 2 << u"ab"_s << 0;
}

void TestEditorCommands::tabAtTheCaret_isInsertedOrRemovedAsOneUndoStep()
{
    QFETCH(bool, indent);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, expected);
    QFETCH(int, caretAfter);
    Window w;
    TDocumentEditor *editor = w.newDocument(text);
    editor->select(caret, 0);
    if (indent)
        w.editing.IndentButtonClick(w.ds.GetEditor());
    else
        w.editing.UnindentButtonClick(w.ds.GetEditor());
    QCOMPARE(w.ds.text(), expected);
    QCOMPARE(w.selection(), std::make_pair(caretAfter, 0));
    // The history is kept: one undo gives the text back, a second the empty new document.
    w.editing.Undo1Click(w.ds.GetEditor());
    // The command made one undo step, and filling the document was the step before it. Losing the
    // history or splitting the edit would show in one of these two undos.
    QCOMPARE(w.ds.text(), text);
    w.editing.Undo1Click(w.ds.GetEditor());
    QCOMPARE(w.ds.text(), QString());

    // Unindent with no Tab near the caret changes nothing.
    w.ds.setText(u"abc"_s);
    editor->select(2, 0);
    // The characters at 0 and 1 are letters, so neither of the two places looked at holds a Tab.
    w.editing.UnindentButtonClick(w.ds.GetEditor());
    QCOMPARE(w.ds.text(), u"abc"_s);
    QCOMPARE(w.selection(), std::make_pair(2, 0));
}

// ---- Smart tabs -----------------------------------------------------------------------------

void TestEditorCommands::smartTabs_enterRepeatsTheTabsOfTheLineAbove_data()
{
    // `caret` is where Enter is pressed. The "x" typed afterwards shows where the caret ended,
    // behind any repeated Tabs.
    QTest::addColumn<bool>("smartTabs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("expected"); // after Enter and "x"

    QTest::newRow("on: two Tabs on the second line")
        << true << u"<UL>\r\n\t\t<LI>"_s << 12 << u"<UL>\r\n\t\t<LI>\r\n\t\tx"_s;
    // The break goes in at 9, between "a" and "b". The rest of the line moves down behind the
    // repeated Tabs.
    QTest::newRow("on: a line split in the middle keeps its Tabs")
        << true << u"<UL>\r\n\t\tab"_s << 9 << u"<UL>\r\n\t\ta\r\n\t\txb"_s;
    // The Tabs of the text's first line are not repeated, although the option is on.
    QTest::newRow("on: not after the first line of the text")
        << true << u"\t\t<UL>"_s << 6 << u"\t\t<UL>\r\nx"_s;
    QTest::newRow("on: no Tabs above, none added") << true << u"a\r\nb"_s << 4 << u"a\r\nb\r\nx"_s;
    QTest::newRow("off: nothing added")
        << false << u"<UL>\r\n\t\t<LI>"_s << 12 << u"<UL>\r\n\t\t<LI>\r\nx"_s;
}

void TestEditorCommands::smartTabs_enterRepeatsTheTabsOfTheLineAbove()
{
    QFETCH(bool, smartTabs);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, expected);
    Window w;
    QVERIFY(w.showActive());
    // A fresh window starts with the option off, so one click turns it on. The click has to reach
    // the command object, the menu item and the stored setting.
    QVERIFY(!w.editing.smartTabs());
    if (smartTabs) {
        w.editing.SmartTabsMenuClick();
        QVERIFY(w.editing.smartTabs());
        QVERIFY(w.form.commands().action(u"Preferences.SmartTabs"_s)->isChecked());
        QVERIFY(settings::read(keys::SmartTabs));
    }
    TDocumentEditor *editor = w.newDocument(text);
    editor->select(caret, 0);
    w.type(Qt::Key_Return);
    w.type(Qt::Key_X);
    QCOMPARE(w.ds.text(), expected);
}

void TestEditorCommands::smartTabs_areOneUndoStepAfterTheLineBreak()
{
    Window w;
    QVERIFY(w.showActive());
    w.editing.SmartTabsMenuClick();
    TDocumentEditor *editor = w.newDocument(u"<UL>\r\n\t\t<LI>"_s);
    editor->select(12, 0);
    w.type(Qt::Key_Return);
    QCOMPARE(w.ds.text(), u"<UL>\r\n\t\t<LI>\r\n\t\t"_s);
    // From 12 the break takes two positions and the Tabs two more, so the caret is behind the
    // Tabs.
    QCOMPARE(w.selection(), std::make_pair(16, 0));
    // The first undo takes the Tabs away, the second the line break.
    w.editing.Undo1Click(editor);
    QCOMPARE(w.ds.text(), u"<UL>\r\n\t\t<LI>\r\n"_s);
    w.editing.Undo1Click(editor);
    QCOMPARE(w.ds.text(), u"<UL>\r\n\t\t<LI>"_s);
}

// ---- The status bar -------------------------------------------------------------------------

void TestEditorCommands::statusBar_showsLineAndColumnOrCharacterPosition()
{
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.newDocument(u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nabcdef"_s);
    QAction *lines = w.form.commands().action(u"Preferences.ShowLineNumber"_s);
    QAction *chars = w.form.commands().action(u"Preferences.ShowCharPosition"_s);
    QVERIFY(chars->isChecked());

    // The line and column of the selection's end.
    editor->select(18, 2);
    w.editing.ShowLineNumber2Click();
    QCOMPARE(w.panel(0), u"Line:    7:    3"_s);
    QVERIFY(lines->isChecked());
    QVERIFY(!chars->isChecked());
    QVERIFY(settings::read(keys::ShowLineNumbers));

    w.editing.ShowSize2Click();
    // The same end as a single number: position 20 counted from 1.
    QCOMPARE(w.panel(0), u"Char: 21"_s);
    QVERIFY(chars->isChecked());
    QVERIFY(!settings::read(keys::ShowLineNumbers));

    // Keys typed in the editor refresh it.
    w.type(Qt::Key_End);
    QCOMPARE(w.panel(0), u"Char: 25"_s);
    w.editing.ShowLineNumber2Click();
    w.type(Qt::Key_Up);
    QCOMPARE(w.panel(0), u"Line:    6:    2"_s);

    // With no document only the heading is left.
    w.ds.setModified(false);
    // Clears the flag so that closing asks nothing. The two display commands must then work
    // without a document too.
    w.docs.Close1Click();
    QCOMPARE(w.panel(0), u"Line:"_s);
    w.editing.ShowSize2Click();
    QCOMPARE(w.panel(0), u"Char:"_s);
}

// Six letters and two breaks: with CR LF the "ef" begins at position 8, shown as 9, and with
// one-character breaks at 6, shown as 7. The editor's own positions count two for a break in
// either case, so the panel needs the file's kind of break.
void TestEditorCommands::statusBar_charPositionCountsLineBreaksAsTheFileWritesThem_data()
{
    QTest::addColumn<QByteArray>("lineBreak");
    QTest::addColumn<int>("atTheLastLine"); // the panel's number at the start of "ef"
    QTest::addColumn<int>("atTheEnd");      // and after it, at Ctrl+End
    // The file: "ab", a break, "cd", a break, "ef".
    QTest::newRow("CR LF") << QByteArray("\r\n") << 9 << 11;
    QTest::newRow("LF") << QByteArray("\n") << 7 << 9;
    QTest::newRow("CR") << QByteArray("\r") << 7 << 9;
}

void TestEditorCommands::statusBar_countsACharacterPastTheBmpAsTwo()
{
    // The engine's positions count UTF-16 units: an emoji before a tag is two characters, as
    // the file's own positions and Extend selection count it.
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.newDocument(u"\U0001F600\u00E9\r\n\U0001F600<B>"_s);
    // The first line takes positions 0 to 4, break included, and the second emoji 5 and 6.
    // Position 7 is therefore character 8, and column 3 because the emoji counts as two columns.
    editor->moveCaret(7, false); // after the second emoji, before "<B>"
    w.editing.ShowSize2Click();
    QCOMPARE(w.panel(0), u"Char: 8"_s);
    w.editing.ShowLineNumber2Click();
    QCOMPARE(w.panel(0), u"Line:    2:    3"_s);
    w.type(Qt::Key_Right);
    QCOMPARE(w.panel(0), u"Line:    2:    4"_s);
    // Confirms that Right moved over the '<' itself and did not stop inside the emoji.
    QCOMPARE(editor->characterAt(editor->caretPosition() - 1), QChar(u'<'));
}

// Opens a real file, because the kind of break is learned from the bytes on disk. Text set
// directly would always have CR LF here.
void TestEditorCommands::statusBar_charPositionCountsLineBreaksAsTheFileWritesThem()
{
    QFETCH(QByteArray, lineBreak);
    QFETCH(int, atTheLastLine);
    QFETCH(int, atTheEnd);
    Window w;
    QVERIFY(w.showActive());
    const QString path = w.folders.home() + u"/page.htm"_s;
    const QByteArray bytes = "ab" + lineBreak + "cd" + lineBreak + "ef";
    TestFolders::write(path, bytes);
    QVERIFY(w.docs.OpenDocument(path, false, false, true));

    w.type(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(w.panel(0), u"Char: %1"_s.arg(atTheEnd));
    // Checks the table against the file: the number at the end is the file's size plus one.
    QCOMPARE(atTheEnd, bytes.size() + 1);
    w.type(Qt::Key_Home);
    QCOMPARE(w.panel(0), u"Char: %1"_s.arg(atTheLastLine));
    // The line and column do not depend on the kind of break.
    w.editing.ShowLineNumber2Click();
    QCOMPARE(w.panel(0), u"Line:    3:    1"_s);
}

// ---- Go to line -----------------------------------------------------------------------------

void TestEditorCommands::goToLine_movesToTheStartOfTheTypedLine_data()
{
    // Lines count from 1. The three lines start at 0, 5 and 10. Numbers without a line, too large
    // as well as zero or negative, lead to the end of the text, while an entry that is no number
    // at all is dealt with by the next table.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("offset");

    // The text: "one\r\ntwo\r\nthree", 15 characters.
    QTest::newRow("first line") << u"1"_s << 0;
    QTest::newRow("last line") << u"3"_s << 10;
    // "2nd" is read as 2, and position 5 is the start of "two".
    QTest::newRow("leading digits count") << u"2nd"_s << 5;
    QTest::newRow("beyond the text: the end") << u"9999"_s << 15;
    QTest::newRow("line 0: the end") << u"0"_s << 15;
    QTest::newRow("a negative line: the end") << u"-3"_s << 15;
}

void TestEditorCommands::goToLine_movesToTheStartOfTheTypedLine()
{
    QFETCH(QString, typed);
    QFETCH(int, offset);
    Window w;
    TDocumentEditor *editor = w.newDocument(u"one\r\ntwo\r\nthree"_s);
    editor->select(7, 0); // on line 2
    w.ui.textAnswers.enqueue(typed);
    w.editing.GoTo1Click(w.ds.GetEditor());
    QCOMPARE(w.ui.inputRequests.size(), 1);
    QCOMPARE(w.ui.inputRequests.first().heading, u"Line No.:"_s);
    // The box offers the caret's present line, which is 2 for position 7.
    QCOMPARE(w.ui.inputRequests.first().initial, u"2"_s);
    QCOMPARE(w.selection(), std::make_pair(offset, 0));
    QCOMPARE(w.panel(0), u"Char: %1"_s.arg(offset + 1));

    // Cancelled, the caret stays.
    w.editing.GoTo1Click(w.ds.GetEditor());
    // No answer is queued for this second call, and the scripted user then cancels.
    QCOMPARE(w.selection(), std::make_pair(offset, 0));
    QVERIFY(w.ui.messages.isEmpty());
}

// None of these entries begins with a number, not even after a sign. An accepted empty entry is
// answered with the warning, unlike a cancelled box.
void TestEditorCommands::goToLine_entryThatIsNotANumber_isAnsweredAndTheCaretStays_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << u"abc"_s;
    QTest::newRow("nothing") << QString();
    QTest::newRow("a minus sign alone") << u"-"_s;
    QTest::newRow("a letter before the digits") << u"x2"_s;
}

void TestEditorCommands::goToLine_entryThatIsNotANumber_isAnsweredAndTheCaretStays()
{
    QFETCH(QString, typed);
    Window w;
    TDocumentEditor *editor = w.newDocument(u"one\r\ntwo\r\nthree"_s);
    editor->select(7, 0);
    w.ui.textAnswers.enqueue(typed);
    w.editing.GoTo1Click(w.ds.GetEditor());
    QCOMPARE(w.ui.texts(), QStringList{u"'"_s + typed + u"' is not a valid line number."_s});
    QCOMPARE(w.ui.messages.first().icon, MessageIcon::Warning);
    QCOMPARE(w.selection(), std::make_pair(7, 0));
}

// A target out of view is brought to the middle, a visible one must not scroll the view. Both
// commands that jump are tried, each time with a target far from the caret's line.
void TestEditorCommands::goToLineAndFind_bringAnOffScreenTargetToTheMiddleOfTheView()
{
    Window w;
    QVERIFY(w.showActive());
    QStringList lines;
    for (int i = 1; i <= 1000; ++i)
        lines.append(i == 700 ? u"the needle"_s : u"line %1"_s.arg(i));
    TDocumentEditor *editor = w.newDocument(lines.join(u"\r\n"_s));
    const int height = editor->viewport()->height();
    // The middle third has to be tall enough for a text line to fall into it.
    QVERIFY(height > 100);
    // lineOf() counts lines from 0, the command from 1.
    auto caretLine = [editor] { return editor->lineOf(editor->caretPosition()) + 1; };
    auto inTheMiddleThird = [editor, height] {
        const int y = editor->caretPoint().y();
        return y >= height / 3 && y <= height * 2 / 3;
    };

    w.ui.textAnswers.enqueue(u"500"_s);
    w.editing.GoTo1Click(w.ds.GetEditor());
    QCOMPARE(caretLine(), 500);
    QVERIFY2(inTheMiddleThird(),
             qPrintable(u"caret at y %1 of %2"_s.arg(editor->caretPoint().y()).arg(height)));

    // A line already on screen is reached without moving the view.
    const int scroll = editor->verticalScrollBar()->value();
    w.ui.textAnswers.enqueue(u"502"_s);
    w.editing.GoTo1Click(w.ds.GetEditor());
    QCOMPARE(caretLine(), 502);
    QCOMPARE(editor->verticalScrollBar()->value(), scroll);

    w.editing.Find1Click(w.ds.GetEditor());
    TFindDialog *dialog = w.editing.findDialog();
    dialog->FindEdit->setText(u"needle"_s);
    click(dialog->FindNextButton);
    QCOMPARE(caretLine(), 700);
    QCOMPARE(editor->selectedText(), u"needle"_s);
    QVERIFY2(inTheMiddleThird(),
             qPrintable(u"caret at y %1 of %2"_s.arg(editor->caretPoint().y()).arg(height)));
}

// ---- Find and replace -----------------------------------------------------------------------

void TestEditorCommands::find_selectedWordSearchesOnAndRestartsFromTheTop()
{
    // The three places of "two" matter: the selected one at 4, the next at 13 and, after the
    // restart, 4 again. Opening the dialog copies the selected word into it.
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.newDocument(u"one two\r\none two one"_s);
    editor->select(4, 3);
    w.editing.Find1Click(w.ds.GetEditor());
    TFindDialog *dialog = w.editing.findDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->findText(), u"two"_s);
    QVERIFY(dialog->DownRadio->isChecked());

    click(dialog->FindNextButton);
    // The search goes on behind the selection; starting at its beginning would find the word at 4
    // again.
    QCOMPARE(w.selection(), std::make_pair(13, 3));
    QVERIFY(w.ui.messages.isEmpty());

    // Past the last one: asked once; Yes starts again at the top.
    w.ui.answers.enqueue(MessageButton::Yes);
    // There is no "two" after 13. The queued Yes makes the same press go on from the top, so one
    // click both asks and finds.
    click(dialog->FindNextButton);
    QCOMPARE(w.ui.texts(), QStringList{u"Cannot find \"two\"."_s + restartTop});
    QCOMPARE(w.ui.messages.first().icon, MessageIcon::Question);
    QCOMPARE(w.ui.messages.first().buttons, MessageButton::Yes | MessageButton::No);
    QCOMPARE(w.selection(), std::make_pair(4, 3));
    QVERIFY(dialog->isVisible());
    // Each press starts unwrapped: the next one finds on without asking.
    click(dialog->FindNextButton);
    QCOMPARE(w.selection(), std::make_pair(13, 3));
    // Still the one message from before: having wrapped once must not be remembered or asked about
    // again.
    QCOMPARE(w.ui.messages.size(), 1);

    // Match case and whole word are the dialog's.
    w.ds.setText(u"Two twofold two"_s);
    editor->select(0, 0);
    dialog->MatchCaseCheck->setChecked(true);
    dialog->WholeWordCheck->setChecked(true);
    click(dialog->FindNextButton);
    // Match case rules out "Two" at 0 and whole word rules out "twofold" at 4, which leaves 12.
    // Either option ignored would give another position.
    QCOMPARE(w.selection(), std::make_pair(12, 3));
    QCOMPARE(w.ds.text(), u"Two twofold two"_s);
}

void TestEditorCommands::findUp_findsAWordAtTheVeryStart_data()
{
    QTest::addColumn<int>("caret");
    // The match 0 to 4 reaches past a caret at 1. An upward search that looked only at the text
    // before the caret would miss it.
    QTest::newRow("caret just after its first letter") << 1;
    QTest::newRow("caret further on") << 9;
    QTest::newRow("caret at the end") << 12;
}

void TestEditorCommands::findUp_findsAWordAtTheVeryStart()
{
    QFETCH(int, caret);
    Window w;
    TDocumentEditor *editor = w.newDocument(u"word\r\nand mo"_s);
    editor->select(caret, 0);
    w.editing.Find1Click(w.ds.GetEditor());
    TFindDialog *dialog = w.editing.findDialog();
    // Capitals on purpose: without match case they must still find "word".
    dialog->FindEdit->setText(u"WORD"_s);
    dialog->UpRadio->setChecked(true);
    click(dialog->FindNextButton);
    QCOMPARE(w.selection(), std::make_pair(0, 4));
    QVERIFY(w.ui.messages.isEmpty());
}

// Both directions with both answers. The question names the end at which the search would start
// again: the top when searching down, the bottom when searching up.
void TestEditorCommands::findNotFound_asksOnceThenReportsAndCloses_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("restart");

    QTest::newRow("down, No") << false << false;
    QTest::newRow("down, Yes, still missing") << false << true;
    QTest::newRow("up, No") << true << false;
    QTest::newRow("up, Yes, still missing") << true << true;
}

void TestEditorCommands::findNotFound_asksOnceThenReportsAndCloses()
{
    QFETCH(bool, up);
    QFETCH(bool, restart);
    Window w;
    const QString text = u"abc\r\ndef"_s;
    TDocumentEditor *editor = w.newDocument(text);
    editor->select(1, 2);
    w.editing.Find1Click(w.ds.GetEditor());
    TFindDialog *dialog = w.editing.findDialog();
    dialog->FindEdit->setText(u"x"_s);
    (up ? dialog->UpRadio : dialog->DownRadio)->setChecked(true);
    // One answer is queued because only one question may come. The second failure is just
    // reported.
    w.ui.answers.enqueue(restart ? MessageButton::Yes : MessageButton::No);
    click(dialog->FindNextButton);

    QStringList expected{u"Cannot find \"x\"."_s + (up ? restartBottom : restartTop)};
    // After the restart the message no longer offers another one, which keeps a missing word from
    // being asked about without end.
    if (restart)
        expected.append(u"Cannot find \"x\"."_s);
    QCOMPARE(w.ui.texts(), expected);
    if (restart) {
        QCOMPARE(w.ui.messages.last().icon, MessageIcon::None);
        QCOMPARE(w.ui.messages.last().buttons, MessageButton::Ok);
    }
    QVERIFY(!dialog->isVisible());
    QCOMPARE(w.ds.text(), text);
    if (!restart) // Find moved the caret one to the right of the selection's start
        QCOMPARE(w.selection(), std::make_pair(2, 0));
}

// Replace does two things in a press: it replaces the selection if that matches the search, then
// finds the next match. With another selection only the second part happens.
void TestEditorCommands::replace_replacesOnlyAMatchingSelectionAndMovesOn()
{
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.newDocument(u"cat dog\r\nCAT cat"_s);
    editor->select(0, 0);
    w.editing.Replace1Click(w.ds.GetEditor());
    TFindDialog *dialog = w.editing.replaceDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    dialog->FindEdit->setText(u"cat"_s);
    dialog->ReplaceEdit->setText(u"bird"_s);

    // Nothing selected: Replace only finds the first one.
    click(dialog->ReplaceButton);
    QCOMPARE(w.ds.text(), u"cat dog\r\nCAT cat"_s);
    QCOMPARE(w.selection(), std::make_pair(0, 3));
    // Now it replaces and finds the next, in any case without match case.
    click(dialog->ReplaceButton);
    QCOMPARE(w.ds.text(), u"bird dog\r\nCAT cat"_s);
    // "bird" is one longer than "cat", so "CAT" moved from 9 to 10 and the last "cat" will move
    // from 13 to 15 after two replacements.
    QCOMPARE(w.selection(), std::make_pair(10, 3));
    click(dialog->ReplaceButton);
    QCOMPARE(w.ds.text(), u"bird dog\r\nbird cat"_s);
    QCOMPARE(w.selection(), std::make_pair(15, 3));

    // With match case a selection in another case is not replaced; the next one is found.
    dialog->MatchCaseCheck->setChecked(true);
    w.ds.setText(u"Cat cat"_s);
    editor->select(0, 3);
    // "Cat" differs in case and stays, but the press still moves on to "cat" at 4.
    click(dialog->ReplaceButton);
    QCOMPARE(w.ds.text(), u"Cat cat"_s);
    QCOMPARE(w.selection(), std::make_pair(4, 3));
    QVERIFY(w.ui.messages.isEmpty());

    // The last one replaced, the search asks to restart from the top; No closes the dialog.
    w.ui.answers.enqueue(MessageButton::No);
    // "cat" is selected from the press before and is replaced first. Then nothing is left to find,
    // so the question comes although the replacement succeeded.
    click(dialog->ReplaceButton);
    QCOMPARE(w.ds.text(), u"Cat bird"_s);
    QCOMPARE(w.ui.texts(), QStringList{u"Cannot find \"cat\"."_s + restartTop});
    QVERIFY(!dialog->isVisible());

    // A selected word fills the dialog when it opens again.
    editor->select(0, 3);
    // The same dialog object is opened again, and the selected word takes the place of the old
    // search text.
    w.editing.Replace1Click(w.ds.GetEditor());
    QCOMPARE(dialog->findText(), u"Cat"_s);
    QVERIFY(dialog->isVisible());
}

// `message` is the one report that follows, with "occurrence" in the singular for one and a text
// of its own for none.
void TestEditorCommands::replaceAll_reportsTheCountAndUndoesInOneStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");

    QTest::newRow("two") << u"a x\r\nb x"_s << u"x"_s << false << false << u"a yy\r\nb yy"_s
                         << u"Vellumark has replaced 2 occurrences of 'x'"_s;
    // The capital "X" is replaced by the text as given in the dialog, without taking over its
    // case.
    QTest::newRow("one") << u"aXb"_s << u"x"_s << false << false << u"ayyb"_s
                         << u"Vellumark has replaced 1 occurrence of 'x'"_s;
    QTest::newRow("none") << u"abc"_s << u"x"_s << false << false << u"abc"_s
                          << u"Cannot find any occurrences of 'x'"_s;
    QTest::newRow("match case") << u"X x"_s << u"x"_s << false << true << u"X yy"_s
                                << u"Vellumark has replaced 1 occurrence of 'x'"_s;
    // The three hits stand next to a blank, a Tab, a comma, a line break or an end of the text.
    // The "x" in "xa" and "ax" touches a letter and is left alone.
    QTest::newRow("whole word") << u"x xa ax\tx,\r\nx"_s << u"x"_s << true << false
                                << u"yy xa ax\tyy,\r\nyy"_s
                                << u"Vellumark has replaced 3 occurrences of 'x'"_s;
    // Digits count as part of a word just as letters do.
    QTest::newRow("whole word, none") << u"xa 1x x9"_s << u"x"_s << true << false << u"xa 1x x9"_s
                                      << u"Cannot find any occurrences of 'x'"_s;
}

void TestEditorCommands::replaceAll_reportsTheCountAndUndoesInOneStep()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(bool, wholeWord);
    QFETCH(bool, matchCase);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    Window w;
    TDocumentEditor *editor = w.newDocument(text);
    // Position 2 lies in or before the first hit in the rows that replace something, so restoring
    // the caret is not affected by shifted text except in "aXb", where it ends inside "yy".
    editor->select(2, 0);
    w.editing.Replace1Click(w.ds.GetEditor());
    TFindDialog *dialog = w.editing.replaceDialog();
    dialog->FindEdit->setText(find);
    dialog->ReplaceEdit->setText(u"yy"_s);
    dialog->WholeWordCheck->setChecked(wholeWord);
    dialog->MatchCaseCheck->setChecked(matchCase);
    click(dialog->ReplaceAllButton);

    QCOMPARE(w.ds.text(), expected);
    QCOMPARE(w.ui.texts(), QStringList{message});
    QVERIFY(!dialog->isVisible());
    QCOMPARE(w.selection(), std::make_pair(2, 0)); // the caret is restored
    // When nothing was found there is no edit to undo; Undo would then take away the document's
    // own text.
    if (expected != text) {
        QVERIFY(w.ds.isModified());
        w.editing.Undo1Click(w.ds.GetEditor());
        QCOMPARE(w.ds.text(), text);
    }
}

// Unlike Replace All, single replacements are undone one by one. The flag is cleared first so that
// undoing both must lead back to an unmodified document.
void TestEditorCommands::replace_eachReplacementIsOneUndoStep()
{
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.newDocument(u"cat\r\ncat"_s);
    editor->setModified(false);
    editor->select(0, 3);
    w.editing.Replace1Click(editor);
    TFindDialog *dialog = w.editing.replaceDialog();
    dialog->FindEdit->setText(u"cat"_s);
    dialog->ReplaceEdit->setText(u"bird"_s);
    click(dialog->ReplaceButton);
    QCOMPARE(w.ds.text(), u"bird\r\ncat"_s);
    // "bird" and the break take 0 to 5, so the second "cat" now starts at 6.
    QCOMPARE(w.selection(), std::make_pair(6, 3)); // the next one is found
    QVERIFY(w.ds.isModified());
    // The second press finds nothing further and asks; No ends the search and leaves the new word
    // selected.
    w.ui.answers.enqueue(MessageButton::No);
    click(dialog->ReplaceButton);
    QCOMPARE(w.ds.text(), u"bird\r\nbird"_s);
    QCOMPARE(w.selection(), std::make_pair(6, 4)); // the replacement stays selected

    w.editing.Undo1Click(editor);
    QCOMPARE(w.ds.text(), u"bird\r\ncat"_s);
    w.editing.Undo1Click(editor);
    QCOMPARE(w.ds.text(), u"cat\r\ncat"_s);
    QVERIFY(!w.ds.isModified());
}

void TestEditorCommands::replaceAll_overManyLinesIsOneUndoStepThatRestoresTheText()
{
    // Lines with none, one or two occurrences, empty lines, and one at the very end.
    QString text;
    for (int i = 0; i < 600; ++i)
        text +=
            QStringList{u"<p>sit amet sit</p>"_s, QString(), u"\tdolor sit"_s, u"no match"_s}.at(
                i % 4) +
            u"\r\n"_s;
    text += u"sit"_s;
    QString expected = text;
    // The expected text comes from QString's own replace, independently of the command. It agrees
    // because the search word occurs in lower case only.
    expected.replace(u"sit"_s, u"per se"_s);
    Window w;
    TDocumentEditor *editor = w.newDocument(text);
    editor->setModified(false);
    w.editing.Replace1Click(editor);
    TFindDialog *dialog = w.editing.replaceDialog();
    dialog->FindEdit->setText(u"sit"_s);
    dialog->ReplaceEdit->setText(u"per se"_s);
    click(dialog->ReplaceAllButton);
    // Of each four lines one has two hits and one has a single hit: 150 times 3 is 450, and the
    // last line adds one.
    QCOMPARE(w.ui.texts(), QStringList{u"Vellumark has replaced 451 occurrences of 'sit'"_s});
    QCOMPARE(w.ds.text(), expected);
    QVERIFY(w.ds.isModified());

    // One undo has to restore 451 places. The replacement is longer than the word, so a place put
    // back at an unadjusted position would spoil the text.
    w.editing.Undo1Click(editor);
    QCOMPARE(w.ds.text(), text);
    QVERIFY(!w.ds.isModified());
    editor->redo();
    QCOMPARE(w.ds.text(), expected);
}

void TestEditorCommands::replaceAll_theCaretKeepsItsOffsetInTheEditorsText_data()
{
    // The caret keeps its offset in the editor's own text, one character a line break, as far
    // as the new text reaches.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("caretAfter");

    // Here "x" stands at 3 and 6, the breaks at 4 and 10.
    const QString t = u"ab x\r\nx cd\r\nef"_s; // "ab yyy\r\nyyy cd\r\nef" after
    QTest::newRow("before every occurrence") << t << u"yyy"_s << 1 << 1;
    // Position 12 is after two breaks, so its offset with one character a break is 10. In the new
    // text offset 10 comes after one break only, which makes it position 11.
    QTest::newRow("on a later line, now on the line before it") << t << u"yyy"_s << 12 << 11;
    QTest::newRow("inside a replacement") << t << u"yyy"_s << 4 << 4;
    // Offset 5 is past the two breaks that remain, so the caret goes to the end, offset 2 or
    // position 4.
    QTest::newRow("at the end, now past the shorter text")
        << u"x\r\nx\r\nx"_s << QString() << 7 << 4;
    // A line separator is one character in both ways of counting, so only the CR LF makes a
    // difference: position 8 is offset 7, and offset 7 in the new text is position 8 again.
    QTest::newRow("after a line separator")
        << u"x\u2028ab\r\ncd"_s << u"yy"_s << 8 << 8; // "yy\u2028ab\r\ncd": c|d
}

void TestEditorCommands::replaceAll_theCaretKeepsItsOffsetInTheEditorsText()
{
    QFETCH(QString, text);
    QFETCH(QString, replacement);
    QFETCH(int, caret);
    QFETCH(int, caretAfter);
    Window w;
    TDocumentEditor *editor = w.newDocument(text);
    editor->select(caret, 0);
    w.editing.Replace1Click(editor);
    TFindDialog *dialog = w.editing.replaceDialog();
    dialog->FindEdit->setText(u"x"_s);
    dialog->ReplaceEdit->setText(replacement);
    click(dialog->ReplaceAllButton);
    QCOMPARE(w.selection(), std::make_pair(caretAfter, 0));
}

// ---- Extend selection and tags ---------------------------------------------------------------

void TestEditorCommands::extendSelection_ctrlYSelectsTheElementAroundTheCaret_data()
{
    // `caret` is the end of a one-character selection. In the nested text the outer tags are at 0
    // and 19 and the inner ones at 6 and 12. Tag names match in any case.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("start");  // -1: the selection stays
    QTest::addColumn<int>("length"); // of the selected element
    QTest::addColumn<QString>("message");

    const QString nested = u"<DIV>a<div>b</div>c</DIV>"_s;
    // The first end tag, at 12, belongs to the inner element. Taking it would give length 18
    // instead of 25.
    QTest::newRow("in the outer start tag: the nested element is counted")
        << nested << 2 << 0 << 25 << QString();
    // Position 11 is just after the inner start tag, and that still selects the inner element.
    QTest::newRow("in the inner element") << nested << 11 << 6 << 12 << QString();
    // Position 19 is just before the end tag's '<' and counts as on it; the search then runs
    // backwards.
    QTest::newRow("on the outer end tag: back to its start tag")
        << nested << 19 << 0 << 25 << QString();
    QTest::newRow("on the inner end tag") << nested << 12 << 6 << 12 << QString();
    QTest::newRow("over lines") << u"<UL>\r\n<LI>x\r\n</ul> z"_s << 1 << 0 << 18 << QString();
    QTest::newRow("a tag with attributes") << u"<A href=x>y</a>"_s << 3 << 0 << 15 << QString();
    // An emoji is two UTF-16 units and four bytes in the editor.
    QTest::newRow("after a character past the BMP")
        << u"\U0001F600\u00E9\r\n<B>\U0001F600x</B>"_s << 7 << 5 << 10 << QString();
    QTest::newRow("no end tag") << u"<P>abc"_s << 4 << -1 << 0 << u"Can't find matching end tag"_s;
    QTest::newRow("no start tag") << u"abc</P>"_s << 3 << -1 << 0
                                  << u"Can't find matching start tag"_s;
}

void TestEditorCommands::extendSelection_ctrlYSelectsTheElementAroundTheCaret()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, message);
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.newDocument(text);
    // Something to redo: the key must not reach the text edit's own redo.
    w.ds.replaceSelection(u"Q"_s);
    w.editing.Undo1Click(w.ds.GetEditor());
    // One character is selected, so that a failed command can be seen to leave the selection and
    // not merely the caret.
    editor->select(caret - 1, 1);
    w.type(Qt::Key_Y, Qt::ControlModifier);

    // The redo step prepared above would put back the "Q"; the unchanged text shows that the key
    // was taken for this command.
    QCOMPARE(w.ds.text(), text);
    if (start < 0) {
        QCOMPARE(w.ui.texts(), QStringList{message});
        QCOMPARE(w.selection(), std::make_pair(caret - 1, 1));
    } else {
        QVERIFY(w.ui.messages.isEmpty());
        QCOMPARE(w.selection(), std::make_pair(start, length));
        QVERIFY(editor->hasFocus());
    }
}

// A caret is in a tag when a '<' lies before it and a '>' after it, with no other tag mark
// between. Outside a tag the key leaves the caret as it is.
void TestEditorCommands::selectTag_ctrlLSelectsTheTagAroundTheCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("inTag");
    QTest::addColumn<int>("start"); // -1: nothing selected
    QTest::addColumn<int>("length");

    const QString text = u"ab\r\n<B class=x>\r\ncd"_s; // the tag is 4..14
    QTest::newRow("inside") << text << 9 << true << 4 << 11;
    QTest::newRow("just after the '<'") << text << 5 << true << 4 << 11;
    QTest::newRow("just before the '>'") << text << 14 << true << 4 << 11;
    // Just after the '>' the caret is outside here.
    QTest::newRow("just after the '>'") << text << 15 << false << -1 << 0;
    QTest::newRow("before the tag") << text << 1 << false << -1 << 0;
    QTest::newRow("an unclosed tag") << u"x <B abc"_s << 5 << false << -1 << 0;
    // The next mark after the caret is a '<', so the tag at 2 counts as unclosed although a '>'
    // follows later.
    QTest::newRow("another tag before the '>'") << u"x <B a<I>"_s << 5 << false << -1 << 0;
    // A tag may run over several lines, blank ones included: from '<' at 11 to '>' at 25 are 15
    // characters.
    QTest::newRow("lines before and after")
        << u"<P>\r\n\r\nab\r\n<A\r\nhref=x\r\n\r\n>\r\n\r\ncd"_s << 17 << true << 11 << 15;
}

void TestEditorCommands::selectTag_ctrlLSelectsTheTagAroundTheCaret()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, inTag);
    QFETCH(int, start);
    QFETCH(int, length);
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.newDocument(text);
    editor->select(caret, 0);
    // caretInTag() and the key must agree, because the first decides whether the pop-up item is
    // offered.
    QCOMPARE(w.editing.caretInTag(), inTag);
    w.type(Qt::Key_L, Qt::ControlModifier);
    if (start < 0)
        QCOMPARE(w.selection(), std::make_pair(caret, 0));
    else
        QCOMPARE(w.selection(), std::make_pair(start, length));
    QCOMPARE(w.ds.text(), text);
}

// The tag takes positions 3 to 13. Clicks go to 7 inside it, 16 behind it and 5 inside again; the
// item's state is waited for, since it need not change within the click itself.
void TestEditorCommands::editorPopup_selectTagIsEnabledOnlyInsideATag()
{
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.newDocument(u"ab <B class=x> cd"_s);
    QWidget *viewport = editor->viewport();
    auto pointAt = [editor](int position) { return editor->pointAt(position); };

    // A click puts the caret and sets the item for where it now stands.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(7));
    QCOMPARE(w.selection(), std::make_pair(7, 0));
    QTRY_VERIFY(w.actionEnabled(u"Popup.SelectTag"_s));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(16));
    QCOMPARE(w.selection(), std::make_pair(16, 0));
    QTRY_VERIFY(!w.actionEnabled(u"Popup.SelectTag"_s));
    QCOMPARE(w.panel(0), u"Char: 17"_s);

    // A right click shows the editor's own pop-up menu; its Select Tag selects the tag.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(5));
    QStringList items;
    bool selectTagEnabled = false;
    // The menu runs its own event loop inside sendEvent(), which returns only when the menu is
    // gone. Reading and answering it must therefore be scheduled beforehand.
    QTimer::singleShot(0, qApp, [&] {
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *selectTag = nullptr;
        for (QAction *a : menu->actions()) {
            items.append(a->text());
            if (a->text() == u"Select &Tag"_s)
                selectTag = a;
        }
        selectTagEnabled = selectTag && selectTag->isEnabled();
        if (!selectTagEnabled) {
            // An open menu would keep sendEvent() from returning, so it is closed before giving
            // up.
            menu->close();
            return;
        }
        menu->setActiveAction(selectTag);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const QPoint at = pointAt(5);
    // The event needs the point twice: in the viewport for the text position and on the screen for
    // the menu's place.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    // The empty strings are the separators.
    QCOMPARE(
        items,
        (QStringList{u"Cu&t"_s, u"&Copy"_s, u"&Paste"_s, QString(), u"Select A&ll"_s,
                     u"Select &Tag"_s, QString(), u"&Go To Line..."_s, u"Attributes..."_s,
                     u"Chec&k Tags..."_s, u"Check &Download Time..."_s, QString(),
                     u"&Remove Text Formatting"_s, u"C&hange Case..."_s, u"R&emove Linespaces"_s,
                     u"Remove C&omments"_s, u"Te&xt Only"_s, QString(), u"Help on &<TAG>..."_s}));
    QVERIFY(selectTagEnabled);
    QCOMPARE(w.selection(), std::make_pair(3, 11));
}

// `anchor` and `position` are the two ends afterwards: equal for a plain move, apart when Ctrl
// extends. Moving right stops after a '>', moving left before a '<', so the two directions have
// different stops. The tags of the common text are at 2 to 4 and 7 to 10.
void TestEditorCommands::tagMoves_altArrowsMoveOrExtendToTheNextTag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");

    const QString text = u"ab<B>cd</B>ef"_s;
    QTest::newRow("right: after the next '>'")
        << text << 0 << int(Qt::Key_Right) << false << 1 << 5 << 5;
    QTest::newRow("right twice") << text << 0 << int(Qt::Key_Right) << false << 2 << 11 << 11;
    QTest::newRow("right: on a '>' goes just after it")
        << text << 4 << int(Qt::Key_Right) << false << 1 << 5 << 5;
    QTest::newRow("right: none left, the end")
        << text << 11 << int(Qt::Key_Right) << false << 1 << 13 << 13;
    // The '>' at 2 is already behind the caret, so the next is at 7, beyond the break.
    QTest::newRow("right over a line break")
        << u"<P>\r\n<B>x"_s << 3 << int(Qt::Key_Right) << false << 1 << 8 << 8;
    QTest::newRow("left: onto the previous '<'")
        << text << 6 << int(Qt::Key_Left) << false << 1 << 2 << 2;
    // The caret at 8 stands between '<' and '/', so the nearest '<' to the left is that of the
    // same tag.
    QTest::newRow("left: from just after a '<' onto it")
        << text << 8 << int(Qt::Key_Left) << false << 1 << 7 << 7;
    QTest::newRow("left: none left, the start")
        << text << 2 << int(Qt::Key_Left) << false << 1 << 0 << 0;
    // Two presses: first onto 5, then over the break onto 0.
    QTest::newRow("left over a line break")
        << u"<P>\r\n<B>x"_s << 8 << int(Qt::Key_Left) << false << 2 << 0 << 0;
    QTest::newRow("ctrl right extends") << text << 0 << int(Qt::Key_Right) << true << 1 << 0 << 5;
    QTest::newRow("ctrl right twice keeps extending")
        << text << 0 << int(Qt::Key_Right) << true << 2 << 0 << 11;
    // The anchor stays at 10 and the caret goes to 7, so the selection runs backwards. Start and
    // length alone would not show that.
    QTest::newRow("ctrl left extends") << text << 10 << int(Qt::Key_Left) << true << 1 << 10 << 7;
}

void TestEditorCommands::tagMoves_altArrowsMoveOrExtendToTheNextTag()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(bool, ctrl);
    QFETCH(int, presses);
    QFETCH(int, anchor);
    QFETCH(int, position);
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.newDocument(text);
    editor->select(caret, 0);
    const Qt::KeyboardModifiers modifiers =
        ctrl ? Qt::AltModifier | Qt::ControlModifier : Qt::AltModifier;
    for (int i = 0; i < presses; ++i)
        w.type(key, modifiers);
    QCOMPARE(w.anchorAndCaret(), std::make_pair(anchor, position));
    QCOMPARE(w.ds.text(), text);
}

// ---- Bookmarks and switching documents ------------------------------------------------------

void TestEditorCommands::bookmarks_ctrlKSetsAndCtrlQReturnsPerDocument()
{
    // Bookmarks belong to an editor, not to the window, and outlive the document in it. The two
    // keys are tried first, then the handlers behind them.
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *first = w.newDocument(u"abc\r\ndef\r\nghi"_s);
    first->select(6, 0);
    // Ctrl+K is the text edit's delete-to-the-end-of-the-line: it must set the bookmark.
    w.type(Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(w.ds.text(), u"abc\r\ndef\r\nghi"_s);
    QCOMPARE(first->bookmark(), 6);
    first->select(12, 0);
    w.type(Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(w.selection(), std::make_pair(6, 0));

    // Another document has its own, at the start until set.
    TDocumentEditor *second = w.newDocument(u"xyz"_s);
    second->select(2, 0);
    w.type(Qt::Key_Q, Qt::ControlModifier);
    // This editor had no bookmark set, so the key goes to the start and not to the first
    // document's 6.
    QCOMPARE(w.selection(), std::make_pair(0, 0));
    w.ds.activate(0);
    first->select(0, 0);
    w.type(Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(w.selection(), std::make_pair(6, 0));

    // The handlers do the same; a selection's start is the bookmark.
    first->select(10, 3);
    // The selection 10 to 13 has its caret at the far end, yet the position stored is 10.
    w.editing.BookmarkButtonClick(w.ds.GetEditor());
    first->select(0, 0);
    w.editing.GotoButtonClick(w.ds.GetEditor());
    QCOMPARE(w.selection(), std::make_pair(10, 0));

    // A slot keeps its bookmark for the next document it holds.
    w.ds.setModified(false);
    w.docs.Close1Click();
    // The closed document's slot is the one filled next. The text is 13 long, so the bookmark at
    // 10 still lies inside it.
    TDocumentEditor *reused = w.newDocument(u"0123456789abc"_s);
    QCOMPARE(reused, first);
    w.type(Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(w.selection(), std::make_pair(10, 0));
    QVERIFY(w.ui.messages.isEmpty());
}

void TestEditorCommands::ctrlTab_cyclesThroughTheOpenDocuments()
{
    Window w;
    QVERIFY(w.showActive());
    w.newDocument(u"one"_s);
    w.type(Qt::Key_Tab, Qt::ControlModifier);
    // With one document open both keys come back to the same one.
    QCOMPARE(w.ds.activeSlot(), 0);
    w.type(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.ds.activeSlot(), 0);
    QCOMPARE(w.ds.text(), u"one"_s);

    // Documents in slots 0, 2 and 5: the free slots between are passed over.
    for (int i = 1; i < 6; ++i)
        w.newDocument(u"doc %1"_s.arg(i));
    // The slots are closed after being made active, as Close1Click works on the active document.
    // Their modified flags are cleared, so no question comes.
    for (int slot : {4, 3, 1}) {
        w.ds.setModified(false, slot);
        w.ds.activate(slot);
        w.docs.Close1Click();
    }
    QVERIFY(w.ui.messages.isEmpty());
    w.ds.activate(0);
    QList<int> visited;
    // Four presses over three documents show the step from the last slot back to the first.
    for (int i = 0; i < 4; ++i) {
        w.type(Qt::Key_Tab, Qt::ControlModifier);
        visited.append(w.ds.activeSlot());
    }
    QCOMPARE(visited, (QList<int>{2, 5, 0, 2}));
    visited.clear();
    for (int i = 0; i < 4; ++i) {
        w.type(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        visited.append(w.ds.activeSlot());
    }
    // Starts from slot 2, where the forward round ended.
    QCOMPARE(visited, (QList<int>{0, 5, 2, 0}));
    QCOMPARE(w.ds.text(0), u"one"_s);
    QCOMPARE(w.ds.text(2), u"doc 2"_s);
    QCOMPARE(w.ds.text(5), u"doc 5"_s);
}

// ---- Word wrap, tab stops, margins, fonts ---------------------------------------------------

void TestEditorCommands::wordWrap_allPagesAndCurrentPage()
{
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *first = w.newDocument(u"first line\r\nsecond"_s);
    first->select(2, 5);
    TDocumentEditor *second = w.newDocument(u"other"_s);
    // One document stays modified and the other is not. Wrapping is no edit, so neither flag may
    // change below.
    w.ds.setModified(false);
    second->select(1, 0);
    QAction *on = w.form.commands().action(u"Preferences.WordWrapOn"_s);
    QAction *off = w.form.commands().action(u"Preferences.WordWrapOff"_s);

    // Ends with wrapping on, which the part about Ctrl+W relies on.
    for (bool wrap : {false, true}) {
        if (wrap)
            w.editing.On2Click();
        else
            w.editing.Off2Click();
        // Editors without a document are set as well, so a document opened later starts out right.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(w.ds.editorOf(i)->wordWrap(), wrap);
        QCOMPARE(settings::read(keys::WordWrap), wrap);
        QCOMPARE(on->isChecked(), wrap);
        QCOMPARE(off->isChecked(), !wrap);
        QCOMPARE(first->selection().start, 2);
        QCOMPARE(first->selection().length, 5);
        QCOMPARE(second->selection().start, 1);
        QVERIFY(w.ds.isModified(0));
        QVERIFY(!w.ds.isModified(1));
    }

    // Ctrl+W flips the active editor only and writes nothing.
    w.type(Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!second->wordWrap());
    QVERIFY(first->wordWrap());
    QVERIFY(w.ds.editorOf(2)->wordWrap());
    QCOMPARE(second->selection().start, 1);
    QVERIFY(!w.ds.isModified(1));
    QCOMPARE(w.ds.text(), u"other"_s);
    // The stored setting still says on while the active editor is off: the key is for this one
    // page.
    QVERIFY(settings::read(keys::WordWrap));
    w.type(Qt::Key_W, Qt::ControlModifier);
    QVERIFY(second->wordWrap());
}

// The width is given in points, stored, and turned into tab stops in each editor. Changing it must
// not disturb the selection, the modified flag or the undo history.
void TestEditorCommands::tabWidth_isWrittenAndSetsEveryEditorsTabStops()
{
    Window w;
    TDocumentEditor *first = w.newDocument(u"a\tb\r\nc"_s);
    first->select(1, 5);
    TDocumentEditor *second = w.newDocument(u"x"_s);
    w.ds.setModified(false);

    int initial = -1;
    // Set up before the command is called, because the command returns only once the dialog has
    // been answered.
    answerNextDialog<TTabSetForm>([&initial](TTabSetForm &form) {
        initial = form.TabWidthEdit->value();
        form.TabWidthEdit->setValue(24);
        click(form.OKButton);
    });
    w.editing.TabSetting1Click();
    QCOMPARE(initial, 12);
    QCOMPARE(settings::read(keys::TabWidth), 24);
    for (int i = 0; i < 20; ++i) {
        TDocumentEditor *editor = w.ds.editorOf(i);
        QCOMPARE(editor->settings().tabWidth, 24);
        const qreal perPoint = pixelsPerPoint(*editor);
        // The stops count from where the text starts, the left margin in from the edge, a
        // whole number of blanks apart: the nearest to the width.
        const qreal blank = QFontMetricsF(editor->textFont()).horizontalAdvance(u' ');
        // The stop is a whole number of blanks, so it can miss the width by half a blank, plus a
        // pixel for rounding. For 24 points at 96 dots per inch, 32 pixels, and a blank of 7, the
        // nearest stop is 35.
        QVERIFY(qAbs(editor->tabStopPixels() - 24 * perPoint) <= blank / 2 + 1);
    }
    QCOMPARE(first->selection().start, 1);
    QCOMPARE(first->selection().length, 5);
    QVERIFY(w.ds.isModified(0));
    QVERIFY(!w.ds.isModified(1));
    QCOMPARE(w.ds.text(1), u"x"_s);
    Q_UNUSED(second)

    // Cancel changes nothing.
    answerNextDialog<TTabSetForm>([](TTabSetForm &form) {
        form.TabWidthEdit->setValue(8);
        click(form.CancelButton);
    });
    w.editing.TabSetting1Click();
    QCOMPARE(settings::read(keys::TabWidth), 24);
    QCOMPARE(w.ds.editorOf(0)->settings().tabWidth, 24);

    // A document emptied by editing keeps its undo history through a new width.
    TDocumentEditor *emptied = w.newDocument(u"gone"_s);
    // Emptied by an edit, not by loading, so that there is a step to undo while the length is 0.
    emptied->applyEdit(vm::workspace::DocumentEdit(
        vm::workspace::TextEdit{0, emptied->length(), QString(), 0, 0}));
    QCOMPARE(emptied->length(), 0);
    answerNextDialog<TTabSetForm>([](TTabSetForm &form) {
        form.TabWidthEdit->setValue(16);
        click(form.OKButton);
    });
    w.editing.TabSetting1Click();
    QCOMPARE(emptied->settings().tabWidth, 16);
    // One undo brings the text back, so the new width neither cleared the history nor became a
    // step itself.
    emptied->undo();
    QCOMPARE(w.ds.text(), u"gone"_s);
}

void TestEditorCommands::margins_areWrittenAndSetEveryEditor()
{
    Window w;
    TDocumentEditor *first = w.newDocument(u"one\r\ntwo\r\nthree"_s);
    first->select(5, 5);
    TDocumentEditor *second = w.newDocument(u"x"_s);
    w.ds.setModified(false);

    EditorMargins initial;
    // The initial values are copied out, since the form should not be used after the dialog has
    // ended.
    answerNextDialog<TEditorMarginsForm>([&initial](TEditorMarginsForm &form) {
        initial = form.margins();
        form.LeftMarginEdit->setValue(10);
        form.LeftIndentEdit->setValue(20);
        form.RightMarginEdit->setValue(8);
        click(form.OKButton);
    });
    w.editing.Margins1Click();
    QCOMPARE(initial, (EditorMargins{2, 12, 5}));
    QCOMPARE(settings::read(keys::LeftMargin), 10);
    QCOMPARE(settings::read(keys::LeftIndent), 20);
    QCOMPARE(settings::read(keys::RightMargin), 8);
    for (int i = 0; i < 20; ++i) {
        TDocumentEditor *editor = w.ds.editorOf(i);
        QCOMPARE(editor->settings().leftMargin, 10);
        QCOMPARE(editor->settings().leftIndent, 20);
        QCOMPARE(editor->settings().rightMargin, 8);
        const qreal perPoint = pixelsPerPoint(*editor);
        const qreal blank = QFontMetricsF(editor->textFont()).horizontalAdvance(u' ');
        // The tab width was not changed here, so the stops must keep their distance although the
        // text now starts further in.
        QVERIFY(qAbs(editor->tabStopPixels() - editor->settings().tabWidth * perPoint) <=
                blank / 2 + 1);
        // The margins are points too, rounded to whole pixels: at 96 dots per inch 10 points are
        // 13 pixels and 8 points are 11.
        QCOMPARE(editor->textMargins().left(), qRound(10 * perPoint));
        QCOMPARE(editor->textMargins().right(), qRound(8 * perPoint));
    }
    QCOMPARE(w.ds.text(0), u"one\r\ntwo\r\nthree"_s);
    QCOMPARE(first->selection().start, 5);
    QCOMPARE(first->selection().length, 5);
    QVERIFY(w.ds.isModified(0));
    QVERIFY(!w.ds.isModified(1));
    Q_UNUSED(second)
}

// Apply changes the editors and leaves the settings alone; OK does both. Cancel does not take back
// what Apply did.
void TestEditorCommands::editorFont_applyChangesTheEditorsAndOkAlsoWrites()
{
    Window w;
    w.newDocument(u"text"_s);
    const QString name = w.ds.editorOf(0)->settings().fontName;
    QCOMPARE(name, settings::read(keys::FontName));

    // What happens between Apply and OK can only be seen while the dialog is open, so it is noted
    // in these flags and checked afterwards.
    bool appliedToEditors = false;
    bool appliedWroteNothing = false;
    answerNextDialog<TFontForm>([&](TFontForm &form) {
        form.UnderlineCheck->setChecked(true);
        click(form.ApplyButton);
        appliedToEditors = true;
        for (int i = 0; i < 20; ++i)
            appliedToEditors = appliedToEditors && w.ds.editorOf(i)->font().underline();
        // Read right after Apply: the underline must not be stored yet.
        appliedWroteNothing = !settings::read(keys::FontStyleUnderline);
        form.SizeCombo->setCurrentText(u"14"_s);
        form.StyleCombo->setCurrentIndex(3);                                      // bold italic
        // The low byte is the red part, as the comparison with QColor(255, 0, 0) below confirms.
        form.ColourCombo->setCurrentIndex(form.ColourCombo->findData(0x0000FFu)); // red
        click(form.OKButton);
    });
    w.editing.ChangeFontButtonClick();
    QVERIFY(appliedToEditors);
    QVERIFY(appliedWroteNothing);

    QCOMPARE(settings::read(keys::FontName), name);
    QCOMPARE(settings::read(keys::FontSize), 14);
    QCOMPARE(settings::read(keys::FontColour), 0x0000FFu);
    QVERIFY(settings::read(keys::FontStyleBold));
    QVERIFY(settings::read(keys::FontStyleItalic));
    // Ticked before Apply and not touched again, it still has to be written by OK.
    QVERIFY(settings::read(keys::FontStyleUnderline));
    for (int i = 0; i < 20; ++i) {
        const TDocumentEditor *editor = w.ds.editorOf(i);
        QCOMPARE(editor->font().pointSize(), 14);
        QVERIFY(editor->font().bold());
        QVERIFY(editor->font().italic());
        QVERIFY(editor->font().underline());
        QCOMPARE(editor->colourAt(0), QColor(255, 0, 0));
    }
    QCOMPARE(w.ds.text(), u"text"_s);

    // Cancel after Apply: the editors keep what was applied, nothing is written.
    answerNextDialog<TFontForm>([](TFontForm &form) {
        form.SizeCombo->setCurrentText(u"20"_s);
        click(form.ApplyButton);
        click(form.CancelButton);
    });
    w.editing.ChangeFontButtonClick();
    // Slot 3 has no document, yet its editor took the applied size too, while the stored size is
    // still 14.
    QCOMPARE(w.ds.editorOf(3)->font().pointSize(), 20);
    QCOMPARE(settings::read(keys::FontSize), 14);
}

// ---- Insert and overwrite -------------------------------------------------------------------

void TestEditorCommands::insertKey_flipsOverwriteOfTheActiveEditor()
{
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *first = w.newDocument(u"abc"_s);
    QCOMPARE(w.panel(3), u"INS"_s);
    w.type(Qt::Key_Insert);
    QCOMPARE(w.panel(3), u"OW"_s);
    first->select(0, 0);
    w.type(Qt::Key_Z);
    // In overwrite mode the "z" takes the place of the "a" and leaves the caret at 1.
    QCOMPARE(w.ds.text(), u"zbc"_s);

    // Each editor has its own mode.
    w.newDocument(u"def"_s);
    QCOMPARE(w.panel(3), u"INS"_s);
    w.ds.activate(0);
    QCOMPARE(w.panel(3), u"OW"_s);
    w.type(Qt::Key_Insert);
    QCOMPARE(w.panel(3), u"INS"_s);
    // Back in insert mode, the "y" goes in at 1, where the caret was left before the other
    // document was opened.
    w.type(Qt::Key_Y);
    QCOMPARE(w.ds.text(), u"zybc"_s);
}

// ---- Line numbers and redo ------------------------------------------------------------------

void TestEditorCommands::lineNumbers_viewItemFollowsTheStoredSettingAndSetsEveryEditor_data()
{
    // An int and not a bool, because "nothing stored" is a third case next to off and on.
    QTest::addColumn<int>("stored"); // -1: nothing stored
    QTest::addColumn<bool>("shown");

    QTest::newRow("nothing stored: on") << -1 << true;
    QTest::newRow("stored off") << 0 << false;
    QTest::newRow("stored on") << 1 << true;
}

void TestEditorCommands::lineNumbers_viewItemFollowsTheStoredSettingAndSetsEveryEditor()
{
    QFETCH(int, stored);
    QFETCH(bool, shown);
    // Runs early enough for the window to start with the stored value; -1 writes nothing and so
    // tests the default.
    Window w([stored](MainWindowFixture &) {
        if (stored >= 0)
            settings::write(keys::LineNumbers, stored != 0);
    });
    QVERIFY(w.showActive());
    w.newDocument(u"a\r\nb"_s);
    QAction *item = w.menuItem(u"View1"_s, u"Line &Numbers"_s);
    QVERIFY(item);
    QVERIFY(item->isCheckable());
    // The switch and the width of the margin must agree: a number margin that is off takes no
    // room.
    const auto everyEditorShows = [&w](bool on) {
        for (int i = 0; i < vm::workspace::SlotCount; ++i) {
            const TDocumentEditor *editor = w.ds.editorOf(i);
            if (editor->lineNumbers() != on || (editor->lineNumberWidth() > 0) != on)
                return false;
        }
        return true;
    };
    QCOMPARE(item->isChecked(), shown);
    QVERIFY(everyEditorShows(shown));

    // Each choice sets every editor, open or not, and is stored.
    for (const bool on : {!shown, shown}) {
        // The two rounds choose the opposite of the start and then the start again, so the setting
        // is back at `shown` afterwards.
        item->trigger();
        QCOMPARE(item->isChecked(), on);
        QVERIFY(everyEditorShows(on));
        QCOMPARE(settings::read(keys::LineNumbers), on);
    }
    // A document opened afterwards shows them as set.
    item->trigger();
    TDocumentEditor *later = w.newDocument(u"c"_s);
    // One more trigger was made, so the setting is now the opposite of `shown`; the new document
    // must follow that and not the value the window began with.
    QCOMPARE(later->lineNumbers(), !shown);
    QCOMPARE(later->lineNumberWidth() > 0, !shown);
}

void TestEditorCommands::lineNumbers_marginFollowsTheLineCountsDigits()
{
    Window w;
    QVERIFY(w.showActive());
    // Nine lines need one digit, 99 two and 100 three. The width is waited for where it has to
    // change, as it need not follow the text at once.
    TDocumentEditor *editor = w.loadDocument(numberedLines(9));
    QVERIFY(editor->lineNumbers());
    const int oneDigit = editor->lineNumberWidth();
    QVERIFY(oneDigit > 0);
    editor->loadText(numberedLines(99));
    QTRY_VERIFY(editor->lineNumberWidth() > oneDigit);
    const int twoDigits = editor->lineNumberWidth();

    // Typing the hundredth line widens it, undoing it narrows it again.
    editor->select(editor->length(), 0);
    w.type(Qt::Key_Return);
    QCOMPARE(editor->lineCount(), 100);
    QTRY_VERIFY(editor->lineNumberWidth() > twoDigits);
    w.editing.Undo1Click(editor);
    QCOMPARE(editor->lineCount(), 99);
    QTRY_COMPARE(editor->lineNumberWidth(), twoDigits);
}

void TestEditorCommands::redo_takesTheUndoneEditAgainWholeAndIsEnabledOnlyWhenThereIsOne()
{
    Window w;
    QVERIFY(w.showActive());
    QAction *redo = w.menuItem(u"Edit1"_s, u"&Redo"_s);
    QVERIFY(redo);
    // Ctrl+Y is taken by Extend selection, so redo has this single shortcut.
    QCOMPARE(redo->shortcuts(), QList<QKeySequence>{QKeySequence(u"Ctrl+Shift+Z"_s)});
    QVERIFY(!redo->isEnabled());
    TDocumentEditor *editor = w.loadDocument(u"<P>one</P>\r\n<P>two</P>"_s);
    QVERIFY(!redo->isEnabled());

    // One edit in two places.
    vm::workspace::DocumentEdit edit;
    // Both places are given in the text as it is before the edit: "one" at 3 and "two" at 15.
    edit.replacements = {{3, 3, u"uno"_s}, {15, 3, u"dos"_s}};
    editor->applyEdit(edit);
    const QString edited = u"<P>uno</P>\r\n<P>dos</P>"_s;
    QCOMPARE(w.ds.text(), edited);
    QVERIFY(!redo->isEnabled());

    w.editing.Undo1Click(editor);
    // One undo reverts both places, and one redo below must bring both back.
    QCOMPARE(w.ds.text(), u"<P>one</P>\r\n<P>two</P>"_s);
    QTRY_VERIFY(redo->isEnabled());
    redo->trigger();
    QCOMPARE(w.ds.text(), edited);
    QTRY_VERIFY(!redo->isEnabled());

    // Ctrl+Shift+Z in the editor.
    w.editing.Undo1Click(editor);
    QTRY_VERIFY(redo->isEnabled());
    w.type(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.ds.text(), edited);
    QTRY_VERIFY(!redo->isEnabled());
    // With nothing to redo the key changes nothing.
    w.type(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.ds.text(), edited);

    // A new edit after an undo leaves nothing to redo.
    w.editing.Undo1Click(editor);
    QTRY_VERIFY(redo->isEnabled());
    editor->select(0, 0);
    // Typing after the undo starts a new history branch, and the undone edit can no longer be
    // redone.
    w.type(Qt::Key_X);
    QTRY_VERIFY(!redo->isEnabled());
    QCOMPARE(w.ds.text(), u"x<P>one</P>\r\n<P>two</P>"_s);

    // It follows the active document, and goes with the last one.
    w.editing.Undo1Click(editor);
    // Undoing the typed "x" gives something to redo again, which the switch of documents below
    // needs.
    QTRY_VERIFY(redo->isEnabled());
    w.newDocument(u"other"_s);
    QTRY_VERIFY(!redo->isEnabled());
    // There are two documents, so one step to the right from the second comes round to the first.
    w.editing.TabsRight();
    QCOMPARE(w.ds.GetEditor(), editor);
    QTRY_VERIFY(redo->isEnabled());
    // Clears the flags of all slots, so that closing everything asks nothing. Without a document
    // GetEditor() gives null and redo must be off.
    for (int slot = 0; slot < vm::workspace::SlotCount; ++slot)
        w.ds.setModified(false, slot);
    w.docs.CloseAll1Click();
    QVERIFY(!w.ds.GetEditor());
    QTRY_VERIFY(!redo->isEnabled());
}

QTEST_MAIN(TestEditorCommands)
#include "tst_editorcommands.moc"
