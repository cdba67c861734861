/*
 * Builds the main window, ties the subsystems together and carries the window's state from one run
 * to the next. The constructor runs FormCreate, which makes the command registry, the regions of
 * the window and the subsystem objects, and only then the menus, toolbars and buttons that draw on
 * them. The first show finishes the job with the panel widths and the recovery of documents.
 * Closing saves the state before the documents are asked. Commands, menus and toolbars share the
 * registry's actions, so a tick or an enabled state set on an action shows wherever it is placed.
 */
#include "app/workspace/mainwindow/QuillsetForm.h"

#include "app/colouring/ColouringCommands.h"
#include "app/common/ApplicationTitle.h"
#include "app/common/ButtonStyle.h"
#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/ErrorReporting.h"
#include "app/common/ReportPanel.h"
#include "app/common/ThemeIcons.h"
#include "app/common/UserInteraction.h"
#include "app/css/CssCommands.h"
#include "app/glossary/HTMLGlossary.h"
#include "app/help/HelpCommandIds.h"
#include "app/help/HelpCommands.h"
#include "app/imagemap/commands/ImageMapCommands.h"
#include "app/preview/PreviewCommandIds.h"
#include "app/preview/PreviewCommands.h"
#include "app/printing/PrintCommands.h"
#include "app/publish/PublishBatchCommands.h"
#include "app/publish/PublishCommandIds.h"
#include "app/publish/Sendwell95Main.h"
#include "app/replace/GlobalReplaceCommandIds.h"
#include "app/replace/GlobalReplaceCommands.h"
#include "app/scripts/ScriptCommands.h"
#include "app/tagcheck/AnalysisCommands.h"
#include "app/tagcheck/TagCheckCommandIds.h"
#include "app/tagcheck/TagCheckMain.h"
#include "app/tags/TagCommands.h"
#include "app/tags/TextTransformCommands.h"
#include "app/workspace/documents/DocumentCommandIds.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/editor/EditorCommandIds.h"
#include "app/workspace/editor/EditorCommands.h"
#include "app/workspace/filepanel/FileListBox.h"
#include "app/workspace/filepanel/FilePanel.h"
#include "app/workspace/mainwindow/ButtonPage.h"
#include "app/workspace/mainwindow/CreationProgress.h"
#include "app/workspace/mainwindow/MainWindowCommandIds.h"
#include "app/workspace/mainwindow/PanelFileSelection.h"
#include "app/workspace/mainwindow/ToolbarDocks.h"
#include "core/common/AppPaths.h"
#include "core/common/VersionNo.h"
#include "core/shell/Registry.h"
#include "core/shell/Sessions.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/mainwindow/ButtonShift.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <array>
#include <initializer_list>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

// The button pages of the top panel, in their order.
const char *const buttonPages[][2] = {
    {"CommonSheet", "Common"},   {"LayoutPage", "Layout"},    {"FontSheet", "Fonts"},
    {"ListSheet", "Lists"},      {"TablesPage", "Tables"},    {"FormSheet", "Forms"},
    {"FramesPage", "Frames"},    {"CharSheet", "Chars"},      {"StyleSheet", "Style"},
    {"ScriptsSheet", "Scripts"}, {"SpecialSheet", "Publish"}, {"ApplicationPage", "Apps"},
    {"UserSheet", "User"},
};

constexpr int topPanelHeight = 53;

settings::SettingsBackend &store()
{
    return settings::defaultBackend();
}

} // namespace

// Without a splash both members are null, and the window is built in the same way. Nothing is
// shown here; showRestored does that later.
TQuillsetMainForm::TQuillsetMainForm(CreationProgress *splash)
    : m_splash(splash ? splash->progressWindow() : nullptr), m_progress(splash)
{
    setObjectName(QStringLiteral("QuillsetMainForm"));
    FormCreate();
}

TQuillsetMainForm::~TQuillsetMainForm() = default;

// m_progress is used only while m_splash is set, as FormShow clears the two together. Events are
// processed even without a splash, so handlers can run between the steps of FormCreate.
void TQuillsetMainForm::splashStatus(const QString &text)
{
    if (m_splash)
        m_progress->setStatus(text);
    QCoreApplication::processEvents();
}

