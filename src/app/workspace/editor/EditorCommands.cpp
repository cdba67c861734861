/*
 * Carries out the editing commands and editor preferences for the editors in the document slots.
 * The constructor first registers the commands, then places them in menus, then reads the
 * settings, because the later steps look actions up by id. Commands on text get their editor
 * passed in; preference commands store a setting and, where it concerns the editors, apply it to
 * each slot. Positions are the engine's, where a line break counts two, and most changes of text
 * are built as one edit and handed to applyEdit. Events of the editors come back through
 * editorEvent, which drives smart tabs, the status bar and the pop-up menu.
 */
#include "app/workspace/editor/EditorCommands.h"

#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/ErrorReporting.h"
#include "app/common/UserInteraction.h"
#include "app/common/WaitCursor.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/documents/EditorAdapter.h"
#include "app/workspace/documents/EditorCompletion.h"
#include "app/workspace/documents/EditorTagMarks.h"
#include "app/workspace/editor/EditorCommandIds.h"
#include "app/workspace/editor/HTMLEditorMarginsForm.h"
#include "app/workspace/editor/HTMLFindDialog.h"
#include "app/workspace/editor/HTMLFontForm.h"
#include "app/workspace/editor/HTMLTabSetForm.h"
#include "core/colouring/EnclosingTag.h"
#include "core/common/VersionNo.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace vm::app {

using namespace vm::workspace;
using namespace Qt::StringLiterals;

namespace {

// The lines around `position`, in the engine's form (CR LF between them): back to the line
// that holds the nearest of `backStops` before the position, forward to the line that holds the
// nearest of `forwardStops` at or after it (the first or last line when there is none). The
// tag searches need no more of the text than that, so a click or a key never reads a whole big
// document.
struct TextWindow {
    // The window's lines with their breaks, without the break after the last one.
    QString text;
    int offset = 0; // the position of the window's first character
};

// Widens from the caret's line in each direction only until a stop character turns up. An empty
// set of stops means no widening that way, so a one-way search reads no lines it has no use for.
// Lines are fetched one at a time; only the final stretch is read as a whole.
TextWindow textAround(const TDocumentEditor &editor, int position, QStringView backStops,
                      QStringView forwardStops)
{
    auto hasStop = [](QStringView text, QStringView stops) {
        return std::any_of(text.begin(), text.end(),
                           [stops](QChar c) { return stops.contains(c); });
    };
    const int lines = editor.lineCount();
    const int here = editor.lineOf(position);
    const QString hereText = editor.lineText(here);
    // A position inside the CR LF pair lies past the line's text, and the clamp brings it back to
    // the line's end so that left() and mid() split the text properly.
    const int column = std::clamp(position - editor.lineStart(here), 0, int(hereText.size()));
    int first = here;
    // Only text before the caret can satisfy the backward search; the character right at the caret
    // belongs to the forward one below. A stop on the wrong side must not end the widening.
    if (!backStops.isEmpty() && !hasStop(QStringView(hereText).left(column), backStops)) {
        for (int line = here - 1; line >= 0; --line) {
            first = line;
            if (hasStop(editor.lineText(line), backStops))
                break;
        }
    }
    int last = here;
    if (!forwardStops.isEmpty() && !hasStop(QStringView(hereText).mid(column), forwardStops)) {
        for (int line = here + 1; line < lines; ++line) {
            last = line;
            if (hasStop(editor.lineText(line), forwardStops))
                break;
        }
    }
    TextWindow window;
    window.offset = editor.lineStart(first);
    // From the start of the first line to the end of the last line's text: with starts at 40 and
    // 62 and a last line of 10 characters, the length is 62 - 40 + 10 = 32.
    window.text = editor.textRange(window.offset, editor.lineStart(last) - window.offset +
                                                      int(editor.lineText(last).size()));
    return window;
}

constexpr QStringView tagMarks = u"<>";

// Finds the tag around the caret in a window that reaches to the nearest angle bracket on either
// side, and gives its positions in the whole document. Both caretInTag and SelectTag1Click rely on
// it.
colouring::EnclosingTag enclosingTag(const TDocumentEditor &editor)
{
    const int caret = editor.caretPosition();
    const TextWindow window = textAround(editor, caret, tagMarks, tagMarks);
    // The search works with positions in the window, so the offset is taken off the caret here and
    // put back on the results. A negative start or end means there is none and must stay negative:
    // with an offset of 120, -1 would become 119 and look like a real position.
    colouring::EnclosingTag tag = colouring::findEnclosingTag(window.text, caret - window.offset);
    if (tag.start >= 0)
        tag.start += window.offset;
    if (tag.end >= 0)
        tag.end += window.offset;
    return tag;
}

// The length `text` from the engine takes in the document: every line break, whatever its
// kind, becomes a CR LF pair.
int designLengthOf(QStringView text)
{
    const QString lf = toEditorForm(text);
    // Each LF counts once more for its CR: two letters with a break between them are 3 characters
    // here and 4 in the document.
    return int(lf.size() + lf.count(u'\n'));
}

// Replace All's change as one edit of `editor`'s document: the engine searched the document's
// text and gave its positions. The caret keeps its offset in the editor's own text (one
// character a line break) as far as the new text reaches: a search text and its replacement
// are one line each, so the new text has the same lines, each moved by the occurrences before
// it.
DocumentEdit replaceAllEdit(const TDocumentEditor &editor, const ReplaceAllResult &result,
                            int needleLength, const QString &replacement)
{
    DocumentEdit edit;
    edit.replacements.reserve(result.starts.size());
    // The starts are positions in the text before the change, and none is shifted for the
    // replacements ahead of it.
    for (const qsizetype start : result.starts)
        edit.replacements.append({int(start), needleLength, replacement});
    // What each occurrence adds to the length, negative when the replacement is shorter: a needle
    // of 6 characters replaced by 5 gives -1.
    const qsizetype grows = designLengthOf(replacement) - needleLength;
    // The binary search needs the starts in ascending order. It counts those strictly before the
    // position: with starts 4, 10 and 20, position 10 gives 1.
    const auto before = [&result](qsizetype position) { // occurrences that start before it
        return qsizetype(std::lower_bound(result.starts.begin(), result.starts.end(), position) -
                         result.starts.begin());
    };
    const int caret = editor.caretPosition();
    const int lines = editor.lineCount();
    const qsizetype offset = caret - qsizetype(editor.lineOf(caret));
    // The length of the new text in the same count, so the document's breaks, one fewer than its
    // lines, are each taken off once.
    const qsizetype newLength =
        editor.length() + result.starts.size() * grows - qsizetype(lines - 1);
    // The new text can be shorter than the old one, and then the caret stops at its end.
    const qsizetype at = std::clamp<qsizetype>(offset, 0, newLength);
    // The last line that starts at or before the offset in the new text.
    const auto newStart = [&](int line) {
        // Example: two occurrences, at 0 and 7, each lose one character, and the old lines start
        // at 0, 4 and 11. The new starts are 0, then 4 - 1 - 1 = 2, then 11 - 2 - 2 = 7, again
        // with a break counted once.
        const qsizetype start = editor.lineStart(line);
        return start + before(start) * grows - qsizetype(line);
    };
    int low = 0;
    for (int high = lines - 1; low < high;) {
        // Rounds up on purpose. With low 2 and high 3 it tries 3; rounding down would try 2 again,
        // set low to 2 and never finish.
        const int mid = low + (high - low + 1) / 2;
        if (newStart(mid) <= at)
            low = mid;
        else
            high = mid - 1;
    }
    edit.selectionStart = int(at + low);
    return edit;
}

// Editor settings and stored printer settings both arrive as loose values; this puts them in the
// form the font dialog takes.
FontChoice choiceFrom(const QString &name, int size, bool bold, bool italic, bool underline,
                      quint32 colour)
{
    FontChoice choice;
    choice.name = name;
    choice.size = size;
    choice.bold = bold;
    choice.italic = italic;
    choice.underline = underline;
    choice.colour = colour;
    return choice;
}

} // namespace

