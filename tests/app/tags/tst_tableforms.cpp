/*
 * Checks the dialogs for tables, cells, rows and columns and for turning text into a table, from
 * the command that opens them to the markup left in the document. A usual run loads a text, sets
 * the selection, queues a handler for the next dialog and then runs the command. That order
 * matters, because the dialog is opened and closed within the command, and the handler is what
 * closes it. One test builds the Table Constructor on its own to try its fields. Where an
 * operation stops or is cancelled, text, selection and undo state have to be as they were.
 */
#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"

#include "app/common/CommandRegistry.h"
#include "app/tags/HTMLColumn.h"
#include "app/tags/HTMLTable.h"
#include "app/tags/HTMLTextToTable.h"
#include "app/tags/HTML_TD.h"
#include "app/tags/TableColourGrid.h"
#include "app/tags/TableCommands.h"
#include "app/tags/TagCommandIds.h"
#include "app/tags/TagCommands.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <new>

using namespace vm::app;
using namespace Qt::StringLiterals;
namespace keys = vm::keys;
namespace settings = vm::settings;

namespace {

struct Window : MainWindowFixture {
    // The references are set from the base's window, which is made before them, so they hold as
    // long as the Window does.
    TagCommands &tags = form.tags();
    TableCommands &tables = form.tags().tables();

    bool showActive()
    {
        form.resize(1000, 600);
        return MainWindowFixture::showActive();
    }
    std::pair<int, int> selectionNow() const
    {
        const DesignSelection s = ds.selection();
        return {s.start, s.length};
    }
    void run(const char *id) { form.commands().run(QString::fromLatin1(id)); }
    // The document and its selection are as they were loaded: nothing changed, nothing to undo.
    void verifyUntouched(const QString &text, std::pair<int, int> selection)
    {
        QCOMPARE(ds.text(), text);
        QCOMPARE(selectionNow(), selection);
        // Comparing the text alone would miss a change that was made and taken back; the modified
        // flag and the undo list show it.
        QVERIFY(!ds.GetEditor()->isModified());
        QVERIFY(!ds.GetEditor()->canUndo());
    }
};

// The second row is one cell short, so the grid has to supply the missing cell.
const QString selectedTable = u"<table border=1 class=x><tr><td>a</td><td valign=top>b = c"
                              u"</td></tr>\r\n<tr><td>d</td></tr></table>"_s;

} // namespace

class TestTableForms : public QObject {
    Q_OBJECT
private slots:
    void quickTable_showsASelectedTableAndOkReplacesItInOneUndoStep();
    void quickTable_withNothingSelectedInsertsTheEmptyTableWhateverWasRecorded();
    void quickTable_throughTheGridLosesNothing_data();
    void quickTable_throughTheGridLosesNothing();
    void tableConstructor_editingRules();
    void cancel_inEachDialogLeavesTheDocumentAsItWas_data();
    void cancel_inEachDialogLeavesTheDocumentAsItWas();
    void ctrlClickOnTD_opensTheCellDialogAndWritesBothTags();
    void plainClickOnTR_offersTheAlignmentList();
    void columnButton_withNothingChangedInsertsColgroup();
    void textToTable_stopsLeaveTheSelectionAsItWas();
    void textToTable_insertsTheTableAsOneStep();
    void aDialogThatCannotBeMade_saysSoAndDoesNothingElse();
};

