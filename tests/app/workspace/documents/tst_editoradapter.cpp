#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/EditorAdapter.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

using namespace vm::app;
using namespace Qt::StringLiterals;

// The engine counts UTF-16 code units and a line break as two characters (CR LF); the editor
// holds UTF-8 with CR LF breaks and counts bytes.
class TestEditorAdapter : public QObject {
    Q_OBJECT
private slots:
    void positionsBothWays_data();
    void positionsBothWays();
    void positionInsideABreakOrACharacterGoesToItsStart();
    void positionsOutsideTheTextAreClamped();
    void everyPositionOfAMixedPageGoesThereAndBack();
    void manyPositionsAtOnceAgreeWithOneAtATime();
    void lengthAndLinesCountBreaksTwice();
    void loadedTextKeepsEveryCharacter();
    void editsAreOneUndoStepAndKeepCrLfBreaks();
    void engineTextInAnyBreakFormBecomesTheEditorsForm();
    void smallTextWidgetsSelectInDesignPositions();
};

void TestEditorAdapter::positionsBothWays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("design");
    QTest::addColumn<int>("byte");
    const QString t = u"ab\r\ncd\r\nef"_s;
    QTest::newRow("start") << t << 0 << 0;
    QTest::newRow("before the first break") << t << 2 << 2;
    QTest::newRow("after the first break") << t << 4 << 4;
    QTest::newRow("end of the last line, no break") << t << 10 << 10;
    QTest::newRow("empty lines") << u"\r\n\r\n\r\nx"_s << 6 << 6;
    QTest::newRow("text ending in a break") << u"ab\r\n"_s << 4 << 4;
    QTest::newRow("empty document") << QString() << 0 << 0;
    // "é" is two bytes, "€" three, an emoji four bytes and two UTF-16 units.
    const QString wide = u"\u00E9\u20AC\r\n\U0001F600<B>"_s;
    QTest::newRow("after two bytes") << wide << 1 << 2;
    QTest::newRow("after three more") << wide << 2 << 5;
    QTest::newRow("the second line") << wide << 4 << 7;
    QTest::newRow("after the emoji") << wide << 6 << 11;
    QTest::newRow("inside the tag") << wide << 7 << 12;
}

void TestEditorAdapter::positionsBothWays()
{
    QFETCH(QString, text);
    QFETCH(int, design);
    QFETCH(int, byte);
    TDocumentEditor editor;
    editor.loadText(toEditorForm(text));
    const EditorPositions p = editor.positions();
    QCOMPARE(p.bytePosition(design), qsizetype(byte));
    QCOMPARE(p.designPosition(byte), design);
}

void TestEditorAdapter::positionInsideABreakOrACharacterGoesToItsStart()
{
    TDocumentEditor editor;
    editor.loadText(u"ab\ncd"_s);
    // Design position 3 lies between the CR and the LF after "ab".
    QCOMPARE(editor.positions().bytePosition(3), 2);
    editor.select(3, 0);
    QCOMPARE(editor.caretPosition(), 2);
    // Design position 3 lies inside the surrogate pair of the emoji after "ab".
    editor.loadText(u"ab\U0001F600c"_s);
    QCOMPARE(editor.positions().bytePosition(3), 2);
    editor.select(3, 0);
    QCOMPARE(editor.caretPosition(), 2);
}

void TestEditorAdapter::positionsOutsideTheTextAreClamped()
{
    TDocumentEditor editor;
    editor.loadText(u"ab\ncd"_s);
    const EditorPositions p = editor.positions();
    QCOMPARE(p.bytePosition(-5), 0);
    QCOMPARE(p.bytePosition(1000), 6);
    QCOMPARE(p.designPosition(1000), 6);
    QCOMPARE(p.designPosition(-1), 0);
}

void TestEditorAdapter::everyPositionOfAMixedPageGoesThereAndBack()
{
    // Lines of many lengths, empty ones among them, with characters of every UTF-8 length.
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QString(i % 7, u'x') + (i % 5 == 3 ? u"\u00E9\U0001F600\u20AC"_s : QString()) +
                u"\r\n"_s;
    text += u"end"_s;
    TDocumentEditor editor;
    editor.loadText(toEditorForm(text));
    const EditorPositions p = editor.positions();
    QCOMPARE(p.designLength(), text.size());
    QCOMPARE(editor.text(), text);
    for (int design = 0; design <= text.size(); ++design) {
        // Inside a break or a surrogate pair there is no byte of its own.
        if (text.at(std::max(0, design - 1)) == u'\r' ||
            (design > 0 && design < text.size() && text.at(design).isLowSurrogate()))
            continue;
        const qsizetype byte = p.bytePosition(design);
        QCOMPARE(byte, text.left(design).toUtf8().size());
        QCOMPARE(p.designPosition(byte), design);
    }
}

