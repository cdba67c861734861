/*
 * Registers the CSS wizard command and runs it on the current document. Menu item and page button
 * trigger one shared action, whose handler looks for a style block, fills the dialog from it and,
 * on acceptance, passes the result to the tag commands as a replacement for the selection.
 * Cancelling leaves the document untouched.
 */
#include "app/css/CssCommands.h"

#include "app/common/ButtonPageHost.h"
#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/WindowPlacement.h"
#include "app/css/CSSMain.h"
#include "app/css/CssCommandIds.h"
#include "app/tags/TagCommands.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "core/css/CssWizardText.h"

#include <QAction>
#include <QToolButton>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

constexpr int stylePage = 8;

} // namespace

CssCommands::CssCommands(ButtonPageHost &window, CommandRegistry &commands,
                         DocumentCommands &documents, TagCommands &tags)
    : QObject(window.hostWindow()), m_window(window), m_commands(commands), m_documents(documents),
      m_tags(tags)
{
    m_commands.add({.id = ids::ToolsCssWizard,
                    .text = u"CSS &Wizard..."_s,
                    .handler = [this] { CSSButtonClick(); },
                    .needsDocument = true});
    m_commands.menu(SharedMenu::Tools).add(MenuGroup::ToolsWizards, {ids::ToolsCssWizard});
}

// Defaulted here, where TCSSMainForm is a complete type, as deleting m_form requires.
CssCommands::~CssCommands() = default;

void CssCommands::placeButtons()
{
    QAction *action = m_commands.action(ids::ToolsCssWizard);
    auto *b = new QToolButton;
    b->setObjectName(u"CSSButton"_s);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setText(u"CSS"_s);
    b->setToolTip(u"CSS Wizard"_s);
    b->setFocusPolicy(Qt::NoFocus);
    connect(action, &QAction::enabledChanged, b, &QWidget::setEnabled);
    // enabledChanged reports only later changes, so the current state is copied once by hand.
    b->setEnabled(action->isEnabled());
    connect(b, &QToolButton::clicked, action, &QAction::trigger);
    // The button has no parent yet, so a refused one must be deleted here.
    if (!m_window.addToButtonPage(stylePage, b))
        delete b;
}

void CssCommands::CSSButtonClick()
{
    DocumentSlots &documentSlots = m_documents.documentSlots();
    TDocumentEditor *editor = documentSlots.GetEditor();
    if (!editor)
        return;
    // Built and centred on first use only; later runs reuse the same dialog.
    if (!m_form) {
        m_form = std::make_unique<TCSSMainForm>(m_window.hostWindow());
        centreOnWorkArea(m_form.get(), m_window.hostWindow());
    }
    // The document is only read here: the block stays where it is until OK.
    const auto block = css::findStyleBlock(documentSlots.text());
    if (block)
        m_form->loadBlock(block->sheet, block->startTag);
    else
        m_form->forgetBlock();
    if (m_form->exec() != QDialog::Accepted)
        return;
    if (block) {
        // Offsets date from before the dialog opened; start 10 and end 50 select 40 characters.
        editor->select(int(block->start), int(block->end - block->start));
    } else {
        // Collapsing the selection to its start makes this an insertion, so text the user had
        // selected is kept.
        const DesignSelection sel = editor->selection();
        editor->select(sel.start, 0);
    }
    m_tags.ReplaceSelection(m_form->resultText());
}

} // namespace vm::app
