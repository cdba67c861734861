/*
 * Turns tag buttons, shortcuts, menu entries and drop-down choices into edits of the active
 * document. The constructor registers the commands, builds the hidden lists and subscribes to the
 * editors' events; placeButtons comes after it, because a button needs its command and a list
 * needs its button. A command either inserts at once or opens a list or dialog, whose choice
 * mostly comes back through InsertTag. The calls share three pieces of state: the modifiers of the
 * last click, which InsertTag reads, the last inserted pair, which the repeat command reuses, and
 * the stem that the shared alignment list completes.
 */
#include "app/tags/TagCommands.h"

#include "app/colouring/ColouringCommands.h"
#include "app/common/ButtonPageHost.h"
#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/ErrorReporting.h"
#include "app/common/UserInteraction.h"
#include "app/tags/HTMLAttForm.h"
#include "app/tags/HTMLDate.h"
#include "app/tags/TableCommands.h"
#include "app/tags/TagCommandIds.h"
#include "app/tags/TagDialogCommands.h"
#include "app/tags/UserDefForm.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/documents/EditorAdapter.h"
#include "core/common/AppPaths.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsBackend.h"
#include "core/shell/SettingsKeys.h"
#include "core/tags/AttributeTable.h"
#include "core/tags/TagTexts.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

// The pages of the button bar, by their order.
enum Page { Common, Layout, Fonts, Lists, Tables, Forms, Frames, Chars, Style, Scripts, Publish };

// Where each fixed pair's button goes and what it shows.
struct PairButton {
    // The link to the command: placeButtons builds the id from this name, and a row for which the
    // registry has no action gets no button.
    const char *handler;
    int page;
    // Read as UTF-8, while the hint is read as Latin-1, so a hint should keep to plain ASCII.
    const char *caption;
    const char *hint;
};
// Rows are added in this order, before the buttons that placeButtons makes one by one, so they
// come first on their pages.
constexpr PairButton pairButtons[] = {
    {"BoldButtonClick", Common, "B", "Bold"},
    {"ItalicButtonClick", Common, "I", "Italic"},
    {"UnderlineButtonClick", Common, "U", "Underline"},
    {"CentreAlignButtonClick", Common, "Ctr", "Centre"},
    {"RightAlignButtonClick", Common, "Rgt", "Right align"},
    {"BreakButtonClick", Common, "BR", "Line break"},
    {"CommentButtonClick", Common, "<!>", "Comment"},
    {"HTMLButtonClick", Layout, "HTML", "HTML"},
    {"HeadButtonClick", Layout, "HEAD", "Head"},
    {"TitleButtonClick", Layout, "TITLE", "Title"},
    {"PreButtonClick", Layout, "PRE", "Preformatted text"},
    {"NOBRButtonClick", Layout, "NOBR", "No line breaks"},
    {"EmphButtonClick", Fonts, "EM", "Emphasis"},
    {"StrongButtonClick", Fonts, "STR", "Strong"},
    {"SupButtonClick", Fonts, "SUP", "Superscript"},
    {"SubButtonClick", Fonts, "SUB", "Subscript"},
    {"IncFontButtonClick", Fonts, "F+", "Font size +1"},
    {"DecFontButtonClick", Fonts, "F-", "Font size -1"},
    {"ULButtonClick", Lists, "UL", "Unordered list"},
    {"OLButtonClick", Lists, "OL", "Ordered list"},
    {"DLButtonClick", Lists, "DL", "Definition list"},
    {"MenuButtonClick", Lists, "MENU", "Menu list"},
    {"DirButtonClick", Lists, "DIR", "Directory list"},
    {"LIButtonClick", Lists, "LI", "List item"},
    {"DTButtonClick", Lists, "DT", "Definition term"},
    {"DDButtonClick", Lists, "DD", "Definition"},
    {"TableButtonClick", Tables, "TABLE", "Table"},
    {"CaptionButtonClick", Tables, "CAP", "Caption"},
    {"THeadButtonClick", Tables, "THEAD", "Table head"},
    {"TBodyButtonClick", Tables, "TBODY", "Table body"},
    {"TFootButtonClick", Tables, "TFOOT", "Table foot"},
    {"NoFramesButtonClick", Frames, "NOFR", "No frames"},
    {"StyleButtonClick", Style, "STYLE", "Style sheet"},
    {"ASPButtonClick", Scripts, "<%>", "Server script"},
};

// Rows for the Chars page alone, so no page is stored; the tooltip comes from the entity table.
struct EntityButton {
    const char *handler;
    const char *caption;
};
// A single ampersand in a button's text marks a mnemonic in Qt, so it is doubled: "&&lt;" shows as
// "&lt;". The octal escapes are UTF-8 bytes and do not depend on the encoding of the source.
constexpr EntityButton entityButtons[] = {
    {"nbspButtonClick", "nbsp"},       {"LeftAngleClick", "&&lt;"},
    {"RightAngleClick", "&&gt;"},      {"AmpButtonClick", "&&&&"},
    {"QuotButtonClick", "\""},         {"PoundClick", "\302\243"},
    {"CopyRtButtonClick", "\302\251"}, {"RegButtonClick", "\302\256"},
    {"Multx1Click", "\303\227"},       {"QuarterButtonClick", "\302\274"},
    {"HalfButtonClick", "\302\275"},   {"Quarter3ButtonClick", "\302\276"},
};