// The order of the steps matters. The registry and the regions come first because the subsystems
// are handed both; the subsystems come before the menus because they declare the entries the menus
// are filled with; and the toolbars come before the placeButton calls and before the stored state
// is restored, which use them.
void TQuillsetMainForm::FormCreate()
{
    // Session count and start time, for the file panel's "This Session" selection.
    const auto session = shell::recordSessionStart(
        common::userDataFile(QString::fromLatin1(shell::SessionsFileName)),
        QDateTime::currentDateTime());
    // A failure is only reported; the start goes on without the record.
    if (!session.ok())
        showMessage(
            QStringLiteral("Vellumark could not record this session in \"%1\": %2")
                .arg(QDir::toNativeSeparators(session.error().file), session.error().message),
            MessageIcon::Warning);
    QCoreApplication::processEvents();

    setWindowTitle(version::productName());
    m_commands = new CommandRegistry(this);
    buildRegions();
    VersionLabel->setText(version::versionLabel());
    QCoreApplication::processEvents();

    // The browser settings this run changes, remembered to be put back at the close.
    if (m_splash) {
        m_browserSettings = shell::takeOverBrowserSettings(store());
        // In the hidden mode the splash window is not shown, though splashStatus still sends it
        // the texts.
        if (shell::readSplashMode(store()) != shell::SplashMode::Hidden)
            m_splash->show();
    }
    QCoreApplication::processEvents();

    setApplicationTitle(version::applicationTitle());
    splashStatus(QStringLiteral("Reading registry entries..."));

    QCoreApplication::processEvents();

    buildCommands();
    // The objects take one another by reference, so this is an order of dependence: editing needs
    // the documents, colouring needs editing, tags need colouring, and CSS and image maps need
    // tags. Moving one above something it is given would dereference a pointer that is not set
    // yet.
    m_documents = new DocumentCommands(this, *m_commands, PageControl1, ImagePanel, StatusPanels);
    m_editing = new EditorCommands(this, *m_commands, *m_documents);
    m_colouring = new ColouringCommands(this, *m_commands, *m_documents, *m_editing);
    m_tags = new TagCommands(*this, *m_commands, *m_documents, *m_colouring);
    m_tagCheck = new TagCheckCommands(this, *m_commands, *m_documents);
    m_css = new CssCommands(*this, *m_commands, *m_documents, *m_tags);
    m_imageMaps = new ImageMapCommands(*this, *m_commands, *m_documents, *m_tags);
    m_publishing = new PublishCommands(*this, *m_commands, *m_documents);
    m_printing = new PrintCommands(this, *m_commands, *m_documents, *m_colouring);
    // While the report view shows, the print entries print the report.
    m_printing->setReport(ReportPanel);
    m_help = new HelpCommands(this, *m_commands, m_documents->documentSlots(), ButtonsPage);
    m_filePanel = new FilePanelCommands(LeftPanel, *m_commands, *m_documents, *m_tags, this);
    // Made directly after the file panel it refers to, and before the analysis and global replace
    // commands, which both receive it.
    m_fileSelection = std::make_unique<PanelFileSelection>(*m_filePanel);
    m_analysis = new AnalysisCommands(this, *m_commands, *ReportPanel, *m_fileSelection);
    m_globalReplace =
        new GlobalReplaceCommands(this, *m_commands, *m_documents, *ReportPanel, *m_fileSelection);
    // Has to follow the document and editor commands, since it looks up their actions in the
    // registry.
    wireReportPanel();
    // The batch commands publish and copy the file list's selection.
    m_publishing->batch().fileListSelection = [this] { return m_filePanel->selection(); };
    m_publishing->batch().fileListSelectedCount = [this] {
        return int(m_filePanel->FileListBox1->selectedRows().size());
    };
    m_commands->place(m_filePanel->FileListBoxMenu,
                      {MenuSeparator, ids::FileListMultiPublish, ids::FileListMultiCopy});
    connect(m_filePanel->FileListBoxMenu, &QMenu::aboutToShow, this,
            [this] { m_publishing->batch().Publish1Click(); });
    // The batch items and their button follow the file list's selection.
    connect(m_filePanel->FileListBox1->selectionModel(), &QItemSelectionModel::selectionChanged,
            this, [this] { m_publishing->batch().Publish1Click(); });
    // Qt does not send selectionChanged when a model is reset, so a new listing is watched through
    // its own signal.
    connect(m_filePanel->FileListBox1, &TFileListBox::listingChanged, this,
            [this] { m_publishing->batch().Publish1Click(); });
    m_preview = new PreviewCommands(*this, *m_commands, *m_documents, *m_filePanel,
                                    {DocumentArea, ButtonsPagePanel, LeftPanel, StatusPanels});
    m_scripts = new ScriptCommands(this, *m_commands, *m_documents, *m_filePanel);
    m_glossary = new GlossaryCommands(*this, *m_commands, m_documents->documentSlots());
    m_transforms = new TextTransformCommands(*this, *m_commands, m_documents->documentSlots(),
                                             *m_colouring, *ReportPanel);
    // The commands registered since the documents were set up start as the documents say.
    m_documents->updateCommandStates();
    // Filled only now, when every subsystem above has had its chance to register commands.
    buildMenus();
    buildToolbars();
    buildButtonBarMenu();
    m_tags->placeButtons();
    m_css->placeButtons();
    m_publishing->placeButtons();
    m_preview->placeButtons();
    m_scripts->placeButton(m_toolbars->EditToolbar);
    m_glossary->placeButtons();
    m_transforms->placeButtons();
    ButtonsPage->setCurrentIndex(0);
    restoreWindowState();
    m_buttonStyle = new ButtonStyleWatcher(this);
    const bool flat = storedButtonStyleFlat();
    m_commands->action(ids::PreferencesOffice97Style)->setChecked(flat);
    applyButtonStyle(this, flat);
    QCoreApplication::processEvents();

    splashStatus(QStringLiteral("Setting up application buttons..."));
    // The drive, the folder and the file masks of the file panel.
    m_filePanel->restore();
    splashStatus(QStringLiteral("Setting up preferences..."));
    splashStatus(QStringLiteral("Thanks for using Vellumark"));
    // Arms the work that FormShow does once. Until then currentFormState also writes back the
    // restored panel widths instead of the splitters' own.
    m_firstShow = true;
}

// The report view takes Save and Close while it shows, and holds back the commands that work in
// a document's text.
void TQuillsetMainForm::wireReportPanel()
{
    QList<QAction *> held;
    for (const char *id : {ids::EditSetBookmark, ids::EditGoToBookmark, ids::EditGoToLine,
                           ids::EditFind, ids::EditReplace, ids::EditGlobalReplace,
                           ids::EditExtendSelection, ids::EditIndent, ids::EditUnindent})
        held.append(m_commands->action(id));
    ReportPanel->setDisabledWhileShown(held);
    // The routes below are reached through these two actions, so both must be usable while a
    // report shows, even with no document open.
    ReportPanel->setEnabledWhileShown(
        {m_commands->action(ids::FileSave), m_commands->action(ids::FileClose)});
    // A route that returns false leaves the command to its usual handling; true means that the
    // report has dealt with it. Save therefore acts on a document again as soon as no report is
    // showing.
    m_commands->addRoute(ids::FileSave, [this] {
        if (!ReportPanel->isShowing())
            return false;
        ReportPanel->SaveReportClick();
        return true;
    });
    m_commands->addRoute(ids::FileClose, [this] {
        if (!ReportPanel->isShowing())
            return false;
        ReportPanel->closeReport();
        return true;
    });
    // While the report showed, it decided which commands were enabled; now the documents decide
    // again.
    connect(ReportPanel, &TReportPanel::reportClosed, this,
            [this] { m_documents->updateCommandStates(); });
    connect(ReportPanel, &TReportPanel::selectFilesRequested, this,
            [this] { m_fileSelection->showAllFiles(); });
}