void TestTableForms::quickTable_showsASelectedTableAndOkReplacesItInOneUndoStep()
{
    Window w;
    const QString text = u"before\r\n"_s + selectedTable + u"\r\nafter"_s;
    TDocumentEditor *editor = w.loadDocument(text);
    // The 8 is the length of "before" with its line break, so the selection holds exactly the
    // table.
    editor->select(8, int(selectedTable.size()));
    answerNextDialog<THTMLTableForm>([](THTMLTableForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Table Constructor"_s);
        QCOMPARE(form.ColsEdit->value(), 2);
        QCOMPARE(form.RowsEdit->value(), 2);
        QCOMPARE(form.BorderEdit->value(), 1);
        QCOMPARE(form.cellItem(0, 0)->text(), u"a"_s);
        QCOMPARE(form.cellItem(0, 1)->text(), u"b = c"_s);
        QCOMPARE(form.cellItem(1, 0)->text(), u"d"_s);
        // The second row's missing cell is there to fill.
        QVERIFY(form.cellItem(1, 1)->flags() & Qt::ItemIsEditable);
        // The vertical button of the cell shows its alignment.
        form.StringGrid->setCurrentCell(1, 1);
        // Grid row 0 holds the column widths, so grid cell (1, 1) is cellItem(0, 1), the one with
        // valign=top. cellItem counts table rows without the width row.
        QVERIFY(form.ValignTopButton->isChecked());
        click(form.OKButton);
    });
    w.tables.MakeTableButtonClick(editor);
    // The line break after the selection ends the new table's last line.
    const QString table = u"<TABLE BORDER=1 class=x>\r\n<TR>\r\n<TD>a</TD>\r\n"
                          u"<TD VALIGN=TOP>b = c</TD>\r\n</TR>\r\n<TR>\r\n<TD>d</TD>\r\n"
                          u"<TD></TD>\r\n</TR>\r\n</TABLE>"_s;
    QCOMPARE(w.ds.text(), u"before\r\n"_s + table + u"\r\nafter"_s);
    QCOMPARE(w.selectionNow(), std::make_pair(8 + int(table.size()), 0));
    QCOMPARE(w.tags.LastStartTag, table);
    // One undo takes the table out and gives the old one back.
    editor->undo();
    QCOMPARE(w.ds.text(), text);
    // Taking out the old table and putting in the new one must be a single undo step, so nothing
    // is left to undo here.
    QVERIFY(!editor->canUndo());
}

void TestTableForms::quickTable_withNothingSelectedInsertsTheEmptyTableWhateverWasRecorded()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(u"x"_s);
    editor->select(1, 0);
    // A recorded Alt or Ctrl does not cut the table short.
    w.tags.LastClickShift = {false, true, true};
    answerNextDialog<THTMLTableForm>([](THTMLTableForm &form) {
        QVERIFY(form.PercentCheck->isChecked());
        QCOMPARE(form.PCPanel->text(), u"%"_s);
        QVERIFY(form.NoBGCheck->isChecked());
        QCOMPARE(form.ColourPanel->text(), u"Clear"_s);
        QVERIFY(form.RowLeftRadio->isChecked());
        click(form.OKButton);
    });
    w.run(vm::app::ids::TagsMakeTableButtonClick);
    // The preset size is one row of two cells. The ticked percent box writes no WIDTH by itself,
    // and the ticked no-background box writes no BGCOLOR.
    QCOMPARE(w.ds.text(), u"x<TABLE>\r\n<TR>\r\n<TD></TD>\r\n<TD></TD>\r\n</TR>\r\n</TABLE>\r\n"_s);
    QCOMPARE(w.tags.LastClickShift, (vm::tags::ClickModifiers{false, true, true}));

    // With "AutoInsertTab" on, rows are indented once and cells twice.
    settings::write(keys::AutoInsertTab, true);
    w.loadDocument(QString());
    answerNextDialog<THTMLTableForm>([](THTMLTableForm &form) { click(form.OKButton); });
    w.run(vm::app::ids::TagsMakeTableButtonClick);
    QVERIFY(w.ds.text().startsWith(u"<TABLE>\r\n\t<TR>\r\n\t\t<TD></TD>"_s));
}

void TestTableForms::quickTable_throughTheGridLosesNothing_data()
{
    QTest::addColumn<QString>("table");
    // The end tags of cells and rows are left out; a runs down into the second row and b across
    // two columns, so a cell's place in the grid differs from its place in the markup.
    QTest::newRow("spans") << u"<table><tr><th rowspan=2>a<th colspan=2>b\r\n<tr><td>c<td>d\r\n"
                              u"<tr><td>e<td>f</table>"_s;
    // Holds what a plain grid of texts could lose: head and body sections, a comment, a header
    // cell among data cells, a row alignment and a table inside a cell.
    QTest::newRow("kinds and kept markup")
        << u"<table id=t><thead><tr><th>h<td class=x>d</tr></thead><!-- c -->"
           u"<tbody><tr align=justify><td><table><tr><td>in</table><th>x</tbody></table>"_s;
}