// The shortcuts of the commands (the hidden "Invis" menu of the design).
QList<QKeySequence> shortcutsOf(const QString &handler)
{
    // Built on the first call and kept for the later ones, as buildCommands asks once for every
    // pair and entity.
    static const QHash<QString, QList<QKeySequence>> shortcuts = [] {
        QHash<QString, QList<QKeySequence>> s;
        const auto key = [](const char *text) { return QKeySequence(QString::fromLatin1(text)); };
        s.insert(QStringLiteral("BoldButtonClick"), {key("Ctrl+B")});
        s.insert(QStringLiteral("ItalicButtonClick"), {key("Ctrl+I")});
        s.insert(QStringLiteral("UnderlineButtonClick"), {key("Ctrl+U")});
        s.insert(QStringLiteral("CentreAlignButtonClick"), {key("Ctrl+E")});
        s.insert(QStringLiteral("RightAlignButtonClick"), {key("Ctrl+R")});
        // Qt tells the main Return key from the Enter key of the keypad, so both are listed.
        s.insert(QStringLiteral("BreakButtonClick"), {QKeySequence(Qt::SHIFT | Qt::Key_Return),
                                                      QKeySequence(Qt::SHIFT | Qt::Key_Enter)});
        s.insert(QStringLiteral("CommentButtonClick"), {key("Ctrl+1")});
        // Depending on the keyboard layout, a shifted comma arrives as a comma with Shift or as
        // the "<" it produces, so both characters are listed with and without Shift. The full stop
        // below is treated the same way.
        s.insert(QStringLiteral("LeftAngleClick"),
                 {key("Ctrl+,"), key("Ctrl+Shift+,"), key("Ctrl+<"), key("Ctrl+Shift+<")});
        s.insert(QStringLiteral("RightAngleClick"),
                 {key("Ctrl+."), key("Ctrl+Shift+."), key("Ctrl+>"), key("Ctrl+Shift+>")});
        s.insert(QStringLiteral("QuotButtonClick"), {key("Ctrl+2")});
        s.insert(QStringLiteral("PoundClick"), {key("Ctrl+3")});
        s.insert(QStringLiteral("CopyRtButtonClick"), {key("Ctrl+4")});
        s.insert(QStringLiteral("RegButtonClick"), {key("Ctrl+5")});
        s.insert(QStringLiteral("Multx1Click"), {key("Ctrl+6")});
        s.insert(QStringLiteral("AmpButtonClick"), {key("Ctrl+7")});
        // A shortcut reaches a command only through the exact handler name. The fraction buttons
        // in entityButtons have other names, so their commands get no shortcut from these three
        // rows.
        s.insert(QStringLiteral("Quarter1Click"), {key("Ctrl+8")});
        s.insert(QStringLiteral("Half1Click"), {key("Ctrl+9")});
        s.insert(QStringLiteral("Threquarters1Click"), {key("Ctrl+0")});
        return s;
    }();
    // A handler without a row gives an empty list, and its command is registered without a
    // shortcut.
    return shortcuts.value(handler);
}

// Alt+1 to Alt+9, then Alt+Shift+0 to Alt+Shift+6, for the user buttons 1 to 16. The shifted
// digits also arrive as the characters above them on a US keyboard.
QList<QKeySequence> userShortcuts(int number)
{
    // The digit keys follow one another in Qt's key codes, so Key_0 + 3 is Key_3.
    if (number <= 9)
        return {QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + number))};
    static constexpr Qt::Key shifted[] = {Qt::Key_ParenRight, Qt::Key_Exclam, Qt::Key_At,
                                          Qt::Key_NumberSign, Qt::Key_Dollar, Qt::Key_Percent,
                                          Qt::Key_AsciiCircum};
    // Buttons 10 to 16 become the digits 0 to 6: button 12 gives 2, hence Alt+Shift+2 and, from
    // the array, Alt+Shift+@. The array has seven entries, so the number must not go beyond 16.
    const int digit = number - 10;
    return {QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key(Qt::Key_0 + digit)),
            QKeySequence(Qt::ALT | Qt::SHIFT | shifted[digit])};
}

// Makes a hidden list owned by its parent and sized once from its items. The items go in before
// the measuring, and a later change of items would not change the size.
QListWidget *makeList(QWidget *parent, const char *name, const QStringList &items)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    // The hint covers the item text alone, not the frame or a scroll bar, so a fixed allowance is
    // added.
    list->setFixedWidth(list->sizeHintForColumn(0) + 28);
    // At most twelve rows show and a longer list scrolls: 30 items give twelve row heights plus 6,
    // 4 items give four plus 6. The first row stands for all, so the rows are taken to be equally
    // high.
    list->setFixedHeight(std::min(12, int(items.size())) * list->sizeHintForRow(0) + 6);
    list->hide();
    return list;
}

} // namespace

// The order of the steps counts: the setting is read before the commands show it, and the two
// helpers get this object only when its commands and lists exist. No button is made here;
// placeButtons does that in a separate call.
TagCommands::TagCommands(ButtonPageHost &window, CommandRegistry &commands,
                         DocumentCommands &documents, ColouringCommands &colouring)
    : QObject(window.hostWindow()), m_window(window), m_commands(commands), m_documents(documents),
      m_slots(documents.documentSlots()), m_colouring(colouring)
{
    // Must come before buildCommands, which sets the check mark of the preference from it.
    DoubleParaTags = settings::read(keys::DoubleParaTags);
    buildCommands();
    buildLists();
    m_tables = new TableCommands(*this, window, commands);
    m_dialogs = new TagDialogCommands(*this, m_slots, colouring, window, commands);
    // Every slot reports to the same handler, so a click in one document replaces the modifiers
    // and the press point recorded in another.
    for (int i = 0; i < workspace::SlotCount; ++i)
        m_slots.editorOf(i)->events().subscribe(
            EditorEvents::Subscriber::Tags, [this](QEvent *event) { return editorEvent(event); });
}

// ---- InsertTag ------------------------------------------------------------------------------

void TagCommands::InsertTag(const QString &startText, const QString &endText, int lineBreaks)
{
    // Without a document the command only closes the lists. The last tag stays as it was, because
    // it is recorded after this check.
    if (!m_slots.SlotInUse()) {
        hideLists();
        return;
    }
    TDocumentEditor *editor = m_slots.GetEditor();
    if (!editor)
        return;
    // Recorded before the edit for all callers, so list choices and dialog results can be repeated
    // too. RepeatLastTag1Click passes these very members by reference: assigning them to
    // themselves is harmless, but clearing them first would empty the arguments.
    LastStartTag = startText;
    LastEndTag = endText;
    LastLineBreaks = lineBreaks;
    // Only the selection and the character at its start are read, never the whole document.
    const DesignSelection sel = editor->selection();
    // A selection supplies its own first character; the editor is asked for one only when nothing
    // is selected.
    const QString selected = editor->selectedText();
    const std::optional<QChar> atStart = !selected.isEmpty()
                                             ? std::optional<QChar>(selected.front())
                                             : editor->characterAt(sel.start);
    // The edit is planned from these few values and applied in one step afterwards. The recorded
    // modifiers are read but not cleared, so a shortcut, which records nothing itself, works with
    // those of the last click in a document or on a tag button.
    const tags::TagInsertion insertion =
        tags::insertTag(selected, atStart, editor->length(), sel.start, startText, endText,
                        lineBreaks, LastClickShift);
    editor->applyEdit(insertion.edit);
    // The range comes with the planned insertion, so it can be coloured only once the edit is in
    // the document.
    if (m_colouring.UseTagColouring())
        m_colouring.ColourTagRange(insertion.colourStart, insertion.colourLength);
    editor->revealCaret();
    // A list or a dialog may have held the focus; giving it back lets typing go on in the
    // document.
    editor->setFocus();
}

