/*
 * Drives the text-changing commands of the main window through its command registry and checks the
 * document afterwards. The usual path is to load a text, set a selection, run a command by id,
 * compare text and selection, then undo once to show that the whole change was a single step. The
 * change-case command asks through a dialog, so those tests replace the shift-key check and
 * prepare the dialog's answer before they run it. Further tests cover commands with nothing to do,
 * which must leave text, modified flag and undo history alone, and the text-only view, which fills
 * a report panel instead of the document.
 */
#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"

#include "app/common/CommandRegistry.h"
#include "app/common/ReportPanel.h"
#include "app/tags/HTMLChangeCaseForm.h"
#include "app/tags/TextTransformCommandIds.h"
#include "app/tags/TextTransformCommands.h"
#include "app/workspace/mainwindow/ButtonPage.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

struct Window : MainWindowFixture {
    void run(const char *id) { form.commands().run(QString::fromLatin1(id)); }
    // Turns the selection into a pair so that QCOMPARE can set it against an expected Selection in
    // one go, start first and length second.
    std::pair<int, int> selectionNow() const
    {
        const DesignSelection s = ds.selection();
        return {s.start, s.length};
    }
};

using Selection = std::pair<int, int>;

} // namespace

class TestTextTransforms : public QObject {
    Q_OBJECT
private slots:
    void commandsWaitForADocument();
    void shiftTakesUpperCaseUnasked();
    void cancelChangesNothing();
    void dialogModes_data();
    void dialogModes();
    void eachCommandIsOneUndoStep_data();
    void eachCommandIsOneUndoStep();
    void nothingToChangeAddsNoStep_data();
    void nothingToChangeAddsNoStep();
    void textOnlyFillsTheReportViewUntilItCloses();
};

void TestTextTransforms::commandsWaitForADocument()
{
    Window w;
    const char *const commands[] = {ids::EditChangeCase,       ids::EditTagCase,
                                    ids::EditTagCaseUpper,     ids::EditTagCaseLower,
                                    ids::EditRemoveLinespaces, ids::EditRemoveComments,
                                    ids::EditRemoveIndents,    ids::ScriptsPerlComment,
                                    ids::ScriptsPerlUncomment, ids::ViewTextOnly};
    // The id goes along as the failure text, since the loop would not otherwise show which command
    // was enabled too early.
    for (const char *id : commands)
        QVERIFY2(!w.form.commands().action(id)->isEnabled(), id);
    TextTransformCommands &t = w.form.transforms();
    QVERIFY(t.PerlCommentButton && t.PerlNoCommentButton);
    QCOMPARE(t.PerlCommentButton->text(), u"#"_s);
    QCOMPARE(t.PerlCommentButton->toolTip(), u"Perl Comment (#)"_s);
    QCOMPARE(t.PerlNoCommentButton->toolTip(), u"Remove Perl Comments"_s);
    // Checks the parent widget, so moving the button to another page of the button bar breaks this
    // test even if the button still works.
    QCOMPARE(t.PerlCommentButton->parentWidget(), w.form.buttonPage(9));
    QVERIFY(!t.PerlCommentButton->isEnabled());
    // Loading any text is enough; the same ids that were disabled above must now be enabled, and
    // the button must follow its command.
    w.loadDocument(u"x"_s);
    for (const char *id : commands)
        QVERIFY2(w.form.commands().action(id)->isEnabled(), id);
    QVERIFY(t.PerlCommentButton->isEnabled());
}

void TestTextTransforms::shiftTakesUpperCaseUnasked()
{
    Window w;
    // Replaces the keyboard query, so the result does not hang on a key really being down. It must
    // be set before the command runs.
    w.form.transforms().shiftHeld = [] { return true; };
    // The escape takes exactly four hex digits, so the word ends in a sharp s followed by a plain
    // e.
    TDocumentEditor *editor = w.loadDocument(u"ab cd stra\u00dfe"_s);
    editor->select(1, 12);
    w.run(ids::EditChangeCase); // no dialog: one would fail the test
    QCOMPARE(w.ds.text(), u"aB CD STRASSE"_s);
    // Upper-casing the sharp s gives SS, so the 11 characters from position 1 become 12. The
    // selection has to grow with the text to cover the whole result.
    QCOMPARE(w.selectionNow(), Selection(1, 12));
    editor->undo();
    QCOMPARE(w.ds.text(), u"ab cd stra\u00dfe"_s);
    // One undo brought the old text back and none is left, so the replacement was a single step.
    QVERIFY(!editor->canUndo());
}

void TestTextTransforms::cancelChangesNothing()
{
    Window w;
    w.form.transforms().shiftHeld = [] { return false; };
    TDocumentEditor *editor = w.loadDocument(u"hello world"_s);
    editor->select(0, 5);
    // Starts false and is set only inside the dialog handler, so the later check also fails if no
    // dialog came up. The handler holds it by reference, which works because the dialog is
    // answered before run() returns.
    bool startsOnUpper = false;
    answerNextDialog<TChangeCaseForm>([&startsOnUpper](TChangeCaseForm &f) {
        startsOnUpper = f.UCButton->isChecked();
        QCOMPARE(f.windowTitle(), u"Vellumark - Change Case"_s);
        f.LCButton->setChecked(true);
        click(f.CancelButton);
    });
    w.run(ids::EditChangeCase);
    QVERIFY(startsOnUpper);
    QCOMPARE(w.ds.text(), u"hello world"_s);
    QVERIFY(!editor->isModified());
    QVERIFY(!editor->canUndo());
}

