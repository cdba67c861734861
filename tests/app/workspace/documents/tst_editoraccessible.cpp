/*
 * Loads a document into the editor, then reads it back through Qt's accessibility text interface
 * and through an input method query, comparing text and offsets with fixed values. Qt Test runs
 * each private slot as a test, once per row where a slot of the same name ending in _data supplies
 * a table. Each test or row builds its own editor, so no caret or selection carries over. Most
 * work on one short sample whose offsets are written out by hand; the large page computes its
 * offsets from a repeated line.
 */
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/EditorAdapter.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QInputMethodQueryEvent>
#include <QTest>

using namespace vm::app;
using namespace Qt::StringLiterals;

// Assistive tools and input methods read the document editor in UTF-16 offsets of the text as
// it holds it (a CR LF break counting two), at any size of page.
class TestEditorAccessible : public QObject {
    Q_OBJECT
private slots:
    void theEditorIsReadThroughAnEditableTextObject();
    void piecesOfTextAtAnOffset_data();
    void piecesOfTextAtAnOffset();
    void caretAndSelectionAreUtf16Offsets();
    void settingTheCaretAndTheSelectionGoesToTheirOffsets();
    void aBigPageIsReadAtItsMiddle();
    void inputMethodsSeeTheCaretsLine_data();
    void inputMethodsSeeTheCaretsLine();
};

namespace {

// Gives null when the editor has no accessible object or that object has no text side, so callers
// check the result before using it. The interface belongs to Qt's accessibility cache and must not
// be deleted here.
QAccessibleTextInterface *textOf(TDocumentEditor &editor)
{
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(&editor);
    return object ? object->textInterface() : nullptr;
}

// An emoji is two UTF-16 units and four bytes; "é" one unit and two bytes.
const QString sample = u"a\U0001F600b\r\n\u00E9<p>x</p>\r\nlast"_s;

} // namespace

void TestEditorAccessible::theEditorIsReadThroughAnEditableTextObject()
{
    TDocumentEditor editor;
    editor.loadText(toEditorForm(sample));
    QAccessibleInterface *object = QAccessible::queryAccessibleInterface(&editor);
    QVERIFY(object);
    QCOMPARE(object->role(), QAccessible::EditableText);
    QVERIFY(object->state().multiLine);
    QVERIFY(object->state().editable);
    QAccessibleTextInterface *text = object->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), int(sample.size()));
    QCOMPARE(text->text(0, text->characterCount()), sample);
    editor.setReadOnly(true);
    // The object fetched before setReadOnly is asked again, so its state has to follow the editor
    // and not be a copy taken when it was created.
    QVERIFY(object->state().readOnly);
}

void TestEditorAccessible::piecesOfTextAtAnOffset_data()
{
    QTest::addColumn<int>("offset");
    // The boundary travels as an int and is cast back to the Qt enum in the test.
    QTest::addColumn<int>("boundary");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    const int line = QAccessible::LineBoundary;
    const int character = QAccessible::CharBoundary;
    QTest::newRow("the first line, with its break") << 2 << line << u"a\U0001F600b\r\n"_s << 0 << 6;
    QTest::newRow("the second line") << 6 << line << u"\u00E9<p>x</p>\r\n"_s << 6 << 17;
    // Offset 19 lies inside "last", so the start of the piece has to be found by going back to 17.
    QTest::newRow("the last line, without a break") << 19 << line << u"last"_s << 17 << 21;
    QTest::newRow("the emoji, two units") << 1 << character << u"\U0001F600"_s << 1 << 3;
    QTest::newRow("the character after it") << 3 << character << u"b"_s << 3 << 4;
    QTest::newRow("the CR of a break") << 4 << character << u"\r"_s << 4 << 5;
    QTest::newRow("the LF of a break") << 5 << character << u"\n"_s << 5 << 6;
    QTest::newRow("a character after a two-byte one") << 7 << character << u"<"_s << 7 << 8;
    QTest::newRow("the whole text") << 0 << int(QAccessible::NoBoundary) << sample << 0 << 21;
}

void TestEditorAccessible::piecesOfTextAtAnOffset()
{
    QFETCH(int, offset);
    QFETCH(int, boundary);
    QFETCH(QString, expected);
    QFETCH(int, start);
    QFETCH(int, end);
    TDocumentEditor editor;
    editor.loadText(toEditorForm(sample));
    QAccessibleTextInterface *text = textOf(editor);
    QVERIFY(text);
    // No row expects -1, so a call that leaves the outputs untouched fails the comparison.
    int from = -1;
    int to = -1;
    QCOMPARE(text->textAtOffset(offset, QAccessible::TextBoundaryType(boundary), &from, &to),
             expected);
    QCOMPARE(from, start);
    QCOMPARE(to, end);
    // The range just reported must give the same piece when read directly, which ties the two ways
    // of reading together.
    QCOMPARE(text->text(start, end), expected);
}

void TestEditorAccessible::caretAndSelectionAreUtf16Offsets()
{
    TDocumentEditor editor;
    editor.loadText(toEditorForm(sample));
    QAccessibleTextInterface *text = textOf(editor);
    QVERIFY(text);
    // The caret before "<p>", past the emoji and a break.
    editor.moveCaret(7, false);
    QCOMPARE(text->cursorPosition(), 7);
    QCOMPARE(text->selectionCount(), 0);
    // The second argument is a length: 3 plus 5 units ends at 8, where the caret is then expected.
    editor.select(3, 5); // "b", the break, "é" and "<"
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 3);
    QCOMPARE(end, 8);
    QCOMPARE(text->cursorPosition(), 8);
}

