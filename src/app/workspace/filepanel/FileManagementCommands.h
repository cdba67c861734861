#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

namespace vm::app {

class CommandRegistry;
class DocumentCommands;
class FilePanelCommands;
class TJCopy;

// The file panel as a small file manager: Copy, Copy As, Move, Delete, Rename, Change Filename
// Case, New Folder and Delete Folder, and files dropped from the desktop onto the file list.
// Every operation goes through the one TJCopy, JCopy1; open documents follow what happens to
// their files. The lists are read again once per command.
class FileManagementCommands : public QObject {
    Q_OBJECT
public:
    FileManagementCommands(FilePanelCommands &panel, CommandRegistry &commands,
                           DocumentCommands &documents, QWidget *window);

    TJCopy *JCopy1 = nullptr;

    // Places the commands in the file pop-up, the folder pop-up and the File menu.
    void placeInPopups();
    // The file pop-up's states: the commands on files need a selected entry.
    void FileListBoxMenuPopup(bool anySelected);

    void Copy2Click();
    void MakeSecondCopy1Click();
    void Move2Click();
    // "&Delete", the Delete key in the file list; `withoutBin` for "Del w/o Bin" (Shift+Del).
    void Delete1Click(bool withoutBin);
    void Rename1Click();
    void ChangeFilenameCase1Click();
    void NewFolder1Click();
    void DeleteFolder1Click();
    // Desktop files dropped on the file list: copied into its folder.
    void RxWindowHook1AfterMessage(const QStringList &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCommands();
    void copyOrMove(bool move);
    // The file list read again (drawing held back), and `path`'s entry made current and
    // scrolled to the top when it is listed.
    void rereadAndShow(const QString &path);
    // Open documents told what happened to their files.
    void documentsFollow(const QString &from, const QString &to);
    void documentReplaced(const QString &path);
    void documentDeleted(const QString &path);
    void tellDocuments();

    FilePanelCommands &m_panel;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    QWidget *m_window;
    QStringList m_documentNotes;
};

} // namespace vm::app