EditorCommands::EditorCommands(QWidget *window, CommandRegistry &commands,
                               DocumentCommands &documents)
    : QObject(window), m_window(window), m_commands(commands), m_documents(documents),
      m_slots(documents.documentSlots())
{
    buildCommands();
    addMenuEntries();
    readPreferences();
    for (int i = 0; i < SlotCount; ++i) {
        // All slots are hooked up once, whether they hold a document or not, so the handlers below
        // have to ask whether their editor is the active one.
        TDocumentEditor *editor = m_slots.editorOf(i);
        editor->events().subscribe(
            EditorEvents::Subscriber::Commands,
            [this, editor](QEvent *event) { return editorEvent(*editor, event); });
        // With this policy Qt delivers context menu events to the editor as such, and editorEvent
        // builds the pop-up from them.
        editor->setContextMenuPolicy(Qt::DefaultContextMenu);
        connect(editor, &TDocumentEditor::overwriteModeToggled, this,
                [this] { m_documents.refreshStatusBar(); });
        // An editor in the background can change its history too, but the Redo item speaks only
        // for the active one.
        connect(editor, &TDocumentEditor::historyChanged, this, [this, editor] {
            if (editor == activeEditor())
                updateRedoItem();
        });
    }
    connect(&m_slots, &DocumentSlots::slotsChanged, this, &EditorCommands::updateRedoItem);
    // The signals tell only of later changes, so the item's first state is set here.
    updateRedoItem();
}

EditorCommands::~EditorCommands()
{
    // The dialogs are windows of their own parented to the main window; they go with it.
}

