#include "app/workspace/documents/EditorAdapter.h"

#include "core/common/LineBreaks.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vm::app {

namespace {

// Where a block starts in design characters: every break before it counts two.
int designStart(const QTextBlock &block)
{
    return block.position() + block.blockNumber();
}

} // namespace

int editorPosition(const QTextDocument &document, int designPos)
{
    if (designPos <= 0)
        return 0;
    // The last block whose design start is at or before the position.
    int low = 0;
    int high = document.blockCount() - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (designStart(document.findBlockByNumber(mid)) <= designPos)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = document.findBlockByNumber(low);
    const int offset = std::min(designPos - designStart(block), block.length() - 1);
    return block.position() + offset;
}

int designPosition(const QTextDocument &document, int editorPos)
{
    const int last = document.characterCount() - 1; // without the final paragraph mark
    editorPos = std::clamp(editorPos, 0, std::max(0, last));
    return editorPos + document.findBlock(editorPos).blockNumber();
}

namespace {

// How many lines ForwardPositions walks before it looks the block up instead.
constexpr int walkLimit = 64;

} // namespace

ForwardPositions::ForwardPositions(const QTextDocument &document)
    : m_document(document), m_block(document.begin()),
      m_last(std::max(0, document.characterCount() - 1))
{}

void ForwardPositions::moveTo(const QTextBlock &block)
{
    m_block = block;
    m_editorStart = block.position();
    m_number = block.blockNumber();
}

void ForwardPositions::moveToDesign(int designPos)
{
    if (designPos < designStart()) {
        moveTo(m_document.findBlock(vm::app::editorPosition(m_document, designPos)));
        return;
    }
    // The next block starts a line break (two design characters) after this one's text.
    for (int steps = 0; designPos >= designStart() + m_block.length() + 1; ++steps) {
        const QTextBlock next = m_block.next();
        if (!next.isValid())
            return;
        if (steps == walkLimit) {
            moveTo(m_document.findBlock(vm::app::editorPosition(m_document, designPos)));
            return;
        }
        m_editorStart += m_block.length();
        m_block = next;
        ++m_number;
    }
}

void ForwardPositions::moveToEditor(int editorPos)
{
    if (editorPos < m_editorStart) {
        moveTo(m_document.findBlock(editorPos));
        return;
    }
    for (int steps = 0; editorPos >= m_editorStart + m_block.length(); ++steps) {
        const QTextBlock next = m_block.next();
        if (!next.isValid())
            return;
        if (steps == walkLimit) {
            moveTo(m_document.findBlock(editorPos));
            return;
        }
        m_editorStart += m_block.length();
        m_block = next;
        ++m_number;
    }
}

int ForwardPositions::editorPosition(int designPos)
{
    if (designPos <= 0)
        return 0;
    moveToDesign(designPos);
    return m_editorStart + std::min(designPos - designStart(), m_block.length() - 1);
}

int ForwardPositions::designPosition(int editorPos)
{
    editorPos = std::clamp(editorPos, 0, m_last);
    moveToEditor(editorPos);
    return editorPos + m_number;
}

int designLength(const QTextDocument &document)
{
    return document.characterCount() - 1 + document.blockCount() - 1;
}

int fileCharacterPosition(const QTextDocument &document, int editorPos,
                          workspace::LineEnding lineEnding)
{
    if (lineEnding == workspace::LineEnding::CrLf)
        return designPosition(document, editorPos);
    const int last = document.characterCount() - 1;
    return std::clamp(editorPos, 0, std::max(0, last));
}

QString toEditorForm(QStringView text)
{
    // CR LF first, then the lone CRs, which keep the length and are changed in place.
    QString out = common::withLfBreaks(text);
    out.replace(u'\r', u'\n');
    return out;
}

QString toDesignForm(QStringView text)
{
    if (!text.contains(QChar::ParagraphSeparator))
        return common::withCrLfBreaks(text);
    QString lf = text.toString();
    lf.replace(QChar::ParagraphSeparator, u'\n'); // the same length: in place
    return common::withCrLfBreaks(lf);
}

QString editorText(const QTextDocument &document)
{
    // The raw text keeps characters such as the no-break space that plain text would change;
    // only the block separators are turned into line feeds.
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

QString designText(const QTextDocument &document)
{
    // The separators become line feeds in the fresh raw text itself; one copy makes them CR LF.
    return common::withCrLfBreaks(editorText(document));
}

DesignSelection selection(const QPlainTextEdit &editor)
{
    const QTextCursor cursor = editor.textCursor();
    const QTextDocument &doc = *editor.document();
    const int start = designPosition(doc, cursor.selectionStart());
    const int end = designPosition(doc, cursor.selectionEnd());
    return {start, end - start};
}

QString selectedText(const QPlainTextEdit &editor)
{
    return toDesignForm(editor.textCursor().selectedText());
}

void select(QPlainTextEdit &editor, int start, int length)
{
    const QTextDocument &doc = *editor.document();
    QTextCursor cursor(editor.document());
    cursor.setPosition(editorPosition(doc, start));
    cursor.setPosition(editorPosition(doc, start + std::max(0, length)), QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

void replaceSelection(QPlainTextEdit &editor, const QString &text)
{
    QTextCursor cursor = editor.textCursor();
    cursor.beginEditBlock();
    cursor.insertText(toEditorForm(text));
    cursor.endEditBlock();
    editor.setTextCursor(cursor);
}

void replaceAll(QPlainTextEdit &editor, const QString &text)
{
    QTextCursor cursor(editor.document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(toEditorForm(text));
    cursor.endEditBlock();
    cursor.setPosition(0);
    editor.setTextCursor(cursor);
}

void jumpTo(QPlainTextEdit &editor, const QTextCursor &cursor)
{
    // The editor scrolls as little as it must; when it had to scroll at all, the caret was off
    // screen and goes to the middle instead of the view's first or last row.
    const QScrollBar *bar = editor.verticalScrollBar();
    const int before = bar->value();
    editor.setTextCursor(cursor);
    editor.ensureCursorVisible();
    if (bar->value() != before)
        editor.centerCursor();
}

} // namespace vm::app