// Creates the widgets only: the top panel with toolbars and button pages, below it the file list
// beside the document area, and the status bar. It must not touch the subsystems, which do not
// exist yet.
void TQuillsetMainForm::buildRegions()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    TopPanel = new QWidget(central);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setFixedHeight(topPanelHeight);
    auto *topLayout = new QVBoxLayout(TopPanel);
    topLayout->setContentsMargins(0, 0, 0, 0);
    SplitIt1 = new QSplitter(Qt::Horizontal, TopPanel);
    SplitIt1->setObjectName(QStringLiteral("SplitIt1"));
    SplitIt1->setChildrenCollapsible(false);
    m_toolbarHome = new QMainWindow(SplitIt1);
    m_toolbarHome->setWindowFlags(Qt::Widget); // a main window always starts as a window
    m_toolbarHome->setObjectName(QStringLiteral("ToolbarPanel"));
    m_toolbarHome->setMinimumWidth(1);
    // The inner main window is there for its toolbar areas. Its central widget is held to a height
    // of 0 so that the toolbars get the room.
    m_toolbarHome->setCentralWidget(new QWidget(m_toolbarHome));
    m_toolbarHome->centralWidget()->setMaximumHeight(0);
    ToolbarPanel = m_toolbarHome;
    ButtonsPagePanel = new QWidget(SplitIt1);
    ButtonsPagePanel->setObjectName(QStringLiteral("ButtonsPagePanel"));
    auto *pagesLayout = new QVBoxLayout(ButtonsPagePanel);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    ButtonsPage = new QTabWidget(ButtonsPagePanel);
    ButtonsPage->setObjectName(QStringLiteral("ButtonsPage"));
    ButtonsPage->setDocumentMode(true);
    for (const auto &page : buttonPages) {
        auto *sheet = new TButtonPage(ButtonsPage);
        sheet->setObjectName(QString::fromLatin1(page[0]));
        ButtonsPage->addTab(sheet, QString::fromLatin1(page[1]));
        // Appended in the order of the tabs, so that a tab index is also an index into
        // ButtonPages; activeButtonPage relies on this.
        ButtonPages.append(sheet);
    }
    // Connected after the tabs are added. The first addTab already changes the current index, and
    // ButtonsPageChange reads m_documents, which is not set at this point.
    connect(ButtonsPage, &QTabWidget::currentChanged, this,
            [this] { runGuarded([this] { ButtonsPageChange(); }); });
    pagesLayout->addWidget(ButtonsPage);
    // Fixes the order in the splitter: the toolbars are at index 0 and the pages at index 1. The
    // code that reads or sets the first size depends on it.
    SplitIt1->addWidget(ToolbarPanel);
    SplitIt1->addWidget(ButtonsPagePanel);
    SplitIt1->setStretchFactor(1, 1);
    // Handle 1 is the bar between the two widgets and exists only once both are in the splitter.
    // QSplitter has no signal for a double click on it, so eventFilter looks for one.
    SplitIt1->handle(1)->installEventFilter(this);
    // The panel's width changes when the splitter is dragged, even if the window's does not;
    // eventFilter then places the drop-down lists anew.
    ButtonsPagePanel->installEventFilter(this);
    topLayout->addWidget(SplitIt1);
    column->addWidget(TopPanel);

    SplitIt2 = new QSplitter(Qt::Horizontal, central);
    SplitIt2->setObjectName(QStringLiteral("SplitIt2"));
    auto *fileFrame = new QFrame(SplitIt2);
    fileFrame->setFrameShape(QFrame::StyledPanel);
    LeftPanel = fileFrame;
    LeftPanel->setObjectName(QStringLiteral("LeftPanel"));
    LeftPanel->setMinimumWidth(1);
    DocumentArea = new QWidget(SplitIt2);
    DocumentArea->setObjectName(QStringLiteral("DocumentArea"));
    auto *docLayout = new QGridLayout(DocumentArea);
    docLayout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(DocumentArea);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->hide(); // no document open yet
    // The pages, the logo and the report view all share cell (0, 0), so they take one another's
    // place instead of standing side by side. The report view is told below which two widgets it
    // replaces.
    docLayout->addWidget(PageControl1, 0, 0);
    ImagePanel = new QWidget(DocumentArea);
    ImagePanel->setObjectName(QStringLiteral("ImagePanel"));
    auto *logoLayout = new QVBoxLayout(ImagePanel);
    auto *logo = new QLabel(version::productName(), ImagePanel);
    logo->setObjectName(QStringLiteral("LogoLabel"));
    QFont logoFont = logo->font();
    logoFont.setPointSize(28);
    logoFont.setBold(true);
    logo->setFont(logoFont);
    logo->setAlignment(Qt::AlignCenter);
    logo->setStyleSheet(QStringLiteral("color: #1f3a68;"));
    VersionLabel = new QLabel(ImagePanel);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    VersionLabel->setAlignment(Qt::AlignCenter);
    logoLayout->addWidget(logo);
    logoLayout->addWidget(VersionLabel);
    docLayout->addWidget(ImagePanel, 0, 0, Qt::AlignCenter);
    ReportPanel = new TReportPanel(DocumentArea);
    docLayout->addWidget(ReportPanel, 0, 0);
    ReportPanel->setReplacedWidgets({PageControl1, ImagePanel});
    SplitIt2->addWidget(LeftPanel);
    SplitIt2->addWidget(DocumentArea);
    // Extra width goes to the document area, and the file list keeps its own when the window
    // grows.
    SplitIt2->setStretchFactor(1, 1);
    SplitIt2->setChildrenCollapsible(false);
    column->addWidget(SplitIt2, 1);
    setCentralWidget(central);

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    StatusBar1->setMouseTracking(true);
    StatusBar1->installEventFilter(this);
    for (int i = 0; i < 6; ++i) {
        auto *panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // The panel at index 2 has no minimum and the only stretch, so it takes what is left over.
        // The other five need at least 110 + 160 + 40 + 30 + 110 = 450 pixels, without the
        // spacing. The array must have one entry for each turn of the loop.
        static constexpr int minimumWidths[] = {110, 160, 0, 40, 30, 110};
        panel->setMinimumWidth(minimumWidths[i]);
        StatusBar1->addWidget(panel, i == 2 ? 1 : 0);
        panel->installEventFilter(this);
        StatusPanels.append(panel);
    }
}