// Registers the commands with their texts, keys and handlers. Those added with addEditorCommand
// are handed an editor to work on; those added with add find for themselves what they act on: the
// slots, the settings or all editors. Ids used by addMenuEntries and by the action() lookups have
// to be registered here first.
void EditorCommands::buildCommands()
{
    CommandRegistry &c = m_commands;
    const auto key = [](const char *text) { return QKeySequence(QString::fromLatin1(text)); };

    c.addEditorCommand({.id = ids::EditUndo,
                        .text = u"&Undo"_s,
                        .shortcuts = {key("Ctrl+Z"), key("Alt+Backspace")},
                        .needsDocument = true},
                       [this](TDocumentEditor *editor) { Undo1Click(editor); });
    // Enabled while the active editor has an undone step to take again (updateRedoItem).
    c.addEditorCommand(
        {.id = ids::EditRedo, .text = u"&Redo"_s, .shortcuts = {key("Ctrl+Shift+Z")}},
        [this](TDocumentEditor *editor) { Redo1Click(editor); });
    c.addEditorCommand({.id = ids::EditCut,
                        .text = u"Cu&t"_s,
                        .shortcuts = {key("Ctrl+X")},
                        .needsDocument = true},
                       [this](TDocumentEditor *editor) { Cut1Click(editor); });
    c.addEditorCommand({.id = ids::EditCopy,
                        .text = u"&Copy"_s,
                        .shortcuts = {key("Ctrl+C")},
                        .needsDocument = true},
                       [this](TDocumentEditor *editor) { Copy1Click(editor); });
    c.addEditorCommand({.id = ids::EditPaste,
                        .text = u"&Paste"_s,
                        .shortcuts = {key("Ctrl+V")},
                        .needsDocument = true},
                       [this](TDocumentEditor *editor) { Paste1Click(editor); });
    c.addEditorCommand({.id = ids::EditSelectAll,
                        .text = u"&Select All"_s,
                        .shortcuts = {key("Ctrl+A")},
                        .needsDocument = true},
                       [this](TDocumentEditor *editor) { SelectAll1Click(editor); });
    c.addEditorCommand({.id = ids::EditExtendSelection,
                        .text = u"&Extend selection"_s,
                        .shortcuts = {key("Ctrl+Y")},
                        .needsDocument = true},
                       [this](TDocumentEditor *editor) { ExtendButtonClick(editor); });
    c.addEditorCommand(
        {.id = ids::EditGoToLine, .text = u"G&o To Line..."_s, .needsDocument = true},
        [this](TDocumentEditor *editor) { GoTo1Click(editor); });
    c.addEditorCommand({.id = ids::EditIndent, .text = u"&Indent"_s, .needsDocument = true},
                       [this](TDocumentEditor *editor) { IndentButtonClick(editor); });
    c.addEditorCommand({.id = ids::EditUnindent, .text = u"U&nindent"_s, .needsDocument = true},
                       [this](TDocumentEditor *editor) { UnindentButtonClick(editor); });
    c.addEditorCommand({.id = ids::EditSetBookmark,
                        .text = u"Set &Bookmark"_s,
                        .shortcuts = {key("Ctrl+K")},
                        .needsDocument = true},
                       [this](TDocumentEditor *editor) { BookmarkButtonClick(editor); });
    c.addEditorCommand({.id = ids::EditGoToBookmark,
                        .text = u"Go &To Bookmark"_s,
                        .shortcuts = {key("Ctrl+Q")},
                        .needsDocument = true},
                       [this](TDocumentEditor *editor) { GotoButtonClick(editor); });
    c.addEditorCommand({.id = ids::EditSelectTag,
                        .text = u"Se&lect Tag"_s,
                        .shortcuts = {key("Ctrl+L")},
                        .needsDocument = true},
                       [this](TDocumentEditor *editor) { SelectTag1Click(editor); });
    c.addEditorCommand({.id = ids::EditFind,
                        .text = u"&Find..."_s,
                        .shortcuts = {key("Ctrl+F")},
                        .needsDocument = true},
                       [this](TDocumentEditor *editor) { Find1Click(editor); });
    c.addEditorCommand({.id = ids::EditReplace, .text = u"R&eplace..."_s, .needsDocument = true},
                       [this](TDocumentEditor *editor) { Replace1Click(editor); });

    // Keys without visible menu items.
    c.addEditorCommand(
        {.id = ids::InvisTagRight, .text = u"Tag Right"_s, .shortcuts = {key("Alt+Right")}},
        [this](TDocumentEditor *editor) { TagRightClick(editor, false); });
    c.addEditorCommand(
        {.id = ids::InvisTagLeft, .text = u"Tag Left"_s, .shortcuts = {key("Alt+Left")}},
        [this](TDocumentEditor *editor) { TagLeft1Click(editor, false); });
    // The Ctrl+Alt keys share the handlers of the Alt keys and differ only in passing true for
    // `extend`.
    c.addEditorCommand(
        {.id = ids::InvisHLTagRight, .text = u"HLTagRight"_s, .shortcuts = {key("Ctrl+Alt+Right")}},
        [this](TDocumentEditor *editor) { TagRightClick(editor, true); });
    c.addEditorCommand(
        {.id = ids::InvisHLTagLeft, .text = u"HLTagLeft"_s, .shortcuts = {key("Ctrl+Alt+Left")}},
        [this](TDocumentEditor *editor) { TagLeft1Click(editor, true); });
    c.add({.id = ids::InvisTabsRight,
           .text = u"TabsRight"_s,
           .shortcuts = {key("Ctrl+Tab")},
           .handler = [this] { TabsRight(); }});
    // Shift+Tab arrives as Backtab.
    c.add(
        {.id = ids::InvisTabsLeft,
         .text = u"TabsLeft"_s,
         .shortcuts = {key("Ctrl+Shift+Tab"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)},
         .handler = [this] { TabsLeft1Click(); }});

    // The editing aids, each on or off for every editor at once.
    const auto aid = [this](const keys::FlagValue &setting,
                            void (*apply)(TDocumentEditor &, bool)) {
        // The handler keeps a reference to the setting, so the key passed in must outlive the
        // command; a temporary would leave it dangling. `apply` is a plain function pointer, so
        // the lambdas given for it cannot capture anything.
        return [this, &setting, apply] {
            // The new value is the opposite of the stored one, not what the item's check mark
            // says. readAids then sets the marks from the settings, so the two agree afterwards.
            const bool on = !settings::read(setting);
            settings::write(setting, on);
            for (int i = 0; i < SlotCount; ++i)
                apply(*m_slots.editorOf(i), on);
            readAids();
        };
    };
    c.add({.id = ids::PreferencesMatchingTag,
           .text = u"&Matching Tag"_s,
           .handler = aid(keys::MatchingTagAid,
                          [](TDocumentEditor &e, bool on) { e.tagMarks().setEnabled(on); }),
           .checkable = true});
    c.add({.id = ids::PreferencesTagCompletion,
           .text = u"Tag &Completion"_s,
           .handler = aid(keys::TagCompletionAid,
                          [](TDocumentEditor &e, bool on) { e.completion().setEnabled(on); }),
           .checkable = true});
    // This aid and Tag Completion both belong to the editor's completion object but are separate
    // switches on it, stored under separate keys.
    c.add(
        {.id = ids::PreferencesCloseElement,
         .text = u"C&lose the Element"_s,
         .handler = aid(keys::CloseElementAid,
                        [](TDocumentEditor &e, bool on) { e.completion().setClosingElements(on); }),
         .checkable = true});
    c.add({.id = ids::PreferencesSmartTabs,
           .text = u"S&mart Tabs"_s,
           .shortcuts = {key("Ctrl+T")},
           .handler = [this] { SmartTabsMenuClick(); },
           .checkable = true});
    c.add({.id = ids::PreferencesAutoInsertTabs,
           .text = u"Auto &Insert Tabs"_s,
           .handler = [this] { AutoInsertTabsClick(); },
           .checkable = true});
    c.add({.id = ids::PreferencesTabWidth, .text = u"&Tab Width..."_s, .handler = [this] {
               TabSetting1Click();
           }});
    c.add({.id = ids::PreferencesMargins, .text = u"&Margins..."_s, .handler = [this] {
               Margins1Click();
           }});
    c.add({.id = ids::PreferencesEditorFont, .text = u"&Editor..."_s, .handler = [this] {
               ChangeFontButtonClick();
           }});
    c.add({.id = ids::PreferencesPrinterFont, .text = u"&Printer..."_s, .handler = [this] {
               Printer1Click();
           }});
    c.add({.id = ids::ViewLineNumbers,
           .text = u"Line &Numbers"_s,
           .handler = [this] { LineNumbers1Click(); },
           .checkable = true});
    c.addEditorCommand({.id = ids::PreferencesWordWrapPage,
                        .text = u"&Word Wrap - current page"_s,
                        .shortcuts = {key("Ctrl+W")}},
                       [this](TDocumentEditor *editor) { WordWrap1Click(editor); });
    // An action group is exclusive by default, so checking On unchecks Off and the pair shows one
    // choice. The same holds for the status bar pair below.
    auto *wrapGroup = new QActionGroup(this);
    wrapGroup->addAction(c.add({.id = ids::PreferencesWordWrapOn,
                                .text = u"&On"_s,
                                .handler = [this] { On2Click(); },
                                .checkable = true}));
    wrapGroup->addAction(c.add({.id = ids::PreferencesWordWrapOff,
                                .text = u"O&ff"_s,
                                .handler = [this] { Off2Click(); },
                                .checkable = true}));
    auto *statusGroup = new QActionGroup(this);
    statusGroup->addAction(c.add({.id = ids::PreferencesShowCharPosition,
                                  .text = u"Show &Character Position"_s,
                                  .handler = [this] { ShowSize2Click(); },
                                  .checkable = true}));
    statusGroup->addAction(c.add({.id = ids::PreferencesShowLineNumber,
                                  .text = u"Show &Line Number"_s,
                                  .handler = [this] { ShowLineNumber2Click(); },
                                  .checkable = true}));

    // The editor's pop-up menu names some commands differently.
    c.addEditorCommand({.id = ids::PopupSelectAll, .text = u"Select A&ll"_s, .needsDocument = true},
                       [this](TDocumentEditor *editor) { SelectAll1Click(editor); });
    c.addEditorCommand(
        {.id = ids::PopupGoToLine, .text = u"&Go To Line..."_s, .needsDocument = true},
        [this](TDocumentEditor *editor) { GoTo1Click(editor); });
    c.addEditorCommand({.id = ids::PopupSelectTag, .text = u"Select &Tag"_s, .needsDocument = true},
                       [this](TDocumentEditor *editor) { SelectTag1Click(editor); });
}

