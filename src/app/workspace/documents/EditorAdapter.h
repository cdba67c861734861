#pragma once

#include "app/workspace/documents/DocumentEditor.h"
#include "core/workspace/documents/DocumentFile.h"

#include <QString>
#include <QStringView>
#include <QTextBlock>

class QPlainTextEdit;
class QTextCursor;
class QTextDocument;

namespace vm::app {

// The one door between the engine's view of a document and the editor. The engine sees the
// text with CR LF line breaks and positions that count a line break as two characters; the
// editor keeps one block per line. Every conversion costs a lookup of one block (logarithmic in
// the number of lines), never a scan of the text.
//
// A design position that falls between the CR and the LF of a break maps to the end of that
// line; positions beyond the text map to its end.

// The editor position of a design position, and back.
int editorPosition(const QTextDocument &document, int designPosition);
int designPosition(const QTextDocument &document, int editorPosition);
// Converts many positions of one document that come in ascending order: the first costs a
// lookup of its block, each later one a walk over the lines since the one before (a lookup again
// when they are far apart or out of order), so the positions of an edit with thousands of
// replacements cost little more than the lines they span. The document must not change while
// it is used.
class ForwardPositions {
public:
    explicit ForwardPositions(const QTextDocument &document);
    int editorPosition(int designPosition);
    int designPosition(int editorPosition);

private:
    // Makes `m_block` the block that holds the position, walking forward when it is near.
    void moveToDesign(int designPosition);
    void moveToEditor(int editorPosition);
    void moveTo(const QTextBlock &block);
    int designStart() const { return m_editorStart + m_number; }

    const QTextDocument &m_document;
    QTextBlock m_block;
    int m_editorStart = 0;
    int m_number = 0;
    int m_last; // the last editor position (the document's length costs a walk in its tree)
};
// The length of the document in design characters.
int designLength(const QTextDocument &document);
// The character offset of an editor position as the document's file counts it: a line break
// is two characters in a CR LF file and one in a file of lone LF or CR breaks.
int fileCharacterPosition(const QTextDocument &document, int editorPosition,
                          workspace::LineEnding lineEnding);

// The whole text with CR LF line breaks, and the text in the editor's own form ('\n').
QString designText(const QTextDocument &document);
QString editorText(const QTextDocument &document);
// Text from the engine ('\r\n', lone '\r' or '\n' breaks) in the editor's form ('\n').
QString toEditorForm(QStringView text);
// Editor text ('\n', or the document's paragraph separators) with CR LF breaks.
QString toDesignForm(QStringView text);

DesignSelection selection(const QPlainTextEdit &editor);
QString selectedText(const QPlainTextEdit &editor); // CR LF breaks
// Selects `length` design characters from `start`, the caret at the end.
void select(QPlainTextEdit &editor, int start, int length);
// Replaces the selection (inserting at the caret when it is empty) with `text` as one undo
// step, leaving the caret after the new text.
void replaceSelection(QPlainTextEdit &editor, const QString &text);
// Replaces the whole text as one undo step; the caret goes to the start.
void replaceAll(QPlainTextEdit &editor, const QString &text);

// Gives the editor `cursor` (caret and selection) after a jump (go to line, find, a bookmark)
// and scrolls it into view: a caret that lands on screen leaves the view where it is, one off
// screen is brought to the middle of the view.
void jumpTo(QPlainTextEdit &editor, const QTextCursor &cursor);

} // namespace vm::app