void TestEditorAdapter::manyPositionsAtOnceAgreeWithOneAtATime()
{
    // Every design position of a mixed page (inside breaks and surrogate pairs too), in
    // ascending order, then steps back and jumps far ahead, outside the text as well.
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QString(i % 7, u'x') + (i % 5 == 3 ? u"\u00E9\U0001F600\u20AC"_s : QString()) +
                (i % 11 == 4 ? u"\n"_s : u"\r\n"_s);
    TDocumentEditor editor;
    editor.loadText(toEditorForm(text));
    const EditorPositions p = editor.positions();
    QList<int> wanted;
    for (int design = 0; design <= int(text.size()); ++design)
        wanted.append(design);
    wanted.append({-3, 7, 5, 5, 9000, 9001, 3, 20000, int(text.size()) + 10, 2});
    const QList<qsizetype> bytes = p.bytePositions(wanted);
    QCOMPARE(bytes.size(), wanted.size());
    for (qsizetype i = 0; i < wanted.size(); ++i)
        QVERIFY2(bytes.at(i) == p.bytePosition(wanted.at(i)),
                 qPrintable(QString::number(wanted.at(i))));
}

void TestEditorAdapter::lengthAndLinesCountBreaksTwice()
{
    TDocumentEditor editor;
    editor.loadText(u"<P>\n\n\U0001F600</P>"_s);
    QCOMPARE(editor.text(), u"<P>\r\n\r\n\U0001F600</P>"_s);
    QCOMPARE(editor.length(), editor.text().size());
    QCOMPARE(editor.lineFeedText(), u"<P>\n\n\U0001F600</P>"_s);
    QCOMPARE(editor.lineCount(), 3);
    QCOMPARE(editor.lineStart(2), 7);
    QCOMPARE(editor.lineOf(8), 2);
    QCOMPARE(editor.lineText(2), u"\U0001F600</P>"_s);
    QCOMPARE(editor.textRange(3, 4), u"\r\n\r\n"_s);
    QCOMPARE(editor.characterAt(3), QChar(u'\r'));
    QCOMPARE(editor.characterAt(editor.length()), std::nullopt);
    TDocumentEditor empty;
    QCOMPARE(empty.length(), 0);
    QCOMPARE(empty.text(), QString());
}

void TestEditorAdapter::loadedTextKeepsEveryCharacter()
{
    // A no-break space, a line separator and characters past the BMP stay as they are.
    const QString text = u"a\u00A0b\u2028c\t\u00E9\U0001F600"_s;
    TDocumentEditor editor;
    editor.loadText(text);
    QCOMPARE(editor.lineFeedText(), text);
    QVERIFY(!editor.isModified());
    QVERIFY(!editor.canUndo());
}

void TestEditorAdapter::editsAreOneUndoStepAndKeepCrLfBreaks()
{
    TDocumentEditor editor;
    editor.loadText(u"one\ntwo\nthree"_s);
    editor.select(3, 7); // the break after "one", "two" and the next break
    QCOMPARE(editor.selection().start, 3);
    QCOMPARE(editor.selection().length, 7);
    QCOMPARE(editor.selectedText(), u"\r\ntwo\r\n"_s);
    // Two replacements, one with a lone LF, the other a lone CR: both become CR LF.
    vm::workspace::DocumentEdit edit;
    edit.replacements = {{0, 1, u"O\nN"_s}, {5, 3, u"T\rW"_s}};
    edit.selectionStart = 3;
    editor.applyEdit(edit);
    QCOMPARE(editor.text(), u"O\r\nNne\r\nT\r\nW\r\nthree"_s);
    QCOMPARE(editor.caretPosition(), 3);
    QVERIFY(editor.isModified());
    editor.undo();
    QCOMPARE(editor.text(), u"one\r\ntwo\r\nthree"_s);
    QVERIFY(!editor.isModified());
    QVERIFY(!editor.canUndo());
}

void TestEditorAdapter::engineTextInAnyBreakFormBecomesTheEditorsForm()
{
    QCOMPARE(toEditorForm(u"a\r\nb\rc\nd\r"_s), u"a\nb\nc\nd\n"_s);
    QCOMPARE(toDesignForm(u"a\nb\u2029c\rd"_s), u"a\r\nb\r\nc\r\nd"_s);
    QCOMPARE(toEditorBytes(u"\u00E9\n\r\n\r"_s), QByteArray("\xC3\xA9\r\n\r\n\r\n"));
}

void TestEditorAdapter::smallTextWidgetsSelectInDesignPositions()
{
    QPlainTextEdit edit;
    edit.setPlainText(u"one\ntwo\nthree"_s);
    select(edit, 3, 7);
    QCOMPARE(selection(edit).start, 3);
    QCOMPARE(selection(edit).length, 7);
    QCOMPARE(selectedText(edit), u"\r\ntwo\r\n"_s);
    QCOMPARE(designText(*edit.document()), u"one\r\ntwo\r\nthree"_s);
    QCOMPARE(designLength(*edit.document()), 15);
}

QTEST_MAIN(TestEditorAdapter)
#include "tst_editoradapter.moc"
