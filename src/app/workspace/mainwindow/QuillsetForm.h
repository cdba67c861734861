#pragma once

// Room app/workspace/mainwindow: the main window TQuillsetMainForm with its button pages
// (TButtonPage) and dockable toolbars (ToolbarDocks), and CreationProgress, what its creation
// reports to. It may include every room of the windows but app/shell (start-up, which includes
// it), and the engine (the table: cmake/Rooms.txt).

#include "app/common/ButtonPageHost.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "core/shell/FormState.h"
#include "core/shell/StartupSettings.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QStatusBar;

namespace vm::app {

class ButtonStyleWatcher;
class ColouringCommands;
class TagCommands;
class TagCheckCommands;
class CssCommands;
class ImageMapCommands;
class AnalysisCommands;
class GlobalReplaceCommands;
class PanelFileSelection;
class TReportPanel;
class PublishCommands;
class PrintCommands;
class HelpCommands;
class PreviewCommands;
class ScriptCommands;
class GlossaryCommands;
class TextTransformCommands;
class FilePanelCommands;
class CommandRegistry;
class DocumentCommands;
class EditorCommands;
class TButtonPage;
class ToolbarDocks;
class CreationProgress;

// The main window: the house every subsystem furnishes. It owns the regions of the window
// (top panel with the toolbar panel and the button pages, the file panel, the document area
// with its tabs and the logo panel, the status bar), the menus built from the command
// registry, and the window's life cycle: creation in the start-up order, the first show,
// the close query and the close.
class TQuillsetMainForm : public QMainWindow, public ButtonPageHost {
    Q_OBJECT
public:
    // Runs the creation steps, reporting progress on `splash` when there is one.
    explicit TQuillsetMainForm(CreationProgress *splash = nullptr);
    ~TQuillsetMainForm() override;

    // Shows the window in the restored state: maximised or at the restored frame.
    void showRestored();
    // Brings the window to the front for a second copy of the program that was started.
    void activateFromAnotherInstance();

    CommandRegistry &commands() const { return *m_commands; }
    // The document slots and the file life cycle of the documents.
    DocumentCommands &documents() const { return *m_documents; }
    // The editing commands of the documents.
    EditorCommands &editing() const { return *m_editing; }
    // Tag colouring of the documents.
    ColouringCommands &colouring() const { return *m_colouring; }
    // The tag commands: InsertTag and the buttons of the pages.
    TagCommands &tags() const { return *m_tags; }
    // The tag checker's entry.
    TagCheckCommands &tagCheck() const { return *m_tagCheck; }
    CssCommands &css() const { return *m_css; }
    ImageMapCommands &imageMaps() const { return *m_imageMaps; }
    // The analysis of the file list's selection, and global replace.
    AnalysisCommands &analysis() const { return *m_analysis; }
    GlobalReplaceCommands &globalReplace() const { return *m_globalReplace; }
    // The publish commands and the publisher window.
    PublishCommands &publishing() const { return *m_publishing; }
    // The print entries of the File menu.
    PrintCommands &printing() const { return *m_printing; }
    // The Help menu and the help pointer.
    HelpCommands &help() const { return *m_help; }
    // The browser preview, the external browsers and the application buttons.
    PreviewCommands &preview() const { return *m_preview; }
    ScriptCommands &scripts() const { return *m_scripts; }
    GlossaryCommands &glossary() const { return *m_glossary; }
    TextTransformCommands &transforms() const { return *m_transforms; }
    // The file panel: drive box, folder list, mask box and file list.
    FilePanelCommands &filePanel() const { return *m_filePanel; }
    // The two dockable toolbars.
    ToolbarDocks &toolbars() const { return *m_toolbars; }
    bool closeRefused() const { return CloseRefused; }

    // Regions, named as their subsystems know them.
    QWidget *TopPanel = nullptr;
    QWidget *ToolbarPanel = nullptr;
    QSplitter *SplitIt1 = nullptr;
    QWidget *ButtonsPagePanel = nullptr;
    QTabWidget *ButtonsPage = nullptr;
    QList<TButtonPage *> ButtonPages; // in page order, "Common" to "User"
    QMenu *ButtonBarMenu = nullptr;
    // The button pages' host: the drop-down lists of the page buttons are children of the
    // central widget.
    QWidget *hostWindow() override { return this; }
    bool addToButtonPage(int page, QWidget *control) override;
    QWidget *dropDownParent() override { return centralWidget(); }
    void addDropDownList(QWidget *list, QWidget *button, DropDownPlace place,
                         bool topAtPagesBottom = false, bool onlyWithDocument = false) override;
    QList<QWidget *> dropDownLists() const;
    void ToolbarPanelResize() override;
    QWidget *LeftPanel = nullptr;
    QSplitter *SplitIt2 = nullptr;
    QWidget *DocumentArea = nullptr;
    QTabWidget *PageControl1 = nullptr;
    TReportPanel *ReportPanel = nullptr; // shown in place of the document tabs
    QWidget *ImagePanel = nullptr;
    QLabel *VersionLabel = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QList<QLabel *> StatusPanels; // six panels, 0 to 5

