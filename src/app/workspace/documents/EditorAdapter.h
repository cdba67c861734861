#pragma once

#include "core/workspace/documents/DocumentFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QPlainTextEdit;
class QsciScintillaBase;
class QTextDocument;

namespace vm::app {

// The selection of an editor in design positions.
struct DesignSelection {
    int start = 0;
    int length = 0;
};

// The one door between the engine's view of a document and the editor. The editor holds the
// engine's form of the text, UTF-8 with every line break as CR LF, so a CR LF counts two in
// both; the engine counts UTF-16 code units where the editor counts bytes. Every conversion
// goes through the editor's UTF-16 line index: a lookup of the line (logarithmic in the number
// of lines) plus the characters of its column, never a count from the document's start.
//
// A design position that falls between the CR and the LF of a break maps to the end of that
// line; positions beyond the text map to its end.
class EditorPositions {
public:
    explicit EditorPositions(const QsciScintillaBase &editor) : m_editor(editor) {}

    // The editor (byte) position of a design position, and back.
    qsizetype bytePosition(int designPosition) const;
    int designPosition(qsizetype bytePosition) const;
    // The byte positions of many design positions at once, each as bytePosition gives it;
    // positions in ascending order cost about the bytes between them.
    QList<qsizetype> bytePositions(const QList<int> &designPositions) const;
    // The length of the document in design characters and in bytes.
    int designLength() const;
    qsizetype byteLength() const;
    // The character offset of an editor position as the document's file counts it: a line
    // break is two characters in a CR LF file and one in a file of lone LF or CR breaks.
    int fileCharacterPosition(qsizetype bytePosition, workspace::LineEnding lineEnding) const;
    // The lines (0-based): the line of a design position and where a line starts.
    int lineOfDesign(int designPosition) const;
    int designLineStart(int line) const;

    // `length` bytes from `start` as the editor holds them (UTF-8), without a copy of the rest.
    QByteArray bytes(qsizetype start, qsizetype length) const;
    QString text(qsizetype start, qsizetype length) const;

private:
    // The stored bytes of [start, start + length), clamped to the text, without a copy; valid
    // until the text next changes.
    QByteArrayView range(qsizetype start, qsizetype length) const;
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

    const QsciScintillaBase &m_editor;
};

// Text from the engine ('\r\n', lone '\r' or '\n' breaks) with '\n' breaks, and text with any
// breaks (or a text document's paragraph separators) with CR LF breaks.
QString toEditorForm(QStringView text);
QString toDesignForm(QStringView text);
// The editor's form of engine text: UTF-8, every line break a CR LF pair.
QByteArray toEditorBytes(QStringView text);
// The same without copying `text` first when its breaks are all CR LF already.
QByteArray toEditorBytes(const QString &text);

// The whole text of a small text widget's document (the tag checker's copy of a file) with
// CR LF line breaks, and with '\n' breaks.
QString designText(const QTextDocument &document);
QString editorText(const QTextDocument &document);
// Selects `length` design characters from `start` in such a small text widget, the caret at
// the end.
void select(QPlainTextEdit &widget, int start, int length);
DesignSelection selection(const QPlainTextEdit &widget);
QString selectedText(const QPlainTextEdit &widget); // CR LF breaks
int designLength(const QTextDocument &document);

} // namespace vm::app