void TagCommands::ReplaceSelection(const QString &text)
{
    // The same guards as in InsertTag: nothing is recorded or changed without a document.
    if (!m_slots.SlotInUse()) {
        hideLists();
        return;
    }
    TDocumentEditor *editor = m_slots.GetEditor();
    if (!editor)
        return;
    // Recorded as a pair with an empty end. A repeat therefore goes through InsertTag with this
    // text, not through this method again.
    LastStartTag = text;
    LastEndTag.clear();
    LastLineBreaks = 0;
    // The planner is told of no selection, no neighbouring character and no modifiers, so it plans
    // a plain insertion at the selection's start. The length to remove is filled in afterwards:
    // with 5 characters selected at 20, the edit takes out those 5 and puts the text at 20.
    const DesignSelection sel = editor->selection();
    // The selection goes in the same edit as the text, so one undo takes both back.
    tags::TagInsertion insertion =
        tags::insertTag(QString(), std::nullopt, editor->length(), sel.start, text, QString(), 0,
                        tags::ClickModifiers{});
    insertion.edit.removed = sel.length;
    editor->applyEdit(insertion.edit);
    if (m_colouring.UseTagColouring())
        m_colouring.ColourTagRange(insertion.colourStart, insertion.colourLength);
    editor->revealCaret();
    editor->setFocus();
}

// ---- Commands and buttons -------------------------------------------------------------------

void TagCommands::buildCommands()
{
    CommandRegistry &c = m_commands;
    // The fixed pairs are registered from their table, so a new row there becomes a command
    // without a change here; a button needs a row in pairButtons as well.
    for (const tags::TagPair &pair : tags::fixedTagPairs()) {
        const QString handler = QString::fromLatin1(pair.command);
        // The handler keeps its own copy of the pair, so it does not depend on the loop's
        // reference when it runs much later.
        c.add({.id = ids::tagCommandId(handler),
               .text = handler,
               .shortcuts = shortcutsOf(handler),
               .handler = [this, pair] { InsertTag(pair.start, pair.end, pair.lineBreaks); }});
    }
    // An entity is inserted as a start text with no end text and no line breaks.
    for (const tags::CharacterEntity &entity : tags::characterEntities()) {
        const QString handler = QString::fromLatin1(entity.command);
        const QString text = entity.entity;
        c.add({.id = ids::tagCommandId(handler),
               .text = handler,
               .shortcuts = shortcutsOf(handler),
               .handler = [this, text] { InsertTag(text, QString(), 0); }});
    }
    // Passing false means the paragraph goes in at once, whatever the preference; the button's
    // command below passes true and can open the alignment list.
    c.add({.id = ids::TagsParaButtonClick,
           .text = u"Paragraph"_s,
           .shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_Return),
                         QKeySequence(Qt::CTRL | Qt::Key_Enter)},
           .handler = [this] { ParaButtonClick(false); }});
    c.add({.id = ids::TagsParaButton, .text = u"Paragraph"_s, .handler = [this] {
               ParaButtonClick(true);
           }});
    // `add` gives back the action, whose check mark starts from the stored setting.
    c.add({.id = ids::PreferencesDoubleParaTags,
           .text = u"&Use <P>...</P>"_s,
           .handler = [this] { ParaPrefsClick(); },
           .checkable = true})
        ->setChecked(DoubleParaTags);
    c.add({.id = ids::TagsHeadingsButtonClick, .text = u"Heading"_s, .handler = [this] {
               HeadingsButtonClick();
           }});
    c.add({.id = ids::TagsOtherFontButtonClick, .text = u"Other styles"_s, .handler = [this] {
               OtherFontButtonClick();
           }});
    c.add({.id = ids::TagsDoctypeButtonClick, .text = u"Document type"_s, .handler = [this] {
               DoctypeButtonClick();
           }});
    c.add({.id = ids::TagsScriptButtonClick, .text = u"Script"_s, .handler = [this] {
               ScriptButtonClick();
           }});
    c.add({.id = ids::TagsSSIButtonClick, .text = u"Server-side include"_s, .handler = [this] {
               SSIButtonClick();
           }});
    c.add({.id = ids::TagsOtherCharButtonClick, .text = u"Special characters"_s, .handler = [this] {
               OtherCharButtonClick();
           }});
    c.add({.id = ids::TagsCharMapButtonClick, .text = u"Character map"_s, .handler = [this] {
               CharMapButtonClick();
           }});
    c.add({.id = ids::TagsColourButtonClick, .text = u"Colour value"_s, .handler = [this] {
               ColourButtonClick();
           }});
    c.add({.id = ids::TagsFieldsetButtonClick, .text = u"Fieldset"_s, .handler = [this] {
               FieldsetButtonClick();
           }});
    c.add({.id = ids::TagsDateButtonClick, .text = u"Insert date"_s, .handler = [this] {
               DateButtonClick();
           }});
    c.add({.id = ids::TagsTimeButtonClick, .text = u"Insert time"_s, .handler = [this] {
               TimeButtonClick();
           }});
    c.add({.id = ids::TagsMiscButtonClick, .text = u"Insert other values"_s, .handler = [this] {
               MiscButtonClick();
           }});
    c.add({.id = ids::EditRepeatLastTag, .text = u"Re&peat Last Tag"_s, .handler = [this] {
               RepeatLastTag1Click();
           }});
    // Registered as an editor command, so the handler is given the editor to work on instead of
    // asking the slots for it.
    c.addEditorCommand(
        {.id = ids::PopupAttributes, .text = u"Attributes..."_s, .needsDocument = true},
        [this](TDocumentEditor *editor) { Attributes1Click(editor); });
    c.add({.id = ids::TagsNonBreakingSpace,
           .text = u"Non-breaking space"_s,
           .shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_Space)},
           .handler = [this] { nbspButtonClick(); }});
    // Numbers start at 1, as in the ids, the shortcuts and the stored values. Each handler
    // captures its own number by value.
    for (int n = 1; n <= keys::UserButtonCount; ++n)
        c.add({.id = ids::userButtonCommandId(n),
               .text = QStringLiteral("User %1").arg(n),
               .shortcuts = userShortcuts(n),
               .handler = [this, n] { User1ButtonClick(n); }});

    // The menus name commands by id, so they are filled once the commands stand in the registry.
    c.menu(SharedMenu::Edit).add(MenuGroup::EditTags, {ids::EditRepeatLastTag});
    c.menu(SharedMenu::Preferences)
        .add(MenuGroup::PreferencesTags, {ids::PreferencesDoubleParaTags});
    c.menu(SharedMenu::EditorPopup).add(MenuGroup::PopupAttributes, {ids::PopupAttributes});
}