void TestTableForms::quickTable_throughTheGridLosesNothing()
{
    QFETCH(QString, table);
    Window w;
    w.loadDocument(table)->select(0, int(table.size()));
    answerNextDialog<THTMLTableForm>([](THTMLTableForm &form) { click(form.OKButton); });
    w.run(vm::app::ids::TagsMakeTableButtonClick);
    // What OK writes is what the generator writes of the table read: the grid keeps it all.
    const auto parse = vm::tags::parseTableMarkup(table);
    QVERIFY(parse);
    // Both sides use the same parser and generator, so a difference can come only from the way
    // through the form. The false asks for the long layout with a line per cell; true, used
    // further down, keeps a row on one line.
    QCOMPARE(w.ds.text(), vm::tags::buildTableMarkup(parse->model, false, u""));
}

void TestTableForms::tableConstructor_editingRules()
{
    THTMLTableForm form;
    form.show();
    // Focus moves only in the active window.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Columns and rows follow their fields; the width row stays on top.
    form.ColsEdit->setValue(3);
    form.RowsEdit->setValue(2);
    QCOMPARE(form.StringGrid->columnCount(), 3);
    QCOMPARE(form.StringGrid->rowCount(), 3);
    // A "%" typed in the width field asks for percent; letters do not go in.
    form.PercentCheck->setChecked(false);
    QCOMPARE(form.PCPanel->text(), QString());
    form.WidthEdit->setFocus();
    form.WidthEdit->selectAll();
    QTest::keyClicks(form.WidthEdit, u"5x0%"_s);
    // Of "5x0%" the 5 and 0 reach the field, the x is refused and the % ticks the box, so the
    // value is 50 with percent on.
    QCOMPARE(form.WidthEdit->value(), 50);
    QVERIFY(form.PercentCheck->isChecked());
    QCOMPARE(form.PCPanel->text(), u"%"_s);
    // Clicking the panel goes to the width field.
    form.CaptionEdit->setFocus();
    QTest::mouseClick(form.PCPanel, Qt::LeftButton);
    QTRY_VERIFY(form.WidthEdit->hasFocus());
    // The width row's field: "WIDTH=" to begin with, the number stored.
    form.editColumnWidth(1);
    QVERIFY(form.WidthRowEdit->isVisible());
    QCOMPARE(form.WidthRowEdit->text(), u"WIDTH="_s);
    // The keys are added behind the "WIDTH=" already there, so the field must open with its caret
    // at the end and nothing selected.
    QTest::keyClicks(form.WidthRowEdit, u"40"_s);
    QTest::keyClick(form.WidthRowEdit, Qt::Key_Return);
    QCOMPARE(form.StringGrid->item(0, 1)->text(), u"WIDTH=40"_s);
    // Return ends the editing of the field and must not close the dialog as well.
    QVERIFY(form.isVisible());
    // A cell's buttons and the row's radios.
    form.StringGrid->setCurrentCell(2, 0);
    form.cellItem(1, 0)->setText(u"t"_s);
    QTest::mouseClick(form.RightButton, Qt::LeftButton);
    QTest::mouseClick(form.ValignBotButton, Qt::LeftButton);
    QTest::mouseClick(form.NoWrapCheck, Qt::LeftButton);
    QCOMPARE(form.cellItem(1, 0)->background().color(), QColor(255, 255, 0));
    form.StringGrid->setCurrentCell(2, 1);
    // Row settings go to the row of the current cell, here the second row of the table.
    QTest::mouseClick(form.RowCentreRadio, Qt::LeftButton);
    // A colour from the grid.
    QTest::mouseClick(form.DropButton1, Qt::LeftButton);
    QVERIFY(form.BackColourGrid->isVisible());
    // Picking a colour closes the grid and unticks the no-background box by itself; place 8 is
    // Silver, as the markup below shows.
    QTest::mouseClick(form.BackColourGrid->cell(8), Qt::LeftButton);
    QVERIFY(!form.BackColourGrid->isVisible());
    QVERIFY(!form.NoBGCheck->isChecked());
    QCOMPARE(form.ColourPanel->text(), QString());
    const QString table = vm::tags::buildTableMarkup(form.model(), true, u"");
    // Traced from the steps above: 40 was entered for column 1, counted from 0, and is written in
    // the first row only; the clicks on cell t give NOWRAP, RIGHT and BOTTOM; the radio centres
    // the second row. The percentage is quoted, while plain numbers and names are not.
    QCOMPARE(table, u"<TABLE BGCOLOR=Silver WIDTH=\"50%\">\r\n"
                    u"<TR><TD></TD><TD WIDTH=40></TD><TD></TD></TR>\r\n"
                    u"<TR ALIGN=CENTER><TD NOWRAP ALIGN=RIGHT VALIGN=BOTTOM>t</TD><TD></TD>"
                    u"<TD></TD></TR>\r\n</TABLE>\r\n"_s);
    form.NoBGCheck->setChecked(true);
    QCOMPARE(form.ColourPanel->text(), u"Clear"_s);
}

