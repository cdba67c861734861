#pragma once

#include "app/workspace/documents/EditorAdapter.h"
#include "app/workspace/documents/EditorEvents.h"
#include "app/workspace/documents/TextStyles.h"
#include "core/workspace/documents/DocumentFile.h"
#include "core/workspace/documents/DocumentSettings.h"
#include "core/workspace/editor/EditingText.h"

#include <Qsci/qsciscintilla.h>

#include <optional>

namespace vm::app {

class EditorAccessibleEvents;
class EditorCompletion;
class EditorStyles;
class EditorTagMarks;

// The editor of one document slot: plain text only (pastes drop their formatting), the Tab key
// typed into the text, the selection kept visible without the focus, its own modified flag and
// undo history. An optional typing limit caps what typing and pasting can add; text the program
// loads or inserts is never cut.
//
// The text widget is a Scintilla editor holding the engine's form of the text: UTF-8, every line
// break a CR LF pair (typed and pasted breaks too). Positions are converted through its UTF-16
// line index (EditorAdapter), never counted from the document's start.
//
// This class is the door to the text widget: everything outside the editor's own files reads
// and edits a document through the members below (or DocumentSlots), in the engine's form:
// CR LF line breaks, positions counting a break as two characters. Every edit is one
// applyEdit, one undo step. Colours go through styles(), events through events().
class TDocumentEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit TDocumentEditor(QWidget *parent = nullptr);
    ~TDocumentEditor() override;

    // ---- Reading ----
    // The whole text with CR LF breaks, and with '\n' breaks (as the file writer takes it).
    QString text() const;
    QString lineFeedText() const;
    // `length` characters from `start`, with CR LF breaks.
    QString textRange(int start, int length) const;
    // The length in design characters.
    int length() const;
    // The character at `position`: a line break reads as its CR; nothing at the end.
    std::optional<QChar> characterAt(int position) const;
    DesignSelection selection() const;
    QString selectedText() const; // CR LF breaks
    int caretPosition() const;
    // The line (1-based) and column (1-based) of the selection's end.
    struct Place {
        int line = 1;
        int column = 1;
    };
    Place selectionEndPlace() const;
    // The caret's offset as the document's file counts characters (a break is one character in
    // a file of lone LF or CR breaks).
    int caretFilePosition() const;
    bool overwriting() const { return overwriteMode(); }

    // The lines (0-based): the line that holds `position`, where a line starts and its text
    // without the break.
    int lineCount() const;
    int lineOf(int position) const;
    int lineStart(int line) const;
    QString lineText(int line) const;
    QFont textFont() const;
    // The colour the character at `position` is painted in.
    QColor colourAt(int position) const;

    // ---- Editing ----
    // Applies `edit` as one undo step (none when it replaces nothing), selects what it says
    // and scrolls the caret into view.
    void applyEdit(const workspace::DocumentEdit &edit);
    // Selects `length` characters from `start`, the caret at the end.
    void select(int start, int length);
    // Moves the caret to `position`, the selection's other end staying where it was when
    // `extend`; scrolls as little as it must.
    void moveCaret(int position, bool extend);
    // Selects from `start` to `end` after a jump (go to line, find, a bookmark, the checker's
    // report): a target that lands on screen leaves the view where it is, one off screen is
    // brought to the middle of the view.
    void jumpTo(int start, int end, bool caretAtStart = false);
    // The bookmark: a mark on its line, which moves with the line as the text is edited; its
    // place is the line's start plus the column it was set at.
    void setBookmark(int position);
    int bookmark() const;

    // ---- The view ----
    struct ViewPlace {
        int vertical = 0;
        int horizontal = 0;
    };
    ViewPlace viewPlace() const;
    void restoreViewPlace(const ViewPlace &place);
    void revealCaret();
    // The first line (0-based) shown and how many lines the view shows.
    int firstVisibleLine() const;
    int visibleLines() const;
    // Paints the text again.
    void repaintText();
    // Points in the coordinates of the text area (those of the events the editor routes).
    QPoint caretPoint() const;          // the bottom left of the caret
    QPoint pointAt(int position) const; // the middle of the caret's height at `position`
    void placeCaretAt(const QPoint &point);
    QPoint textAreaToGlobal(const QPoint &point) const;