// Hands over the menu entries as lists of ids. Where a submenu is needed, a callback is given
// instead; it gets the menu being filled, adds the submenu with its object name and places the
// commands in that.
void EditorCommands::addMenuEntries()
{
    CommandMenu &edit = m_commands.menu(SharedMenu::Edit);
    edit.add(MenuGroup::EditEditing,
             {ids::EditUndo,        ids::EditRedo,        MenuSeparator,
              ids::EditCut,         ids::EditCopy,        ids::EditPaste,
              MenuSeparator,        ids::EditSelectAll,   ids::EditExtendSelection,
              ids::EditSelectTag,   MenuSeparator,        ids::EditFind,
              ids::EditReplace,     ids::EditGoToLine,    MenuSeparator,
              ids::EditIndent,      ids::EditUnindent,    MenuSeparator,
              ids::EditSetBookmark, ids::EditGoToBookmark});

    m_commands.menu(SharedMenu::View).add(MenuGroup::ViewEditor, {ids::ViewLineNumbers});

    CommandMenu &preferences = m_commands.menu(SharedMenu::Preferences);
    constexpr MenuGroup group = MenuGroup::PreferencesEditor;
    preferences.add(group, {ids::PreferencesSmartTabs, ids::PreferencesAutoInsertTabs,
                            ids::PreferencesTabWidth, ids::PreferencesMargins});
    preferences.add(group, [this](QMenu &menu) {
        QMenu *font = menu.addMenu(u"&Font..."_s);
        font->setObjectName(u"Font1"_s);
        m_commands.place(font, {ids::PreferencesEditorFont, ids::PreferencesPrinterFont});
    });
    preferences.add(group, {ids::PreferencesWordWrapPage});
    preferences.add(group, [this](QMenu &menu) {
        QMenu *wrap = menu.addMenu(u"Wor&d Wrap - all pages"_s);
        wrap->setObjectName(u"WordWrapAllPages1"_s);
        m_commands.place(wrap, {ids::PreferencesWordWrapOn, ids::PreferencesWordWrapOff});
        QMenu *status = menu.addMenu(u"Status Ba&r"_s);
        status->setObjectName(u"StatusBar2"_s);
        m_commands.place(status,
                         {ids::PreferencesShowCharPosition, ids::PreferencesShowLineNumber});
    });
    preferences.add(group, [this](QMenu &menu) {
        QMenu *aids = menu.addMenu(u"Editing &Aids"_s);
        aids->setObjectName(u"EditingAids1"_s);
        m_commands.place(aids, {ids::PreferencesMatchingTag, ids::PreferencesTagCompletion,
                                ids::PreferencesCloseElement});
    });

    // Cut, Copy and Paste are the same actions as in the Edit menu, so their state is shared with
    // it. Select All, Select Tag and Go To Line come in as the pop-up's own actions.
    CommandMenu &popup = m_commands.menu(SharedMenu::EditorPopup);
    popup.add(MenuGroup::PopupEditing, {ids::EditCut, ids::EditCopy, ids::EditPaste, MenuSeparator,
                                        ids::PopupSelectAll, ids::PopupSelectTag});
    popup.add(MenuGroup::PopupGoTo, {ids::PopupGoToLine});
}

// Brings the fields and check marks in line with the stored settings when the window is built.
// Line numbers are also applied to the editors here, while for word wrap and the editing aids only
// the marks are set.
void EditorCommands::readPreferences()
{
    m_smartTabs = settings::read(keys::SmartTabs);
    m_autoInsertTab = settings::read(keys::AutoInsertTab);
    m_commands.action(ids::PreferencesSmartTabs)->setChecked(m_smartTabs);
    m_commands.action(ids::PreferencesAutoInsertTabs)->setChecked(m_autoInsertTab);
    const bool wrap = settings::read(keys::WordWrap);
    m_commands.action(ids::PreferencesWordWrapOn)->setChecked(wrap);
    m_commands.action(ids::PreferencesWordWrapOff)->setChecked(!wrap);
    // This choice is asked of DocumentCommands rather than read from the settings, so the marks
    // show what the status bar goes by.
    const bool lines = m_documents.showLineNumbers();
    m_commands.action(ids::PreferencesShowLineNumber)->setChecked(lines);
    m_commands.action(ids::PreferencesShowCharPosition)->setChecked(!lines);
    setLineNumbersAll(settings::read(keys::LineNumbers));
    readAids();
}

// Sets the three marks from the stored settings, both at the start and after an aid has been
// switched.
void EditorCommands::readAids()
{
    m_commands.action(ids::PreferencesMatchingTag)
        ->setChecked(settings::read(keys::MatchingTagAid));
    m_commands.action(ids::PreferencesTagCompletion)
        ->setChecked(settings::read(keys::TagCompletionAid));
    m_commands.action(ids::PreferencesCloseElement)
        ->setChecked(settings::read(keys::CloseElementAid));
}

// Can be null, so code that calls it tests the result or only compares it with an editor it
// already has.
TDocumentEditor *EditorCommands::activeEditor() const
{
    return m_slots.GetEditor();
}

// Goes by the field that AutoInsertTabsClick flips, so a change of the preference counts from the
// next call on.
QString EditorCommands::autoIndentText() const
{
    return m_autoInsertTab ? QStringLiteral("\t") : QString();
}

