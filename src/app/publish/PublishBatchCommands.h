#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace vm::app {

class ButtonPageHost;
class CommandRegistry;
class DocumentCommands;
class TAnimPub;
class TSendwell95Form;

// The batch commands of the "P&ublish" menu and the file list: the files selected in the file
// list published into, or copied to, the folders of a group chosen in the batch window, and
// the dates report of the active document.
class PublishBatchCommands : public QObject {
    Q_OBJECT
public:
    PublishBatchCommands(QWidget *window, CommandRegistry &commands, DocumentCommands &documents,
                         std::function<TSendwell95Form &()> publisher);

    // What the file list gives: its selected entries as full paths in list order (at most
    // the file list's limit) and how many are selected in all. Set by the main window.
    std::function<QStringList()> fileListSelection;
    std::function<int()> fileListSelectedCount;

    // The progress window, made on first use.
    TAnimPub &progress();
    // A batch is going on: no other starts.
    bool running() const { return m_running; }

    // The batch-publish button "MultiPublishButton" on button page `page`: it runs
    // "M&ultiPublish" and is enabled as that item is.
    void placeButton(ButtonPageHost &window, int page);

    // Handlers.
    // The menu opening, and a change of the file list's selection or listing: the batch items
    // and their button are enabled when the file list has a selection.
    void Publish1Click();
    void MultiPublish1Click();
    void MultiCopy1Click();
    void ShowDatesPublished1Click();

private:
    // The selection, with the message when it is longer than a batch takes; empty: nothing to do.
    QStringList takeSelection(bool copying);

    QWidget *m_window;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    std::function<TSendwell95Form &()> m_publisher;
    TAnimPub *m_progress = nullptr;
    bool m_running = false;
};

} // namespace vm::app