// Makes a button for a registered command and puts it on a page. The result is null when the
// registry has no action for the id or the page does not take the button. With recordsModifiers a
// press stores the keys held; without it a press clears them.
QToolButton *TagCommands::addButton(int page, const QString &commandId, const QString &caption,
                                    bool recordsModifiers)
{
    QAction *action = m_commands.action(commandId);
    if (!action)
        return nullptr;
    // Without a parent the button belongs to this method until the page has taken it.
    auto *b = new QToolButton;
    // "Tags.BoldButtonClick" gives "BoldButtonClick". Without a dot indexOf gives -1, and the
    // whole id is used.
    b->setObjectName(commandId.mid(commandId.indexOf(u'.') + 1));
    // The button runs the command and follows its enabled state; its face is its own.
    connect(b, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::enabledChanged, b, &QWidget::setEnabled);
    // The signal above reports later changes only, so the present state is copied once.
    b->setEnabled(action->isEnabled());
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setText(caption);
    // A click must not move the focus. If the button took it from an open list, the list would
    // close through eventFilter and the click would then open it again instead of closing it.
    b->setFocusPolicy(Qt::NoFocus);
    // A refused button has no owner and is deleted here. The maps are filled only afterwards, so
    // they hold no pointer to it.
    if (!m_window.addToButtonPage(page, b)) {
        delete b;
        return nullptr;
    }
    // Kept by command id, so that code opening a list can find the button it belongs to.
    m_buttons.insert(commandId, b);
    // Keyed by the widget, because the event filter knows only the object it watches.
    m_recordsModifiers.insert(b, recordsModifiers);
    b->installEventFilter(this);
    return b;
}

void TagCommands::placeButtons()
{
    for (const PairButton &p : pairButtons) {
        QToolButton *b =
            addButton(p.page, ids::tagCommandId(p.handler), QString::fromUtf8(p.caption), true);
        // A row without a button is passed over, and the rest are still placed.
        if (!b)
            continue;
        b->setToolTip(QString::fromLatin1(p.hint));
        // The style buttons show what they do.
        QFont f = b->font();
        const QLatin1String handler(p.handler);
        // Each of the three flags is set on its own button and cleared on the others.
        f.setBold(handler == QLatin1String("BoldButtonClick"));
        f.setItalic(handler == QLatin1String("ItalicButtonClick"));
        f.setUnderline(handler == QLatin1String("UnderlineButtonClick"));
        b->setFont(f);
    }
    // Buttons that open a list or a dialog first clear the recorded modifiers.
    addButton(Common, ids::TagsParaButton, QStringLiteral("P"), false)
        ->setToolTip(QStringLiteral("Paragraph"));
    addButton(Common, ids::TagsHeadingsButtonClick, QStringLiteral("H"), false)
        ->setToolTip(QStringLiteral("Heading"));
    // Not tied to a command: the heading command reads the level when it runs.
    HeadingLevel = new QSpinBox;
    HeadingLevel->setObjectName(QStringLiteral("HeadingLevel"));
    HeadingLevel->setRange(1, 6);
    HeadingLevel->setValue(1);
    HeadingLevel->setToolTip(QStringLiteral("Heading level"));
    m_window.addToButtonPage(Common, HeadingLevel);
    addButton(Common, ids::TagsColourButtonClick, QStringLiteral("#"), false)
        ->setToolTip(QStringLiteral("Colour value"));
    // True although it opens a list: the press on the button records the modifiers, the click on
    // an item leaves them alone, and InsertTag finds them when the choice is made.
    addButton(Fonts, ids::TagsOtherFontButtonClick, QStringLiteral("Other"), true)
        ->setToolTip(QStringLiteral("Other text styles"));
    addButton(Layout, ids::TagsDoctypeButtonClick, QStringLiteral("DOCTYPE"), false)
        ->setToolTip(QStringLiteral("Document type"));
    addButton(Forms, ids::TagsFieldsetButtonClick, QStringLiteral("FIELDSET"), true)
        ->setToolTip(QStringLiteral("Fieldset"));
    addButton(Scripts, ids::TagsScriptButtonClick, QStringLiteral("SCRIPT"), true)
        ->setToolTip(QStringLiteral("Script"));
    addButton(Scripts, ids::TagsSSIButtonClick, QStringLiteral("SSI"), true)
        ->setToolTip(QStringLiteral("Server-side include"));
    for (const EntityButton &e : entityButtons) {
        const QString id = ids::tagCommandId(e.handler);
        if (QToolButton *b = addButton(Chars, id, QString::fromUtf8(e.caption), false)) {
            // The entity is found by handler name, so the two tables may differ in order. The
            // tooltip is the very text the button inserts.
            for (const tags::CharacterEntity &entity : tags::characterEntities()) {
                if (QLatin1String(entity.command) == QLatin1String(e.handler))
                    b->setToolTip(entity.entity);
            }
        }
    }
    addButton(Chars, ids::TagsOtherCharButtonClick, QStringLiteral("Chars"), false)
        ->setToolTip(QStringLiteral("Special characters"));
    addButton(Chars, ids::TagsCharMapButtonClick, QStringLiteral("Map"), false)
        ->setToolTip(QStringLiteral("Character map"));
    addButton(Publish, ids::TagsDateButtonClick, QStringLiteral("Date"), false)
        ->setToolTip(QStringLiteral("Insert date"));
    addButton(Publish, ids::TagsTimeButtonClick, QStringLiteral("Time"), false)
        ->setToolTip(QStringLiteral("Insert time"));
    addButton(Publish, ids::TagsMiscButtonClick, QStringLiteral("Misc"), false)
        ->setToolTip(QStringLiteral("Insert file names, revisions and your own codes"));
    // Given by number because Page ends at Publish, which is 10.
    constexpr int userPage = 12;
    // A button that could not be made is appended as null too. That keeps button n at index n - 1,
    // which userButton relies on.
    for (int n = 1; n <= keys::UserButtonCount; ++n)
        m_userButtons.append(
            addButton(userPage, ids::userButtonCommandId(n), QString::number(n), true));
    // Needs the finished list of buttons, as it sets their faces.
    readUserButtons();

    using Place = ButtonPageHost::DropDownPlace;
    // The lists themselves were built in the constructor. Each is now handed over with its button,
    // which is looked up by command id and so must have been placed before this point.
    m_window.addDropDownList(AlignListBox, button(ids::TagsParaButton), Place::UnderButton, true,
                             true);
    m_tables->placeButtons();
    m_dialogs->placeButtons();
    m_window.addDropDownList(OtherStyleDropList, button(ids::TagsOtherFontButtonClick),
                             Place::UnderButton, true);
    m_window.addDropDownList(DoctypeList, button(ids::TagsDoctypeButtonClick), Place::UnderButton,
                             true);
    m_window.addDropDownList(ScriptTypeList, button(ids::TagsScriptButtonClick),
                             Place::UnderButton);
    m_window.addDropDownList(SSIList, button(ids::TagsSSIButtonClick), Place::UnderButton);
    // Both server-include lists belong to one button; the list of variables gets the place beside
    // it.
    m_window.addDropDownList(SSIEchoList, button(ids::TagsSSIButtonClick), Place::BesideButton);
    m_window.addDropDownList(CharListBox, button(ids::TagsOtherCharButtonClick), Place::UnderButton,
                             true);
    m_window.addDropDownList(CharGrid, button(ids::TagsCharMapButtonClick), Place::UnderButton,
                             true);
}

