/*
 * Keeps tag colouring in step with the documents: one colour layer per document slot, the tag,
 * parameter and comment looks from the settings, and the commands that change them. Loading a
 * document or replacing its text colours the active document anew, while typing goes key by key
 * through the editor events and touches only the text near the caret. Both paths do nothing while
 * the option is off, except that the Colour Tags command forces a full pass. Colouring is no edit,
 * so the whole-document operations put the modified flag and the view place back afterwards.
 */
#include "app/colouring/ColouringCommands.h"

#include "app/colouring/ColouringCommandIds.h"
#include "app/colouring/HTMLWaitForm.h"
#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/ErrorReporting.h"
#include "app/common/SuspendedUpdates.h"
#include "app/common/WaitCursor.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/editor/EditorCommands.h"
#include "core/colouring/EnclosingTag.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentSettings.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include <memory>

namespace vm::app {

using namespace Qt::StringLiterals;
using colouring::ColourClass;
using workspace::SlotCount;

namespace {

// The colour comes apart from the style because the settings hold them as separate values. The
// braces fill the look by position, so the order must match its fields.
ClassLook classLook(quint32 colour, const ClassStyle &style)
{
    return {colour, style.bold, style.italic, style.underline};
}

} // namespace

ColouringCommands::ColouringCommands(QWidget *window, CommandRegistry &commands,
                                     DocumentCommands &documents, EditorCommands &editing)
    : QObject(window), m_window(window), m_commands(commands), m_documents(documents),
      m_slots(documents.documentSlots())
{
    // The layers come first: readSettings() ends by handing the looks to each of them. Every slot
    // gets its layer and its subscription here, whether or not it holds a document yet.
    for (int i = 0; i < SlotCount; ++i) {
        TDocumentEditor *editor = m_slots.editorOf(i);
        m_layers[size_t(i)] = new TagColourLayer(*editor);
        editor->events().subscribe(
            EditorEvents::Subscriber::Colouring,
            [this, editor](QEvent *event) { return editorEvent(*editor, event); });
    }
    // The commands must exist before the settings are read, since readSettings() sets the check
    // mark of one of them.
    buildCommands();
    readSettings();
    // Both signals pass false, so with the option off a loaded or changed document stays
    // uncoloured.
    connect(&documents, &DocumentCommands::documentLoaded, this,
            [this] { ColourDocumentTags(false); });
    connect(&editing, &EditorCommands::textReplaced, this, [this] { ColourDocumentTags(false); });
}

void ColouringCommands::buildCommands()
{
    CommandRegistry &c = m_commands;
    c.add({.id = ids::EditColourTags,
           .text = u"Colo&ur Tags"_s,
           .handler = [this] { ColourTags1Click(); },
           .needsDocument = true});
    // This command is handed its editor by the registry; Colour Tags finds the active one through
    // the slots.
    c.addEditorCommand({.id = ids::EditRemoveTextFormatting,
                        .text = u"&Remove Text Formatting"_s,
                        .needsDocument = true},
                       [this](TDocumentEditor *editor) { RemoveTextFormatting1Click(editor); });
    c.add({.id = ids::PreferencesUseTagColouring,
           .text = u"&Use Tag Colouring"_s,
           .handler = [this] { UseTagColouring1Click(); },
           .checkable = true});
    c.add({.id = ids::PreferencesSetTagColours,
           .text = u"Set Ta&g Colours..."_s,
           .handler = [this] { SetTagColours1Click(); }});

    c.menu(SharedMenu::Edit)
        .add(MenuGroup::EditColouring, {ids::EditColourTags, ids::EditRemoveTextFormatting});
    c.menu(SharedMenu::Preferences)
        .add(MenuGroup::PreferencesColouring,
             {ids::PreferencesUseTagColouring, ids::PreferencesSetTagColours});
    c.menu(SharedMenu::EditorPopup)
        .add(MenuGroup::PopupFormatting, {ids::EditRemoveTextFormatting});
}

void ColouringCommands::readSettings()
{
    m_useTagColouring = settings::read(keys::ColouredTags);
    m_settings.tagColour = settings::read(keys::TagColour);
    m_settings.paramColour = settings::read(keys::ParamColour);
    m_settings.commentColour = settings::read(keys::CommentColour);
    m_settings.tagStyle = {settings::read(keys::TagBold), settings::read(keys::TagItalic),
                           settings::read(keys::TagUnderline)};
    m_settings.paramStyle = {settings::read(keys::ParamBold), settings::read(keys::ParamItalic),
                             settings::read(keys::ParamUnderline)};
    m_settings.commentStyle = {settings::read(keys::CommentBold),
                               settings::read(keys::CommentItalic),
                               settings::read(keys::CommentUnderline)};
    m_commands.action(ids::PreferencesUseTagColouring)->setChecked(m_useTagColouring);
    applyFormats();
}

// Stores the option and the three looks under the same keys readSettings() reads, so a new field
// needs a line in both. The editors are not touched: applyFormats() does that.
void ColouringCommands::writeSettings() const
{
    settings::write(keys::ColouredTags, m_useTagColouring);
    settings::write(keys::TagColour, m_settings.tagColour);
    settings::write(keys::ParamColour, m_settings.paramColour);
    settings::write(keys::CommentColour, m_settings.commentColour);
    settings::write(keys::TagBold, m_settings.tagStyle.bold);
    settings::write(keys::TagItalic, m_settings.tagStyle.italic);
    settings::write(keys::TagUnderline, m_settings.tagStyle.underline);
    settings::write(keys::ParamBold, m_settings.paramStyle.bold);
    settings::write(keys::ParamItalic, m_settings.paramStyle.italic);
    settings::write(keys::ParamUnderline, m_settings.paramStyle.underline);
    settings::write(keys::CommentBold, m_settings.commentStyle.bold);
    settings::write(keys::CommentItalic, m_settings.commentStyle.italic);
    settings::write(keys::CommentUnderline, m_settings.commentStyle.underline);
}

ClassLooks ColouringCommands::classLooks() const
{
    // The entry for Text is left as it was constructed.
    ClassLooks looks;
    // Text keeps the editor's own font and colour.
    looks[size_t(ColourClass::Tag)] = classLook(m_settings.tagColour, m_settings.tagStyle);
    looks[size_t(ColourClass::Attribute)] =
        classLook(m_settings.paramColour, m_settings.paramStyle);
    looks[size_t(ColourClass::Comment)] =
        classLook(m_settings.commentColour, m_settings.commentStyle);
    return looks;
}

void ColouringCommands::applyFormats()
{
    // Each slot's layer gets the looks, not only the active one, so documents in the background
    // follow a change of colours too.
    const ClassLooks looks = classLooks();
    for (TagColourLayer *layer : m_layers)
        layer->setLooks(looks);
}

// ---- Whole-document colouring ---------------------------------------------------------------

void ColouringCommands::ColourDocumentTags(bool force)
{
    const int slot = m_slots.activeSlot();
    TDocumentEditor *editor = m_slots.GetEditor();
    if (!editor || (!m_useTagColouring && !force))
        return;
    // Declared outside the block below so that a long document keeps its wait window through the
    // status bar refresh and the last repaint. It closes on return.
    std::unique_ptr<TWaitForm> wait;
    if (editor->length() > WaitWindowCharacters) {
        wait = std::make_unique<TWaitForm>(m_window);
        wait->showCentred();
    }
    {
        const WaitCursor hourglass;
        // Taken before the formats change, since resetting and colouring must neither move the
        // user's place nor mark the document as changed.
        const TDocumentEditor::ViewPlace place = editor->viewPlace();
        const bool modified = editor->isModified();
        {
            // The editor paints once, when the colours are all there.
            const SuspendedUpdates held(editor);
            // Colouring the whole document replaces every class and line state: the editor's
            // settings go back, the style bytes are written once.
            applyEditorSettings(slot);
            // The settings have to go first: they reset the formats of the text, and the colours
            // are then laid over them. The other way round, the fresh colours could be lost.
            layer(slot).colourDocument();
        }
        // Runs after the inner block has ended, so the editor's updates are no longer held when
        // the place goes back.
        editor->restoreViewPlace(place);
        editor->setModified(modified);
        editor->setFocus();
    }
    m_documents.refreshStatusBar();
    editor->repaintText();
}

void ColouringCommands::ColourTags1Click()
{
    ColourDocumentTags(true);
}

// Colours a part of the active document, whatever the option says; without a document it does
// nothing.
void ColouringCommands::ColourTagRange(int start, int length)
{
    if (!m_slots.GetEditor())
        return;
    layer(m_slots.activeSlot()).colourRange(start, length);
}

// ---- The option and the colours -------------------------------------------------------------

void ColouringCommands::UseTagColouring1Click()
{
    QAction *item = m_commands.action(ids::PreferencesUseTagColouring);
    // Switching on colours only the active document. Switching off, below, clears every slot,
    // because any of them may have been coloured earlier.
    if (!m_useTagColouring) {
        m_useTagColouring = true;
        item->setChecked(true);
        ColourTags1Click();
        settings::write(keys::ColouredTags, true);
        m_documents.refreshStatusBar();
        return;
    }
    m_useTagColouring = false;
    item->setChecked(false);
    settings::write(keys::ColouredTags, false);
    // What was remembered from earlier keys must not bear on the first key typed after the option
    // is switched on again.
    m_typing = {};
    for (int i = 0; i < SlotCount; ++i) {
        TDocumentEditor *editor = m_slots.editorOf(i);
        const TDocumentEditor::ViewPlace place = editor->viewPlace();
        const bool modified = editor->isModified();
        layer(i).clear();
        // With the colours cleared, the text takes its font settings again. Paragraph settings
        // stay alone here, unlike in applyEditorSettings().
        editor->setFontSettings(workspace::readEditorSettings());
        editor->setModified(modified);
        editor->restoreViewPlace(place);
    }
    m_documents.refreshStatusBar();
}

void ColouringCommands::SetTagColours1Click()
{
    // The dialog needs a text colour and a font even with no document open; the first slot's
    // editor then supplies them.
    const TDocumentEditor *editor = m_slots.GetEditor() ? m_slots.GetEditor() : m_slots.editorOf(0);
    const auto chosen =
        TTagColourForm::ask(m_window, m_settings, editor->settings().colour, editor->textFont());
    // Without a choice the settings, the stored values and the looks all stay as they were.
    if (!chosen)
        return;
    m_settings = *chosen;
    writeSettings();
    applyFormats();
    // The new looks have reached every layer by now, but only the active document is coloured
    // through anew.
    if (m_useTagColouring)
        ColourDocumentTags(false);
}

// ---- The text-formatting reset --------------------------------------------------------------

void ColouringCommands::resetFormatting(int slot)
{
    // The colour classes go before the settings are applied, so that the text ends up with the
    // editor's plain look.
    layer(slot).clear();
    applyEditorSettings(slot);
}

void ColouringCommands::applyEditorSettings(int slot)
{
    TDocumentEditor *editor = m_slots.editorOf(slot);
    const workspace::EditorSettings settings = workspace::readEditorSettings();
    editor->setFontSettings(settings);
    editor->setParagraphSettings(settings);
}

void ColouringCommands::RemoveTextFormatting1Click(TDocumentEditor *editor)
{
    // The reset goes by slot, the view place and the modified flag by the editor passed in: both
    // must mean the same document. The option stays as it is, so a later full pass brings the
    // colours back.
    const int slot = m_slots.activeSlot();
    const bool modified = editor->isModified();
    {
        const WaitCursor hourglass;
        const TDocumentEditor::ViewPlace place = editor->viewPlace();
        resetFormatting(slot);
        editor->restoreViewPlace(place);
        editor->setFocus();
        editor->setModified(modified);
    }
    m_documents.refreshStatusBar();
}

// ---- Colouring while typing -----------------------------------------------------------------

void ColouringCommands::typed(TDocumentEditor &editor, QChar key)
{
    // Each slot's editor reports its keys here, but the layer is picked by the active slot, so
    // keys from another editor are dropped.
    const int slot = m_slots.activeSlot();
    if (slot < 0 || m_slots.GetEditor() != &editor)
        return;
    const int caret = editor.selection().start;
    // The decision looks back to the nearest '<' or '>' before the caret and at the three
    // characters before it: the lines that hold those are all it needs.
    auto hasMark = [](QStringView t) { return t.contains(u'<') || t.contains(u'>'); };
    const int here = editor.lineOf(caret);
    const int hereStart = editor.lineStart(here);
    QString text = editor.lineText(here);
    // Only marks left of the caret count; a '<' behind it must not end the search.
    bool markSeen = hasMark(QStringView(text).left(caret - hereStart));
    int offset = hereStart;
    // A mark alone is not enough. With "<b" on the line and the caret behind it, the mark is seen
    // but only 2 characters precede the caret, so the line above is added. If that one is empty,
    // its break makes it 4 and the loop stops. With no mark anywhere, the search runs up to the
    // first line.
    if (!markSeen || caret - hereStart < 3) {
        for (int line = here - 1; line >= 0; --line) {
            const QString lineText = editor.lineText(line);
            // The break is put back as two characters so that positions in the joined text match
            // the editor's. Otherwise caret - offset would point to the wrong character.
            text = lineText + QStringLiteral("\r\n") + text;
            offset = editor.lineStart(line);
            markSeen = markSeen || hasMark(lineText);
            if (markSeen && caret - offset >= 3)
                break;
        }
    }
    // The key is passed apart from the text, and positions count from the start of the joined
    // lines. With offset 120, a repaint start of 5 means position 125 in the document.
    const colouring::TypingDecision decision =
        colouring::typingDecision(text, caret - offset, key, m_typing);
    TagColourLayer &colours = layer(slot);
    if (decision.repaintLength > 0)
        colours.paintRange(offset + decision.repaintStart, decision.repaintLength,
                           ColourClass::Comment);
    // No insertion class in the decision means the one in force at the caret stays.
    if (decision.insertion)
        colours.setInsertionClass(decision.insertion, caret);
}

// Only watches the keys: every path returns false.
bool ColouringCommands::editorEvent(TDocumentEditor &editor, QEvent *event)
{
    if (!m_useTagColouring)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // On the press the character is not deleted yet, so the class is set on release, at the
        // caret's new place.
        if (key->key() == Qt::Key_Backspace) {
            m_backspacePending = true;
        } else if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                   !key->text().isEmpty() && key->text().at(0).isPrint()) {
            // Ctrl and Alt combinations, keys without text and unprintable ones such as Enter do
            // not get this far.
            runGuarded([this, &editor, key] { typed(editor, key->text().at(0)); });
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A key held down sends auto-repeat releases in between; only the real one settles the
        // pending Backspace. What is typed next at the caret then starts as plain text until a
        // typing decision says otherwise.
        if (m_backspacePending && !key->isAutoRepeat()) {
            m_backspacePending = false;
            if (m_slots.GetEditor() == &editor)
                layer(m_slots.activeSlot())
                    .setInsertionClass(ColourClass::Text, editor.selection().start);
        }
    }
    return false;
}

} // namespace vm::app