// ---- Undo and the clipboard -----------------------------------------------------------------

void EditorCommands::Undo1Click(TDocumentEditor *editor)
{
    editor->undo();
}

void EditorCommands::Redo1Click(TDocumentEditor *editor)
{
    editor->redo();
}

// Without an active editor the item is disabled. It is called again whenever the active editor's
// history or the slots change.
void EditorCommands::updateRedoItem()
{
    const TDocumentEditor *editor = activeEditor();
    m_commands.action(ids::EditRedo)->setEnabled(editor && editor->canRedo());
}

void EditorCommands::Cut1Click(TDocumentEditor *editor)
{
    editor->cut();
    editor->setFocus();
}

void EditorCommands::Copy1Click(TDocumentEditor *editor)
{
    editor->copy();
}

void EditorCommands::Paste1Click(TDocumentEditor *editor)
{
    editor->paste();
}

void EditorCommands::SelectAll1Click(TDocumentEditor *editor)
{
    editor->selectAll();
    editor->setFocus();
}

// ---- Indent ---------------------------------------------------------------------------------

void EditorCommands::IndentButtonClick(TDocumentEditor *editor)
{
    const DesignSelection sel = editor->selection();
    // The lines are worked out from the whole text and the selection, and the result goes in as a
    // single edit.
    editor->applyEdit(indentLines(editor->text(), sel.start, sel.length));
}

// Has three outcomes: no edit at all leaves everything alone, an edit that would put back the same
// text only moves the selection, and a real change is applied.
void EditorCommands::UnindentButtonClick(TDocumentEditor *editor)
{
    const DesignSelection sel = editor->selection();
    const QString text = editor->text();
    const auto edit = unindentLines(text, sel.start, sel.length);
    if (!edit)
        return;
    // Compares the stretch to be removed with what would replace it. When they are equal the text
    // is not touched, so pressing Unindent on lines without indent makes no edit.
    if (QStringView(text).mid(edit->start, edit->removed) == edit->inserted) {
        // Nothing to take away: only the block is selected.
        editor->select(edit->selectionStart, edit->selectionLength);
        return;
    }
    editor->applyEdit(*edit);
}

// ---- Smart tabs and the automatic indent text -----------------------------------------------

void EditorCommands::SmartTabsMenuClick()
{
    // The new state is used by editorEvent when Enter is next released; text already there is not
    // changed.
    m_smartTabs = !m_smartTabs;
    m_commands.action(ids::PreferencesSmartTabs)->setChecked(m_smartTabs);
    settings::write(keys::SmartTabs, m_smartTabs);
}

void EditorCommands::AutoInsertTabsClick()
{
    m_autoInsertTab = !m_autoInsertTab;
    m_commands.action(ids::PreferencesAutoInsertTabs)->setChecked(m_autoInsertTab);
    settings::write(keys::AutoInsertTab, m_autoInsertTab);
}

// Indents the line that Enter has just begun, going by the line above it. It must run after the
// editor has put the break in, since it takes the caret's line for the new one.
void EditorCommands::smartTabsAfterEnter(TDocumentEditor &editor)
{
    const int caret = editor.caretPosition();
    const int line = editor.lineOf(caret);
    // The first line has no line above to take an indent from.
    if (line == 0)
        return;
    const QString tabs = smartTabPrefix(editor.lineText(line - 1), line - 1);
    if (tabs.isEmpty())
        return;
    // The Tabs go in at the start of the caret's line; the caret and the selection's other end
    // move with the text after them, so a caret at the start of the line ends after the Tabs.
    const int at = editor.lineStart(line);
    // With the line starting at 50 and two Tabs, a position of 50 becomes 52 and one of 30 stays
    // 30.
    const auto moved = [at, &tabs](int position) {
        return position >= at ? position + int(tabs.size()) : position;
    };
    const DesignSelection sel = editor.selection();
    DocumentEdit edit;
    edit.replacements = {{at, 0, tabs}};
    edit.selectionStart = moved(sel.start);
    // The end is moved on its own and the length follows from it, because the Tabs may land inside
    // the selection. From 40 to 55 with two Tabs at 50, the end becomes 57 and the length grows
    // from 15 to 17.
    edit.selectionLength = moved(sel.start + sel.length) - edit.selectionStart;
    // Keeps the caret at the front when the text was selected backwards, so that a further
    // Shift+arrow goes on from the same end.
    edit.caretAtStart = sel.length > 0 && caret == sel.start;
    editor.applyEdit(edit);
}

// ---- Tab stops, margins, fonts --------------------------------------------------------------

void EditorCommands::TabSetting1Click()
{
    const int current = settings::read(keys::TabWidth);
    // There is no value when the dialog was not confirmed, and then neither the settings nor the
    // editors change.
    const auto width = TTabSetForm::ask(m_window, current);
    if (!width)
        return;
    settings::write(keys::TabWidth, *width);
    for (int i = 0; i < SlotCount; ++i) {
        TDocumentEditor *editor = m_slots.editorOf(i);
        // Each editor's settings are copied and only the tab width is replaced, so its font and
        // margins stay as they were.
        EditorSettings s = editor->settings();
        s.tabWidth = *width;
        editor->setParagraphSettings(s);
    }
}

void EditorCommands::Margins1Click()
{
    // The dialog starts from the stored margins, not from those of one editor. All three values
    // are stored and then applied together, in the same copy-and-change way as the tab width.
    EditorMargins current;
    current.leftMargin = settings::read(keys::LeftMargin);
    current.leftIndent = settings::read(keys::LeftIndent);
    current.rightMargin = settings::read(keys::RightMargin);
    const auto margins = TEditorMarginsForm::ask(m_window, current);
    if (!margins)
        return;
    settings::write(keys::LeftMargin, margins->leftMargin);
    settings::write(keys::LeftIndent, margins->leftIndent);
    settings::write(keys::RightMargin, margins->rightMargin);
    for (int i = 0; i < SlotCount; ++i) {
        TDocumentEditor *editor = m_slots.editorOf(i);
        EditorSettings s = editor->settings();
        s.leftMargin = margins->leftMargin;
        s.leftIndent = margins->leftIndent;
        s.rightMargin = margins->rightMargin;
        editor->setParagraphSettings(s);
    }
}