QToolButton *TagCommands::userButton(int number) const
{
    // Counts from 1. `value` gives null for a number out of range and before the buttons are
    // placed, so callers test the result.
    return m_userButtons.value(number - 1);
}

// ---- Lists ----------------------------------------------------------------------------------

void TagCommands::buildLists()
{
    // All the lists are children of this widget, so their positions are in its coordinates, which
    // ShowAlignList takes into account.
    QWidget *client = m_window.dropDownParent();
    AlignListBox = makeList(client, "AlignListBox", tags::alignmentItems());
    OtherStyleDropList = makeList(client, "OtherStyleDropList", tags::otherStyles());
    // Kept in table order: insertFromList hands the clicked row to doctypeTags, so sorting the
    // list would pick another type.
    QStringList doctypes;
    for (const tags::DocumentType &t : tags::documentTypes())
        doctypes.append(t.item);
    DoctypeList = makeList(client, "DoctypeList", doctypes);
    ScriptTypeList = makeList(client, "ScriptTypeList", tags::scriptTypes());
    SSIList = makeList(client, "SSIList", tags::serverIncludes());
    SSIEchoList = makeList(client, "SSIEchoList", tags::serverVariables());
    // Also in table order, for the same reason: the clicked row is the index into
    // specialCharacters.
    QStringList characters;
    for (const tags::SpecialCharacter &s : tags::specialCharacters())
        characters.append(tags::specialCharacterItem(s));
    CharListBox = makeList(client, "CharListBox", characters);

    CharGrid = new QTableWidget(tags::GridRows, tags::GridColumns, client);
    CharGrid->setObjectName(QStringLiteral("CharGrid"));
    CharGrid->horizontalHeader()->hide();
    CharGrid->verticalHeader()->hide();
    CharGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < tags::GridRows; ++r) {
        CharGrid->setRowHeight(r, 20);
        for (int col = 0; col < tags::GridColumns; ++col) {
            // CharGridDblClick uses the same mapping, column first, so the character in a cell and
            // the entity inserted for it come from one code.
            const int code = tags::gridCode(col, r);
            // A code that is not to be shown still gets an item, only with empty text.
            auto *item =
                new QTableWidgetItem(tags::gridCodeShown(code) ? QString(QChar(code)) : QString());
            item->setTextAlignment(Qt::AlignCenter);
            CharGrid->setItem(r, col, item);
        }
    }
    for (int col = 0; col < tags::GridColumns; ++col)
        CharGrid->setColumnWidth(col, 20);
    // Worked out from the same 20 pixels as the row heights and column widths above; change them
    // together.
    CharGrid->setFixedSize(tags::GridColumns * 20 + 4, tags::GridRows * 20 + 4);
    CharGrid->hide();

    for (QListWidget *list : {AlignListBox, OtherStyleDropList, DoctypeList, ScriptTypeList,
                              SSIList, SSIEchoList, CharListBox}) {
        // One handler serves all seven lists; the captured pointer tells insertFromList which one
        // was clicked.
        connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem *item) {
            // This slot is called straight from a widget's signal, so the insertion runs inside
            // runGuarded here.
            runGuarded([this, list, item] { insertFromList(list, item->text()); });
        });
        // The filter sees the list lose the focus and closes it.
        list->installEventFilter(this);
    }
    // A single click in the grid only selects a cell; inserting takes a double click.
    connect(CharGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        runGuarded([=, this] { CharGridDblClick(row, column); });
    });
    CharGrid->installEventFilter(this);
}

void TagCommands::toggleList(QWidget *list, QToolButton *under)
{
    // The place of the list was settled in placeButtons, so the button plays no part here.
    Q_UNUSED(under)
    if (list->isVisible()) {
        // The second click on the same button closes the list and leaves the focus alone.
        list->hide();
        return;
    }
    m_window.ToolbarPanelResize();
    list->show();
    list->raise();
    // Needed for closing as well as for the keyboard: a list that never had the focus could not
    // lose it, and eventFilter would not hide it.
    list->setFocus();
}

