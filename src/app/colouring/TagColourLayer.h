#pragma once

#include "core/colouring/TagColouring.h"

#include <QObject>
#include <QPointer>
#include <QTextCharFormat>

#include <array>
#include <optional>

class QTextBlock;
class QTextDocument;
class QPlainTextEdit;

namespace vm::app {

// The tag colours of one editor. They are presentation only: each line's classes are kept as
// the additional formats of the line's layout, so the text, its character formats, the
// modified flag, the selection and the undo history never change when colours do, and the
// saved file never has any.
//
// Colours stay with the characters they were given while the text is edited: a change inside
// one line moves that line's colours with the text and gives the new characters the class
// chosen for them (typing colouring) or that of the character before them; a change that adds
// or removes lines colours the lines it touched afresh by the whole-document scan, from the
// scan state at the end of the line before.
class TagColourLayer : public QObject {
    Q_OBJECT
public:
    explicit TagColourLayer(QPlainTextEdit *editor);

    // The character format of each class (the text class normally has none: the editor's own
    // font and colour).
    using ClassFormats = std::array<QTextCharFormat, 4>;
    void setFormats(const ClassFormats &formats);

    // Colours the whole document by the whole-document scan.
    void colourDocument();
    // Colours `length` characters from `start` (editor positions) by the range classification.
    void colourRange(int start, int length);
    // Gives `length` characters from `start` one class.
    void paintRange(int start, int length, colouring::ColourClass cls);
    // Takes every colour away.
    void clear();

    // The class the next character typed at `position` takes; nothing: the class of the
    // character before it. Forgotten when anything else is inserted first.
    void setInsertionClass(std::optional<colouring::ColourClass> cls, int position);
    // The class of the character at `position` (Text outside any coloured run).
    colouring::ColourClass classAt(int position) const;

private:
    void attach();
    void onContentsChange(int position, int removed, int added);
    void setBlockRuns(const QTextBlock &block, const QList<colouring::ClassRun> &runs);
    QList<colouring::ClassRun> blockRuns(const QTextBlock &block) const;
    void rescanBlocks(QTextBlock first, const QTextBlock &last);
    // Marks the blocks from `position` for `length` characters for layout again, without
    // taking it for an edit.
    void relayout(int position, int length);

    QPlainTextEdit *m_editor;
    QPointer<QTextDocument> m_document;
    ClassFormats m_formats;
    bool m_coloured = false;
    bool m_applying = false;
    int m_blockCount = 0;
    std::optional<colouring::ColourClass> m_insertion;
    int m_insertionAt = -1;
};

} // namespace vm::app
