/*
 * Registers the text transforms as commands, places them in the shared menus and on a button page,
 * and runs them on the editor the registry passes in. The rewriting commands share one path: apply
 * hands the text and selection to a function from tags and applies the edit it returns, while an
 * empty result leaves the editor untouched. Text Only goes another way, writing its result to the
 * report panel and leaving the document as it is. Its command stays disabled from then until the
 * panel reports that it was closed.
 */
#include "app/tags/TextTransformCommands.h"

#include "app/colouring/ColouringCommands.h"
#include "app/common/ButtonPageHost.h"
#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/ReportPanel.h"
#include "app/common/UserInteraction.h"
#include "app/common/WaitCursor.h"
#include "app/common/WindowPlacement.h"
#include "app/tags/HTMLChangeCaseForm.h"
#include "app/tags/TextTransformCommandIds.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/documents/EditorAdapter.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vm::app {

namespace {

constexpr int ScriptsPage = 9;

} // namespace

TextTransformCommands::TextTransformCommands(ButtonPageHost &window, CommandRegistry &commands,
                                             DocumentSlots &documentSlots,
                                             ColouringCommands &colouring, TReportPanel &report)
    : QObject(window.hostWindow()), m_window(window), m_commands(commands), m_slots(documentSlots),
      m_colouring(colouring), m_report(report)
{
    // Asks for the keys held down right now; keyboardModifiers() would give the state as of the
    // last event Qt handled.
    shiftHeld = [] { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; };
    auto &c = m_commands;
    // The handlers passed in capture `this`, so this object has to live as long as the commands
    // can be run.
    const auto editorCommand = [&c](const char *id, const QString &text, auto handler) {
        c.addEditorCommand({.id = QString::fromLatin1(id), .text = text, .needsDocument = true},
                           handler);
    };
    editorCommand(ids::EditChangeCase, u"C&hange Case..."_s,
                  [this](TDocumentEditor *e) { ChangeCase1Click(e); });
    editorCommand(ids::EditTagCaseUpper, u"&Uppercase"_s,
                  [this](TDocumentEditor *e) { SetTagCase(e, true); });
    editorCommand(ids::EditTagCaseLower, u"&Lowercase"_s,
                  [this](TDocumentEditor *e) { SetTagCase(e, false); });
    editorCommand(ids::EditRemoveLinespaces, u"R&emove Linespaces"_s,
                  [this](TDocumentEditor *e) { RemoveLinespaces1Click(e); });
    editorCommand(ids::EditRemoveComments, u"Remove C&omments"_s,
                  [this](TDocumentEditor *e) { RemoveComments1Click(e); });
    editorCommand(ids::EditRemoveIndents, u"Remove Indents"_s,
                  [this](TDocumentEditor *e) { RemoveIndents1Click(e); });
    editorCommand(ids::ScriptsPerlComment, u"Perl Comment (#)"_s,
                  [this](TDocumentEditor *e) { PerlCommentButtonClick(e); });
    editorCommand(ids::ScriptsPerlUncomment, u"Remove Perl Comments"_s,
                  [this](TDocumentEditor *e) { PerlNoCommentButtonClick(e); });
    editorCommand(ids::ViewTextOnly, u"Te&xt Only"_s,
                  [this](TDocumentEditor *e) { TextOnly1Click(e); });

    TagCaseMenu = new QMenu(window.hostWindow());
    TagCaseMenu->setObjectName(u"TagCaseMenu"_s);
    c.place(TagCaseMenu, {ids::EditTagCaseUpper, ids::EditTagCaseLower});
    // This entry only opens the submenu, so it is added without a handler; the work is done by the
    // two commands inside.
    QAction *tagCase = c.add({.id = QString::fromLatin1(ids::EditTagCase),
                              .text = u"&Tag Case"_s,
                              .needsDocument = true});
    tagCase->setMenu(TagCaseMenu);

    c.menu(SharedMenu::Edit)
        .add(MenuGroup::EditTransforms,
             {ids::EditChangeCase, ids::EditTagCase, ids::EditRemoveLinespaces,
              ids::EditRemoveComments, ids::EditRemoveIndents});
    c.menu(SharedMenu::View).add(MenuGroup::ViewTransforms, {ids::ViewTextOnly});
    c.menu(SharedMenu::EditorPopup)
        .add(MenuGroup::PopupTransforms, {ids::EditChangeCase, ids::EditRemoveLinespaces,
                                          ids::EditRemoveComments, ids::ViewTextOnly});

    // Text Only waits for its view to be closed.
    connect(&m_report, &TReportPanel::reportClosed, this,
            [this] { m_commands.action(ids::ViewTextOnly)->setEnabled(m_slots.SlotInUse()); });
}

