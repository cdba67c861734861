/*
 * Drives the style sheet wizard from the main window and compares the sheet inside it with the
 * document afterwards. Each test loads a document, hands the wizard's steps to answerNextDialog
 * and then calls CSSButtonClick, which opens the wizard, so the steps must be set up first.
 * Inside, the controls are turned into rules by Add, and OK writes the sheet to the document as a
 * style block. Line breaks are \r\n in sheetText() and in the document, but a single character in
 * StyleMemo, where caret positions are counted.
 */
#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"

#include "app/css/CSSMain.h"
#include "app/css/CssCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

// Has a style block with lower-case tags and a media attribute, so the tests can tell a block
// changed in place from a newly written one.
const QString page = u"<html><head>\r\n<style media=print>\r\n<!--\r\nP\t{\r\n\t\tcolor: red;\r\n"
                     "\t\t}\r\n-->\r\n</style>\r\n</head><body>x</body></html>"_s;

// Moves the caret and drops any selection. textCursor() returns a copy, so nothing moves until
// setTextCursor hands it back.
void putCaret(QPlainTextEdit *memo, int position)
{
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(position);
    memo->setTextCursor(cursor);
}

} // namespace

class TestCssWizard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void add_writesTheRuleHeadAndLinesOfItsControls();
    void ok_replacesTheFoundBlockInPlace_oneUndoRestoresIt();
    void cancelAndClose_leaveTheDocumentAsItWas_data();
    void cancelAndClose_leaveTheDocumentAsItWas();
    void editRule_rewritesTheRuleAndKeepsAVendorProperty();
    void leavingTheFirstPage_withAnEmptySheet_isRefused();
};

void TestCssWizard::add_writesTheRuleHeadAndLinesOfItsControls()
{
    MainWindowFixture f;
    f.loadDocument(u"<p>x</p>"_s);
    // Queued before the wizard opens, for the click on ColorMoreButton to take. The low byte is
    // red, so the edit must show #FF0000; with the bytes read the other way round it would show
    // #0000FF.
    f.ui.colourAnswers.enqueue(0x0000FF); // pure red, as 0x00BBGGRR
    answerNextDialog<TCSSMainForm>([&f](TCSSMainForm &w) {
        w.StyleClearButtonClick();
        w.SelectorCombo->setEditText(u"P"_s);
        w.ClassNameEdit->setText(u"intro"_s);
        w.FontWeightCombo->setCurrentIndex(w.FontWeightCombo->findText(u"bold"_s));
        click(w.ColorMoreButton);
        QCOMPARE(w.ColorEdit->text(), u"#FF0000"_s);
        // The combo shows the colour's name while the edit holds the hex form, and the rule below
        // is written with the hex form.
        QCOMPARE(w.ColorCombo->currentText(), u"red"_s);
        click(w.StyleAddButton);
        // Selector and class are joined with a dot, and font-weight comes before color.
        QCOMPARE(w.sheetText(),
                 u"P.intro\t{\r\n\t\tfont-weight: bold;\r\n\t\tcolor: #FF0000;\r\n\t\t}\r\n"_s);
        // Add empties the controls, Selector and Class Name too.
        QCOMPARE(w.SelectorCombo->currentText(), QString());
        QCOMPARE(w.ClassNameEdit->text(), QString());
        QCOMPARE(w.ColorEdit->text(), QString());
        // The caret stays in the rule: the next Add adds to it.
        w.FontSizeUnit->setCurrentIndex(w.FontSizeUnit->findText(u"pt"_s));
        w.FontSizeEdit->setValue(12);
        // Selector and Class Name are empty now, so no new rule head is written: font-size goes in
        // before the closing brace of P.intro.
        click(w.StyleAddButton);
        QCOMPARE(w.sheetText(), u"P.intro\t{\r\n\t\tfont-weight: bold;\r\n\t\tcolor: "
                                "#FF0000;\r\n\t\tfont-size: 12pt;\r\n\t\t}\r\n"_s);
        click(w.OKButton);
    });
    f.form.css().CSSButtonClick();
    // The document had no style block, so a new one with comment markers is put before its text,
    // and <p> follows the end tag without a line break.
    QCOMPARE(f.ds.text(), u"<STYLE TYPE=\"text/css\">\r\n<!--\r\nP.intro\t{\r\n\t\tfont-weight: "
                          "bold;\r\n\t\tcolor: #FF0000;\r\n\t\tfont-size: 12pt;\r\n\t\t}\r\n-->"
                          "\r\n</STYLE><p>x</p>"_s);
}

void TestCssWizard::ok_replacesTheFoundBlockInPlace_oneUndoRestoresIt()
{
    MainWindowFixture f;
    TDocumentEditor *editor = f.loadDocument(page);
    answerNextDialog<TCSSMainForm>([](TCSSMainForm &w) {
        // The sheet comes without the style tags, the comment markers and the line break before
        // the closing marker.
        QCOMPARE(w.sheetText(), u"P\t{\r\n\t\tcolor: red;\r\n\t\t}"_s);
        QVERIFY(w.OKButton->isEnabled());
        QVERIFY(w.AddStyleCheck->isChecked());
        w.StyleMemo->moveCursor(QTextCursor::End);
        // A plain \n in the memo reaches the document as \r\n.
        w.StyleMemo->insertPlainText(u"\nH1 { margin: 0 }"_s);
        click(w.OKButton);
    });
    f.form.css().CSSButtonClick();
    // The start tag keeps its media attribute, so the found block was reused; only its end tag is
    // written anew, in capitals.
    QCOMPARE(f.ds.text(), u"<html><head>\r\n<style media=print>\r\n<!--\r\nP\t{\r\n\t\tcolor: "
                          "red;\r\n\t\t}\r\nH1 { margin: 0 }\r\n-->\r\n</STYLE>\r\n</head><body>x"
                          "</body></html>"_s);
    QVERIFY(f.ds.isModified());
    editor->undo();
    QCOMPARE(f.ds.text(), page);
    // With nothing left to undo after one step, replacing the block was a single undo step.
    QVERIFY(!editor->canUndo());
}

