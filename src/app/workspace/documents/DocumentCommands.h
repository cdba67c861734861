#pragma once

#include "app/workspace/documents/DocumentSlots.h"
#include "core/workspace/documents/DocumentSettings.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QLabel;
class QMenu;
class QMenuBar;
class QTabWidget;

namespace vm::app {

class CommandRegistry;

// What closing one or all documents came to: every one closed, or the user kept one open.
enum class [[nodiscard]] CloseOutcome{Closed, Refused};

// The documents of the main window: the slots and everything about a document's file: new,
// framework and template documents, opening (dialog, recent files, drops, the command line),
// saving, closing, the exit prompts, autosave and the recovery at start-up, the document
// preferences, the command states and the status bar. The handlers keep the names the menus
// know them by.
class DocumentCommands : public QObject {
    Q_OBJECT
public:
    DocumentCommands(QWidget *window, CommandRegistry &commands, QTabWidget *pageControl,
                     QWidget *noDocumentPanel, QList<QLabel *> statusPanels);

    DocumentSlots &documentSlots() { return *m_slots; }
    const DocumentSlots &documentSlots() const { return *m_slots; }

    // Places the commands into the File and Preferences menus.

    // Opens a file into a slot. `askTemplate` asks for a template instead of using `path`;
    // `forceText` loads a file that is not a text file; `named` keeps the path and shows the
    // file name (otherwise the document is untitled). True when a document was opened or an
    // open one brought to the front.
    bool OpenDocument(const QString &path, bool askTemplate, bool forceText, bool named);
    // Saves the active editor's text as the active slot's file; true when it was written.
    bool SaveDocument(int slot, bool saveAs, bool asTemplate);
    // Loads a slot's file again into its editor, without asking, and marks the document
    // unmodified (a tool changed the file). False, with the reader's message, when it cannot be
    // read; the document then stays as it was.
    bool reloadDocument(int slot);

    // Handlers.
    void FileNewButtonClick();
    void BasicButtonClick();
    void Template1Click();
    void FileOpenClick();
    void OpenTemplateClick();
    void MRUMRUItemClick(const QString &path);
    void Save1Click();
    void SaveAs1Click();
    void SaveAsTemplateClick();
    void SaveAsFrameworkDocument1Click(TDocumentEditor *editor);
    void Close1Click();
    void CloseAll1Click();
    // Close and Close All with what they came to: refused when the user kept a document open
    // (Cancel at a save prompt, or Yes and a save that failed). Close All still offers every
    // other modified document.
    CloseOutcome closeActiveDocument();
    CloseOutcome closeAllDocuments();
    void setAutosaveMinutes(int minutes); // Off1Click, N2mins1Click, ... N15mins1Click
    void MaxPageSize1Click();
    void DefaultExtension1Click();
    void TemplateFolder1Click();
    void TextFiles1Click();

    // Files dropped onto the main window, and the entries opened from the file list.
    void openDroppedFiles(const QStringList &paths);
    void openFromFileList(const QStringList &paths);

    // The save prompts of File > Exit, then the autosave files are deleted; refused (and
    // nothing more offered) when the user keeps a document open.
    CloseOutcome runExitPrompts();
    // The recovery offers of the first show.
    void recoverAutosavedDocuments();
    void recoverLeftovers();

    // One autosave tick (the timer calls it); false when a copy or the index could not be
    // written (the warning has been shown).
    bool autosaveTick();
    QTimer &autosaveTimer() { return m_autosaveTimer; }

    void updateCommandStates();
    void refreshStatusBar();
    // Panel 0 shows the line and column, or the character position.
    bool showLineNumbers() const { return m_showLineNumbers; }
    void setShowLineNumbers(bool on) { m_showLineNumbers = on; }

    // The document preferences in force.
    QString defaultExtension() const { return m_defaultExtension; }
    QString textFileTypes() const { return m_textFileTypes; }
    QString templateFolder() const { return m_templateFolder; }
    const QStringList &recentFiles() const { return m_recent.items(); }

Q_SIGNALS:
    // A new document, or a file loaded into a slot, is the active document now.
    void documentLoaded();
    // A document was written under the name chosen in the save dialog.
    void savedWithDialog(const QString &path);

private:
    void readPreferences();
    void buildCommands();
    // The document entries of the File and Preferences menus.
    void addMenuEntries();
    void rebuildRecentMenu();
    void addRecent(const QString &path);
    int chooseSlot(bool fromOpen);
    // Writes the editor text of `slot` to `path`; reports a failure and returns false.
    bool writeDocument(int slot, const QString &path);
    void deleteAutosaveFile(int slot);
    // The save prompt for a modified document: false on Cancel or when Yes could not save it.
    bool offerToSave(int slot);
    void freeSlot(int slot);
    QString currentFolder() const;
    QString frameworkPath() const;
    QString indentText() const;
    void clearModifiedPanel();

    QWidget *m_window;
    CommandRegistry &m_commands;
    DocumentSlots *m_slots;
    QList<QLabel *> m_panels;

    int m_untitledCounter = 0;
    bool m_allSlotsFull = false;
    QString m_defaultExtension;
    QString m_templateFolder;
    QString m_textFileTypes;
    workspace::RecentFiles m_recent;
    QPointer<QMenu> m_recentMenu;
    QPointer<QMenu> m_autosaveMenu;
    QTimer m_autosaveTimer;
    int m_autosaveMinutes = 0;
    bool m_showLineNumbers = false;
};

} // namespace vm::app