// Declares the window's own commands and where they belong in the shared menus; the menus
// themselves are filled later by buildMenus. The handlers capture this and run only when a command
// is used, so they may refer to members that are still unset here.
void TQuillsetMainForm::buildCommands()
{
    CommandRegistry &c = *m_commands;
    c.add({.id = ids::ViewAllButtons,
           .text = u"&View All Tag Buttons"_s,
           .shortcuts = {QKeySequence(Qt::Key_F12)},
           .handler = [this] { Enlarge1Click(); }});
    c.add({.id = ids::ViewNormalView,
           .text = u"&Tag Buttons Normal View"_s,
           .shortcuts = {QKeySequence(Qt::SHIFT | Qt::Key_F12)},
           .handler = [this] { SplitIt1DblClick(); }});
    c.add({.id = ids::ViewToolbars,
           .text = u"&Toolbars"_s,
           .handler = [this] { Toolbars1Click(); },
           .checkable = true});
    c.add({.id = ids::ViewFullScreen,
           .text = u"&Full Screen"_s,
           .shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_F3)},
           .handler = [this] { FullScreen1Click(); },
           .checkable = true});
    c.add({.id = ids::ViewHideFileList,
           .text = u"Hi&de File List"_s,
           .shortcuts = {QKeySequence(Qt::Key_F3)},
           .handler = [this] { HideFileList1Click(); },
           .checkable = true});
    c.add({.id = ids::PreferencesOffice97Style,
           .text = u"&Office 97 Style Buttons"_s,
           .handler = [this] { Office97Style1Click(); },
           .checkable = true});
    c.add({.id = ids::ButtonBarShiftLeft, .text = u"Shift Buttons &Left"_s, .handler = [this] {
               ShiftButtonsLeft1Click();
           }});
    c.add({.id = ids::ButtonBarShiftRight, .text = u"Shift Buttons &Right"_s, .handler = [this] {
               ShiftButtonsRight1Click();
           }});
    // This command and the next have ids and texts of their own for the button bar's context menu,
    // but they run the same handlers as the two entries of the View menu.
    c.add({.id = ids::ButtonBarViewAll, .text = u"&View All Buttons"_s, .handler = [this] {
               Enlarge1Click();
           }});
    c.add({.id = ids::ButtonBarNormalView, .text = u"&Normal View"_s, .handler = [this] {
               SplitIt1DblClick();
           }});
    c.add({.id = ids::FileExit, .text = u"E&xit"_s, .handler = [this] { Exit1Click(); }});
    // One of the three: radio items of one exclusive group.
    auto *splashGroup = new QActionGroup(this);
    splashGroup->addAction(c.add({.id = ids::PreferencesSplashOnTop,
                                  .text = u"Show On Top"_s,
                                  .handler = [this] { ShowOnTop1Click(); },
                                  .checkable = true}));
    splashGroup->addAction(c.add({.id = ids::PreferencesSplashShow,
                                  .text = u"Show"_s,
                                  .handler = [this] { Show1Click(); },
                                  .checkable = true}));
    splashGroup->addAction(c.add({.id = ids::PreferencesSplashNone,
                                  .text = u"Don't Show"_s,
                                  .handler = [this] { DontShow1Click(); },
                                  .checkable = true}));

    c.menu(SharedMenu::File).add(MenuGroup::FileExit, {ids::FileExit});
    CommandMenu &view = c.menu(SharedMenu::View);
    view.add(MenuGroup::ViewButtonBar, {ids::ViewAllButtons, ids::ViewNormalView});
    view.add(MenuGroup::ViewWindow,
             {ids::ViewToolbars, ids::ViewFullScreen, ids::ViewHideFileList});
    CommandMenu &preferences = c.menu(SharedMenu::Preferences);
    preferences.add(MenuGroup::PreferencesButtonStyle, {ids::PreferencesOffice97Style});
    // The submenu is built by a callback, as it needs a real QMenu to be attached to. Its ticks
    // are read from the settings each time it opens.
    preferences.add(MenuGroup::PreferencesSplash, [this](QMenu &menu) {
        QMenu *splash = menu.addMenu(u"Splash Screen"_s);
        splash->setObjectName(u"SplashScreen1"_s);
        m_commands->place(splash, {ids::PreferencesSplashOnTop, ids::PreferencesSplashShow,
                                   ids::PreferencesSplashNone});
        connect(splash, &QMenu::aboutToShow, this,
                [this] { runGuarded([this] { SplashScreen1Click(); }); });
    });
}

void TQuillsetMainForm::buildMenus()
{
    // Each subsystem has added its entries to the shared menus when it declared its commands.
    QMenuBar *bar = menuBar();
    // Each row pairs a shared menu with its caption and its object name. The rows are in menu bar
    // order.
    const std::pair<SharedMenu, std::array<const char *, 2>> menus[] = {
        {SharedMenu::File, {"&File", "File1"}},
        {SharedMenu::Edit, {"&Edit", "Edit1"}},
        {SharedMenu::View, {"&View", "View1"}},
        {SharedMenu::Tools, {"&Tools", "Tools1"}},
        {SharedMenu::Preferences, {"&Preferences", "Preferences1"}},
    };
    for (const auto &[which, names] : menus) {
        QMenu *menu = bar->addMenu(QString::fromLatin1(names[0]));
        menu->setObjectName(QString::fromLatin1(names[1]));
        m_commands->menu(which).fill(*menu);
        // addMenu appends, so making these two directly after Tools puts them between Tools and
        // Preferences: File, Edit, View, Tools, Publish, Browser, Preferences and then Help.
        if (which == SharedMenu::Tools) {
            QMenu *publish = bar->addMenu(u"P&ublish"_s);
            publish->setObjectName(u"Publish1"_s);
            m_commands->place(publish, {ids::PublishCurrentDocument, ids::PublishMultipleDocuments,
                                        MenuSeparator, ids::PublishSetupPublisher});
            m_commands->place(publish,
                              {MenuSeparator, ids::PublishMultiPublish, ids::PublishMultiCopy,
                               MenuSeparator, ids::PublishShowDates});
            connect(publish, &QMenu::aboutToShow, this,
                    [this] { runGuarded([this] { m_publishing->batch().Publish1Click(); }); });
            QMenu *browser = bar->addMenu(u"&Browser"_s);
            browser->setObjectName(u"Browser1"_s);
            m_preview->fillBrowserMenu(*browser);
        }
    }
    QMenu *help = bar->addMenu(u"&Help"_s);
    help->setObjectName(u"Help1"_s);
    m_help->fillMenu(*help);
}