void TestCssWizard::cancelAndClose_leaveTheDocumentAsItWas_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("the title bar's close") << 1;
    QTest::newRow("Escape") << 2;
}

void TestCssWizard::cancelAndClose_leaveTheDocumentAsItWas()
{
    QFETCH(int, how);
    MainWindowFixture f;
    TDocumentEditor *editor = f.loadDocument(page);
    // Selects "ml" of the html tag, so that a caret or selection moved by the wizard would show at
    // the end.
    editor->select(3, 2);
    answerNextDialog<TCSSMainForm>([how](TCSSMainForm &w) {
        w.SelectorCombo->setEditText(u"B"_s);
        // Gives the wizard a change to throw away; without it an unchanged document would prove
        // little.
        click(w.StyleAddButton);
        if (how == 0)
            click(w.CancelButton);
        else if (how == 1)
            w.close();
        else
            QTest::keyClick(&w, Qt::Key_Escape);
    });
    f.form.css().CSSButtonClick();
    // The window may disappear a little after the call returns, hence the retry. wizard() still
    // has to give an object after closing, as it is dereferenced here.
    QTRY_VERIFY(!f.form.css().wizard()->isVisible());
    QCOMPARE(f.ds.text(), page);
    QVERIFY(!f.ds.isModified());
    QVERIFY(!editor->canUndo());
    QCOMPARE(editor->selection().start, 3);
    QCOMPARE(editor->selection().length, 2);
}

void TestCssWizard::editRule_rewritesTheRuleAndKeepsAVendorProperty()
{
    MainWindowFixture f;
    // The vendor property and the !important colour are declarations that the controls do not take
    // over, while font-size is one they do.
    f.loadDocument(u"<style>\r\nP { -webkit-hyphens: auto; font-size: 12pt; color: red !important "
                   "}\r\nB { color: blue }\r\n</style>"_s);
    answerNextDialog<TCSSMainForm>([](TCSSMainForm &w) {
        QVERIFY(!w.EditRuleButton->isEnabled());
        // Position 5 lies just inside the first declaration of P, and a caret inside a rule is
        // what enables the Edit button.
        putCaret(w.StyleMemo, 5);
        QVERIFY(w.EditRuleButton->isEnabled());
        click(w.EditRuleButton);
        QCOMPARE(w.FontSizeEdit->value(), 12);
        QCOMPARE(w.FontSizeUnit->currentText(), u"pt"_s);
        w.FontWeightCombo->setCurrentIndex(w.FontWeightCombo->findText(u"bold"_s));
        click(w.StyleAddButton);
        // Declarations from the controls come first, font-weight and then font-size. The two the
        // controls did not take over follow in their old order, the last still without a
        // semicolon. The head "P {" and the B rule are unchanged.
        QCOMPARE(w.sheetText(), u"P {\r\n\t\tfont-weight: bold;\r\n\t\tfont-size: 12pt;\r\n"
                                "\t\t-webkit-hyphens: auto;\r\n\t\tcolor: red !important\r\n\t\t}"
                                "\r\nB { color: blue }"_s);
        // Typing in the sheet ends an edit: the next Add goes to the caret.
        putCaret(w.StyleMemo, int(w.StyleMemo->toPlainText().size()) - 2);
        // The caret stands two characters before the end, between "blue" and the closing brace, so
        // this edits the B rule.
        click(w.EditRuleButton);
        putCaret(w.StyleMemo, int(w.StyleMemo->toPlainText().size()));
        w.StyleMemo->insertPlainText(u" "_s);
        w.FontStyleCombo->setCurrentIndex(w.FontStyleCombo->findText(u"italic"_s));
        click(w.StyleAddButton);
        // The B rule is untouched and the new lines follow the typed space. "color: blue" is
        // written too because the controls still hold it from the edit that was broken off.
        QVERIFY(w.sheetText().endsWith(
            u"B { color: blue } \t\tfont-style: italic;\r\n\t\tcolor: blue;\r\n"_s));
        click(w.CancelButton);
    });
    f.form.css().CSSButtonClick();
}

void TestCssWizard::leavingTheFirstPage_withAnEmptySheet_isRefused()
{
    MainWindowFixture f;
    f.loadDocument(u"x"_s);
    answerNextDialog<TCSSMainForm>([&f](TCSSMainForm &w) {
        w.StyleClearButtonClick();
        w.PageControl->setCurrentIndex(1);
        // The switch is undone at once: the index is back at 0 and one message has been shown.
        QCOMPARE(w.PageControl->currentIndex(), 0);
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages.front().text,
                 u"Please add a selector before selecting properties."_s);
        w.SelectorCombo->setEditText(u"P"_s);
        // A selector alone is enough for Add to make a rule; the sheet is then no longer empty,
        // and the next page change passes without a second message.
        click(w.StyleAddButton);
        w.PageControl->setCurrentIndex(2);
        QCOMPARE(w.PageControl->currentIndex(), 2);
        QCOMPARE(f.ui.messages.size(), 1);
        click(w.CancelButton);
    });
    f.form.css().CSSButtonClick();
}

QTEST_MAIN(TestCssWizard)
#include "tst_csswizard.moc"
