#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace vm::app {

class CommandRegistry;
class DocumentSlots;
class THelpForm;

// The Help menu and the help pointer. In help pointer mode every command is enabled, the
// pointer is the help cursor and the pointer's entry stays down; the next command chosen (the
// pointer's own too) shows its topic instead of running, and every command and the button
// pages get back the enabled state they had. A left click on a part of the window that is no
// command shows that part's topic; Esc leaves the mode.
class HelpCommands : public QObject {
    Q_OBJECT
public:
    // `buttonPages` is the main window's tag-button pages, enabled while the mode lasts.
    HelpCommands(QWidget *window, CommandRegistry &commands, DocumentSlots &documents,
                 QWidget *buttonPages);
    ~HelpCommands() override;

    // Fills the Help menu; opening it runs Help1Click.
    void fillMenu(QMenu &menu);
    bool helpMode() const { return m_helpMode; }
    // The help window, made at its first use; nullptr before.
    THelpForm *helpForm() const;

    // Handlers.
    void Contents1Click();
    void PointerHelp1Click();
    void UsingHelp1Click();
    void Help1Click();
    void HelponTAG1Click();
    void HTML40Help1Click();
    void RefLibHelpClick();
    void IEHelpClick();
    void SetupHelpFilesClick();

    // The messages of the reference help files.
    static QString missingReferenceText();
    static QString setUpAgainText();

Q_SIGNALS:
    // A pop-up topic was shown with `text`.
    void popupShown(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCommands();
    void leaveHelpMode();
    // The topic of a command, or of the part of the window `widget` is in.
    void showCommandTopic(const QAction &action);
    void showContext(int context);
    void showPage(const QString &page);
    void showPopup(const QString &text);
    bool clickedOutsideCommands(QWidget *widget);
    THelpForm &form();
    QString helpFolder() const;
    // The tag at the caret of the active document; empty when there is none.
    QString tagAtCaret() const;
    // Asks for a reference file's path; false when the user cancelled.
    bool setUpReferenceFile(bool library);
    void openReferenceFile(bool library);

    QWidget *m_window;
    CommandRegistry &m_commands;
    DocumentSlots &m_documents;
    QWidget *m_buttonPages;
    QPointer<THelpForm> m_form;
    bool m_helpMode = false;
    bool m_buttonPagesEnabled = true;
    QHash<QAction *, bool> m_enabledBefore;
};

} // namespace vm::app
