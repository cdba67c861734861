#pragma once

// Room app/workspace/filepanel: the file panel (FilePanelCommands), its controls TDriveComboBox,
// TDirectoryListBox and TFileListBox, and its dialogs TMaskForm, TCustomAmendedForm and
// TMessageForm. It may include app/tags, app/colouring, app/workspace/editor, app/tagcheck,
// app/workspace/documents, app/imagemap, app/common and the engine (the table:
// cmake/Rooms.txt).

#include "core/workspace/filepanel/FilePanelRules.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QMenu;
class QMimeData;
class QWidget;

namespace vm::app {

class CommandRegistry;
class FileManagementCommands;
class FileReportCommands;
class DocumentCommands;
class TagCommands;
class TDirectoryListBox;
class TDriveComboBox;
class TDocumentEditor;
class TFileListBox;

// The file panel: drive box, folder list, mask box and file list in the main window's left
// panel, with their pop-up menus and commands: the masks and filters, opening and viewing from
// the list, dragging a file into a document, the selection commands and the recent folders.
// Other subsystems use its folder, its selection, its current file and SelectModifiedSince.
class FilePanelCommands : public QObject {
    Q_OBJECT
public:
    // Commands that work on the selection take at most this many entries.
    static constexpr int SelectionMax = 500;

    FilePanelCommands(QWidget *panel, CommandRegistry &commands, DocumentCommands &documents,
                      TagCommands &tags, QObject *parent = nullptr);

    // The start-up steps: the drive, the folder and the masks as they were left.
    void restore();
    // What the close stores: the mask in force.
    void saveAtExit() const;

    // What other subsystems use.
    QString currentFolder() const;
    // The selected entries as full paths, in list order, at most SelectionMax.
    QStringList selection() const;
    // The folder, a separator and the focused entry; empty when that entry is not selected.
    QString currentFile() const;
    QString maskInForce() const;
    bool imagesFlag() const { return m_imagesFlag; }
    QStringList masks() const;
    const QStringList &recentFolders() const { return m_recentFolders.items(); }
    // The folder the folder-browse dialog starts in.
    QString browseFolder() const { return m_browseFolder; }
    void setBrowseFolder(const QString &folder) { m_browseFolder = folder; }
    // The file commands and the file reports of the panel.
    FileManagementCommands &fileManagement() const { return *m_fileManagement; }
    FileReportCommands &fileReports() const { return *m_fileReports; }
    void SelectModifiedSince(const QDateTime &moment);

    // The controls, named as the design names them.
    TDriveComboBox *DriveComboBox1 = nullptr;
    TDirectoryListBox *DirectoryListBox1 = nullptr;
    QComboBox *FilterCombo = nullptr;
    TFileListBox *FileListBox1 = nullptr;
    QMenu *FileListBoxMenu = nullptr;
    QMenu *DirectoryListBoxMenu = nullptr;
    QMenu *ChangeToMenu = nullptr;

    // Handlers.
    void DriveComboBox1Change(const QString &root);
    // Shows another folder; false (with "Error changing to " + folder) when it cannot be
    // entered.
    bool DirectoryListBox1Change(const QString &folder);
    void FilterComboClick();
    void FilterComboEnter();
    void FileListBoxMenuPopup();
    void FileMenuPopup(QMenu *file);
    void ViewMenuPopup();
    void FileListBox1DblClick(bool asBackground = false);
    void ViewasBackground2Click();
    void applyFilter(workspace::FilterCommand command);
    void SelectAll3Click();
    void InvertSelection1Click();
    void UpdateListingClick();
    void MRUFolderListMRUItemClick(const QString &folder);
    // The folder shown was removed from outside: the panel moves to the nearest folder above.
    void DirectoryListBox1Gone(const QString &folder);
    void FileMasks1Click();
    void RequestAltTagsClick();
    void selectModified(workspace::ModifiedSince command);
    void Custom1Click();
    // A file dragged from the file list and dropped on `editor` at `position` (viewport
    // coordinates).
    void Memo1DragDrop(TDocumentEditor *editor, const QPoint &position);

Q_SIGNALS:
    // One picture chosen in the file list, for the internal browser to show (as a background
    // test page or as a picture page).
    void pictureChosen(const QString &path, bool asBackground);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The file panel's part of an editor's event route: files dragged from the file list.
    bool editorEvent(TDocumentEditor &editor, QEvent *event);

private:
    void buildControls(QWidget *panel);
    void buildCommands();
    // The panel's own pop-up menus, and its entries in the File, View and Preferences menus.
    void buildMenus();
    void placeSelectModified(QMenu *menu) const;
    void setMaskText(const QString &mask);
    void setMasks(const QStringList &masks);
    void setIncludeChecks(const workspace::IncludeChecks &checks);
    void rebuildChangeToMenu();
    // After a save under a new name: the file's entry is listed and selected.
    void showSavedFile(const QString &path);
    void watchEditors();
    static bool fromFileList(const QMimeData *mime);

    QWidget *m_panel;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    TagCommands &m_tags;
    bool m_imagesFlag = false;
    bool m_askForAltData = true;
    QString m_browseFolder;
    workspace::RecentFolders m_recentFolders;
    FileManagementCommands *m_fileManagement = nullptr;
    FileReportCommands *m_fileReports = nullptr;
};

} // namespace vm::app