void TestEditorAccessible::settingTheCaretAndTheSelectionGoesToTheirOffsets()
{
    TDocumentEditor editor;
    editor.loadText(toEditorForm(sample));
    QAccessibleTextInterface *text = textOf(editor);
    QVERIFY(text);
    text->setCursorPosition(3);
    QCOMPARE(editor.caretPosition(), 3);
    // Here the last argument is an end offset, not a length: 7 to 11 covers four units.
    text->setSelection(0, 7, 11);
    QCOMPARE(editor.selectedText(), u"<p>x"_s);
    text->removeSelection(0);
    QCOMPARE(editor.selection().length, 0);
}

void TestEditorAccessible::aBigPageIsReadAtItsMiddle()
{
    // 50 MB of lines of the same length, an emoji in each, so that every line's offset is known.
    const QString line =
        u"<p class=\"text\">Lorem \U0001F600 ipsum <b>dolor</b> sit amet</p>\r\n"_s;
    const qsizetype lineBytes = line.toUtf8().size();
    // A line is 60 bytes but 58 UTF-16 units, as the emoji takes four bytes and two units. That
    // gives 873813 lines, and the two kinds of offset drift apart by two with every line.
    const int lines = int((qsizetype(50) << 20) / lineBytes);
    QByteArray bytes;
    bytes.reserve(lines * lineBytes);
    const QByteArray lineUtf8 = line.toUtf8();
    for (int i = 0; i < lines; ++i)
        bytes += lineUtf8;
    TDocumentEditor editor;
    editor.loadBytes(bytes);
    bytes.clear();
    QAccessibleTextInterface *text = textOf(editor);
    QVERIFY(text);
    const int middle = lines / 2;
    const int lineStart = middle * int(line.size());
    editor.moveCaret(lineStart + 9, false);

    QElapsedTimer timer;
    timer.start();
    const int caret = text->cursorPosition();
    const qint64 caretNs = timer.nsecsElapsed();
    timer.restart();
    // The opening tag is 16 units long, so the range starts at "Lorem" and its 14 units span the
    // emoji.
    const QString piece = text->text(lineStart + 16, lineStart + 30);
    const qint64 textNs = timer.nsecsElapsed();
    timer.restart();
    int start = -1;
    int end = -1;
    const QString read = text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end);
    const qint64 lineNs = timer.nsecsElapsed();
    timer.restart();
    const int count = text->characterCount();
    const qint64 countNs = timer.nsecsElapsed();
    qInfo("50 MB page, its middle: caret offset %.3f ms, a text range %.3f ms, a line %.3f ms, "
          "the character count %.3f ms",
          caretNs / 1e6, textNs / 1e6, lineNs / 1e6, countNs / 1e6);

    // The times are only reported, with no limit set on them; the results are compared after all
    // the measuring, so a mismatch still leaves the figures in the log.
    QCOMPARE(caret, lineStart + 9);
    QCOMPARE(piece, u"Lorem \U0001F600 ipsum"_s);
    QCOMPARE(read, line);
    QCOMPARE(start, lineStart);
    QCOMPARE(end, lineStart + int(line.size()));
    QCOMPARE(count, lines * int(line.size()));
}

void TestEditorAccessible::inputMethodsSeeTheCaretsLine_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    // No empty line: the page is one paragraph, but an input method sees one line of it.
    QTest::newRow("after the emoji") << 3 << u"a\U0001F600b"_s << 3;
    QTest::newRow("the start of a line") << 6 << u"\u00E9<p>x</p>"_s << 0;
    QTest::newRow("after a two-byte character") << 7 << u"\u00E9<p>x</p>"_s << 1;
    // The column is the caret less the start of its line: 21 - 17 = 4.
    QTest::newRow("the end of the page") << 21 << u"last"_s << 4;
}

void TestEditorAccessible::inputMethodsSeeTheCaretsLine()
{
    QFETCH(int, caret);
    QFETCH(QString, line);
    QFETCH(int, column);
    TDocumentEditor editor;
    editor.loadText(toEditorForm(sample));
    editor.moveCaret(caret, false);
    QInputMethodQueryEvent query(Qt::ImSurroundingText | Qt::ImCursorPosition |
                                 Qt::ImAnchorPosition | Qt::ImTextBeforeCursor);
    // The event is delivered before sendEvent returns, so the answers can be read from the query
    // at once.
    QCoreApplication::sendEvent(&editor, &query);
    QCOMPARE(query.value(Qt::ImSurroundingText).toString(), line);
    QCOMPARE(query.value(Qt::ImCursorPosition).toInt(), column);
    // The caret was moved without extending a selection, so the anchor sits at the same column.
    QCOMPARE(query.value(Qt::ImAnchorPosition).toInt(), column);
    QCOMPARE(query.value(Qt::ImTextBeforeCursor).toString(), line.left(column));
}

QTEST_MAIN(TestEditorAccessible)
#include "tst_editoraccessible.moc"