void TagCommands::hideLists()
{
    // The casts give the lists and the grid one element type. Hiding a hidden one does nothing.
    for (QWidget *list :
         {static_cast<QWidget *>(AlignListBox), static_cast<QWidget *>(OtherStyleDropList),
          static_cast<QWidget *>(DoctypeList), static_cast<QWidget *>(ScriptTypeList),
          static_cast<QWidget *>(SSIList), static_cast<QWidget *>(SSIEchoList),
          static_cast<QWidget *>(CharListBox), static_cast<QWidget *>(CharGrid)})
        list->hide();
}

void TagCommands::insertFromList(QListWidget *list, const QString &item)
{
    // Hidden before anything is inserted, so it is gone when InsertTag gives the focus back or
    // when the list of variables opens.
    list->hide();
    if (list == AlignListBox) {
        AlignListBoxClick(item);
    } else if (list == OtherStyleDropList) {
        // The item text is the key here, unlike for the document types and characters, which go by
        // row.
        const tags::TagPair pair = tags::otherStyleTags(item);
        InsertTag(pair.start, pair.end, pair.lineBreaks);
    } else if (list == DoctypeList) {
        // The click has made the item current, so its row is the index of the document type.
        // Without a pair for that row nothing is inserted.
        if (const auto pair = tags::doctypeTags(list->row(list->currentItem())))
            InsertTag(pair->start, pair->end, pair->lineBreaks);
    } else if (list == ScriptTypeList) {
        const tags::TagPair pair = tags::scriptTags(item);
        InsertTag(pair.start, pair.end, pair.lineBreaks);
    } else if (list == SSIList) {
        if (const auto pair = tags::serverIncludeTags(item)) {
            InsertTag(pair->start, pair->end, pair->lineBreaks);
        } else {
            // "echo" names a server variable first.
            m_window.ToolbarPanelResize();
            // The steps of toggleList without its closing half. The focus is needed here too, so
            // that leaving this list closes it.
            SSIEchoList->show();
            SSIEchoList->raise();
            SSIEchoList->setFocus();
        }
    } else if (list == SSIEchoList) {
        SSIList->hide();
        const tags::TagPair pair = tags::serverEchoTags(item);
        InsertTag(pair.start, pair.end, pair.lineBreaks);
    } else if (list == CharListBox) {
        const int row = list->row(list->currentItem());
        const QList<tags::SpecialCharacter> &chars = tags::specialCharacters();
        // Without a current item the row is -1, which this test turns away.
        if (row >= 0 && row < chars.size())
            InsertTag(chars.at(row).entity, QString(), 0);
    }
}

// ---- Paragraphs and headings ----------------------------------------------------------------

void TagCommands::ParaButtonClick(bool fromButton)
{
    // The list opens only when the preference is on and the toolbar button was used. The stem "<P"
    // is the start of the tag, and alignmentTags completes it with the item chosen later.
    if (DoubleParaTags && fromButton) {
        AlignStem = QStringLiteral("<P");
        toggleList(AlignListBox, button(ids::TagsParaButton));
        return;
    }
    const tags::TagPair pair = tags::paragraphTag(DoubleParaTags);
    InsertTag(pair.start, pair.end, pair.lineBreaks);
}

void TagCommands::ParaPrefsClick()
{
    // The member decides and the check mark follows it. Triggering a checkable action may already
    // have flipped the mark, and setting it from the member gives the right state either way. The
    // setting is written at once.
    DoubleParaTags = !DoubleParaTags;
    m_commands.action(ids::PreferencesDoubleParaTags)->setChecked(DoubleParaTags);
    settings::write(keys::DoubleParaTags, DoubleParaTags);
}

void TagCommands::ShowAlignList(QToolButton *under, const QString &stem)
{
    // Remembered until an item is chosen. The alignment list is shared, so every opener must set
    // its own stem or the choice would complete the previous one.
    AlignStem = stem;
    // This may just have closed the list, and then there is nothing to place.
    toggleList(AlignListBox, under);
    if (!AlignListBox->isVisible() || !under || !AlignListBox->parentWidget())
        return;
    // Under the button that opened it, their right edges together.
    const QPoint corner = under->mapTo(AlignListBox->parentWidget()->window(),
                                       QPoint(under->width(), under->height()));
    // The button and the list's parent may sit in different branches of the window, and mapTo
    // accepts only an ancestor. So the point goes up to the window and then down into the parent.
    const QPoint inParent =
        AlignListBox->parentWidget()->mapFrom(AlignListBox->parentWidget()->window(), corner);
    // Comes after toggleList, so this place overrides the one under the paragraph button. With the
    // corner at 300, 40 and a list 90 wide, the list stands at 210, 40.
    AlignListBox->move(inParent.x() - AlignListBox->width(), inParent.y());
}

void TagCommands::AlignListBoxClick(const QString &item)
{
    // Already hidden when the call comes from insertFromList; a direct call needs it.
    AlignListBox->hide();
    const tags::TagPair pair = tags::alignmentTags(AlignStem, item);
    InsertTag(pair.start, pair.end, pair.lineBreaks);
}

void TagCommands::HeadingsButtonClick()
{
    // The spin box exists only once the buttons are placed; before that the level is 1.
    const tags::TagPair pair = tags::headingTags(HeadingLevel ? HeadingLevel->value() : 1);
    InsertTag(pair.start, pair.end, pair.lineBreaks);
}

void TagCommands::OtherFontButtonClick()
{
    toggleList(OtherStyleDropList, button(ids::TagsOtherFontButtonClick));
}

void TagCommands::DoctypeButtonClick()
{
    toggleList(DoctypeList, button(ids::TagsDoctypeButtonClick));
}

void TagCommands::ScriptButtonClick()
{
    toggleList(ScriptTypeList, button(ids::TagsScriptButtonClick));
}

void TagCommands::SSIButtonClick()
{
    // The list of variables is the second step, so a new click on the button closes it and starts
    // again from the first list.
    SSIEchoList->hide();
    toggleList(SSIList, button(ids::TagsSSIButtonClick));
}

void TagCommands::OtherCharButtonClick()
{
    toggleList(CharListBox, button(ids::TagsOtherCharButtonClick));
}

void TagCommands::CharMapButtonClick()
{
    toggleList(CharGrid, button(ids::TagsCharMapButtonClick));
}

