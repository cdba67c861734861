#pragma once

#include <QAccessibleWidget>
#include <QObject>
#include <QString>

namespace vm::app {

class TDocumentEditor;

// What assistive tools (screen readers) read of a document editor, in place of the Scintilla
// widget's own accessible object, which counts the characters from the document's start on
// every read and every edit. Offsets are UTF-16 code units of the text as the editor holds it
// (a CR LF break counts two), converted through the editor's line index: a lookup of the line
// plus the units of its column. A line is read as it stands, with its break; only the whole
// text (no boundary) costs in proportion to the page.
class EditorAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit EditorAccessible(TDocumentEditor *editor);

    // Makes every document editor's accessible object one of these. The factory is installed
    // once, after the Scintilla widget's own (the first editor installs it), and answers for the
    // editor's class before the widget's factory is asked for its base class.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    // The value is not the whole text: the text is read through the text interface, a range
    // at a time.
    QString text(QAccessible::Text t) const override;

    // ---- The text interface ----
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    TDocumentEditor *editor() const;
    // The byte position of a UTF-16 offset, a place between a CR and its LF kept.
    qsizetype bytePosition(int offset) const;
    int offsetOf(qsizetype bytePosition) const;
    // The range of the piece of text that `offset` is in; false when there is none.
    bool boundaries(int offset, QAccessible::TextBoundaryType boundaryType, int *start,
                    int *end) const;
};

// Tells assistive tools, while they listen, what an editor's edits inserted and removed and
// where the caret went, in the accessible object's offsets. The editor hands it the Scintilla
// notifications before each insertion and deletion; an insertion's text is read once it is in
// (at the next notification, or when the editor has done its edit).
class EditorAccessibleEvents : public QObject {
    Q_OBJECT
public:
    explicit EditorAccessibleEvents(TDocumentEditor *editor);

    void beforeInsert(qsizetype position, qsizetype length);
    void beforeDelete(qsizetype position, qsizetype length);
    // The edit is done: an insertion not told yet is told now.
    void flush();
    void caretMoved();

private:
    bool listening() const;
    void queueFlush();

    TDocumentEditor *m_editor;
    qsizetype m_insertAt = -1;
    qsizetype m_insertLength = 0;
    int m_lastCaret = -1;
    bool m_flushQueued = false;
};

} // namespace vm::app