void EditorCommands::ChangeFontButtonClick()
{
    // With no document active, the editor of slot 0 supplies the starting font, so there is always
    // something to show.
    const TDocumentEditor *active = activeEditor() ? activeEditor() : m_slots.editorOf(0);
    const EditorSettings &now = active->settings();
    const FontChoice initial =
        choiceFrom(now.fontName, now.fontSize, now.bold, now.italic, now.underline, now.colour);
    // Used twice: the dialog gets it to apply a choice while still open, and it runs again for the
    // confirmed choice. It only sets values, so running it repeatedly does no harm.
    auto applyToEditors = [this](const FontChoice &choice) {
        for (int i = 0; i < SlotCount; ++i) {
            TDocumentEditor *editor = m_slots.editorOf(i);
            EditorSettings s = editor->settings();
            // Cut to the same length as the name that is stored below, so that editors and
            // settings hold the same name.
            s.fontName = choice.name.left(keys::FontNameMaxLength);
            s.fontSize = choice.size;
            s.bold = choice.bold;
            s.italic = choice.italic;
            s.underline = choice.underline;
            s.colour = choice.colour;
            editor->setFontSettings(s);
        }
    };
    const auto choice = TFontForm::ask(m_window, initial, applyToEditors);
    if (!choice)
        return;
    applyToEditors(*choice);
    settings::write(keys::FontName, choice->name.left(keys::FontNameMaxLength));
    settings::write(keys::FontSize, choice->size);
    settings::write(keys::FontColour, choice->colour);
    settings::write(keys::FontStyleBold, choice->bold);
    settings::write(keys::FontStyleItalic, choice->italic);
    settings::write(keys::FontStyleUnderline, choice->underline);
}

// Changes the stored printer font only. The dialog is given no function to apply a choice with,
// and no editor is touched.
void EditorCommands::Printer1Click()
{
    const FontChoice initial = choiceFrom(
        settings::read(keys::PrinterFontName), settings::read(keys::PrinterFontSize),
        settings::read(keys::PrinterFontStyleBold), settings::read(keys::PrinterFontStyleItalic),
        settings::read(keys::PrinterFontStyleUnderline), settings::read(keys::PrinterFontColour));
    const auto choice = TFontForm::ask(m_window, initial);
    if (!choice)
        return;
    settings::write(keys::PrinterFontName, choice->name.left(keys::FontNameMaxLength));
    settings::write(keys::PrinterFontSize, choice->size);
    settings::write(keys::PrinterFontColour, choice->colour);
    settings::write(keys::PrinterFontStyleBold, choice->bold);
    settings::write(keys::PrinterFontStyleItalic, choice->italic);
    settings::write(keys::PrinterFontStyleUnderline, choice->underline);
}

// ---- Word wrap and the status bar -----------------------------------------------------------

void EditorCommands::setWordWrapAll(bool on)
{
    for (int i = 0; i < SlotCount; ++i)
        m_slots.editorOf(i)->setWordWrap(on);
    m_commands.action(ids::PreferencesWordWrapOn)->setChecked(on);
    m_commands.action(ids::PreferencesWordWrapOff)->setChecked(!on);
    m_documents.refreshStatusBar();
    settings::write(keys::WordWrap, on);
}

void EditorCommands::On2Click()
{
    setWordWrapAll(true);
}

void EditorCommands::Off2Click()
{
    setWordWrapAll(false);
}

// Switches wrapping for the one editor it is given. Nothing is stored, and the On and Off marks
// for all pages stay as they are.
void EditorCommands::WordWrap1Click(TDocumentEditor *editor)
{
    editor->setWordWrap(!editor->wordWrap());
    m_documents.refreshStatusBar();
}

// Does not store the setting, as readPreferences calls it with the value it has just read.
// LineNumbers1Click does the storing when the user changes it.
void EditorCommands::setLineNumbersAll(bool on)
{
    for (int i = 0; i < SlotCount; ++i)
        m_slots.editorOf(i)->setLineNumbers(on);
    m_commands.action(ids::ViewLineNumbers)->setChecked(on);
}

void EditorCommands::LineNumbers1Click()
{
    // Qt has already switched the check mark of a checkable action when its handler runs, so the
    // mark holds the wanted state and must not be inverted again.
    const bool on = m_commands.action(ids::ViewLineNumbers)->isChecked();
    setLineNumbersAll(on);
    settings::write(keys::LineNumbers, on);
}

void EditorCommands::setShowLineNumbers(bool on)
{
    // The new choice has to be in place before the status bar is refreshed below, or the bar would
    // still show the old kind of position.
    m_documents.setShowLineNumbers(on);
    m_commands.action(ids::PreferencesShowLineNumber)->setChecked(on);
    m_commands.action(ids::PreferencesShowCharPosition)->setChecked(!on);
    m_documents.refreshStatusBar();
    settings::write(keys::ShowLineNumbers, on);
}

void EditorCommands::ShowSize2Click()
{
    setShowLineNumbers(false);
}

void EditorCommands::ShowLineNumber2Click()
{
    setShowLineNumbers(true);
}

// ---- Bookmarks and go to line ---------------------------------------------------------------

void EditorCommands::BookmarkButtonClick(TDocumentEditor *editor)
{
    // Marks the start of the selection, not the caret: with 100 to 120 selected, the bookmark is
    // at 100 whichever end the caret is on.
    editor->setBookmark(editor->selection().start);
}

void EditorCommands::GotoButtonClick(TDocumentEditor *editor)
{
    const int at = editor->bookmark();
    // Equal ends give an empty selection, so only the caret goes there.
    editor->jumpTo(at, at);
}

void EditorCommands::GoTo1Click(TDocumentEditor *editor)
{
    // Lines are counted from 0 in the editor and from 1 for the user.
    const int current = editor->lineOf(editor->caretPosition()) + 1;
    const auto typed = userInteraction().inputLine(
        {version::productName(), QStringLiteral("Line No.:"), QString(), QString::number(current)});
    if (!typed)
        return;
    const std::optional<int> number = typedLineNumber(*typed);
    // Text that is no line number gets a message naming what was typed, and the caret stays where
    // it was.
    if (!number) {
        showMessage(invalidLineNumberMessage(*typed), MessageIcon::Warning);
        return;
    }
    // The line's first character; the end of the text when there is no such line.
    const int index = *number - 1;
    // In a document of 10 lines, 7 gives index 6 and the start of that line; 11 gives index 10,
    // which fails the test and goes to the end.
    const int at =
        index >= 0 && index < editor->lineCount() ? editor->lineStart(index) : editor->length();
    editor->jumpTo(at, at);
    m_documents.refreshStatusBar();
}

