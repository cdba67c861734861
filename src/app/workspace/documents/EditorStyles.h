#pragma once

#include "app/workspace/documents/TextStyles.h"

#include <QObject>

#include <utility>

class QsciScintilla;

namespace vm::app {

// The editor's side of its style door: the four classes are four Scintilla styles (plain text
// the default style), one style byte per text byte, outside the text, its undo history and the
// modified flag. Each line keeps the scan state at its end as its line state. Colouring a whole
// document styles it in chunks of about a megabyte: the chunks shown at once, the others in
// later turns of the event loop, in order, one at a time, and any of them sooner when it is
// about to be painted or its classes are read (the line states are all there at once, so any
// chunk can be styled on its own). An edit has its lines scanned again from
// the line before it, going on while a line's new end state differs from the one it had, and a
// change within one line keeps the typing rules: the new characters take the insertion class,
// or the class of the character before them.
class EditorStyles : public QObject, public TextStyles {
    Q_OBJECT
public:
    explicit EditorStyles(QsciScintilla *editor);

    // The editor loaded a fresh document.
    void documentReplaced();
    // The editor is about to paint: what it shows is styled first.
    void aboutToPaint();
    // The editor's font changed: the classes' styles start from it again.
    void applyLooks();
    // Styles what the edits since the last call changed (the editor calls it after every edit
    // of its own; a queued call catches the others).
    void flush();

    void setLineScanner(LineScanner scanner) override { m_scanner = std::move(scanner); }
    void setByteScanner(ByteScanner scanner) override { m_byteScanner = std::move(scanner); }
    void setLooks(const ClassLooks &looks) override;
    void scanAllLines() override;
    void setClasses(int start, int length, const QList<colouring::ClassRun> &runs) override;
    void paint(int start, int length, colouring::ColourClass cls) override;
    void resetToPlain() override;
    bool isStyled() const override { return m_coloured; }
    void setInsertionClass(std::optional<colouring::ColourClass> cls, int position) override;
    colouring::ColourClass classAt(int position) const override;
    QList<colouring::ClassRun> classRuns(int start, int length) const override;

private:
    void onModified(int position, int type, int length);
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    // The style bytes of one line (without its break) from the line scanner, continuing from
    // `state`; appended to `styles`.
    void appendLineStyles(int line, int &state, QByteArray &styles) const;
    void setStyles(qsizetype start, const QByteArray &styles);
    // The same for styles of more than a piece: what the view shows now, the rest left for later.
    void setStylesShownFirst(qsizetype start, const QByteArray &styles);
    int storedState(int line) const;
    void storeState(int line, int state);
    // Scans the lines from `first` to at least `last`, going on while end states differ.
    void rescanLines(int first, int last);
    // The same by the byte scanner, whose states are those after each line's break.
    void rescanLineBytes(int first, int last);
    // The state a line ends in by the scanner, from the state stored for the line before it.
    int scannedEndState(int line) const;
    // The bytes of the lines the view shows.
    std::pair<qsizetype, qsizetype> shownBytes() const;
    // Chunks left for later: marked by a hidden indicator, which moves with the text.
    void markUnstyled(qsizetype from, qsizetype to);
    void forgetUnstyled();
    // Styles the lines of every byte in [from, to) still left for later, from the line states.
    void styleUnstyled(qsizetype from, qsizetype to);
    // One chunk left for later, the first in the text; then the next turn does the next.
    void styleNextUnstyled();

    QsciScintilla *m_editor;
    ClassLooks m_looks;
    LineScanner m_scanner;
    ByteScanner m_byteScanner;
    bool m_coloured = false;
    bool m_linesScanned = false; // every line has its end state
    bool m_applying = false;
    std::optional<colouring::ColourClass> m_insertion;
    qsizetype m_insertionAt = -1;
    // The edits not styled yet: the bytes they touched, in the document as it stands.
    struct Pending {
        int changes = 0;
        bool linesChanged = false;
        bool contiguous = true; // each change touched the range of the ones before
        qsizetype low = 0;
        qsizetype high = 0;
        colouring::ColourClass inserted = colouring::ColourClass::Text;
        // The insertion class, when the first change was an insertion where it was set.
        std::optional<colouring::ColourClass> typed;
    } m_pending;
    bool m_flushQueued = false;
    bool m_unstyled = false; // some chunks are left for later
    bool m_nextQueued = false;
};

} // namespace vm::app
