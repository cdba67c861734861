#pragma once

#include <QObject>

#include <memory>

class QToolButton;

namespace vm::app {

class ButtonPageHost;
class CommandRegistry;
class DocumentCommands;
class TagCommands;
class TCSSMainForm;

// The entry to the CSS wizard: Tools > "CSS &Wizard..." and the "CSS" button of the "Style"
// page. The wizard is made on first use and kept.
class CssCommands : public QObject {
    Q_OBJECT
public:
    CssCommands(ButtonPageHost &window, CommandRegistry &commands, DocumentCommands &documents,
                TagCommands &tags);
    ~CssCommands() override;

    // Opens the wizard on the active document. A style block found in it fills the wizard;
    // nothing in the document changes until OK, which puts the result in place of that block
    // (or at the caret) as one undo step.
    void CSSButtonClick();
    void placeButtons();

    // The wizard, once made (for tests).
    TCSSMainForm *wizard() const { return m_form.get(); }

private:
    ButtonPageHost &m_window;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    TagCommands &m_tags;
    std::unique_ptr<TCSSMainForm> m_form;
};

} // namespace vm::app