// ---- Tags -----------------------------------------------------------------------------------

void EditorCommands::TagRightClick(TDocumentEditor *editor, bool extend)
{
    const int caret = editor->caretPosition();
    // The search only goes forward, so nothing above the caret's line is read; the window ends
    // with the line that holds the next closing bracket.
    const TextWindow window = textAround(*editor, caret, QStringView(), u">");
    // The caret goes into the search as a window position and the result is turned back: with an
    // offset of 200, a caret at 230 is searched from 30, and a result of 45 moves it to 245.
    editor->moveCaret(window.offset + tagRightPosition(window.text, caret - window.offset), extend);
}

void EditorCommands::TagLeft1Click(TDocumentEditor *editor, bool extend)
{
    const int caret = editor->caretPosition();
    // The mirror image of TagRightClick: back to the line of the nearest opening bracket, and no
    // further forward than the caret's own line.
    const TextWindow window = textAround(*editor, caret, u"<", QStringView());
    editor->moveCaret(window.offset + tagLeftPosition(window.text, caret - window.offset), extend);
}

// Uses the same search and the same condition as SelectTag1Click, so the pop-up item is enabled
// just when the command would select something. Change the two together.
bool EditorCommands::caretInTag() const
{
    const TDocumentEditor *editor = activeEditor();
    if (!editor)
        return false;
    // Only a tag that Select Tag can select: one that is closed.
    const colouring::EnclosingTag tag = enclosingTag(*editor);
    return tag.inside && tag.end >= 0;
}

void EditorCommands::SelectTag1Click(TDocumentEditor *editor)
{
    const colouring::EnclosingTag tag = enclosingTag(*editor);
    // An unclosed tag has no end to select up to.
    if (!tag.inside || tag.end < 0)
        return;
    // The tag's end is its last character, while the selection ends after it, hence the 1: a
    // five-character tag from 10 to 14 is selected as 10 to 15.
    editor->jumpTo(tag.start, tag.end + 1);
}

void EditorCommands::updateSelectTagItem()
{
    // Only the pop-up's item is switched. The one in the Edit menu is left alone, which is why
    // SelectTag1Click makes its own test.
    m_commands.action(ids::PopupSelectTag)->setEnabled(caretInTag());
}

void EditorCommands::ExtendButtonClick(TDocumentEditor *editor)
{
    // The lambda is run on the spot so that the wait cursor lasts for the search alone and is gone
    // before a message can appear. This search takes the whole text, unlike the tag commands with
    // their windows.
    const Result<TextRange> element = [editor] {
        const WaitCursor hourglass;
        return elementAround(editor->text(), editor->caretPosition());
    }();
    if (!element.ok()) {
        // On failure the reason is shown and the selection is left as it was.
        showMessage(element.error().message);
        return;
    }
    editor->jumpTo(element.value().start, element.value().start + element.value().length);
    editor->setFocus();
}

// ---- Switching documents --------------------------------------------------------------------

void EditorCommands::TabsRight()
{
    // A negative slot means that no document is active, so there is no place to step from.
    // TabsLeft1Click differs only in the direction of the step.
    const int current = m_slots.activeSlot();
    if (current < 0)
        return;
    m_slots.activate(neighbourSlot(current, +1, m_slots.use()));
}

void EditorCommands::TabsLeft1Click()
{
    const int current = m_slots.activeSlot();
    if (current < 0)
        return;
    m_slots.activate(neighbourSlot(current, -1, m_slots.use()));
}

// ---- Find and replace -----------------------------------------------------------------------