    TButtonPage *buttonPage(int index) const { return ButtonPages.value(index); }
    TButtonPage *activeButtonPage() const;
    // Shifts with 0 every page, in page order: which buttons show and which arrows are enabled.
    void UpdateButtonArrows();

    // Handlers.
    void ShiftButtonsLeft1Click();
    void ShiftButtonsRight1Click();
    void Enlarge1Click();
    void SplitIt1DblClick();
    void Toolbars1Click();
    void Office97Style1Click();
    void FullScreen1Click();
    void HideFileList1Click();
    void ButtonsPageChange();
    void ButtonBarMenuPopup();
    // The text of the program's version box.
    static QString versionBoxText();
    void Exit1Click();
    void SplashScreen1Click();
    void ShowOnTop1Click();
    void Show1Click();
    void DontShow1Click();

Q_SIGNALS:
    void activated();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Closes every document with its save prompts; refused when the user kept one open.
    virtual CloseOutcome closeAllDocuments();
    // The save prompts of File > Exit; refused when the user kept a document open.
    virtual CloseOutcome runExitPrompts();
    // The tasks of the first show after the recovery offers (the documents' part).
    virtual void firstShowTasks();

    // The last close query or File > Exit was refused.
    bool CloseRefused = false;

private:
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();

    void buildRegions();
    void wireReportPanel();
    void buildToolbars();
    void buildButtonBarMenu();
    void FormKeyDown(QKeyEvent *event);
    int toolbarPanelWidth() const;
    void setToolbarPanelWidth(int width);
    int standardToolbarWidth() const;
    void buildCommands();
    void buildMenus();
    void restoreWindowState();
    void applyPanelWidths();
    shell::FormState currentFormState() const;
    void splashStatus(const QString &text);

    CommandRegistry *m_commands = nullptr;
    DocumentCommands *m_documents = nullptr;
    EditorCommands *m_editing = nullptr;
    ColouringCommands *m_colouring = nullptr;
    TagCommands *m_tags = nullptr;
    TagCheckCommands *m_tagCheck = nullptr;
    CssCommands *m_css = nullptr;
    ImageMapCommands *m_imageMaps = nullptr;
    AnalysisCommands *m_analysis = nullptr;
    GlobalReplaceCommands *m_globalReplace = nullptr;
    std::unique_ptr<PanelFileSelection> m_fileSelection;
    PublishCommands *m_publishing = nullptr;
    PrintCommands *m_printing = nullptr;
    HelpCommands *m_help = nullptr;
    FilePanelCommands *m_filePanel = nullptr;
    PreviewCommands *m_preview = nullptr;
    ScriptCommands *m_scripts = nullptr;
    GlossaryCommands *m_glossary = nullptr;
    TextTransformCommands *m_transforms = nullptr;
    ToolbarDocks *m_toolbars = nullptr;
    QMainWindow *m_toolbarHome = nullptr;
    ButtonStyleWatcher *m_buttonStyle = nullptr;
    int m_versionKeys = 0;       // how much of Ctrl+Alt+F12, F11, F10 has been typed
    bool m_snapSplitter = false; // the next release of SplitIt1 snaps it to the toolbar width
    bool m_fullScreen = false;
    bool m_leftPanelVisible = true;
    QList<QToolBar *> m_toolbarsBeforeFullScreen;
    struct DropDownList {
        QPointer<QWidget> list;
        QPointer<QWidget> button;
        DropDownPlace place;
        bool topAtPagesBottom;
        bool onlyWithDocument;
    };
    QList<DropDownList> m_dropDownLists;
    QPointer<QWidget> m_splash; // the progress window, until the first show
    CreationProgress *m_progress = nullptr;
    bool m_firstShow = false;
    shell::RestoredFormState m_restored;
    shell::BrowserSettingsSnapshot m_browserSettings;
};

} // namespace vm::app
