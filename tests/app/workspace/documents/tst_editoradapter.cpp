#include "app/workspace/documents/EditorAdapter.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

using namespace vm::app;
using namespace Qt::StringLiterals;

// The engine counts a line break as two characters (CR LF); the editor keeps one block per line.
class TestEditorAdapter : public QObject {
    Q_OBJECT
private slots:
    void positionsBothWays_data();
    void positionsBothWays();
    void positionInsideABreakGoesToTheEndOfItsLine();
    void positionsOutsideTheTextAreClamped();
    void forwardPositionsAgreeWithSingleLookups_data();
    void forwardPositionsAgreeWithSingleLookups();
    void textAndLengthCountBreaksTwice();
    void noBreakSpaceAndOtherCharactersSurvive();
    void selectionAndReplacement();
    void replaceSelectionIsOneUndoStep();
    void engineTextInAnyBreakFormBecomesBlocks();
};

void TestEditorAdapter::positionsBothWays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("design");
    QTest::addColumn<int>("editor");
    // "ab\ncd\nef": design text "ab\r\ncd\r\nef".
    const QString t = u"ab\ncd\nef"_s;
    QTest::newRow("start") << t << 0 << 0;
    QTest::newRow("before the first break") << t << 2 << 2;
    QTest::newRow("after the first break") << t << 4 << 3;
    QTest::newRow("inside the second line") << t << 5 << 4;
    QTest::newRow("before the second break") << t << 6 << 5;
    QTest::newRow("after the second break") << t << 8 << 6;
    QTest::newRow("end of the last line, no break") << t << 10 << 8;
    QTest::newRow("empty lines") << u"\n\n\nx"_s << 6 << 3;
    QTest::newRow("text ending in a break") << u"ab\n"_s << 4 << 3;
    QTest::newRow("empty document") << QString() << 0 << 0;
}

void TestEditorAdapter::positionsBothWays()
{
    QFETCH(QString, text);
    QFETCH(int, design);
    QFETCH(int, editor);
    QTextDocument doc;
    doc.setPlainText(text);
    QCOMPARE(editorPosition(doc, design), editor);
    QCOMPARE(designPosition(doc, editor), design);
}

void TestEditorAdapter::positionInsideABreakGoesToTheEndOfItsLine()
{
    QTextDocument doc;
    doc.setPlainText(u"ab\ncd"_s);
    // Design position 3 lies between the CR and the LF after "ab".
    QCOMPARE(editorPosition(doc, 3), 2);
}

void TestEditorAdapter::positionsOutsideTheTextAreClamped()
{
    QTextDocument doc;
    doc.setPlainText(u"ab\ncd"_s);
    QCOMPARE(editorPosition(doc, -5), 0);
    QCOMPARE(editorPosition(doc, 1000), 5);
    QCOMPARE(designPosition(doc, 1000), 6);
    QCOMPARE(designPosition(doc, -1), 0);
}

void TestEditorAdapter::forwardPositionsAgreeWithSingleLookups_data()
{
    QTest::addColumn<int>("step"); // from one position to the next; negative: downwards
    QTest::newRow("every position, into every break") << 1;
    QTest::newRow("a few lines apart") << 37;
    QTest::newRow("farther than a walk goes") << 2000;
    QTest::newRow("downwards") << -23;
}

void TestEditorAdapter::forwardPositionsAgreeWithSingleLookups()
{
    QFETCH(int, step);
    // Lines of many lengths, empty ones among them, and a line separator inside a line.
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QString(i % 7, u'x') + (i % 50 == 3 ? u"\u2028y"_s : QString()) + u'\n';
    text += u"end"_s;
    QTextDocument doc;
    doc.setPlainText(text);
    const int designEnd = designLength(doc) + 3;
    const int editorEnd = doc.characterCount() + 2;
    ForwardPositions forward(doc);
    for (int i = 0; i <= designEnd; ++i) {
        const int design = step > 0 ? i * step : designEnd + i * step;
        if (design < -2 || design > designEnd)
            break;
        QCOMPARE(forward.editorPosition(design), editorPosition(doc, design));
    }
    ForwardPositions backward(doc);
    for (int i = 0; i <= editorEnd; ++i) {
        const int editor = step > 0 ? i * step : editorEnd + i * step;
        if (editor < -2 || editor > editorEnd)
            break;
        QCOMPARE(backward.designPosition(editor), designPosition(doc, editor));
    }
}

void TestEditorAdapter::textAndLengthCountBreaksTwice()
{
    QTextDocument doc;
    doc.setPlainText(u"<P>\n\n</P>"_s);
    QCOMPARE(designText(doc), u"<P>\r\n\r\n</P>"_s);
    QCOMPARE(designLength(doc), designText(doc).size());
    QCOMPARE(editorText(doc), u"<P>\n\n</P>"_s);
    QTextDocument empty;
    QCOMPARE(designLength(empty), 0);
    QCOMPARE(designText(empty), QString());
}

void TestEditorAdapter::noBreakSpaceAndOtherCharactersSurvive()
{
    // Plain text export would turn a no-break space into a blank; the file must keep it.
    const QString text = u"a\u00A0b\u2028c\t\u00E9\U0001F600"_s;
    QTextDocument doc;
    doc.setPlainText(text);
    QCOMPARE(editorText(doc), text);
}

void TestEditorAdapter::selectionAndReplacement()
{
    QPlainTextEdit edit;
    edit.setPlainText(u"one\ntwo\nthree"_s);
    select(edit, 3, 7); // the break after "one", "two" and the next break
    const DesignSelection sel = selection(edit);
    QCOMPARE(sel.start, 3);
    QCOMPARE(sel.length, 7);
    QCOMPARE(selectedText(edit), u"\r\ntwo\r\n"_s);
    replaceSelection(edit, u"-\r\n-"_s);
    QCOMPARE(designText(*edit.document()), u"one-\r\n-three"_s);
    // The caret is after the new text.
    QCOMPARE(selection(edit).start, 7);
    QCOMPARE(selection(edit).length, 0);
}

void TestEditorAdapter::replaceSelectionIsOneUndoStep()
{
    QPlainTextEdit edit;
    edit.setPlainText(u"abc"_s);
    select(edit, 1, 1);
    replaceSelection(edit, u"X\r\nY\r\nZ"_s);
    QCOMPARE(designText(*edit.document()), u"aX\r\nY\r\nZc"_s);
    edit.undo();
    QCOMPARE(designText(*edit.document()), u"abc"_s);
    replaceAll(edit, u"new\r\ntext"_s);
    QCOMPARE(selection(edit).start, 0);
    edit.undo();
    QCOMPARE(designText(*edit.document()), u"abc"_s);
}

void TestEditorAdapter::engineTextInAnyBreakFormBecomesBlocks()
{
    QCOMPARE(toEditorForm(u"a\r\nb\rc\nd\r"_s), u"a\nb\nc\nd\n"_s);
    QCOMPARE(toDesignForm(u"a\nb\u2029c"_s), u"a\r\nb\r\nc"_s);
}

QTEST_MAIN(TestEditorAdapter)
#include "tst_editoradapter.moc"
