#pragma once

#include "app/preview/HTMLAppCmdForm.h"
#include "core/preview/TableMarks.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace vm::preview {
class PreviewFolder;
}

namespace vm::app {

class ButtonPageHost;
class CommandRegistry;
class DocumentCommands;
class FilePanelCommands;
class TIntBrowserArea;
class TISPSelectForm;

// The parts of the main window the internal browser takes the place of or changes.
struct PreviewRegions {
    QWidget *documentArea = nullptr;     // the document tabs' area; the browser area goes in it
    QWidget *buttonsPagePanel = nullptr; // the button pages, hidden while the browser is open
    QWidget *leftPanel = nullptr;        // the file panel ("Show Browser Full Size")
    QList<QLabel *> statusPanels;
};

// The browser preview: the internal browser (opened on the active document's page built in a
// private folder, or on a picture from the file list; closed by its button and at exit), the
// two external browsers, the "&Browser" menu with its options, the sixteen application buttons
// of the "Apps" page, and the "Select ISP" window. The preview never saves, writes over or
// renames the page (only "Permanent Save on Viewing" saves, for real) and never touches the
// modified flag.
class PreviewCommands : public QObject {
    Q_OBJECT
public:
    PreviewCommands(ButtonPageHost &window, CommandRegistry &commands, DocumentCommands &documents,
                    FilePanelCommands &filePanel, const PreviewRegions &regions);
    ~PreviewCommands() override;

    // The application buttons on the "Apps" page, as stored.
    void placeButtons();
    // Fills the main window's "&Browser" menu.
    void fillBrowserMenu(QMenu &menu);

    TIntBrowserArea &browserArea() const { return *m_area; }
    TISPSelectForm &ispSelect() const { return *m_ispSelect; }
    bool browserOpen() const { return m_open; }
    bool browserLocked() const { return m_locked; }
    // The private folder of this run's previews; empty while there is none.
    QString previewFolder() const;
    QTimer BrowserLockTimer;
    static constexpr int BrowserLockMs = 2000;
    // The lock's end: the internal browser button works again.
    void BrowserLockTimerTimer();

    // The internal browser button (F9): opens the browser on the active document, or closes it.
    // Ctrl and Alt held: "Select ISP" first (with pre-publishing).
    void IntBrowserButtonClick(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Closes the browser if it is open (the button, and the program's close).
    void closeInternalBrowser();
    // A picture from the file list, on its own page or as a background.
    void showPicture(const QString &path, bool asBackground);

    void IEButtonClick();
    void NavigatorButtonClick();
    void SetupIEClick();
    void SetupNetscapeNavigatorClick();
    void setTargetWidth(int width); // Browser1024Click ... Normal1Click
    void SetBrowserSizeMenuPopup();
    void Borders1Click();
    void Background1Click();
    void Normal3Click();
    void ShowTables1Click();
    void WorkOffline1Click();
    void Browser1Click();
    void PermanentSaveonViewing1Click();
    void Prepublishfiles1Click();
    void ShowBrowserFullSize1Click();
    // An application button (slot 0 to 15); `ctrl`: set it up instead of starting it.
    void AppButton1Click(int slot, bool ctrl);

    QList<QToolButton *> AppButtons;

    // The messages.
    static QString browserUnknownMessage(int browser); // 1 or 2
    static QString cannotStartMessage(const QString &program, const QString &reason);

private:
    void buildCommands();
    bool ensureFolder();
    void openArea(bool fullPanel, bool hideFilePanel);
    void openForDocument(bool chooseIsp);
    void setOpenLook(bool open);
    void externalBrowser(int browser);
    void setupBrowser(int browser);
    void updateTableChecks();
    void updateSizeChecks();
    AppButtonValues storedApp(int slot) const;
    void showAppButton(int slot);
    bool startProgram(const QString &program, const QStringList &arguments);

    ButtonPageHost &m_window;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    FilePanelCommands &m_filePanel;
    PreviewRegions m_regions;
    TIntBrowserArea *m_area = nullptr;
    TISPSelectForm *m_ispSelect = nullptr;
    std::unique_ptr<preview::PreviewFolder> m_folder;
    preview::TableViewOptions m_tables;
    bool m_open = false;
    bool m_locked = false;
    // What opening changed, given back on closing.
    QList<QPointer<QAction>> m_disabled;
    QList<QPointer<QWidget>> m_hidden;
    struct PanelLook {
        int minimumWidth;
        int maximumWidth;
        bool hidden;
    };
    QList<PanelLook> m_panelLooks;
};

} // namespace vm::app