// The button column holds the object name of a radio button, which dialogModes() looks up with
// findChild. Before and after are the selected part only; the test puts the brackets round it.
void TestTextTransforms::dialogModes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Eight characters become nine here, so this row also shows the selection growing from length
    // 8 to 9.
    QTest::newRow("upper") << u"UCButton"_s << u"Stra\u00dfe x"_s << u"STRASSE X"_s;
    QTest::newRow("lower") << u"LCButton"_s << u"\u00c9T\u00c9 X"_s << u"\u00e9t\u00e9 x"_s;
    // Only the first letter of the selection stays a capital; the word after the full stop goes to
    // lower case too.
    QTest::newRow("sentence") << u"SCButton"_s << u"THE END. NEXT"_s << u"The end. next"_s;
    // Both spaces must survive, so the words may not be split and joined again with single ones.
    QTest::newRow("initial") << u"ICButton"_s << u"hello  world"_s << u"Hello  World"_s;
    // A hyphen does not begin a new word, so the second part keeps its small letter.
    QTest::newRow("initial hyphen") << u"ICButton"_s << u"one-two"_s << u"One-two"_s;
    // The letters a, B and c swap case, while the accented one is expected to stay as it is.
    QTest::newRow("toggle") << u"TCButton"_s << u"aBc \u00e9"_s << u"AbC \u00e9"_s;
}

void TestTextTransforms::dialogModes()
{
    QFETCH(QString, button);
    QFETCH(QString, before);
    QFETCH(QString, after);
    Window w;
    w.form.transforms().shiftHeld = [] { return false; };
    // The brackets lie just outside the selection, so a change that reaches one character too far
    // shows up in the comparison.
    TDocumentEditor *editor = w.loadDocument(u"<"_s + before + u">"_s);
    editor->select(1, int(before.size()));
    answerNextDialog<TChangeCaseForm>([button](TChangeCaseForm &f) {
        f.findChild<QRadioButton *>(button)->setChecked(true);
        click(f.OKButton);
    });
    w.run(ids::EditChangeCase);
    QCOMPARE(w.ds.text(), u"<"_s + after + u">"_s);
    QCOMPARE(w.selectionNow(), Selection(1, int(after.size())));
    editor->undo();
    QCOMPARE(w.ds.text(), u"<"_s + before + u">"_s);
    QVERIFY(!editor->canUndo());
}

void TestTextTransforms::eachCommandIsOneUndoStep_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("before");
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<QString>("after");
    QTest::addColumn<Selection>("selectionAfter");
    // Tag names, attribute names and the unquoted value change, but the quoted value, the text and
    // the script's body do not; the a<b in the script must not be taken for a tag. The length
    // stays the same, and so does the selection.
    QTest::newRow("tag case upper")
        << QString::fromLatin1(ids::EditTagCaseUpper)
        << u"<p align=left class='x'>Text</p>\r\n<script>if (a<b) c();</script>"_s
        << Selection(3, 5)
        << u"<P ALIGN=LEFT CLASS='x'>Text</P>\r\n<SCRIPT>if (a<b) c();</SCRIPT>"_s
        << Selection(3, 5);
    // The PHP block is left alone, because lowering $Title would name a different variable.
    QTest::newRow("tag case lower")
        << QString::fromLatin1(ids::EditTagCaseLower) << u"<B>X</B> <?php echo $Title; ?>"_s
        << Selection(0, 0) << u"<b>X</b> <?php echo $Title; ?>"_s << Selection(0, 0);
    // A run of line breaks loses one: two become one, three become two. That takes four characters
    // out before the selected c, which moves from 12 to 8.
    QTest::newRow("linespaces") << QString::fromLatin1(ids::EditRemoveLinespaces)
                                << u"a\r\n\r\nb\r\n\r\n\r\nc"_s << Selection(12, 1)
                                << u"a\r\nb\r\n\r\nc"_s << Selection(8, 1);
    // The plain comment is ten characters long, so the selected b moves from 11 to 1. The
    // conditional comment stays.
    QTest::newRow("comments") << QString::fromLatin1(ids::EditRemoveComments)
                              << u"a<!-- c -->b<!--[if IE]>x<![endif]-->"_s << Selection(11, 1)
                              << u"ab<!--[if IE]>x<![endif]-->"_s << Selection(1, 1);
    // Leading blanks go, also on a line that holds nothing else, and so does the tab before z,
    // though the space beside it stays. Six characters vanish before z, which moves from 13 to 7.
    QTest::newRow("indents") << QString::fromLatin1(ids::EditRemoveIndents)
                             << u"  x\r\n \t\r\n\ty \tz"_s << Selection(13, 1) << u"x\r\n\r\ny z"_s
                             << Selection(7, 1);
    // The selection of 8 ends exactly where the line c3 begins, and that line must not get a mark.
    // Two marks make the selection 10 long.
    QTest::newRow("perl comment") << QString::fromLatin1(ids::ScriptsPerlComment)
                                  << u"a1\r\nb2\r\nc3\r\nd4"_s << Selection(0, 8)
                                  << u"#a1\r\n#b2\r\nc3\r\nd4"_s << Selection(0, 10);
    // The selection ends after b2, so the third line keeps its mark. Two marks fewer take the
    // length from 8 to 6.
    QTest::newRow("perl uncomment")
        << QString::fromLatin1(ids::ScriptsPerlUncomment) << u"#a1\r\n#b2\r\n#c3"_s
        << Selection(0, 8) << u"a1\r\nb2\r\n#c3"_s << Selection(0, 6);
}