    // The style door (tag colours) and the event route.
    TextStyles &styles();
    EditorEvents &events() { return *m_events; }
    // The matching-tag aid: the tag at the caret and its partner marked, Ctrl+Shift+M to go to
    // the partner.
    EditorTagMarks &tagMarks() { return *m_tagMarks; }
    // The completion aid: element names, attributes and values offered as a tag is typed.
    EditorCompletion &completion() { return *m_completion; }

    // Loads `text` ('\n' line breaks) as a fresh document: no undo history, not modified, the
    // caret at the start.
    void loadText(const QString &text);
    // The same from the editor's form (UTF-8, CR LF breaks).
    void loadBytes(QByteArrayView bytes);
    void clearDocument();

    bool isModified() const;
    void setModified(bool modified) override;
    bool canUndo() const;
    bool canRedo() const;

    // The editor settings: font, colour, paragraph indents, tab stops, typing limit, word wrap.
    void applySettings(const workspace::EditorSettings &settings);
    void setWordWrap(bool on);
    // Changes only the font and its colour, or only the tab stops and paragraph indents, of the
    // text as it stands: the text, the selection, the scroll position and the modified flag stay.
    void setFontSettings(const workspace::EditorSettings &settings);
    void setParagraphSettings(const workspace::EditorSettings &settings);
    const workspace::EditorSettings &settings() const { return m_settings; }
    // What a point is on the screen the editor paints on.
    qreal pixelsPerPoint() const;
    // The left and right margins of the text, in pixels.
    QMargins textMargins() const;
    // Where the tab stops are: their distance in pixels.
    int tabStopPixels() const;
    // The line-number margin, as wide as the line count's digits (0 when it is off).
    void setLineNumbers(bool on);
    bool lineNumbers() const { return m_lineNumbers; }
    int lineNumberWidth() const;
    bool wordWrap() const;
    void setTypingLimit(std::optional<int> limit) { m_typingLimit = limit; }
    std::optional<int> typingLimit() const { return m_typingLimit; }

    // What the slot's file is written back as.
    workspace::FileFormat fileFormat;
    // The file's bytes when it mixed kinds of line break (see LoadedText).
    QByteArray originalBytes;

    // The editor's positions and text reads (EditorAdapter).
    EditorPositions positions() const { return EditorPositions(*this); }

Q_SIGNALS:
    // (modificationChanged(bool), the widget's own signal: the modified flag of the editor's
    // document changed, also when a load replaced it.)
    // Typing or pasting was refused because the typing limit is reached.
    void limitReached();
    // The Insert key switched between insert and overwrite.
    void overwriteModeToggled(bool overwrite);
    // loadText put a fresh document in place of the former one.
    void documentReplaced();
    // The caret or the selection moved.
    void caretMoved();
    // The text changed (an edit, an undo or a redo, a load), told once the change is done: what
    // undo and redo can do may have changed.
    void historyChanged();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;

private:
    // How many design characters typing may still add in place of the selection.
    qsizetype room() const;
    void applyParagraphFormat();
    void applyFontStyles();
    void layOutView() const;
    // What follows a change of the text once it is done: the line-number margin's width, then
    // historyChanged.
    void afterChange();
    void fitLineNumbers();
    // An edit of the editor's own is done: its colours and its accessible events follow.
    void editDone();
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const
    {
        return SendScintilla(message, wParam, lParam);
    }

    std::optional<int> m_typingLimit;
    bool m_forcedModified = false;
    bool m_lineNumbers = false;
    bool m_afterChangePending = false;
    int m_bookmarkHandle = -1;
    int m_bookmarkColumn = 0;
    int m_bookmarkPosition = 0;
    bool m_bookmarkBeyond = false;
    workspace::EditorSettings m_settings;
    EditorEvents *m_events;
    EditorStyles *m_styles;
    EditorAccessibleEvents *m_accessibleEvents = nullptr;
    EditorTagMarks *m_tagMarks = nullptr;
    EditorCompletion *m_completion = nullptr;
};

} // namespace vm::app
