#pragma once

#include "app/colouring/HTMLTagColour.h"
#include "app/colouring/TagColourLayer.h"
#include "core/colouring/TagColouring.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QObject>

#include <array>

namespace vm::app {

class CommandRegistry;
class DocumentCommands;
class DocumentSlots;
class EditorCommands;
class TDocumentEditor;

// Tag colouring of the documents: the option, the colours and styles of the four classes, the
// whole-document colouring, the colouring of inserted markup, the colouring while typing, and
// the text-formatting reset. Each slot's colours live in its TagColourLayer, presentation only.
class ColouringCommands : public QObject {
    Q_OBJECT
public:
    ColouringCommands(QWidget *window, CommandRegistry &commands, DocumentCommands &documents,
                      EditorCommands &editing);

    // Colours the active document; with `force` false only while colouring is on.
    void ColourDocumentTags(bool force);
    // Colours `length` characters of the active document from `start` (design positions) and
    // the one after them, as inserted markup.
    void ColourTagRange(int start, int length);

    // Handlers.
    void ColourTags1Click();
    void UseTagColouring1Click();
    void SetTagColours1Click();
    void RemoveTextFormatting1Click(TDocumentEditor *editor);

    bool UseTagColouring() const { return m_useTagColouring; }
    const TagColourSettings &colourSettings() const { return m_settings; }
    // The looks of the classes as the editors show them (Text keeps the editor's own).
    ClassLooks classLooks() const;
    TagColourLayer &layer(int slot) const { return *m_layers[size_t(slot)]; }
    // Documents longer than this many characters show the wait window while they are coloured.
    static constexpr int WaitWindowCharacters = 200000;

private:
    void buildCommands();
    void readSettings();
    void writeSettings() const;
    void applyFormats();
    // The editor font and paragraph settings again, every colour gone, for one slot.
    void resetFormatting(int slot);
    // The editor's font and paragraph settings as stored, the classes untouched.
    void applyEditorSettings(int slot);
    void typed(TDocumentEditor &editor, QChar key);
    // The colouring's part of the editor's event route.
    bool editorEvent(TDocumentEditor &editor, QEvent *event);

    QWidget *m_window;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    DocumentSlots &m_slots;
    std::array<TagColourLayer *, workspace::SlotCount> m_layers{};
    TagColourSettings m_settings;
    bool m_useTagColouring = false;
    bool m_backspacePending = false;
    colouring::TypingState m_typing;
};

} // namespace vm::app