void TestTextTransforms::eachCommandIsOneUndoStep()
{
    QFETCH(QString, id);
    QFETCH(QString, before);
    // The alias is needed in this macro: a pair type written out has a comma, which would split
    // the macro's arguments.
    QFETCH(Selection, selection);
    QFETCH(QString, after);
    QFETCH(Selection, selectionAfter);
    Window w;
    TDocumentEditor *editor = w.loadDocument(before);
    editor->select(selection.first, selection.second);
    w.form.commands().run(id);
    QCOMPARE(w.ds.text(), after);
    QCOMPARE(w.selectionNow(), selectionAfter);
    QVERIFY(editor->isModified());
    QVERIFY(w.ui.messages.isEmpty());
    editor->undo();
    QCOMPARE(w.ds.text(), before);
    QVERIFY(!editor->canUndo());
}

void TestTextTransforms::nothingToChangeAddsNoStep_data()
{
    // An empty message column means that the command must stay silent.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("tag case") << QString::fromLatin1(ids::EditTagCaseLower) << u"<b>plain</b>"_s
                              << QString();
    QTest::newRow("no comment") << QString::fromLatin1(ids::EditRemoveComments)
                                << u"<P>no comment</P>"_s << u"No comments found"_s;
    // The comment inside the script and the conditional one are both kept, so the command reports
    // the same as for a page without comments.
    QTest::newRow("only kept comments")
        << QString::fromLatin1(ids::EditRemoveComments)
        << u"<SCRIPT><!-- hide --></script >\r\n<!--[if IE]>x<![endif]-->"_s
        << u"No comments found"_s;
    QTest::newRow("linespaces") << QString::fromLatin1(ids::EditRemoveLinespaces) << u"ab\r\ncd"_s
                                << QString();
    // The test selects one character, and a selection within a single line is not enough for this
    // command to add marks.
    QTest::newRow("perl in one line")
        << QString::fromLatin1(ids::ScriptsPerlComment) << u"abc\r\ndef"_s << QString();
}

void TestTextTransforms::nothingToChangeAddsNoStep()
{
    QFETCH(QString, id);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // Runs with both states of the flag, because a command that does nothing may neither set nor
    // clear it. A new window per pass keeps undo steps and messages from carrying over.
    for (const bool wasModified : {false, true}) {
        Window w;
        TDocumentEditor *editor = w.loadDocument(text);
        editor->select(1, 1);
        editor->setModified(wasModified);
        w.form.commands().run(id);
        QCOMPARE(w.ds.text(), text);
        QCOMPARE(editor->isModified(), wasModified);
        QVERIFY(!editor->canUndo());
        QCOMPARE(w.selectionNow(), Selection(1, 1));
        QCOMPARE(w.ui.messages.size(), message.isEmpty() ? 0 : 1);
        // Guards the index below, as the list is empty when no message is expected.
        if (!message.isEmpty())
            QCOMPARE(w.ui.messages[0].text, message);
    }
}

void TestTextTransforms::textOnlyFillsTheReportViewUntilItCloses()
{
    Window w;
    TDocumentEditor *editor =
        w.loadDocument(u"<H1>Title</H1><P>Text &amp;lt; here<script>var a = 1;</script></P>"_s);
    QAction *textOnly = w.form.commands().action(ids::ViewTextOnly);
    w.run(ids::ViewTextOnly);
    TReportPanel &report = *w.form.ReportPanel;
    QVERIFY(report.isShowing());
    // isHidden() reads the widget's own hidden state, so the check does not depend on the main
    // window being visible.
    QVERIFY(w.form.PageControl1->isHidden());
    // The entity is decoded once: amp followed by lt gives the literal text of an lt entity, not a
    // less-than sign. The script's body is left out.
    QCOMPARE(report.lines(),
             (QStringList{u" Title"_s, QString(), QString(), u" Text &lt; here"_s}));
    // The command stays disabled while the report shows and comes back when the report is closed.
    QVERIFY(!textOnly->isEnabled());
    QVERIFY(!editor->isModified()); // the document is not touched
    report.ReportCloseButtonClick();
    QVERIFY(!report.isShowing());
    QVERIFY(!w.form.PageControl1->isHidden());
    QVERIFY(textOnly->isEnabled());
}

QTEST_MAIN(TestTextTransforms)
#include "tst_texttransforms.moc"