void EditorCommands::Find1Click(TDocumentEditor *editor)
{
    // The dialog is made at first use and kept, so the signals are connected once and its fields
    // are still filled in the next time.
    if (!m_findDialog) {
        m_findDialog = new TFindDialog(TFindDialog::Kind::Find, m_window);
        m_findDialog->setObjectName(QStringLiteral("FindDialog1"));
        connect(m_findDialog, &TFindDialog::findNext, this,
                [this] { runGuarded([this] { FindDialogFind(); }); });
    }
    const DesignSelection sel = editor->selection();
    if (sel.length > 0) {
        // The selected text has to be taken before the selection is collapsed below.
        m_findDialog->setFindText(editor->selectedText());
        // The caret goes one character past the selection's start, so the next search sets out
        // from inside the text just taken over: 30 to 35 selected leaves it at 31.
        const int at = std::min(sel.start + 1, editor->length());
        editor->select(at, 0);
    }
    // The dialog may already be open behind another window, where show() alone would not bring it
    // forward.
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

void EditorCommands::Replace1Click(TDocumentEditor *editor)
{
    if (!m_replaceDialog) {
        m_replaceDialog = new TFindDialog(TFindDialog::Kind::Replace, m_window);
        m_replaceDialog->setObjectName(QStringLiteral("ReplaceDialog1"));
        connect(m_replaceDialog, &TFindDialog::findNext, this,
                [this] { runGuarded([this] { ReplaceDialogFind(); }); });
        connect(m_replaceDialog, &TFindDialog::replaceOne, this,
                [this] { runGuarded([this] { ReplaceDialogReplace(); }); });
        connect(m_replaceDialog, &TFindDialog::replaceAllRequested, this,
                [this] { runGuarded([this] { ReplaceDialogReplaceAll(); }); });
    }
    // Unlike Find, this leaves the selection in place, so that the first press of Replace can act
    // on it at once.
    if (editor->selection().length > 0)
        m_replaceDialog->setFindText(editor->selectedText());
    m_replaceDialog->show();
    m_replaceDialog->raise();
    m_replaceDialog->activateWindow();
}

// Does one search step for both dialogs and selects what it finds. When nothing is found it offers
// once to go on from the other end of the text, then calls itself again; m_wrapped remembers that
// the offer was made. The caller has to clear that flag first.
void EditorCommands::searchNext(TFindDialog &dialog, bool replacing)
{
    // Asked for at each step, since the dialog stays open while the user may switch to another
    // document.
    TDocumentEditor *editor = activeEditor();
    const QString needle = dialog.findText();
    if (!editor || needle.isEmpty())
        return;
    // Replacing always goes down; the direction is taken only from the Find dialog.
    const bool up = !replacing && dialog.searchUp();
    const FindOptions options{dialog.matchCase(), dialog.wholeWord()};
    // The search runs over the document's text: a search text is one line, so the kind of
    // line break does not change what is found.
    const QString text = editor->text();
    const DesignSelection sel = editor->selection();
    // The starting point comes from the present selection, so repeated searches move on from the
    // last occurrence. A negative result means none was found.
    const int found = up ? findBackward(text, needle, findPreviousStart(sel.start), options)
                         : findForward(text, needle, findNextStart(sel.start, sel.length), options);
    if (found >= 0) {
        editor->jumpTo(found, found + int(needle.size()));
        editor->setFocus();
        return;
    }
    if (!m_wrapped) {
        const MessageButton answer =
            ask(restartQuestion(needle, up), MessageButton::Yes | MessageButton::No);
        if (answer != MessageButton::Yes) {
            dialog.hide();
            return;
        }
        // An upward search starts again from the end of the text, a downward one from its
        // beginning.
        editor->select(up ? editor->length() : 0, 0);
        // Has to be set before the call below. Otherwise a text that is nowhere in the document
        // would bring up the same question again and again.
        m_wrapped = true;
        searchNext(dialog, replacing);
        return;
    }
    showMessage(notFoundText(needle));
    dialog.hide();
}

void EditorCommands::FindDialogFind()
{
    // Each press of the button is a new search and may offer the restart again.
    m_wrapped = false;
    if (m_findDialog)
        searchNext(*m_findDialog, false);
}

void EditorCommands::ReplaceDialogFind()
{
    m_wrapped = false;
    if (m_replaceDialog)
        searchNext(*m_replaceDialog, true);
}

void EditorCommands::ReplaceDialogReplace()
{
    TDocumentEditor *editor = activeEditor();
    if (!editor || !m_replaceDialog)
        return;
    // Covers the search at the end, which may run with or without a replacement before it.
    m_wrapped = false;
    const QString needle = m_replaceDialog->findText();
    const QString selected = editor->selectedText();
    // Replaces only when the selection is the search text. Otherwise the press just finds the next
    // occurrence, which the following press can then replace.
    if (!selected.isEmpty() && selectionMatches(selected, needle, m_replaceDialog->matchCase())) {
        const DesignSelection sel = editor->selection();
        const QString replacement = m_replaceDialog->replaceText();
        // The replacement is selected and brought into view as a found occurrence is.
        const TDocumentEditor::ViewPlace view = editor->viewPlace();
        // Removes the selected characters, puts the replacement in and selects it. The selection's
        // length is counted in the document's form, where a break takes two characters.
        editor->applyEdit(DocumentEdit(
            TextEdit{sel.start, sel.length, replacement, sel.start, designLengthOf(replacement)}));
        editor->restoreViewPlace(view);
        // The selection is read back from the editor after the edit, so the jump goes to what was
        // really selected.
        const DesignSelection replaced = editor->selection();
        editor->jumpTo(replaced.start, replaced.start + replaced.length);
        Q_EMIT textReplaced();
    }
    // Runs after a replacement as well as without one, so a press of Replace always goes on to the
    // next occurrence.
    searchNext(*m_replaceDialog, true);
}

void EditorCommands::ReplaceDialogReplaceAll()
{
    TDocumentEditor *editor = activeEditor();
    if (!editor || !m_replaceDialog)
        return;
    const QString needle = m_replaceDialog->findText();
    const QString replacement = m_replaceDialog->replaceText();
    const FindOptions options{m_replaceDialog->matchCase(), m_replaceDialog->wholeWord()};
    // Held in an optional so that it can be ended before the function returns.
    std::optional<WaitCursor> hourglass(std::in_place);
    // The positions belong to the text as it is now, so nothing may change the document until the
    // edit below has been applied.
    const ReplaceAllResult result =
        replaceAllOccurrences(editor->text(), needle, replacement, options);
    if (result.count > 0) {
        // Only the occurrences change, all of them one undo step: the rest of the document keeps
        // its lines and their layout. The caret keeps its place in the editor's own positions
        // and the view its height.
        const int vertical = editor->viewPlace().vertical;
        editor->applyEdit(replaceAllEdit(*editor, result, int(needle.size()), replacement));
        // The place is read again after the edit and only its vertical part is put back, so
        // whatever else it holds stays as the edit left it.
        TDocumentEditor::ViewPlace view = editor->viewPlace();
        view.vertical = vertical;
        editor->restoreViewPlace(view);
    }
    hourglass.reset(); // the message comes without the hourglass
    showMessage(replaceAllMessage(needle, result.count));
    m_replaceDialog->hide();
    editor->setFocus();
    // Sent only when something changed, and last, when the message is closed and the editor has
    // the focus again.
    if (result.count > 0)
        Q_EMIT textReplaced();
}

// ---- Editor events --------------------------------------------------------------------------

bool EditorCommands::editorEvent(TDocumentEditor &editorRef, QEvent *event)
{
    TDocumentEditor *editor = &editorRef;
    switch (event->type()) {
    // The release is used rather than the press because by then the editor has put in the line
    // break that smartTabsAfterEnter looks for.
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Holding Enter down sends releases marked as repeats; they are passed over, so Tabs are
        // added once, when the key is really let go.
        if (!key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            m_smartTabs && editor == activeEditor())
            runGuarded([this, editor] { smartTabsAfterEnter(*editor); });
        // A key can move the caret or change the text, so the bar is refreshed after each release
        // and not only after Enter.
        if (editor == activeEditor())
            m_documents.refreshStatusBar();
        break;
    }
    case QEvent::MouseButtonPress:
        // The press has not moved the caret yet: the status bar and the Select Tag item follow
        // the caret once the editor has handled it.
        QTimer::singleShot(0, editor, [this, editor] {
            // Tested when the timer fires, not when the button went down, as another document may
            // have become active in between.
            if (editor == activeEditor()) {
                m_documents.refreshStatusBar();
                updateSelectTagItem();
            }
        });
        break;
    case QEvent::ContextMenu: {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        // The menu can be opened from the keyboard without a mouse press, so the item is brought
        // up to date here as well.
        updateSelectTagItem();
        // Built afresh each time and gone when the function returns; exec() waits until the menu
        // is closed, so it lives long enough.
        QMenu menu(editor);
        menu.setObjectName(QStringLiteral("EditorPopup"));
        m_commands.menu(SharedMenu::EditorPopup).fill(menu);
        menu.exec(menuEvent->globalPos());
        return true;
    }
    default:
        break;
    }
    return false;
}

} // namespace vm::app