void TestTableForms::cancel_inEachDialogLeavesTheDocumentAsItWas_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Quick Table") << QString::fromLatin1(vm::app::ids::TagsMakeTableButtonClick)
                                 << u"THTMLTableForm"_s;
    QTest::newRow("cell") << u"cell"_s << u"THTMLTDForm"_s;
    QTest::newRow("column") << QString::fromLatin1(vm::app::ids::TagsColgroupButtonClick)
                            << u"THTMLColumnForm"_s;
    QTest::newRow("Text to Table")
        << QString::fromLatin1(vm::app::ids::TagsTableFromTextButtonClick) << u"TTextToTableForm"_s;
    // The same command as the row before, but here Text to Table is accepted and the second
    // dialog, the Table Constructor, is cancelled.
    QTest::newRow("Table Constructor after Text to Table")
        << QString::fromLatin1(vm::app::ids::TagsTableFromTextButtonClick) << u"THTMLTableForm"_s;
}

void TestTableForms::cancel_inEachDialogLeavesTheDocumentAsItWas()
{
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    Window w;
    const QString text = u"one#two\r\n"_s + selectedTable;
    TDocumentEditor *editor = w.loadDocument(text);
    editor->select(0, 7);
    QString shown;
    // Taking a QDialog lets one handler serve the four forms. The class name comes from the meta
    // object of the real form, and section keeps the part after the last "::", so a namespace in
    // front does not matter.
    const auto cancelIt = [&shown](QDialog &form) {
        shown = QString::fromLatin1(form.metaObject()->className()).section(u"::"_s, -1);
        form.reject();
    };
    if (dialog == u"THTMLTableForm"_s && command != QLatin1String(ids::TagsMakeTableButtonClick)) {
        answerNextDialog<TTextToTableForm>([&](TTextToTableForm &form) {
            // The handler for the second dialog is set up before OK is clicked, because that click
            // is what leads to it.
            answerNextDialog<THTMLTableForm>(cancelIt);
            click(form.OKButton);
        });
    } else if (dialog == u"THTMLTableForm"_s) {
        answerNextDialog<THTMLTableForm>(cancelIt);
    } else if (dialog == u"THTMLTDForm"_s) {
        answerNextDialog<THTMLTDForm>(cancelIt);
    } else if (dialog == u"THTMLColumnForm"_s) {
        answerNextDialog<THTMLColumnForm>(cancelIt);
    } else {
        answerNextDialog<TTextToTableForm>(cancelIt);
    }
    if (command == u"cell"_s)
        w.tables.ShowCellTagDialog(u"TD"_s);
    else
        w.form.commands().run(command);
    // An empty name here would mean that no dialog came up, which the check of an untouched
    // document alone would not notice.
    QCOMPARE(shown, dialog);
    w.verifyUntouched(text, {0, 7});
    QVERIFY(w.ui.messages.isEmpty());
}

