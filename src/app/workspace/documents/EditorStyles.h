#pragma once

#include "app/workspace/documents/TextStyles.h"

#include <QObject>
#include <QPointer>
#include <QTextCharFormat>

class QPlainTextEdit;
class QTextBlock;
class QTextDocument;

namespace vm::app {

// The editor's side of its style door: each line's classes are kept as the additional formats
// of the line's layout (as a syntax highlighter does) and its scan state as the block's user
// state. Follows the editor's document when a load replaces it.
class EditorStyles : public QObject, public TextStyles {
    Q_OBJECT
public:
    explicit EditorStyles(QPlainTextEdit *editor);

    // The editor loaded a fresh document.
    void documentReplaced();

    void setLineScanner(LineScanner scanner) override { m_scanner = std::move(scanner); }
    void setLooks(const ClassLooks &looks) override;
    void scanAllLines() override;
    void setClasses(int start, int length, const QList<colouring::ClassRun> &runs) override;
    void paint(int start, int length, colouring::ColourClass cls) override;
    void resetToPlain() override;
    bool isStyled() const override { return m_coloured; }
    void setInsertionClass(std::optional<colouring::ColourClass> cls, int position) override;
    colouring::ColourClass classAt(int position) const override;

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
    std::array<QTextCharFormat, 4> m_formats;
    LineScanner m_scanner;
    bool m_coloured = false;
    bool m_applying = false;
    int m_blockCount = 0;
    std::optional<colouring::ColourClass> m_insertion;
    int m_insertionAt = -1;
};

} // namespace vm::app
