#include "app/workspace/editor/EditorCommands.h"

#include "app/common/CommandRegistry.h"
#include "app/common/ErrorReporting.h"
#include "app/common/UserInteraction.h"
#include "app/common/WaitCursor.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/documents/EditorAdapter.h"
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
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace vm::app {

using namespace vm::workspace;

namespace {

// The selection of an editor in its own positions ('\n' breaks).
struct EditorSelection {
    int start = 0;
    int length = 0;
};

EditorSelection editorSelection(const QPlainTextEdit &editor)
{
    const QTextCursor c = editor.textCursor();
    return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

void selectEditorRange(QPlainTextEdit &editor, int start, int end, bool caretAtStart = false)
{
    QTextCursor c(editor.document());
    if (caretAtStart) {
        c.setPosition(end);
        c.setPosition(start, QTextCursor::KeepAnchor);
    } else {
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
    }
    jumpTo(editor, c);
}

// The lines around `position`, as the editor holds them ('\n' between them): back to the line
// that holds the nearest of `backStops` before the position, forward to the line that holds the
// nearest of `forwardStops` at or after it (the first or last line when there is none). The
// tag searches need no more of the text than that, so a click or a key never reads a whole big
// document.
struct TextWindow {
    QString text;
    int offset = 0; // the editor position of the window's first character
};

TextWindow textAround(const QTextDocument &doc, int position, QStringView backStops,
                      QStringView forwardStops)
{
    auto hasStop = [](QStringView text, QStringView stops) {
        return std::any_of(text.begin(), text.end(),
                           [stops](QChar c) { return stops.contains(c); });
    };
    const QTextBlock here = doc.findBlock(position);
    if (!here.isValid())
        return {};
    const QString hereText = here.text();
    const int column = std::clamp(position - here.position(), 0, int(hereText.size()));
    QTextBlock first = here;
    if (!backStops.isEmpty() && !hasStop(QStringView(hereText).left(column), backStops)) {
        for (QTextBlock b = here.previous(); b.isValid(); b = b.previous()) {
            first = b;
            if (hasStop(b.text(), backStops))
                break;
        }
    }
    QTextBlock last = here;
    if (!forwardStops.isEmpty() && !hasStop(QStringView(hereText).mid(column), forwardStops)) {
        for (QTextBlock b = here.next(); b.isValid(); b = b.next()) {
            last = b;
            if (hasStop(b.text(), forwardStops))
                break;
        }
    }
    TextWindow window;
    window.offset = first.position();
    for (QTextBlock b = first;; b = b.next()) {
        window.text += b.text();
        if (b == last)
            break;
        window.text += u'\n';
    }
    return window;
}

constexpr QStringView tagMarks = u"<>";

colouring::EnclosingTag enclosingTag(const QPlainTextEdit &editor)
{
    const int caret = editor.textCursor().position();
    const TextWindow window = textAround(*editor.document(), caret, tagMarks, tagMarks);
    colouring::EnclosingTag tag = colouring::findEnclosingTag(window.text, caret - window.offset);
    if (tag.start >= 0)
        tag.start += window.offset;
    if (tag.end >= 0)
        tag.end += window.offset;
    return tag;
}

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
    readPreferences();
    for (int i = 0; i < SlotCount; ++i) {
        TDocumentEditor *editor = m_slots.editorOf(i);
        editor->events().subscribe(
            EditorEvents::Subscriber::Commands,
            [this, editor](QEvent *event) { return editorEvent(*editor, event); });
        editor->setContextMenuPolicy(Qt::DefaultContextMenu);
        connect(editor, &TDocumentEditor::overwriteModeToggled, this,
                [this] { m_documents.refreshStatusBar(); });
    }
}

EditorCommands::~EditorCommands()
{
    // The dialogs are windows of their own parented to the main window; they go with it.
}

void EditorCommands::buildCommands()
{
    CommandRegistry &c = m_commands;
    auto add = [&c](const char *id, const char *text, std::function<void()> handler,
                    QKeySequence shortcut = {}, bool needsDocument = false,
                    bool checkable = false) {
        return c.add({QString::fromLatin1(id), QString::fromLatin1(text), shortcut, 0,
                      std::move(handler), checkable, needsDocument});
    };
    auto key = [](const char *text) { return QKeySequence(QString::fromLatin1(text)); };

    QAction *undo = add(
        "Edit.Undo", "&Undo", [this] { Undo1Click(); }, key("Ctrl+Z"), true);
    undo->setShortcuts({key("Ctrl+Z"), key("Alt+Backspace")});
    add(
        "Edit.Cut", "Cu&t", [this] { Cut1Click(); }, key("Ctrl+X"), true);
    add(
        "Edit.Copy", "&Copy", [this] { Copy1Click(); }, key("Ctrl+C"), true);
    add(
        "Edit.Paste", "&Paste", [this] { Paste1Click(); }, key("Ctrl+V"), true);
    add(
        "Edit.SelectAll", "&Select All", [this] { SelectAll1Click(); }, key("Ctrl+A"), true);
    add(
        "Edit.ExtendSelection", "&Extend selection", [this] { ExtendButtonClick(); }, key("Ctrl+Y"),
        true);
    add(
        "Edit.GoToLine", "G&o To Line...", [this] { GoTo1Click(); }, {}, true);
    add(
        "Edit.Indent", "&Indent", [this] { IndentButtonClick(); }, {}, true);
    add(
        "Edit.Unindent", "U&nindent", [this] { UnindentButtonClick(); }, {}, true);
    add(
        "Edit.SetBookmark", "Set &Bookmark", [this] { BookmarkButtonClick(); }, key("Ctrl+K"),
        true);
    add(
        "Edit.GoToBookmark", "Go &To Bookmark", [this] { GotoButtonClick(); }, key("Ctrl+Q"), true);
    add(
        "Edit.SelectTag", "Se&lect Tag", [this] { SelectTag1Click(); }, key("Ctrl+L"), true);
    add(
        "Edit.Find", "&Find...", [this] { Find1Click(); }, key("Ctrl+F"), true);
    add(
        "Edit.Replace", "R&eplace...", [this] { Replace1Click(); }, {}, true);

    // Keys without visible menu items.
    add(
        "Invis.TagRight", "Tag Right", [this] { TagRightClick(false); }, key("Alt+Right"));
    add(
        "Invis.TagLeft", "Tag Left", [this] { TagLeft1Click(false); }, key("Alt+Left"));
    add(
        "Invis.HLTagRight", "HLTagRight", [this] { TagRightClick(true); }, key("Ctrl+Alt+Right"));
    add(
        "Invis.HLTagLeft", "HLTagLeft", [this] { TagLeft1Click(true); }, key("Ctrl+Alt+Left"));
    add(
        "Invis.TabsRight", "TabsRight", [this] { TabsRight(); }, key("Ctrl+Tab"));
    QAction *tabsLeft = add(
        "Invis.TabsLeft", "TabsLeft", [this] { TabsLeft1Click(); }, key("Ctrl+Shift+Tab"));
    // Shift+Tab arrives as Backtab.
    tabsLeft->setShortcuts(
        {key("Ctrl+Shift+Tab"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});

    add(
        "Preferences.SmartTabs", "S&mart Tabs", [this] { SmartTabsMenuClick(); }, key("Ctrl+T"),
        false, true);
    add(
        "Preferences.AutoInsertTabs", "Auto &Insert Tabs", [this] { AutoInsertTabsClick(); }, {},
        false, true);
    add("Preferences.TabWidth", "&Tab Width...", [this] { TabSetting1Click(); });
    add("Preferences.Margins", "&Margins...", [this] { Margins1Click(); });
    add("Preferences.EditorFont", "&Editor...", [this] { ChangeFontButtonClick(); });
    add("Preferences.PrinterFont", "&Printer...", [this] { Printer1Click(); });
    add(
        "Preferences.WordWrapPage", "&Word Wrap - current page", [this] { WordWrap1Click(); },
        key("Ctrl+W"));
    QAction *on = add(
        "Preferences.WordWrapOn", "&On", [this] { On2Click(); }, {}, false, true);
    QAction *off = add(
        "Preferences.WordWrapOff", "O&ff", [this] { Off2Click(); }, {}, false, true);
    auto *wrapGroup = new QActionGroup(this);
    wrapGroup->addAction(on);
    wrapGroup->addAction(off);
    QAction *chars = add(
        "Preferences.ShowCharPosition", "Show &Character Position", [this] { ShowSize2Click(); },
        {}, false, true);
    QAction *lines = add(
        "Preferences.ShowLineNumber", "Show &Line Number", [this] { ShowLineNumber2Click(); }, {},
        false, true);
    auto *statusGroup = new QActionGroup(this);
    statusGroup->addAction(chars);
    statusGroup->addAction(lines);

    // The editor's pop-up menu names some commands differently.
    add(
        "Popup.SelectAll", "Select A&ll", [this] { SelectAll1Click(); }, {}, true);
    add(
        "Popup.GoToLine", "&Go To Line...", [this] { GoTo1Click(); }, {}, true);
    add(
        "Popup.SelectTag", "Select &Tag", [this] { SelectTag1Click(); }, {}, true);
}

void EditorCommands::readPreferences()
{
    m_smartTabs = settings::read(keys::SmartTabs);
    m_autoInsertTab = settings::read(keys::AutoInsertTab);
    m_commands.action(QStringLiteral("Preferences.SmartTabs"))->setChecked(m_smartTabs);
    m_commands.action(QStringLiteral("Preferences.AutoInsertTabs"))->setChecked(m_autoInsertTab);
    const bool wrap = settings::read(keys::WordWrap);
    m_commands.action(QStringLiteral("Preferences.WordWrapOn"))->setChecked(wrap);
    m_commands.action(QStringLiteral("Preferences.WordWrapOff"))->setChecked(!wrap);
    const bool lines = m_documents.showLineNumbers();
    m_commands.action(QStringLiteral("Preferences.ShowLineNumber"))->setChecked(lines);
    m_commands.action(QStringLiteral("Preferences.ShowCharPosition"))->setChecked(!lines);
}

void EditorCommands::placeEditCommands(QMenu *edit)
{
    m_commands.place(
        edit, {QStringLiteral("Edit.Undo"), QStringLiteral("-"), QStringLiteral("Edit.Cut"),
               QStringLiteral("Edit.Copy"), QStringLiteral("Edit.Paste"), QStringLiteral("-"),
               QStringLiteral("Edit.SelectAll"), QStringLiteral("Edit.ExtendSelection"),
               QStringLiteral("Edit.SelectTag"), QStringLiteral("-"), QStringLiteral("Edit.Find"),
               QStringLiteral("Edit.Replace"), QStringLiteral("Edit.GoToLine"), QStringLiteral("-"),
               QStringLiteral("Edit.Indent"), QStringLiteral("Edit.Unindent"), QStringLiteral("-"),
               QStringLiteral("Edit.SetBookmark"), QStringLiteral("Edit.GoToBookmark")});
}

void EditorCommands::placePreferenceCommands(QMenu *preferences)
{
    m_commands.place(preferences, {QStringLiteral("Preferences.SmartTabs"),
                                   QStringLiteral("Preferences.AutoInsertTabs"),
                                   QStringLiteral("Preferences.TabWidth"),
                                   QStringLiteral("Preferences.Margins")});
    QMenu *font = preferences->addMenu(QStringLiteral("&Font..."));
    font->setObjectName(QStringLiteral("Font1"));
    m_commands.place(font, {QStringLiteral("Preferences.EditorFont"),
                            QStringLiteral("Preferences.PrinterFont")});
    m_commands.place(preferences, {QStringLiteral("Preferences.WordWrapPage")});
    QMenu *wrap = preferences->addMenu(QStringLiteral("Wor&d Wrap - all pages"));
    wrap->setObjectName(QStringLiteral("WordWrapAllPages1"));
    m_commands.place(wrap, {QStringLiteral("Preferences.WordWrapOn"),
                            QStringLiteral("Preferences.WordWrapOff")});
    QMenu *status = preferences->addMenu(QStringLiteral("Status Ba&r"));
    status->setObjectName(QStringLiteral("StatusBar2"));
    m_commands.place(status, {QStringLiteral("Preferences.ShowCharPosition"),
                              QStringLiteral("Preferences.ShowLineNumber")});
}

TDocumentEditor *EditorCommands::activeEditor() const
{
    return m_slots.GetEditor();
}

QString EditorCommands::autoIndentText() const
{
    return m_autoInsertTab ? QStringLiteral("\t") : QString();
}

// ---- Undo and the clipboard -----------------------------------------------------------------

void EditorCommands::Undo1Click()
{
    if (TDocumentEditor *editor = activeEditor())
        editor->undo();
}

void EditorCommands::Cut1Click()
{
    if (TDocumentEditor *editor = activeEditor()) {
        editor->cut();
        editor->setFocus();
    }
}

void EditorCommands::Copy1Click()
{
    if (TDocumentEditor *editor = activeEditor())
        editor->copy();
}

void EditorCommands::Paste1Click()
{
    if (TDocumentEditor *editor = activeEditor())
        editor->paste();
}

void EditorCommands::SelectAll1Click()
{
    if (TDocumentEditor *editor = activeEditor()) {
        editor->selectAll();
        editor->setFocus();
    }
}

// ---- Indent ---------------------------------------------------------------------------------

void EditorCommands::IndentButtonClick()
{
    TDocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    const DesignSelection sel = editor->selection();
    editor->applyEdit(indentLines(editor->text(), sel.start, sel.length));
}

void EditorCommands::UnindentButtonClick()
{
    TDocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    const DesignSelection sel = editor->selection();
    const QString text = editor->text();
    const auto edit = unindentLines(text, sel.start, sel.length);
    if (!edit)
        return;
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
    m_smartTabs = !m_smartTabs;
    m_commands.action(QStringLiteral("Preferences.SmartTabs"))->setChecked(m_smartTabs);
    settings::write(keys::SmartTabs, m_smartTabs);
}

void EditorCommands::AutoInsertTabsClick()
{
    m_autoInsertTab = !m_autoInsertTab;
    m_commands.action(QStringLiteral("Preferences.AutoInsertTabs"))->setChecked(m_autoInsertTab);
    settings::write(keys::AutoInsertTab, m_autoInsertTab);
}

void EditorCommands::smartTabsAfterEnter(TDocumentEditor &editor)
{
    const QTextBlock line = editor.textCursor().block();
    const QTextBlock previous = line.previous();
    if (!previous.isValid())
        return;
    const QString tabs = smartTabPrefix(previous.text(), previous.blockNumber());
    if (tabs.isEmpty())
        return;
    QTextCursor cursor(line);
    cursor.beginEditBlock();
    cursor.insertText(tabs);
    cursor.endEditBlock();
    // The caret stays after the Tabs when it stood at the start of the line.
    QTextCursor caret = editor.textCursor();
    if (caret.position() == line.position()) {
        caret.setPosition(line.position() + int(tabs.size()));
        editor.setTextCursor(caret);
    }
}

// ---- Tab stops, margins, fonts --------------------------------------------------------------

void EditorCommands::TabSetting1Click()
{
    const int current = settings::read(keys::TabWidth);
    const auto width = TTabSetForm::ask(m_window, current);
    if (!width)
        return;
    settings::write(keys::TabWidth, *width);
    for (int i = 0; i < SlotCount; ++i) {
        TDocumentEditor *editor = m_slots.editorOf(i);
        EditorSettings s = editor->settings();
        s.tabWidth = *width;
        editor->setParagraphSettings(s);
    }
}

void EditorCommands::Margins1Click()
{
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
    const TDocumentEditor *active = activeEditor() ? activeEditor() : m_slots.editorOf(0);
    const EditorSettings &now = active->settings();
    const FontChoice initial =
        choiceFrom(now.fontName, now.fontSize, now.bold, now.italic, now.underline, now.colour);
    auto applyToEditors = [this](const FontChoice &choice) {
        for (int i = 0; i < SlotCount; ++i) {
            TDocumentEditor *editor = m_slots.editorOf(i);
            EditorSettings s = editor->settings();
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
    m_commands.action(QStringLiteral("Preferences.WordWrapOn"))->setChecked(on);
    m_commands.action(QStringLiteral("Preferences.WordWrapOff"))->setChecked(!on);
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

void EditorCommands::WordWrap1Click()
{
    TDocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    editor->setWordWrap(!editor->wordWrap());
    m_documents.refreshStatusBar();
}

void EditorCommands::setShowLineNumbers(bool on)
{
    m_documents.setShowLineNumbers(on);
    m_commands.action(QStringLiteral("Preferences.ShowLineNumber"))->setChecked(on);
    m_commands.action(QStringLiteral("Preferences.ShowCharPosition"))->setChecked(!on);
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

void EditorCommands::BookmarkButtonClick()
{
    if (TDocumentEditor *editor = activeEditor())
        editor->bookmark = editor->selection().start;
}

void EditorCommands::GotoButtonClick()
{
    TDocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    QTextCursor cursor(editor->document());
    cursor.setPosition(editorPosition(*editor->document(), editor->bookmark));
    jumpTo(*editor, cursor);
}

void EditorCommands::GoTo1Click()
{
    TDocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    const int current = editor->textCursor().block().blockNumber() + 1;
    const auto typed = userInteraction().inputLine(
        {version::productName(), QStringLiteral("Line No.:"), QString(), QString::number(current)});
    if (!typed)
        return;
    const std::optional<int> number = typedLineNumber(*typed);
    if (!number) {
        showMessage(invalidLineNumberMessage(*typed), MessageIcon::Warning);
        return;
    }
    // The line's first character, found by its block; the end of the text when there is no
    // such line.
    const int index = *number - 1;
    QTextDocument *doc = editor->document();
    const QTextBlock block = index >= 0 ? doc->findBlockByNumber(index) : QTextBlock();
    QTextCursor cursor(doc);
    if (block.isValid())
        cursor.setPosition(block.position());
    else
        cursor.movePosition(QTextCursor::End);
    jumpTo(*editor, cursor);
    m_documents.refreshStatusBar();
}

// ---- Tags -----------------------------------------------------------------------------------

void EditorCommands::TagRightClick(bool extend)
{
    TDocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    QTextCursor cursor = editor->textCursor();
    const TextWindow window =
        textAround(*editor->document(), cursor.position(), QStringView(), u">");
    const int target =
        window.offset + tagRightPosition(window.text, cursor.position() - window.offset);
    cursor.setPosition(target, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
}

void EditorCommands::TagLeft1Click(bool extend)
{
    TDocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    QTextCursor cursor = editor->textCursor();
    const TextWindow window =
        textAround(*editor->document(), cursor.position(), u"<", QStringView());
    const int target =
        window.offset + tagLeftPosition(window.text, cursor.position() - window.offset);
    cursor.setPosition(target, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
}

bool EditorCommands::caretInTag() const
{
    const TDocumentEditor *editor = activeEditor();
    if (!editor)
        return false;
    // Only a tag that Select Tag can select: one that is closed.
    const colouring::EnclosingTag tag = enclosingTag(*editor);
    return tag.inside && tag.end >= 0;
}

void EditorCommands::SelectTag1Click()
{
    TDocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    const colouring::EnclosingTag tag = enclosingTag(*editor);
    // An unclosed tag has no end to select up to.
    if (!tag.inside || tag.end < 0)
        return;
    selectEditorRange(*editor, tag.start, tag.end + 1);
}

void EditorCommands::updateSelectTagItem()
{
    m_commands.action(QStringLiteral("Popup.SelectTag"))->setEnabled(caretInTag());
}

void EditorCommands::ExtendButtonClick()
{
    TDocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    const Result<TextRange> element = [editor] {
        const WaitCursor hourglass;
        return elementAround(editor->toPlainText(), editor->textCursor().position());
    }();
    if (!element.ok()) {
        showMessage(element.error().message);
        return;
    }
    selectEditorRange(*editor, element.value().start,
                      element.value().start + element.value().length);
    editor->setFocus();
}

// ---- Switching documents --------------------------------------------------------------------

void EditorCommands::TabsRight()
{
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

void EditorCommands::Find1Click()
{
    TDocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    if (!m_findDialog) {
        m_findDialog = new TFindDialog(TFindDialog::Kind::Find, m_window);
        m_findDialog->setObjectName(QStringLiteral("FindDialog1"));
        connect(m_findDialog, &TFindDialog::findNext, this,
                [this] { runGuarded([this] { FindDialogFind(); }); });
    }
    const EditorSelection sel = editorSelection(*editor);
    if (sel.length > 0) {
        m_findDialog->setFindText(editor->textCursor().selectedText());
        QTextCursor c = editor->textCursor();
        c.setPosition(std::min(sel.start + 1, editor->document()->characterCount() - 1));
        editor->setTextCursor(c);
    }
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

void EditorCommands::Replace1Click()
{
    TDocumentEditor *editor = activeEditor();
    if (!editor)
        return;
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
    if (editorSelection(*editor).length > 0)
        m_replaceDialog->setFindText(editor->textCursor().selectedText());
    m_replaceDialog->show();
    m_replaceDialog->raise();
    m_replaceDialog->activateWindow();
}

void EditorCommands::searchNext(TFindDialog &dialog, bool replacing)
{
    TDocumentEditor *editor = activeEditor();
    const QString needle = dialog.findText();
    if (!editor || needle.isEmpty())
        return;
    const bool up = !replacing && dialog.searchUp();
    const FindOptions options{dialog.matchCase(), dialog.wholeWord()};
    // The search runs over the editor's own text: a search text is one line, so the kind of
    // line break does not change what is found.
    const QString text = editor->toPlainText();
    const EditorSelection sel = editorSelection(*editor);
    const int found = up ? findBackward(text, needle, findPreviousStart(sel.start), options)
                         : findForward(text, needle, findNextStart(sel.start, sel.length), options);
    if (found >= 0) {
        selectEditorRange(*editor, found, found + int(needle.size()));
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
        QTextCursor c = editor->textCursor();
        c.movePosition(up ? QTextCursor::End : QTextCursor::Start);
        editor->setTextCursor(c);
        m_wrapped = true;
        searchNext(dialog, replacing);
        return;
    }
    showMessage(notFoundText(needle));
    dialog.hide();
}

void EditorCommands::FindDialogFind()
{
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
    m_wrapped = false;
    const QString needle = m_replaceDialog->findText();
    const QString selected = editor->textCursor().selectedText();
    if (!selected.isEmpty() && selectionMatches(selected, needle, m_replaceDialog->matchCase())) {
        const int start = editor->textCursor().selectionStart();
        const QString replacement = m_replaceDialog->replaceText();
        QTextCursor c = editor->textCursor();
        c.beginEditBlock();
        c.insertText(replacement);
        c.endEditBlock();
        selectEditorRange(*editor, start, start + int(replacement.size()));
        Q_EMIT textReplaced();
    }
    searchNext(*m_replaceDialog, true);
}

void EditorCommands::ReplaceDialogReplaceAll()
{
    TDocumentEditor *editor = activeEditor();
    if (!editor || !m_replaceDialog)
        return;
    const QString needle = m_replaceDialog->findText();
    const FindOptions options{m_replaceDialog->matchCase(), m_replaceDialog->wholeWord()};
    std::optional<WaitCursor> hourglass(std::in_place);
    const ReplaceAllResult result = replaceAllOccurrences(editor->toPlainText(), needle,
                                                          m_replaceDialog->replaceText(), options);
    if (result.count > 0) {
        const int caret = editor->textCursor().position();
        const int scroll = editor->verticalScrollBar()->value();
        // Only the occurrences change, last first so that the earlier positions still hold,
        // all of them one undo step: the rest of the document keeps its lines and their layout.
        const QString replacement = m_replaceDialog->replaceText();
        QTextCursor c(editor->document());
        c.beginEditBlock();
        for (qsizetype i = result.starts.size() - 1; i >= 0; --i) {
            c.setPosition(int(result.starts.at(i)));
            c.setPosition(int(result.starts.at(i) + needle.size()), QTextCursor::KeepAnchor);
            c.insertText(replacement);
        }
        c.endEditBlock();
        c.setPosition(std::min(caret, editor->document()->characterCount() - 1));
        editor->setTextCursor(c);
        editor->verticalScrollBar()->setValue(scroll);
    }
    hourglass.reset(); // the message comes without the hourglass
    showMessage(replaceAllMessage(needle, result.count));
    m_replaceDialog->hide();
    editor->setFocus();
    if (result.count > 0)
        Q_EMIT textReplaced();
}

// ---- Editor events --------------------------------------------------------------------------

bool EditorCommands::editorEvent(TDocumentEditor &editorRef, QEvent *event)
{
    TDocumentEditor *editor = &editorRef;
    switch (event->type()) {
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            m_smartTabs && editor == activeEditor())
            runGuarded([this, editor] { smartTabsAfterEnter(*editor); });
        if (editor == activeEditor())
            m_documents.refreshStatusBar();
        break;
    }
    case QEvent::MouseButtonPress:
        // The press has not moved the caret yet: the status bar and the Select Tag item follow
        // the caret once the editor has handled it.
        QTimer::singleShot(0, editor, [this, editor] {
            if (editor == activeEditor()) {
                m_documents.refreshStatusBar();
                updateSelectTagItem();
            }
        });
        break;
    case QEvent::ContextMenu: {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        updateSelectTagItem();
        QMenu menu(editor);
        menu.setObjectName(QStringLiteral("EditorPopup"));
        m_commands.place(&menu,
                         {QStringLiteral("Edit.Cut"), QStringLiteral("Edit.Copy"),
                          QStringLiteral("Edit.Paste"), QStringLiteral("-"),
                          QStringLiteral("Popup.SelectAll"), QStringLiteral("Popup.SelectTag"),
                          QStringLiteral("-"), QStringLiteral("Popup.GoToLine"),
                          QStringLiteral("Popup.Attributes"), QStringLiteral("Popup.CheckTags"),
                          QStringLiteral("-"), QStringLiteral("Edit.RemoveTextFormatting")});
        menu.exec(menuEvent->globalPos());
        return true;
    }
    default:
        break;
    }
    return false;
}

} // namespace vm::app