// Applies what can be set before the window is shown. The state read here stays in m_restored,
// because applyPanelWidths, showRestored and currentFormState need it later.
void TQuillsetMainForm::restoreWindowState()
{
    m_restored = shell::readFormState(store());
    const shell::FormState &s = m_restored.state;
    resize(s.width, s.height);
    // With no stored position the window is not moved, and its placement is left to the system.
    if (m_restored.hasPosition)
        move(s.left, s.top);
    LeftPanel->setVisible(s.leftPanelVisible);
    // Holds the user's choice apart from what is on screen, since full screen hides the panel
    // without changing that choice.
    m_leftPanelVisible = s.leftPanelVisible;
    // The command is worded as hiding, so its tick is the opposite of the panel's visibility.
    m_commands->action(ids::ViewHideFileList)->setChecked(!s.leftPanelVisible);
    // The panel widths are put in place at the first show, once the splitters have their size.
    m_toolbars->restorePositions();
    // isHidden is used because the window is not shown yet, when isVisible would be false for any
    // toolbar.
    m_commands->action(ids::ViewToolbars)->setChecked(!m_toolbars->StdToolbar->isHidden());
}

void TQuillsetMainForm::applyPanelWidths()
{
    // Lets the layout give the splitters their real size first; the widths below are shares of
    // that size.
    if (QLayout *l = centralWidget()->layout())
        l->activate();
    const shell::FormState &s = m_restored.state;
    // Sets the first part and gives the rest to the second. With 1000 pixels in all, a stored 200
    // gives 200 and 800, and a stored 0 gives 1 and 999, so neither part is ever asked to be
    // empty.
    auto place = [](QSplitter *splitter, int first) {
        const QList<int> sizes = splitter->sizes();
        int total = 0;
        for (int size : sizes)
            total += size;
        // Sizes that add up to nothing say nothing about the room there is, so the splitter's own
        // width is used instead.
        if (total <= 0)
            total = splitter->width();
        const int wanted = std::max(1, first);
        splitter->setSizes({wanted, std::max(1, total - wanted)});
    };
    place(SplitIt2, s.panel2Width);
    place(SplitIt1, s.panel11Width);
}

void TQuillsetMainForm::showRestored()
{
    if (m_restored.state.maximized)
        showMaximized();
    else
        showNormal();
}

// Brings a running window to the front. A minimized window has to be restored first, as raising
// alone would leave it minimized.
void TQuillsetMainForm::activateFromAnotherInstance()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    // An open modal dialog blocks this window, so it is raised last; otherwise the user could face
    // a window in front that takes no input.
    if (QWidget *popup = QApplication::activeModalWidget(); popup && popup != this) {
        popup->raise();
        popup->activateWindow();
    }
    Q_EMIT activated();
}

// Runs at each show and not only at the first. Installing the same filter again does not make it
// run twice, because Qt keeps one entry per filter object.
void TQuillsetMainForm::showEvent(QShowEvent *event)
{
    // The window's keys arrive at its window first, before any control (an editor too) has
    // them; the window exists from the first show.
    if (QWindow *handle = windowHandle())
        handle->installEventFilter(this);
    QMainWindow::showEvent(event);
    runGuarded([this] { FormShow(); });
}

void TQuillsetMainForm::FormShow()
{
    // The splash goes at the first show. Both pointers are cleared with it, so that a later
    // splashStatus does not reach a window about to be deleted.
    if (m_splash) {
        m_splash->hide();
        m_splash->deleteLater();
        m_splash = nullptr;
        m_progress = nullptr;
    }
    // Later shows, such as the return from a minimized state, end here, so the user's panel widths
    // are not reset and recovery does not run again.
    if (!m_firstShow)
        return;
    m_firstShow = false;
    applyPanelWidths();
    firstShowTasks();
}

void TQuillsetMainForm::firstShowTasks()
{
    // Drops are accepted only from here on, when the documents object and the rest of the window
    // are in place.
    setAcceptDrops(true);
    m_documents->recoverAutosavedDocuments();
    m_documents->recoverLeftovers();
}

// One local file among the dragged items is enough to accept the drag. dropEvent sorts out the
// others: a web link dropped together with two files opens the two files.
void TQuillsetMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasUrls()) {
        for (const QUrl &url : mime->urls()) {
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
        }
    }
    QMainWindow::dragEnterEvent(event);
}

void TQuillsetMainForm::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty()) {
        QMainWindow::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    runGuarded([this, paths] { m_documents->openDroppedFiles(paths); });
}

// Collects the values that restoreWindowState and applyPanelWidths put back, so the two sides must
// agree on what each number means.
shell::FormState TQuillsetMainForm::currentFormState() const
{
    shell::FormState s;
    s.maximized = isMaximized();
    // The position is that of the frame but the size is that of the inside, matching move() and
    // resize(), which work in just those terms. Saving the frame's size would make the window grow
    // by its borders at each run.
    const QRect frame = frameGeometry();
    s.left = frame.left();
    s.top = frame.top();
    s.width = width();
    s.height = height();
    // In full screen the panel is hidden whatever the user chose, so the remembered choice is
    // saved instead.
    s.leftPanelVisible = m_fullScreen ? m_leftPanelVisible : !LeftPanel->isHidden();
    const QList<int> panels = SplitIt2->sizes();
    s.panel2Width = panels.value(0, LeftPanel->width());
    const QList<int> top = SplitIt1->sizes();
    s.panel11Width = top.value(0, ToolbarPanel->width());
    if (m_firstShow) {
        // Never shown: the splitters never had the stored widths to lose.
        s.panel2Width = m_restored.state.panel2Width;
        s.panel11Width = m_restored.state.panel11Width;
    }
    s.panel11Visible = !ToolbarPanel->isHidden();
    return s;
}

// The window, file panel and toolbar states are written before the documents are asked, so they
// are stored even when a document then refuses the close. CloseRefused keeps the outcome for
// others to read.
bool TQuillsetMainForm::FormCloseQuery()
{
    m_preview->closeInternalBrowser();
    shell::writeFormState(store(), currentFormState());
    m_filePanel->saveAtExit();
    m_toolbars->savePositions();
    CloseRefused = closeAllDocuments() == CloseOutcome::Refused;
    return !CloseRefused;
}

// The counterpart of takeOverBrowserSettings in FormCreate. It runs only after the close is
// allowed, since a window that stays open still needs the settings of this run.
void TQuillsetMainForm::FormClose()
{
    shell::restoreBrowserSettings(store(), m_browserSettings);
}

