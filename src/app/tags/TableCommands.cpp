/*
 * Registers the table commands, places their buttons and carries each command from dialog to
 * inserted markup. Every dialog is created through make(), which reports a lack of memory and
 * returns null, so each command tests the pointer before using it. The single-tag dialogs end in
 * insertWhole(), while the two whole-table commands remember the selection first, select it again
 * after the dialogs and replace it. Cancelling a dialog leaves a command before it has inserted
 * anything.
 */
#include "app/tags/TableCommands.h"

#include "app/common/ButtonPageHost.h"
#include "app/common/CommandRegistry.h"
#include "app/common/UserInteraction.h"
#include "app/common/WaitCursor.h"
#include "app/tags/HTMLColumn.h"
#include "app/tags/HTMLTable.h"
#include "app/tags/HTMLTextToTable.h"
#include "app/tags/HTML_TD.h"
#include "app/tags/TagCommandIds.h"
#include "app/tags/TagCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/EditorAdapter.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/tags/TableModel.h"
#include "core/tags/TableTexts.h"
#include "core/tags/TextToTable.h"

#include <QToolButton>

#include <new>

using namespace Qt::StringLiterals;

namespace vm::app {

namespace {

// The "Tables" page of the button bar.
constexpr int TablesPage = 4;

inline constexpr char NotEnoughMemoryMessage[] =
    "Not enough memory to show this form.\r\nClose some windows and try again";

} // namespace

// The TagCommands object becomes the QObject parent and so deletes this one. The window and the
// registry are kept as references and must outlive their use here. The two commands that work on
// selected text are registered as editor commands and are handed the editor; the others take no
// argument.
TableCommands::TableCommands(TagCommands &tags, ButtonPageHost &window, CommandRegistry &commands)
    : QObject(&tags), m_tags(tags), m_window(window), m_commands(commands)
{
    CommandRegistry &c = m_commands;
    c.addEditorCommand({.id = ids::TagsMakeTableButtonClick, .text = u"Quick Table"_s},
                       [this](TDocumentEditor *editor) { MakeTableButtonClick(editor); });
    c.add({.id = ids::TagsTHButtonClick, .text = u"Table Header <TH>"_s, .handler = [this] {
               THButtonClick();
           }});
    c.add({.id = ids::TagsTRButtonClick, .text = u"Table Row <TR>"_s, .handler = [this] {
               TRButtonClick();
           }});
    c.add({.id = ids::TagsTDButtonClick, .text = u"Table Data <TD>"_s, .handler = [this] {
               TDButtonClick();
           }});
    c.add({.id = ids::TagsColgroupButtonClick,
           .text = u"<COLGROUP> and <COLS>"_s,
           .handler = [this] { ColgroupButtonClick(); }});
    c.addEditorCommand({.id = ids::TagsTableFromTextButtonClick, .text = u"Table from text"_s},
                       [this](TDocumentEditor *editor) { TableFromTextButtonClick(editor); });
}

// The ids are those registered in the constructor, and cellButton() later uses the same id to find
// its button again. addButton() may give null, in which case there is no button to put a hint on.
void TableCommands::placeButtons()
{
    const struct {
        const char *id;
        const char *caption;
        const char *hint;
    } buttons[] = {
        {ids::TagsMakeTableButtonClick, "Quick", "Quick Table"},
        {ids::TagsTHButtonClick, "TH", "Table Header <TH>\r\n(Ctrl for full choice)"},
        {ids::TagsTRButtonClick, "TR", "Table Row <TR>\r\n(Ctrl for full choice)"},
        {ids::TagsTDButtonClick, "TD", "Table Data <TD>\r\n(Ctrl for full choice)"},
        {ids::TagsColgroupButtonClick, "COLS", "<COLGROUP> and <COLS>"},
        {ids::TagsTableFromTextButtonClick, "Text", "Table from text"},
    };
    for (const auto &b : buttons) {
        if (QToolButton *button = m_tags.addButton(TablesPage, QString::fromLatin1(b.id),
                                                   QString::fromLatin1(b.caption), true))
            button->setToolTip(QString::fromLatin1(b.hint));
    }
}

// Read anew for each Quick Table, so a changed setting takes effect the next time; Table from text
// uses a fixed Tab instead.
QString TableCommands::indentText()
{
    return settings::read(keys::AutoInsertTab) ? u"\t"_s : QString();
}

// The host window is appended as the last constructor argument, so a form made here must take its
// parent last. The wait cursor is scoped to the try block: it is gone before the caller runs
// exec() and before the error message is shown. The hook runs inside the same block, so a
// std::bad_alloc thrown by it is reported like one from the form.
template <typename Form, typename... Args> std::unique_ptr<Form> TableCommands::make(Args &&...args)
{
    try {
        const WaitCursor wait;
        if (beforeMakingDialog)
            beforeMakingDialog();
        return std::make_unique<Form>(std::forward<Args>(args)..., m_window.hostWindow());
    } catch (const std::bad_alloc &) {
        showMessage(QString::fromLatin1(NotEnoughMemoryMessage), MessageIcon::Error);
        return nullptr;
    }
}

// InsertTag() runs with the recorded modifiers cleared, so the Ctrl that opened a cell dialog does
// not count for the insertion too. The record is put back afterwards.
void TableCommands::insertWhole(const QString &startText, const QString &endText)
{
    const tags::ClickModifiers recorded = m_tags.LastClickShift;
    m_tags.LastClickShift = {};
    m_tags.InsertTag(startText, endText, 0);
    m_tags.LastClickShift = recorded;
}

// ---- Quick Table ----------------------------------------------------------------------------

void TableCommands::MakeTableButtonClick(TDocumentEditor *editor)
{
    const auto form = make<THTMLTableForm>();
    if (!form)
        return;
    // Taken before the dialog opens, so that the replacement at the end goes to the text that was
    // read here.
    const DesignSelection selection = editor->selection();
    const QString selected = editor->selectedText();
    const std::optional<tags::TableParse> parse =
        selected.isEmpty() ? std::nullopt : tags::parseTableMarkup(selected);
    // With nothing selected, or a selection that does not parse as a table, the user starts from
    // the fresh grid and the result replaces the selection as it stands.
    if (parse)
        form->setModel(parse->model);
    else
        form->resetGrid();
    if (form->exec() != QDialog::Accepted)
        return;
    const QString markup = tags::buildTableMarkup(form->model(), false, indentText());
    // A table read from the selection keeps the blanks before it and the text after it.
    QString text = parse ? tags::replaceReadTable(selected, *parse, markup) : markup;
    // A table read up to the selection's end that a line break follows ends on that break, so
    // that reading it back adds no empty line.
    const std::optional<QChar> after = editor->characterAt(selection.start + selection.length);
    // For example, text ending in a closing TABLE tag and CR LF, with a CR next in the document,
    // loses its own CR LF. If the parse stopped short of the selection's end, or no line break
    // follows, the text is left whole.
    if (parse && parse->end == selected.size() && after && (*after == u'\r' || *after == u'\n') &&
        text.endsWith(u"\r\n"_s))
        text.chop(2);
    editor->select(selection.start, selection.length);
    m_tags.ReplaceSelection(text);
}

// ---- Header, row and cell -------------------------------------------------------------------

void TableCommands::THButtonClick()
{
    cellButton(u"TH"_s, QString::fromLatin1(ids::TagsTHButtonClick));
}

void TableCommands::TRButtonClick()
{
    cellButton(u"TR"_s, QString::fromLatin1(ids::TagsTRButtonClick));
}

void TableCommands::TDButtonClick()
{
    cellButton(u"TD"_s, QString::fromLatin1(ids::TagsTDButtonClick));
}

// Ctrl leads to the full dialog; a plain click opens the alignment list at the command's button.
// That list gets the tag only as far as its name, with no closing bracket.
void TableCommands::cellButton(const QString &tagName, const QString &commandId)
{
    if (m_tags.LastClickShift.ctrl) {
        ShowCellTagDialog(tagName);
        return;
    }
    m_tags.ShowAlignList(m_tags.button(commandId), u'<' + tagName);
}

void TableCommands::ShowCellTagDialog(const QString &tagName)
{
    const auto form = make<THTMLTDForm>(tagName);
    if (!form || form->exec() != QDialog::Accepted)
        return;
    const tags::TagPair pair = tags::cellTags(form->options());
    insertWhole(pair.start, pair.end);
}

// ---- Columns --------------------------------------------------------------------------------

void TableCommands::ColgroupButtonClick()
{
    const auto form = make<THTMLColumnForm>(true);
    if (!form || form->exec() != QDialog::Accepted)
        return;
    // The column markup is complete in the start text, so the end text is empty.
    insertWhole(tags::columnTag(form->options()), QString());
}

// ---- Table from text ------------------------------------------------------------------------

void TableCommands::TableFromTextButtonClick(TDocumentEditor *editor)
{
    // Nothing here touches the document until the table goes in, so every way out leaves the
    // text, its selection and its undo history as they were.
    const DesignSelection selection = editor->selection();
    const QString selected = editor->selectedText();
    const QString noText = QString::fromLatin1(tags::NoTableTextMessage);
    if (tags::tableTextLines(selected).isEmpty()) {
        showMessage(noText);
        return;
    }
    const auto options = make<TTextToTableForm>();
    if (!options || options->exec() != QDialog::Accepted)
        return;
    const tags::TextToTableOptions chosen = options->options();
    // While this command builds its table, the indent is one Tab.
    const QString indent = u"\t"_s;
    // The first call does not force the pattern line. If it stops with AskTemplate, the user is
    // asked, and Yes repeats the call with the third argument true; any other answer ends the
    // command.
    auto markup = tags::textToTableMarkup(selected, chosen, false, indent);
    if (std::holds_alternative<tags::TextTableStop>(markup) &&
        std::get<tags::TextTableStop>(markup) == tags::TextTableStop::AskTemplate) {
        if (ask(QString::fromLatin1(tags::NotTemplateQuestion),
                MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
            return;
        markup = tags::textToTableMarkup(selected, chosen, true, indent);
    }
    // Reached by the other stops of the first call and by any stop of the repeated one.
    if (!std::holds_alternative<QString>(markup)) {
        showMessage(noText);
        return;
    }
    // The generated markup is read back into a model so that the user can adjust the table in the
    // same form as Quick Table before it goes in.
    const auto parse = tags::parseTableMarkup(std::get<QString>(markup));
    if (!parse)
        return;
    const auto table = make<THTMLTableForm>();
    if (!table)
        return;
    table->setModel(parse->model);
    if (table->exec() != QDialog::Accepted)
        return;
    QString text = tags::buildTableMarkup(table->model(), chosen.compact, indent);
    // Cuts everything after the last closing TABLE tag. The tag is 8 characters long, so one found
    // at index 120 leaves 128 characters. The search is case-sensitive and relies on the builder
    // writing the tag in capitals.
    text.truncate(text.lastIndexOf(u"</TABLE>"_s) + 8);
    editor->select(selection.start, selection.length);
    m_tags.ReplaceSelection(text);
}

} // namespace vm::app