void TestTableForms::ctrlClickOnTD_opensTheCellDialogAndWritesBothTags()
{
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.loadDocument(u"a cell b"_s);
    editor->select(2, 4);
    QToolButton *td = w.tags.button(QString::fromLatin1(ids::TagsTDButtonClick));
    QVERIFY(td);
    QCOMPARE(td->toolTip(), u"Table Data <TD>\r\n(Ctrl for full choice)"_s);
    answerNextDialog<THTMLTDForm>([](THTMLTDForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark"_s);
        QVERIFY(!form.CharEdit->isEnabled());
        form.AlignCombo->setCurrentText(u"CHAR"_s);
        QVERIFY(form.CharEdit->isEnabled());
        form.CharEdit->setText(u"."_s);
        form.CharOffEdit->setValue(2);
        QVERIFY(form.AxisEdit->isVisibleTo(&form));
        click(form.OKButton);
    });
    QTest::mouseClick(td, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(w.ds.text(), u"a <TD ALIGN=CHAR CHAR=\".\" CHAROFF=2>cell</TD> b"_s);
    // The caret ends up before the end tag: 2 characters of "a ", 34 of the start tag and 4 of
    // "cell" make 40.
    QCOMPARE(w.selectionNow(), std::make_pair(40, 0));

    // A row's dialog hides what a row cannot have.
    answerNextDialog<THTMLTDForm>([](THTMLTDForm &form) {
        QVERIFY(!form.AxisEdit->isVisibleTo(&form));
        QVERIFY(!form.NoWrapCheck->isVisibleTo(&form));
        QTest::mouseClick(form.BGColourGrid->cell(7), Qt::LeftButton);
        QVERIFY(!form.NoneCheck->isChecked());
        click(form.OKButton);
    });
    editor->select(0, 0);
    QTest::mouseClick(w.tags.button(QString::fromLatin1(ids::TagsTRButtonClick)), Qt::LeftButton,
                      Qt::ControlModifier);
    QVERIFY(w.ds.text().startsWith(u"<TR BGCOLOR=Gray></TR>a <TD"_s));
}

void TestTableForms::plainClickOnTR_offersTheAlignmentList()
{
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.loadDocument(u"row"_s);
    editor->select(0, 3);
    QToolButton *tr = w.tags.button(QString::fromLatin1(ids::TagsTRButtonClick));
    QVERIFY(tr);
    w.form.ButtonsPage->setCurrentIndex(4);
    QTest::mouseClick(tr, Qt::LeftButton);
    QListWidget *list = w.tags.AlignListBox;
    QTRY_VERIFY(list->isVisible());
    // The start tag waits unfinished as "<TR"; picking RIGHT completes it to <TR ALIGN=RIGHT> and
    // puts it with its end tag around the selection.
    QCOMPARE(w.tags.AlignStem, u"<TR"_s);
    QListWidgetItem *right = list->findItems(u"RIGHT"_s, Qt::MatchExactly).value(0);
    QVERIFY(right);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(right).center());
    QCOMPARE(w.ds.text(), u"<TR ALIGN=RIGHT>row</TR>"_s);
    QVERIFY(!list->isVisible());
}

void TestTableForms::columnButton_withNothingChangedInsertsColgroup()
{
    Window w;
    w.loadDocument(QString());
    w.tags.LastClickShift = {false, true, false};
    answerNextDialog<THTMLColumnForm>([](THTMLColumnForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Columns"_s);
        QVERIFY(form.ColgroupCheck->isChecked());
        QCOMPARE(form.SpanEdit->value(), 1);
        QCOMPARE(form.CharEdit->text(), u"."_s);
        click(form.OKButton);
    });
    w.run(vm::app::ids::TagsColgroupButtonClick);
    // The preset span of 1 and the preset "." are not written, the recorded modifier plays no
    // part, and no end tag is added.
    QCOMPARE(w.ds.text(), u"<COLGROUP>"_s);
}

