#pragma once

#include <QObject>

class QWidget;

namespace vm::app {

class CommandRegistry;
class DocumentCommands;
class FilePanelCommands;
class TDocumentEditor;

// The reports on the file panel's files and on the active document: Properties, the download
// estimate (of the current file and of the active document) and the image index.
class FileReportCommands : public QObject {
    Q_OBJECT
public:
    FileReportCommands(FilePanelCommands &panel, CommandRegistry &commands,
                       DocumentCommands &documents, QWidget *window);

    // Places the commands in the file pop-up, the File menu and the editor pop-up.
    void placeInMenus();
    void FileListBoxMenuPopup(bool anySelected);
    void FileMenuPopup();

    void Details1Click();
    void CheckDownloadTime1Click();
    void CheckDownloadSpeed1Click(TDocumentEditor *editor);
    void CreateImageIndex1Click();

private:
    FilePanelCommands &m_panel;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    QWidget *m_window;
};

} // namespace vm::app
