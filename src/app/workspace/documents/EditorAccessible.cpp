/*
 * Lets assistive tools read and select a document editor's text, and tells them about edits and
 * caret moves. Queries turn a UTF-16 offset into a byte position, ask Scintilla, and turn the
 * answer back into offsets; the text at, before and after an offset all rest on boundaries(). On
 * the event side a removal is reported at once, while its text still exists, but an insertion is
 * remembered and reported by flush() once its text is in. Only one insertion can be pending, so
 * each new notification flushes first.
 */
#include "app/workspace/documents/EditorAccessible.h"

#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/EditorAdapter.h"

#include <Qsci/qsciscintillabase.h>

#include <QAccessible>
#include <QTimer>

#include <algorithm>

namespace vm::app {

using Sci = QsciScintillaBase;

namespace {

// Qt asks with the class names of the object's inheritance chain; the exact match makes the cast
// valid, and null lets Qt go on to other factories. Qt owns the object returned.
QAccessibleInterface *editorFactory(const QString &className, QObject *object)
{
    if (object && object->isWidgetType() &&
        className == QLatin1String(TDocumentEditor::staticMetaObject.className()))
        return new EditorAccessible(static_cast<TDocumentEditor *>(object));
    return nullptr;
}

} // namespace

EditorAccessible::EditorAccessible(TDocumentEditor *editor)
    : QAccessibleWidget(editor, QAccessible::EditableText)
{}

void EditorAccessible::install()
{
    // The initializer of a local static runs once, so each editor may call this without installing
    // the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(editorFactory);
        return true;
    }();
    (void)installed;
}

TDocumentEditor *EditorAccessible::editor() const
{
    return static_cast<TDocumentEditor *>(widget());
}

void *EditorAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The text interface is a second base class, so the pointer must be cast to it before it
    // becomes void*; the widget base class knows nothing of it.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditorAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.selectableText = true;
    s.readOnly = editor()->isReadOnly();
    s.editable = !s.readOnly;
    return s;
}

QString EditorAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return {};
    return QAccessibleWidget::text(t);
}

qsizetype EditorAccessible::bytePosition(int offset) const
{
    const EditorPositions p = editor()->positions();
    // In "a\r\nb" offset 2 lies between CR and LF. The conversion gives byte 1, the CR, whose
    // offset 1 is less than 2, so the result is moved on to byte 2. Offset 1 itself converts back
    // to 1 and stays.
    const qsizetype at = p.bytePosition(offset);
    // The door takes a place between a CR and its LF to the line's end; here it stays there.
    if (at < p.byteLength() && p.designPosition(at) < offset &&
        editor()->SendScintilla(Sci::SCI_GETCHARAT, static_cast<unsigned long>(at)) == '\r')
        return at + 1;
    return at;
}

int EditorAccessible::offsetOf(qsizetype position) const
{
    return editor()->positions().designPosition(position);
}

int EditorAccessible::characterCount() const
{
    return editor()->positions().designLength();
}

int EditorAccessible::cursorPosition() const
{
    return offsetOf(editor()->SendScintilla(Sci::SCI_GETCURRENTPOS));
}

void EditorAccessible::setCursorPosition(int position)
{
    // Drops any selection and scrolls the caret into view.
    editor()->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(bytePosition(position)));
}

int EditorAccessible::selectionCount() const
{
    // At most one selection is reported, so 0 is the only valid index in the methods below.
    return editor()->SendScintilla(Sci::SCI_GETSELECTIONEMPTY) ? 0 : 1;
}

void EditorAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = offsetOf(editor()->SendScintilla(Sci::SCI_GETSELECTIONSTART));
    *endOffset = offsetOf(editor()->SendScintilla(Sci::SCI_GETSELECTIONEND));
}

void EditorAccessible::addSelection(int startOffset, int endOffset)
{
    // There is one selection, so adding one replaces it.
    setSelection(0, startOffset, endOffset);
}

void EditorAccessible::removeSelection(int selectionIndex)
{
    // Collapses the selection onto the caret, which stays where it is, without scrolling.
    if (selectionIndex == 0)
        editor()->SendScintilla(
            Sci::SCI_SETEMPTYSELECTION,
            static_cast<unsigned long>(editor()->SendScintilla(Sci::SCI_GETCURRENTPOS)));
}

void EditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The first position becomes the anchor and the second the caret, so an end before the start
    // selects backwards.
    editor()->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(bytePosition(startOffset)),
                            long(bytePosition(endOffset)));
}