void TestTableForms::textToTable_stopsLeaveTheSelectionAsItWas()
{
    const QString noText = u"No text has been selected for the table."_s;
    {
        // Nothing selected, or only empty lines.
        Window w;
        TDocumentEditor *editor = w.loadDocument(u"a\r\n\r\n\r\nb"_s);
        // The pair {1, 0} selects nothing; {1, 6} covers the three line breaks between a and b, 2
        // characters each.
        for (const auto &[start, length] : {std::pair{1, 0}, {1, 6}}) {
            editor->select(start, length);
            w.run(vm::app::ids::TagsTableFromTextButtonClick);
            w.verifyUntouched(u"a\r\n\r\n\r\nb"_s, {start, length});
        }
        QCOMPARE(w.ui.texts(), (QStringList{noText, noText}));
    }
    {
        // The pattern needs a line after it.
        Window w;
        TDocumentEditor *editor = w.loadDocument(u"#  ]\r\nrest"_s);
        // Only the pattern line is selected; "rest" lies outside and does not count as text for
        // the table.
        editor->select(0, 4);
        answerNextDialog<TTextToTableForm>([](TTextToTableForm &form) {
            form.TopIsTemplateCheck->setChecked(true);
            // With the first line taken as the pattern, the table's own rows begin at the second,
            // and the caption of the header box says so.
            QCOMPARE(form.HeaderCheck->text(), u"2nd row is &header"_s);
            click(form.OKButton);
        });
        w.run(vm::app::ids::TagsTableFromTextButtonClick);
        w.verifyUntouched(u"#  ]\r\nrest"_s, {0, 4});
        QCOMPARE(w.ui.texts(), QStringList{noText});
    }
    {
        // A pattern line starting with a letter: No stops.
        Window w;
        TDocumentEditor *editor = w.loadDocument(u"a  b\r\nx  y"_s);
        // Ten characters: two lines of 4 and the line break of 2, so there is text after the
        // pattern line and the question is reached.
        editor->select(0, 10);
        w.ui.answers.enqueue(MessageButton::No);
        answerNextDialog<TTextToTableForm>([](TTextToTableForm &form) {
            form.TopIsTemplateCheck->setChecked(true);
            click(form.OKButton);
        });
        w.run(vm::app::ids::TagsTableFromTextButtonClick);
        w.verifyUntouched(u"a  b\r\nx  y"_s, {0, 10});
        QCOMPARE(w.ui.messages.size(), 1);
        QCOMPARE(w.ui.messages[0].text,
                 u"First line does not appear to be a template line.\r\nContinue anyway?"_s);
        QCOMPARE(w.ui.messages[0].buttons, MessageButton::Yes | MessageButton::No);
        QCOMPARE(w.ui.messages[0].icon, MessageIcon::Question);
    }
}

void TestTableForms::textToTable_insertsTheTableAsOneStep()
{
    Window w;
    // The indent setting is left alone: the table is indented with a Tab all the same.
    settings::write(keys::AutoInsertTab, false);
    const QString text = u"x\r\na#b]c\r\nd[e\r\ny"_s;
    TDocumentEditor *editor = w.loadDocument(text);
    editor->select(3, 11);
    w.tags.LastClickShift = {false, true, false};
    answerNextDialog<TTextToTableForm>([](TTextToTableForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Text to Table"_s);
        QCOMPARE(form.VertAlignCombo->currentText(), u"MIDDLE"_s);
        QVERIFY(form.CompactFormatCheck->isChecked());
        answerNextDialog<THTMLTableForm>([](THTMLTableForm &table) {
            QCOMPARE(table.cellItem(0, 2)->text(), u"c"_s);
            QCOMPARE(table.cellItem(1, 1)->text(), u"e"_s);
            click(table.OKButton);
        });
        click(form.OKButton);
    });
    w.run(vm::app::ids::TagsTableFromTextButtonClick);
    // The mark before a cell sets its alignment: # leaves it plain, ] gives RIGHT and [ gives
    // CENTER. The second line has only two cells, so an empty third is added. The compact layout
    // puts a row on one line.
    QCOMPARE(w.ds.text(), u"x\r\n<TABLE>\r\n\t<TR><TD>a</TD><TD>b</TD><TD ALIGN=RIGHT>c</TD></TR>"
                          u"\r\n\t<TR><TD>d</TD><TD ALIGN=CENTER>e</TD><TD></TD></TR>\r\n"
                          u"</TABLE>\r\ny"_s);
    QVERIFY(!settings::read(keys::AutoInsertTab));
    editor->undo();
    QCOMPARE(w.ds.text(), text);
    QVERIFY(!editor->canUndo());
}

void TestTableForms::aDialogThatCannotBeMade_saysSoAndDoesNothingElse()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(u"abc"_s);
    editor->select(0, 3);
    // Throwing std::bad_alloc at the moment a dialog is about to be made plays out a lack of
    // memory without using any up.
    w.tables.beforeMakingDialog = [] { throw std::bad_alloc(); };
    w.run(vm::app::ids::TagsMakeTableButtonClick);
    w.tables.ShowCellTagDialog(u"TD"_s);
    w.verifyUntouched(u"abc"_s, {0, 3});
    // One message for each of the two ways in, the command and the direct call; an exception that
    // got through would end the test earlier.
    QCOMPARE(w.ui.messages.size(), 2);
    QCOMPARE(w.ui.messages[0].text,
             u"Not enough memory to show this form.\r\nClose some windows and try again"_s);
}

QTEST_MAIN(TestTableForms)
#include "tst_tableforms.moc"