void TQuillsetMainForm::closeEvent(QCloseEvent *event)
{
    // Starts as true, so the event is ignored only when FormCloseQuery has returned false.
    bool allowed = true;
    runGuarded([&] { allowed = FormCloseQuery(); });
    if (!allowed) {
        event->ignore();
        return;
    }
    runGuarded([this] { FormClose(); });
    event->accept();
}

CloseOutcome TQuillsetMainForm::closeAllDocuments()
{
    return m_documents->closeAllDocuments();
}

CloseOutcome TQuillsetMainForm::runExitPrompts()
{
    return m_documents->runExitPrompts();
}

void TQuillsetMainForm::Exit1Click()
{
    // The prompts come before close(), so a refusal here leaves closeEvent out altogether and no
    // state is written. Once they are passed, close() goes the usual way through FormCloseQuery.
    CloseRefused = runExitPrompts() == CloseOutcome::Refused;
    if (CloseRefused)
        return;
    close();
}

// Ticks the entry whose stored text equals the current setting. It runs as the submenu opens, so
// the ticks follow the settings and not the last click.
void TQuillsetMainForm::SplashScreen1Click()
{
    const QString value = shell::readSplashScreenValue(store());
    const std::pair<const char *, const char *> items[] = {
        {ids::PreferencesSplashOnTop, keys::SplashOnTop},
        {ids::PreferencesSplashShow, keys::SplashOrdinary},
        {ids::PreferencesSplashNone, keys::SplashNone}};
    for (const auto &[id, stored] : items)
        m_commands->action(id)->setChecked(value == QString::fromLatin1(stored));
}

// This handler and the next two change only the stored value. The splash mode is read in
// FormCreate, so a choice takes effect at the next start.
void TQuillsetMainForm::ShowOnTop1Click()
{
    shell::writeSplashScreenValue(store(), QString::fromLatin1(keys::SplashOnTop));
}

void TQuillsetMainForm::Show1Click()
{
    shell::writeSplashScreenValue(store(), QString::fromLatin1(keys::SplashOrdinary));
}

void TQuillsetMainForm::DontShow1Click()
{
    shell::writeSplashScreenValue(store(), QString::fromLatin1(keys::SplashNone));
}

// ---- Toolbars and the button bar ------------------------------------------------------------

void TQuillsetMainForm::buildToolbars()
{
    m_toolbars = new ToolbarDocks(this, m_toolbarHome);
    m_toolbars->StdToolbar->show();
    m_toolbars->EditToolbar->show();
    // The icon is set on the shared action, so the toolbars filled below get it without being
    // told.
    for (const ToolbarDocks::Face &face : ToolbarDocks::faces()) {
        m_commands->action(face.command)->setIcon(themedIcon(QString::fromLatin1(face.iconName)));
    }
    auto fill = [this](QToolBar *toolbar, std::initializer_list<const char *> commands) {
        for (const char *id : commands) {
            // Compares the text and not the pointer, so a separator is recognised wherever its
            // constant is stored.
            if (QByteArrayView(id) == MenuSeparator) {
                toolbar->addSeparator();
            } else {
                QAction *a = m_commands->action(id);
                toolbar->addAction(a);
                // Turns a menu text into a tip: "&Find..." with the shortcut Ctrl+F becomes "Find
                // (Ctrl+F)". The action's own text stays as it is, because only a copy is changed.
                QString tip = a->text().remove(u'&');
                if (tip.endsWith(QStringLiteral("...")))
                    tip.chop(3);
                if (!a->shortcut().isEmpty())
                    tip += QStringLiteral(" (%1)").arg(
                        a->shortcut().toString(QKeySequence::NativeText));
                a->setToolTip(tip);
            }
        }
    };
    fill(m_toolbars->StdToolbar,
         {ids::FileNewBlank, ids::FileOpenFile, ids::FileSave, ids::FileClose, MenuSeparator,
          ids::EditCut, ids::EditCopy, ids::EditPaste, ids::EditUndo, MenuSeparator, ids::EditFind,
          ids::EditReplace, ids::EditGlobalReplace, ids::FileAnalyse, MenuSeparator,
          ids::PreviewInternalBrowser, ids::PreviewBrowser1, ids::PreviewBrowser2});
    fill(m_toolbars->EditToolbar,
         {ids::EditIndent, ids::EditUnindent, MenuSeparator, ids::EditSetBookmark,
          ids::EditGoToBookmark, MenuSeparator, ids::EditExtendSelection, ids::EditSelectTag});
    // The help pointer's button, down while the mode lasts.
    fill(m_toolbars->EditToolbar, {MenuSeparator, ids::HelpPointer});
    // The toolbar makes the button when the action is added, so it can be looked up only after the
    // fill above.
    m_toolbars->EditToolbar->widgetForAction(m_commands->action(ids::HelpPointer))
        ->setObjectName(QStringLiteral("HelpButton"));
    for (QToolBar *toolbar : {m_toolbars->StdToolbar, m_toolbars->EditToolbar}) {
        // Both toolbars report here, but the tick follows the standard toolbar alone, the same one
        // that Toolbars1Click goes by. The tick is thus right too when the toolbar is hidden by
        // something other than the command.
        connect(toolbar, &QToolBar::visibilityChanged, this, [this] {
            m_commands->action(ids::ViewToolbars)->setChecked(!m_toolbars->StdToolbar->isHidden());
        });
    }
    m_commands->action(ids::ViewToolbars)->setChecked(true);
}

void TQuillsetMainForm::buildButtonBarMenu()
{
    ButtonBarMenu = new QMenu(this);
    ButtonBarMenu->setObjectName(QStringLiteral("ButtonBarMenu"));
    m_commands->place(ButtonBarMenu,
                      {ids::ButtonBarShiftLeft, ids::ButtonBarShiftRight, MenuSeparator,
                       ids::ButtonBarViewAll, ids::ButtonBarNormalView});
    connect(ButtonBarMenu, &QMenu::aboutToShow, this,
            [this] { runGuarded([this] { ButtonBarMenuPopup(); }); });
    // With this policy Qt only reports the request. Its position is relative to the tab widget and
    // has to be turned into screen coordinates for popup().
    ButtonsPage->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ButtonsPage, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ButtonBarMenu->popup(ButtonsPage->mapToGlobal(at)); });
}