// Makes a button that stands for a registered command: a click triggers the command's action, so
// button and menu run the same handler. Returns null when the page does not take the button.
QToolButton *TextTransformCommands::pageButton(const char *id, const char *caption,
                                               const char *hint)
{
    QAction *action = m_commands.action(id);
    // Made without a parent, so a button that the page refuses has to be deleted here.
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(id).section(u'.', 1));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setText(QString::fromLatin1(caption));
    b->setToolTip(QString::fromLatin1(hint));
    // Without a focus policy, a click leaves the keyboard focus where it was, for example in the
    // editor.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::enabledChanged, b, &QWidget::setEnabled);
    // The signal reports only later changes, so the present state is copied once; otherwise a
    // button made while its command is disabled would look usable.
    b->setEnabled(action->isEnabled());
    if (!m_window.addToButtonPage(ScriptsPage, b)) {
        delete b;
        return nullptr;
    }
    return b;
}

void TextTransformCommands::placeButtons()
{
    PerlCommentButton = pageButton(ids::ScriptsPerlComment, "#", "Perl Comment (#)");
    PerlNoCommentButton = pageButton(ids::ScriptsPerlUncomment, "-#", "Remove Perl Comments");
}

// The tags functions only compute an edit; the document is changed here alone. The result tells
// callers whether follow-up work, such as colouring again or a message, is due.
bool TextTransformCommands::apply(TDocumentEditor *editor, const Transform &transform,
                                  bool keepView)
{
    const WaitCursor wait;
    const DesignSelection selection = editor->selection();
    const std::optional<workspace::TextEdit> edit =
        transform(editor->text(), selection.start, selection.length);
    // Leaving before applyEdit is what keeps a transform without effect from adding an undo step.
    if (!edit)
        return false;
    // Taken before the edit, because applying it may move the view, and the old place could not be
    // found afterwards.
    const TDocumentEditor::ViewPlace view = editor->viewPlace();
    editor->applyEdit(*edit);
    if (keepView)
        editor->restoreViewPlace(view);
    return true;
}

void TextTransformCommands::ChangeCase1Click(TDocumentEditor *editor)
{
    // Upper is what a held Shift gets without the dialog; otherwise the form's choice replaces it.
    // Cancelling returns before apply, so the text stays as it was.
    tags::CaseMode mode = tags::CaseMode::Upper;
    if (!shiftHeld()) {
        TChangeCaseForm form(m_window.hostWindow());
        centreOnWorkArea(&form, m_window.hostWindow());
        if (form.exec() != QDialog::Accepted)
            return;
        mode = form.mode();
    }
    apply(
        editor,
        [mode](QStringView text, int start, int length) {
            return tags::changeSelectionCase(text, start, length, mode);
        },
        false);
}

void TextTransformCommands::SetTagCase(TDocumentEditor *editor, bool upper)
{
    apply(
        editor,
        [upper](QStringView text, int start, int length) {
            // The case is bound in by the lambda, since a Transform receives just the text, start
            // and length.
            return tags::setTagCase(text, upper, start, length);
        },
        true);
}

void TextTransformCommands::RemoveLinespaces1Click(TDocumentEditor *editor)
{
    // Colouring runs only after a real change; a document without lines to remove is not coloured
    // again for nothing.
    if (apply(editor, &tags::removeLinespaces, false))
        m_colouring.ColourDocumentTags(false);
}

void TextTransformCommands::RemoveComments1Click(TDocumentEditor *editor)
{
    // Also when every comment there is stays (in a script, conditional, unclosed).
    if (!apply(editor, &tags::removeComments, false)) {
        showMessage(QString::fromLatin1(tags::NoCommentsMessage));
        return;
    }
    m_colouring.ColourDocumentTags(false);
}

void TextTransformCommands::RemoveIndents1Click(TDocumentEditor *editor)
{
    // The function already has the shape of a Transform, so it is passed without a lambda. The
    // result is ignored because nothing has to follow an edit here.
    apply(editor, &tags::removeIndents, true);
}

void TextTransformCommands::PerlCommentButtonClick(TDocumentEditor *editor)
{
    apply(editor, &tags::perlComment, true);
}

void TextTransformCommands::PerlNoCommentButtonClick(TDocumentEditor *editor)
{
    apply(editor, &tags::perlUncomment, true);
}

void TextTransformCommands::TextOnly1Click(TDocumentEditor *editor)
{
    const WaitCursor wait;
    // Works on the whole document, whatever is selected, and is finished before the report panel
    // is touched.
    const QString text = tags::textOnly(editor->text());
    m_report.showReport();
    // Drops what the panel held, so the text does not end up below older report lines.
    m_report.clearReport();
    m_report.appendLine(tagcheck::LineKind::Plain, toEditorForm(text));
    m_report.focusReport();
    // The reportClosed connection made in the constructor enables the command again, provided a
    // document is open at that time.
    m_commands.action(ids::ViewTextOnly)->setEnabled(false);
}

} // namespace vm::app
