#pragma once

#include "core/workspace/documents/DocumentFile.h"
#include "core/workspace/documents/DocumentSettings.h"

#include <QPlainTextEdit>

#include <optional>

namespace vm::app {

// The editor of one document slot: plain text only (pastes drop their formatting), the Tab key
// typed into the text, the selection kept visible without the focus, its own modified flag and
// undo history. An optional typing limit caps what typing and pasting can add; text the program
// loads or inserts is never cut.
class TDocumentEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TDocumentEditor(QWidget *parent = nullptr);

    // Loads `text` ('\n' line breaks) as a fresh document: no undo history, not modified, the
    // caret at the start.
    void loadText(const QString &text);
    void clearDocument();

    bool isModified() const;
    void setModified(bool modified);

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
    QMargins textMargins() const { return viewportMargins(); }
    bool wordWrap() const;
    void setTypingLimit(std::optional<int> limit) { m_typingLimit = limit; }
    std::optional<int> typingLimit() const { return m_typingLimit; }

    // What the slot's file is written back as.
    workspace::FileFormat fileFormat;
    // The file's bytes when it mixed kinds of line break (see LoadedText).
    QByteArray originalBytes;
    int bookmark = 0;

Q_SIGNALS:
    // The modified flag of the editor's document changed (also when a load replaced it).
    void modificationChanged(bool modified);
    // Typing or pasting was refused because the typing limit is reached.
    void limitReached();
    // The Insert key switched between insert and overwrite.
    void overwriteModeToggled(bool overwrite);
    // loadText put a fresh document in place of the former one.
    void documentReplaced();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;

private:
    // How many design characters typing may still add in place of the selection.
    qsizetype room() const;
    void applyParagraphFormat();

    std::optional<int> m_typingLimit;
    workspace::EditorSettings m_settings;
};

} // namespace vm::app