QString EditorAccessible::text(int startOffset, int endOffset) const
{
    const qsizetype from = bytePosition(startOffset);
    const qsizetype to = bytePosition(endOffset);
    // An empty or reversed range reads as no text.
    if (to <= from)
        return {};
    return editor()->positions().text(from, to - from);
}

bool EditorAccessible::boundaries(int offset, QAccessible::TextBoundaryType boundaryType,
                                  int *start, int *end) const
{
    const int count = characterCount();
    // Two negative offsets have a meaning: -2 is the caret and -1 the end of the text. Other
    // negative ones are refused below.
    if (offset == -2)
        offset = cursorPosition();
    else if (offset == -1)
        offset = count;
    // The end of the text itself is allowed, so that a caret standing there can still be asked for
    // its line or word.
    if (offset < 0 || offset > count)
        return false;
    TDocumentEditor *e = editor();
    const qsizetype at = bytePosition(offset);
    switch (boundaryType) {
    case QAccessible::CharBoundary: {
        if (offset >= count)
            return false;
        // A character past the BMP is two units, four bytes from a lead byte of 0xF0 and up.
        const auto lead =
            quint8(e->SendScintilla(Sci::SCI_GETCHARAT, static_cast<unsigned long>(at)));
        *start = offset;
        *end = std::min(count, offset + (lead >= 0xF0 ? 2 : 1));
        return true;
    }
    case QAccessible::WordBoundary: {
        // The first try takes word characters only, and a place right behind a word belongs to it:
        // in "foo  bar" offset 3 gives 0 to 3. Offset 4, between the two spaces, gives an empty
        // range, and the second try finds the spaces, 3 to 5.
        qsizetype from =
            e->SendScintilla(Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(at), 1L);
        qsizetype to =
            e->SendScintilla(Sci::SCI_WORDENDPOSITION, static_cast<unsigned long>(at), 1L);
        if (from == to) {
            // Not in a word: the run of other characters around the offset.
            from = e->SendScintilla(Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(at), 0L);
            to = e->SendScintilla(Sci::SCI_WORDENDPOSITION, static_cast<unsigned long>(at), 0L);
        }
        // Still empty when there are no characters around the offset, as in an empty text.
        if (from == to)
            return false;
        *start = offsetOf(from);
        *end = offsetOf(to);
        return true;
    }
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary: {
        // A source line, with its break; a paragraph or a sentence is a line here.
        const long line =
            e->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(at));
        *start = e->positions().designLineStart(int(line));
        *end = e->positions().designLineStart(int(line) + 1);
        // A last line without characters has no break either; its range is empty and counts as no
        // piece.
        return *end > *start;
    }
    // The whole text is one piece, so nothing comes before or after it.
    case QAccessible::NoBoundary:
        *start = 0;
        *end = count;
        return true;
    }
    return false;
}

QString EditorAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                       int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    int start = 0;
    int end = 0;
    // On failure both offsets stay -1, which tells the caller that there is no piece.
    if (!boundaries(offset, boundaryType, &start, &end))
        return {};
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

QString EditorAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    int start = 0;
    int end = 0;
    // A piece at the start has none before it. The check also keeps start - 1 from becoming -1,
    // which boundaries() would read as the end of the text.
    if (!boundaries(offset, boundaryType, &start, &end) || start == 0)
        return {};
    // The last character before this piece lies in the one before. In "ab\r\ncd" the line of
    // offset 5 starts at 4; offset 3, between CR and LF, is kept there by bytePosition(), so the
    // first line, 0 to 4, is found.
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString EditorAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    int start = 0;
    int end = 0;
    // Without this check a piece that reaches the end would have the end asked for again as if
    // something followed it.
    if (!boundaries(offset, boundaryType, &start, &end) || end >= characterCount())
        return {};
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

QRect EditorAccessible::characterRect(int offset) const
{
    TDocumentEditor *e = editor();
    const auto at = static_cast<unsigned long>(bytePosition(offset));
    const int x = int(e->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, long(at)));
    const int y = int(e->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, long(at)));
    const int height =
        int(e->SendScintilla(Sci::SCI_TEXTHEIGHT, e->SendScintilla(Sci::SCI_LINEFROMPOSITION, at)));
    const long next = e->SendScintilla(Sci::SCI_POSITIONAFTER, at);
    // The width is the distance to the next position. That fails at the end of a text or row,
    // where the next position is the same one or lies on another row; a space's width stands in.
    int width = int(e->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, next)) - x;
    if (width <= 0 || e->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, next) != y)
        width = int(e->SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_DEFAULT, " "));
    return QRect(e->textAreaToGlobal(QPoint(x, y)), QSize(std::max(1, width), height));
}