TButtonPage *TQuillsetMainForm::activeButtonPage() const
{
    // value() gives null for an index outside the list, such as the -1 of a tab widget without a
    // current page; callers check for that.
    return ButtonPages.value(ButtonsPage->currentIndex());
}

void TQuillsetMainForm::UpdateButtonArrows()
{
    for (TButtonPage *page : ButtonPages)
        page->shiftButtons(0);
}

// The direction is that in which the buttons move: left is a negative step. The page's left arrow
// does the reverse and moves them right.
void TQuillsetMainForm::ShiftButtonsLeft1Click()
{
    if (TButtonPage *page = activeButtonPage())
        page->shiftButtons(-workspace::ButtonShiftStep);
}

void TQuillsetMainForm::ShiftButtonsRight1Click()
{
    if (TButtonPage *page = activeButtonPage())
        page->shiftButtons(workspace::ButtonShiftStep);
}

void TQuillsetMainForm::ButtonBarMenuPopup()
{
    const TButtonPage *page = activeButtonPage();
    // Shifting left brings in what is hidden on the right, and the other way round.
    m_commands->action(ids::ButtonBarShiftLeft)->setEnabled(page && page->RightArrow->isEnabled());
    m_commands->action(ids::ButtonBarShiftRight)->setEnabled(page && page->LeftArrow->isEnabled());
}

void TQuillsetMainForm::ButtonsPageChange()
{
    // The drop-down lists of the buttons close with the page they belong to.
    const bool documentOpen = m_documents->documentSlots().SlotInUse();
    // A list marked onlyWithDocument is left alone when no document is open; the others are hidden
    // on every change of page.
    for (const DropDownList &d : std::as_const(m_dropDownLists)) {
        if (d.list && (!d.onlyWithDocument || documentOpen))
            d.list->hide();
    }
    UpdateButtonArrows();
}

// On false the control has not been touched and still belongs to the caller; on true it is a child
// of the page.
bool TQuillsetMainForm::addToButtonPage(int page, QWidget *control)
{
    TButtonPage *sheet = buttonPage(page);
    if (!sheet)
        return false;
    sheet->addControl(control);
    return true;
}

void TQuillsetMainForm::addDropDownList(QWidget *list, QWidget *button, DropDownPlace place,
                                        bool topAtPagesBottom, bool onlyWithDocument)
{
    // As a child of the central widget the list can reach over the document area. Inside the top
    // panel, which has a fixed height, it would be cut off at the panel's lower edge.
    list->setParent(centralWidget());
    list->hide();
    m_dropDownLists.append({list, button, place, topAtPagesBottom, onlyWithDocument});
    ToolbarPanelResize();
}

QList<QWidget *> TQuillsetMainForm::dropDownLists() const
{
    QList<QWidget *> lists;
    for (const DropDownList &d : m_dropDownLists) {
        if (d.list)
            lists.append(d.list);
    }
    return lists;
}

// Places the drop-down lists anew whenever the button pages may have moved or changed width. All
// positions are worked out in the central widget's coordinates, since that is the lists' parent.
void TQuillsetMainForm::ToolbarPanelResize()
{
    UpdateButtonArrows();
    QWidget *client = centralWidget();
    const int pagesBottom =
        ButtonsPagePanel->mapTo(client, QPoint(0, ButtonsPagePanel->height())).y();
    for (const DropDownList &d : std::as_const(m_dropDownLists)) {
        if (!d.list || !d.button)
            continue;
        const QPoint buttonRight = d.button->mapTo(client, QPoint(d.button->width(), 0));
        // With a button whose right edge is at 300 and a list 120 wide, UnderButton gives 180, so
        // the right edges line up; otherwise the list starts at 300, beside the button.
        const int left = d.place == DropDownPlace::UnderButton ? buttonRight.x() - d.list->width()
                                                               : buttonRight.x();
        // buttonRight has the y of the button's top, so adding the height gives its lower edge.
        // The other choice overlaps the pages' lower edge by 4 pixels.
        const int top = d.topAtPagesBottom ? pagesBottom - 4 : buttonRight.y() + d.button->height();
        d.list->move(left, top);
        d.list->raise();
    }
}

int TQuillsetMainForm::toolbarPanelWidth() const
{
    return SplitIt1->sizes().value(0, ToolbarPanel->width());
}

void TQuillsetMainForm::setToolbarPanelWidth(int width)
{
    const QList<int> sizes = SplitIt1->sizes();
    int total = 0;
    for (int size : sizes)
        total += size;
    // Both parts keep at least one pixel: of 900, a width of 250 gives 250 and 650, while a
    // negative width gives 1 and 899.
    const int panel = std::max(1, width);
    SplitIt1->setSizes({panel, std::max(1, total - panel)});
}

int TQuillsetMainForm::standardToolbarWidth() const
{
    return m_toolbars->StdToolbar->sizeHint().width();
}

// Makes room for the button page by narrowing the toolbar panel, and never widens it. In a window
// 1000 wide, with the last control at 600 and the tab widget at 0, wanted is 1000 - 645 = 355: a
// toolbar panel of 500 shrinks to 355, one of 300 stays. Hidden controls count too, so the result
// does not depend on the present shift.
void TQuillsetMainForm::Enlarge1Click()
{
    const TButtonPage *page = activeButtonPage();
    if (!page)
        return;
    const int wanted = width() - (page->largestControlLeft() + ButtonsPage->x() + 45);
    if (wanted < toolbarPanelWidth())
        setToolbarPanelWidth(wanted);
}

// Switches between two widths: from the standard one it goes to the enlarged button page, and from
// any other it goes back to the standard one.
void TQuillsetMainForm::SplitIt1DblClick()
{
    const int standard = standardToolbarWidth();
    if (toolbarPanelWidth() == standard) {
        Enlarge1Click();
        return;
    }
    setToolbarPanelWidth(standard);
    // Asks eventFilter to set the standard width once more after the next mouse release on the
    // handle.
    m_snapSplitter = true;
}

void TQuillsetMainForm::Toolbars1Click()
{
    QAction *item = m_commands->action(ids::ViewToolbars);
    // The standard toolbar's state decides for both, so the two are always shown or hidden
    // together here. Before showing, both are docked at home again, wherever they were.
    if (!m_toolbars->StdToolbar->isHidden()) {
        m_toolbars->StdToolbar->hide();
        m_toolbars->EditToolbar->hide();
        item->setChecked(false);
    } else {
        m_toolbars->dockHome();
        m_toolbars->StdToolbar->show();
        m_toolbars->EditToolbar->show();
        item->setChecked(true);
    }
}