void TagCommands::CharGridDblClick(int row, int column)
{
    // A cell without an entity does nothing and leaves the grid open for another try.
    const auto entity = tags::gridEntity(tags::gridCode(column, row));
    if (!entity)
        return;
    CharGrid->hide();
    InsertTag(*entity, QString(), 0);
}

// ---- Colour, fieldset, repeat, non-breaking space -------------------------------------------

void TagCommands::ColourButtonClick()
{
    // A cancelled choice has no value, and the last tag stays as it was.
    const auto colour = userInteraction().chooseColour(0);
    if (!colour)
        return;
    InsertTag(tags::colourValueText(*colour), QString(), 0);
}

void TagCommands::DateButtonClick()
{
    // The three publishing commands share one form and differ only in the page it opens on.
    insertFromDateForm(TDateForm::DatePage);
}

void TagCommands::TimeButtonClick()
{
    insertFromDateForm(TDateForm::TimePage);
}

void TagCommands::MiscButtonClick()
{
    insertFromDateForm(TDateForm::UserPage);
}

void TagCommands::insertFromDateForm(int page)
{
    // Without a document both the path and the file name are empty. The form still opens, and
    // InsertTag then drops the result.
    const QString path = m_slots.SlotInUse() ? m_slots.filePath() : QString();
    const std::optional<QString> text = TDateForm::ask(m_window.hostWindow(), TDateForm::Page(page),
                                                       QFileInfo(path).fileName(), path);
    if (text)
        InsertTag(*text, QString(), 0);
}

void TagCommands::FieldsetButtonClick()
{
    // Asked before the first edit, so the two insertions follow each other without a dialog
    // between them. Any answer but Yes inserts the fieldset alone.
    const MessageButton answer = ask(QString::fromLatin1(tags::IncludeLegendQuestion),
                                     MessageButton::Yes | MessageButton::No);
    const tags::TagPair fieldset = tags::fieldsetTags();
    InsertTag(fieldset.start, fieldset.end, fieldset.lineBreaks);
    if (answer == MessageButton::Yes) {
        // A second insertion of its own, made where the first left the selection. It also becomes
        // the last tag, so a repeat brings the legend and not the fieldset.
        const tags::TagPair legend = tags::legendTags();
        InsertTag(legend.start, legend.end, legend.lineBreaks);
    }
}

void TagCommands::RepeatLastTag1Click()
{
    // An empty start text counts as nothing to repeat, as before the first insertion.
    if (LastStartTag.isEmpty()) {
        userInteraction().beep();
        return;
    }
    InsertTag(LastStartTag, LastEndTag, LastLineBreaks);
}

void TagCommands::nbspButtonClick()
{
    // Goes through InsertTag, so the space becomes the last tag and can be repeated.
    InsertTag(QStringLiteral("&nbsp;"), QString(), 0);
}

// ---- Insert Attribute ----------------------------------------------------------------------

void TagCommands::Attributes1Click(TDocumentEditor *editor)
{
    const QString text = editor->text();
    // Finds the tag at the selection's start, together with the case its attributes are offered
    // in. Outside a usable tag nothing opens.
    const auto context = tags::attributeContext(text, editor->selection().start);
    if (!context)
        return;
    // Loaded at each call, so a changed attribute file takes effect the next time the dialog
    // opens.
    const tags::AttributeTable table = tags::AttributeTable::load(
        QStringList{common::findDataFile(QLatin1String(tags::AttributeFileName)),
                    common::findDataFile(QLatin1String(tags::CurrentAttributeFileName))});
    // A tag without entries in the table opens no dialog, and the caret stays where it was.
    if (table.attributes(context->tagName).isEmpty())
        return;
    // The dialog stands where the mouse last went down in the document, and the caret goes there.
    const QPoint press = m_pressed ? m_lastPress : editor->caretPoint();
    editor->placeCaretAt(press);
    // Taken after the caret has moved and before the dialog opens, so the lines in view can be put
    // back afterwards.
    const TDocumentEditor::ViewPlace place = editor->viewPlace();
    const auto attribute = TAttForm::ask(m_window.hostWindow(), editor->textAreaToGlobal(press),
                                         table, context->tagName, context->upperCase);
    if (!attribute)
        return;
    // Text and position are read again, because the caret has moved since the first look and the
    // insertion must fit the text as it stands now.
    const QString now = editor->text();
    const auto at = tags::attributeInsertPosition(now, editor->selection().start);
    if (!at)
        return;
    // The space in front parts the attribute from whatever stands before it.
    const QString inserted = u' ' + *attribute;
    // Removes nothing. With 12 characters put in at 30, the fourth value is 42, the end of the
    // inserted text.
    editor->applyEdit(workspace::TextEdit{*at, 0, inserted, *at + int(inserted.size()), 0});
    // Only the new characters are painted, the leading space among them; the rest of the tag keeps
    // its colours.
    if (m_colouring.UseTagColouring())
        m_colouring.layer(m_slots.activeSlot())
            .paintRange(*at, int(inserted.size()), colouring::ColourClass::Attribute);
    // The vertical place comes from before the dialog and the horizontal one from now. The lines
    // stay put, while a sideways scroll made by the edit remains.
    editor->restoreViewPlace({place.vertical, editor->viewPlace().horizontal});
    editor->setFocus();
}

// ---- User buttons ---------------------------------------------------------------------------

namespace {

// Reads one part of a user button's definition; the value's name is the prefix, the number and the
// suffix in a row. A missing value and one of another type both give an empty text, so callers
// treat them alike.
QString userValue(int number, const char *suffix)
{
    const auto value = settings::defaultBackend().readValue(
        QString::fromLatin1(keys::UserDefKey), QString::fromLatin1(keys::UserDefPrefix) +
                                                   QString::number(number) +
                                                   QString::fromLatin1(suffix));
    return value && value->type == settings::ValueType::String ? value->text : QString();
}

// Writes under the name that userValue reads, and as a string, since userValue accepts no other
// type.
void writeUserValue(int number, const char *suffix, const QString &text)
{
    settings::defaultBackend().writeValue(QString::fromLatin1(keys::UserDefKey),
                                          QString::fromLatin1(keys::UserDefPrefix) +
                                              QString::number(number) + QString::fromLatin1(suffix),
                                          settings::Value::string(text));
}

} // namespace