int EditorAccessible::offsetAtPoint(const QPoint &point) const
{
    TDocumentEditor *e = editor();
    const QPoint p = e->viewport()->mapFromGlobal(point);
    // This message gives -1 when the point is not close to a character, which is passed on as "no
    // offset".
    const long at = e->SendScintilla(Sci::SCI_POSITIONFROMPOINTCLOSE,
                                     static_cast<unsigned long>(p.x()), long(p.y()));
    return at < 0 ? -1 : offsetOf(at);
}

void EditorAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Scintilla takes the end first and the start second; the second is the one it favours when
    // the range does not fit in the view.
    editor()->SendScintilla(Sci::SCI_SCROLLRANGE,
                            static_cast<unsigned long>(bytePosition(endIndex)),
                            long(bytePosition(startIndex)));
}

QString EditorAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // No attributes anywhere: the colours are presentation.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// ---- Events ---------------------------------------------------------------------------------

EditorAccessibleEvents::EditorAccessibleEvents(TDocumentEditor *editor)
    : QObject(editor), m_editor(editor)
{}

bool EditorAccessibleEvents::listening() const
{
    return QAccessible::isActive();
}

void EditorAccessibleEvents::queueFlush()
{
    // One timer is enough for several edits in a row, as flush() reports whatever is pending when
    // it fires.
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    // A fallback for an insertion that no later call flushes: the timer fires back in the event
    // loop, when the text is in. Being tied to this object, it does not fire after its
    // destruction.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the flush, so that an insertion recorded while tools are being told can
        // queue its own.
        m_flushQueued = false;
        flush();
    });
}

void EditorAccessibleEvents::beforeInsert(qsizetype position, qsizetype length)
{
    // The earlier insertion must be told before this one goes in: there is room for one only, and
    // its byte position holds only until the text changes again.
    flush();
    if (!listening() || length <= 0)
        return;
    m_insertAt = position;
    m_insertLength = length;
    queueFlush();
}

void EditorAccessibleEvents::beforeDelete(qsizetype position, qsizetype length)
{
    // Reports a pending insertion while its position is still right, and keeps the events in the
    // order of the edits.
    flush();
    if (!listening() || length <= 0)
        return;
    // The removed text is still there.
    const EditorPositions p = m_editor->positions();
    QAccessibleTextRemoveEvent event(m_editor, p.designPosition(position),
                                     p.text(position, length));
    QAccessible::updateAccessibility(&event);
}

void EditorAccessibleEvents::flush()
{
    if (m_insertAt < 0)
        return;
    const qsizetype at = m_insertAt;
    const qsizetype length = m_insertLength;
    // Reset before the tools are told, so a flush() called from within the update finds nothing
    // and the insertion is not reported twice.
    m_insertAt = -1;
    // If the tools stopped listening in the meantime, the pending insertion is dropped.
    if (!listening())
        return;
    const EditorPositions p = m_editor->positions();
    QAccessibleTextInsertEvent event(m_editor, p.designPosition(at), p.text(at, length));
    QAccessible::updateAccessibility(&event);
}

void EditorAccessibleEvents::caretMoved()
{
    if (!listening())
        return;
    // Tools should know the inserted text before they hear of a caret offset behind it.
    flush();
    const EditorPositions p = m_editor->positions();
    const int caret = p.designPosition(m_editor->SendScintilla(Sci::SCI_GETCURRENTPOS));
    // Also called when only the selection changed; a caret at the offset last told is not told
    // again. The initial -1 matches no offset, so the first call reports.
    if (caret != m_lastCaret) {
        m_lastCaret = caret;
        QAccessibleTextCursorEvent event(m_editor, caret);
        QAccessible::updateAccessibility(&event);
    }
    const long start = m_editor->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long end = m_editor->SendScintilla(Sci::SCI_GETSELECTIONEND);
    // Start and end are in text order, whichever end the caret is at.
    if (start != end) {
        QAccessibleTextSelectionEvent event(m_editor, p.designPosition(start),
                                            p.designPosition(end));
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace vm::app