void TQuillsetMainForm::Office97Style1Click()
{
    // The stored value is reversed, not the tick: a click has already flipped the tick of a
    // checkable action, and setChecked brings it in line with the new value.
    const bool flat = !storedButtonStyleFlat();
    m_commands->action(ids::PreferencesOffice97Style)->setChecked(flat);
    applyButtonStyle(this, flat);
    settings::write(keys::Office97Style, flat);
}

void TQuillsetMainForm::FullScreen1Click()
{
    m_fullScreen = !m_fullScreen;
    if (m_fullScreen) {
        m_toolbarsBeforeFullScreen.clear();
        for (QToolBar *toolbar : {m_toolbars->StdToolbar, m_toolbars->EditToolbar}) {
            // Only toolbars that belong directly to this window are hidden one by one; those
            // docked in the toolbar panel vanish with TopPanel. Remembering them means that
            // leaving full screen does not bring up a toolbar the user had hidden before.
            if (!toolbar->isHidden() && toolbar->parentWidget() == this) {
                m_toolbarsBeforeFullScreen.append(toolbar);
                toolbar->hide();
            }
        }
        TopPanel->hide();
        LeftPanel->hide();
    } else {
        TopPanel->show();
        // Uses the remembered choice, which HideFileList1Click may have changed during full
        // screen.
        LeftPanel->setVisible(m_leftPanelVisible);
        for (QToolBar *toolbar : std::as_const(m_toolbarsBeforeFullScreen))
            toolbar->show();
        m_toolbarsBeforeFullScreen.clear();
    }
    m_commands->action(ids::ViewFullScreen)->setChecked(m_fullScreen);
    if (TDocumentEditor *editor = m_documents->documentSlots().GetEditor())
        editor->setFocus();
}

void TQuillsetMainForm::HideFileList1Click()
{
    m_leftPanelVisible = !m_leftPanelVisible;
    // In full screen only the choice, the tick and the setting change; the panel itself follows
    // when the mode ends.
    if (!m_fullScreen)
        LeftPanel->setVisible(m_leftPanelVisible);
    m_commands->action(ids::ViewHideFileList)->setChecked(!m_leftPanelVisible);
    settings::write(keys::LeftPanelVisible, m_leftPanelVisible);
    // Gives the document area its new size at once, before the editor gets the focus.
    if (QLayout *l = centralWidget()->layout())
        l->activate();
    if (TDocumentEditor *editor = m_documents->documentSlots().GetEditor())
        editor->setFocus();
}

QString TQuillsetMainForm::versionBoxText()
{
    // qVersion() names the Qt library loaded at run time, which can differ from the one the
    // program was built against.
    return version::productName() + QLatin1Char(' ') + version::versionLabel() +
           QStringLiteral("\nBuilt ") + version::buildStamp() + QStringLiteral(" with Qt ") +
           QString::fromLatin1(qVersion());
}

void TQuillsetMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    UpdateButtonArrows();
}

// Shows the version box when F12, F11 and F10 are pressed in that order with Ctrl and Alt held.
// m_versionKeys counts the keys matched so far; it is 0, 1 or 2 between calls, so it is always a
// valid index into the sequence.
void TQuillsetMainForm::FormKeyDown(QKeyEvent *event)
{
    static constexpr int sequence[] = {Qt::Key_F12, Qt::Key_F11, Qt::Key_F10};
    const int key = event->key();
    // Pressing a modifier is a key press of its own. It is passed over, or taking hold of Ctrl or
    // Alt again between two keys would reset the count.
    if (key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Shift ||
        key == Qt::Key_Meta || key == Qt::Key_AltGr)
        return;
    // Shift and the other modifiers are masked out, so holding them as well makes no difference.
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (held != (Qt::ControlModifier | Qt::AltModifier)) {
        m_versionKeys = 0;
        return;
    }
    if (key == sequence[m_versionKeys]) {
        if (++m_versionKeys < 3)
            return;
        m_versionKeys = 0;
        userInteraction().message({versionBoxText(), version::productName(),
                                   MessageIcon::Information, MessageButton::Ok});
        return;
    }
    // A wrong key starts over, but F12 counts as a new first key: F12, F12, F11, F10 still shows
    // the box.
    m_versionKeys = key == sequence[0] ? 1 : 0;
}

// Watches the native window, the status bar and its panels, the button pages panel and the
// splitter handle. Except for the double click, events are only observed and go on to their usual
// handling.
bool TQuillsetMainForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // The window sees its keys before its controls do: they arrive at its window first.
        if (watched->isWindowType() && watched == static_cast<QObject *>(windowHandle()))
            runGuarded([this, event] { FormKeyDown(static_cast<QKeyEvent *>(event)); });
        break;
    case QEvent::ToolTip:
        // For a watched object that is no label the cast gives null, which is not among the
        // panels. The filter runs before the widget handles the event, so the tip set here is the
        // one that appears, with the path of the document active at that moment.
        if (watched == StatusBar1 || StatusPanels.contains(qobject_cast<QLabel *>(watched))) {
            const QString path = m_documents->documentSlots().SlotInUse()
                                     ? m_documents->documentSlots().filePath().toLower()
                                     : QStringLiteral("No active document");
            StatusBar1->setToolTip(path);
            for (QLabel *panel : std::as_const(StatusPanels))
                panel->setToolTip(path);
        }
        break;
    case QEvent::Resize:
        if (watched == ButtonsPagePanel)
            runGuarded([this] { ToolbarPanelResize(); });
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == SplitIt1->handle(1)) {
            runGuarded([this] { SplitIt1DblClick(); });
            // The double click ends here, so the handle itself does not act on it.
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == SplitIt1->handle(1) && m_snapSplitter) {
            m_snapSplitter = false;
            // The filter sees the release before the splitter does. The zero timer puts the width
            // in place after the handle has finished with the release, so that its own handling
            // cannot undo it.
            QTimer::singleShot(0, this, [this] { setToolbarPanelWidth(standardToolbarWidth()); });
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vm::app