void TagCommands::applyUserButton(int number)
{
    // Null when the page did not take the button; there is no face to set then.
    QToolButton *b = userButton(number);
    if (!b)
        return;
    const QString text = userValue(number, keys::UserDefTextSuffix);
    const QString glyph = userValue(number, keys::UserDefGlyphSuffix);
    const QString hint = userValue(number, keys::UserDefHintSuffix);
    // Read afresh: a picture rewritten under the same name must not come from a cache.
    const QImage picture = glyph.isEmpty() ? QImage() : QImage(glyph);
    // An empty name, a missing file and an unreadable picture all give a null image, and the
    // button falls back to its text.
    if (!picture.isNull()) {
        b->setIcon(QIcon(QPixmap::fromImage(picture)));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        // The button may have shown a picture under its former definition, so the icon is cleared
        // and not just hidden by the style.
        b->setIcon(QIcon());
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    // Set in both cases. With a picture the style keeps the text out of sight.
    b->setText(tags::userButtonCaption(number, text));
    b->setToolTip(tags::userButtonHint(number, hint));
}

void TagCommands::readUserButtons()
{
    // Buttons past "Buttons" keep the face they were made with.
    const int defined =
        std::clamp(int(settings::read(keys::UserButtons)), 0, keys::UserButtonCount);
    // With 3 buttons defined, 1 to 3 take their stored face and the others show their number and
    // the initial hint. The clamp above keeps a negative or too large setting within the buttons
    // there are.
    for (int n = 1; n <= keys::UserButtonCount; ++n) {
        if (n <= defined) {
            applyUserButton(n);
        } else if (QToolButton *b = userButton(n)) {
            b->setText(QString::number(n));
            b->setToolTip(QString::fromLatin1(tags::UserButtonInitialHint));
        }
    }
}

void TagCommands::User1ButtonClick(int number)
{
    // Read from the settings at each press, so there is no second copy to keep in step with what
    // the dialog writes.
    UserButtonDefinition current;
    current.before = userValue(number, keys::UserDefBeforeSuffix);
    current.after = userValue(number, keys::UserDefAfterSuffix);
    current.text = userValue(number, keys::UserDefTextSuffix);
    current.glyph = userValue(number, keys::UserDefGlyphSuffix);
    current.hint = userValue(number, keys::UserDefHintSuffix);
    // The keyboard is asked directly, because the command can also come from a shortcut and the
    // recorded modifiers may belong to an earlier click.
    const bool ctrl = QApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    // One text is enough to count as defined. With Ctrl, or when both are empty, the dialog opens
    // instead, so the first use of a fresh button leads to its definition.
    if (!ctrl && (!current.before.isEmpty() || !current.after.isEmpty())) {
        InsertTag(current.before, current.after, 0);
        return;
    }
    // The dialog gets the two inserted texts in editor form, and they are turned back when stored.
    // The insertion above uses the stored form as it is.
    UserButtonDefinition editable = current;
    editable.before = toEditorForm(current.before);
    editable.after = toEditorForm(current.after);
    const auto chosen = TQuillsetUserDefForm::ask(m_window.hostWindow(), number, editable);
    if (!chosen)
        return;
    // Nothing is written before the dialog is accepted, so cancelling keeps all five stored
    // values.
    writeUserValue(number, keys::UserDefTextSuffix, chosen->text);
    writeUserValue(number, keys::UserDefBeforeSuffix, toDesignForm(chosen->before));
    writeUserValue(number, keys::UserDefAfterSuffix, toDesignForm(chosen->after));
    writeUserValue(number, keys::UserDefGlyphSuffix, chosen->glyph);
    writeUserValue(number, keys::UserDefHintSuffix, chosen->hint);
    // Reads the stored values back and shows the new face at once. The new texts are not inserted
    // by this press.
    applyUserButton(number);
}

// ---- The recorded modifiers and the lists' focus --------------------------------------------

bool TagCommands::editorEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Relative to the widget that received the press. Attributes1Click hands this point to the
        // editor to place the caret and the dialog.
        m_lastPress = static_cast<QMouseEvent *>(event)->position().toPoint();
        // Until the first press there is no point to go by, and Attributes1Click uses the caret's
        // place.
        m_pressed = true;
        break;
    case QEvent::MouseButtonRelease: {
        // Taken at the release, so the keys held when a click or a drag ends are the ones the next
        // shortcut works with.
        recordClickModifiers(static_cast<QMouseEvent *>(event)->modifiers());
        break;
    }
    default:
        break;
    }
    // The same answer for every event: this handler watches and does not take part.
    return false;
}

void TagCommands::recordClickModifiers(Qt::KeyboardModifiers m)
{
    // The order is Shift, Alt, Ctrl, as in eventFilter below; the three are plain bools, so a swap
    // would go unnoticed by the compiler.
    LastClickShift = {bool(m & Qt::ShiftModifier), bool(m & Qt::AltModifier),
                      bool(m & Qt::ControlModifier)};
}

bool TagCommands::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only buttons made by addButton are in the map, so a press on another watched object
        // changes nothing.
        if (const auto found = m_recordsModifiers.constFind(watched);
            found != m_recordsModifiers.constEnd()) {
            const Qt::KeyboardModifiers m = static_cast<QMouseEvent *>(event)->modifiers();
            // The press comes before the button's clicked signal, so the modifiers are settled
            // when the command runs. A button that does not record them clears them, and keys from
            // an earlier click cannot affect its insertion.
            LastClickShift = found.value() ? tags::ClickModifiers{bool(m & Qt::ShiftModifier),
                                                                  bool(m & Qt::AltModifier),
                                                                  bool(m & Qt::ControlModifier)}
                                           : tags::ClickModifiers{};
        }
        break;
    case QEvent::FocusOut:
        // Leaving a list closes it.
        if (qobject_cast<QListWidget *>(watched) || watched == CharGrid) {
            auto *w = static_cast<QWidget *>(watched);
            // Put off until the event loop turns again, when the focus has settled; a list that
            // has it back by then stays open. The widget is also the timer's context, so the call
            // is dropped if the list is destroyed first.
            QTimer::singleShot(0, w, [w] {
                if (!w->hasFocus())
                    w->hide();
            });
        }
        break;
    default:
        break;
    }
    // Every event goes on to the base class, so the buttons and lists still handle their own
    // presses and focus changes.
    return QObject::eventFilter(watched, event);
}

} // namespace vm::app
