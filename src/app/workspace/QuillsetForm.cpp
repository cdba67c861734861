/*
 * Builds the main window and runs its life from start to close. Construction lays out the panels,
 * registers the commands and restores the saved geometry while the splash screen reports progress;
 * the first show drops the splash and opens recovered and command-line documents; closing stores
 * the geometry and lets the documents object to it. Work on documents is handed to m_documents,
 * and CloseRefused is the flag by which a close is called off. FormCreate's order matters: the
 * regions and the command registry must exist before DocumentCommands, and that object before the
 * menus and the first show.
 */
#include "app/workspace/QuillsetForm.h"

#include "app/common/CommandRegistry.h"
#include "app/common/ErrorReporting.h"
#include "app/common/UserInteraction.h"
#include "app/shell/HTMLSplash.h"
#include "app/shell/Startup.h"
#include "app/workspace/DocumentCommands.h"
#include "core/common/AppPaths.h"
#include "core/common/VersionNo.h"
#include "core/shell/Sessions.h"
#include "core/shell/SettingsKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace vm::app {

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

// The constructor builds the whole window but leaves it hidden; showing it is a separate step,
// which then triggers the first-show tasks. A null splash is allowed, as the places that use
// m_splash test it first.
TQuillsetMainForm::TQuillsetMainForm(TSplash *splash, QString commandLine)
    : m_splash(splash), m_commandLine(std::move(commandLine))
{
    setObjectName(QStringLiteral("QuillsetMainForm"));
    FormCreate();
}

TQuillsetMainForm::~TQuillsetMainForm() = default;

// Events are processed after the text is set because construction keeps the event loop from
// running; without this the splash would not repaint until FormCreate had ended.
void TQuillsetMainForm::splashStatus(const QString &text)
{
    if (m_splash)
        m_splash->setStatus(text);
    QCoreApplication::processEvents();
}

void TQuillsetMainForm::FormCreate()
{
    // Session count and start time, for the file panel's "This Session" selection.
    m_sessionStart = QDateTime::currentDateTime();
    // A session file that cannot be written is reported and the start goes on; m_sessionStart
    // holds the start time either way.
    const auto session = shell::recordSessionStart(
        common::userDataFile(QStringLiteral("sessions.ini")), m_sessionStart);
    if (!session.ok())
        showMessage(
            QStringLiteral("Vellumark could not record this session in \"%1\": %2")
                .arg(QDir::toNativeSeparators(session.error().file), session.error().message),
            MessageIcon::Warning);
    QCoreApplication::processEvents();

    setWindowTitle(version::productName());
    // The registry has to exist before buildCommands and DocumentCommands put their commands in
    // it, and buildRegions has to run before the version label, the tabs and the status panels are
    // used below.
    m_commands = new CommandRegistry(this);
    buildRegions();
    VersionLabel->setText(version::versionLabel());
    QCoreApplication::processEvents();

    // The browser settings this run changes, remembered to be put back at the close.
    if (m_splash) {
        // Taken over whenever a splash was passed in, even if the stored mode then keeps it
        // hidden. FormClose hands the same record back to restoreBrowserSettings.
        m_browserSettings = shell::takeOverBrowserSettings(store());
        if (shell::readSplashMode(store()) != shell::SplashMode::Hidden)
            m_splash->show();
    }
    QCoreApplication::processEvents();

    setApplicationTitle(version::applicationTitle());
    splashStatus(QStringLiteral("Reading registry entries..."));

    m_indentText = QStringLiteral("\t");
    m_programFolder = common::shippedDataFolder();
    m_helpFile = m_programFolder + QStringLiteral("/help/index.html");
    QCoreApplication::processEvents();

    buildCommands();
    // Needs the tabs, the logo panel and the status labels from buildRegions, and has to exist
    // before buildMenus, which asks it to place its File and Preferences entries.
    m_documents = new DocumentCommands(this, *m_commands, PageControl1, ImagePanel, StatusPanels,
                                       CloseRefused);
    buildMenus();
    ButtonsPage->setCurrentIndex(0);
    restoreWindowState();
    QCoreApplication::processEvents();

    splashStatus(QStringLiteral("Setting up application buttons..."));
    splashStatus(QStringLiteral("Setting up preferences..."));
    splashStatus(QStringLiteral("Thanks for using Vellumark"));
    // Set last, so that the first showEvent after construction runs firstShowTasks; FormShow
    // clears it again, so later shows skip them.
    m_firstShow = true;
}

// From top to bottom: the button panel of fixed height, the splitter with the file panel and the
// document area, which takes the remaining height through its stretch of 1, and the status bar.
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
    ToolbarPanel = new QFrame(SplitIt1);
    ToolbarPanel->setObjectName(QStringLiteral("ToolbarPanel"));
    ButtonsPagePanel = new QWidget(SplitIt1);
    ButtonsPagePanel->setObjectName(QStringLiteral("ButtonsPagePanel"));
    auto *pagesLayout = new QVBoxLayout(ButtonsPagePanel);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    ButtonsPage = new QTabWidget(ButtonsPagePanel);
    ButtonsPage->setObjectName(QStringLiteral("ButtonsPage"));
    ButtonsPage->setDocumentMode(true);
    for (const auto &page : buttonPages) {
        auto *sheet = new QWidget(ButtonsPage);
        sheet->setObjectName(QString::fromLatin1(page[0]));
        ButtonsPage->addTab(sheet, QString::fromLatin1(page[1]));
    }
    pagesLayout->addWidget(ButtonsPage);
    SplitIt1->addWidget(ToolbarPanel);
    SplitIt1->addWidget(ButtonsPagePanel);
    // Index 1 is the pane with the button pages: extra width goes to it, while the toolbar pane
    // keeps its own when the window grows.
    SplitIt1->setStretchFactor(1, 1);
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
    // The tabs and the logo panel share grid cell 0,0, so one has to be hidden while the other
    // shows; at the start it is the tabs.
    PageControl1 = new QTabWidget(DocumentArea);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->hide(); // no document open yet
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
    SplitIt2->addWidget(LeftPanel);
    SplitIt2->addWidget(DocumentArea);
    SplitIt2->setStretchFactor(1, 1);
    SplitIt2->setChildrenCollapsible(false);
    column->addWidget(SplitIt2, 1);
    setCentralWidget(central);

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    // The loop count has to match the six entries of minimumWidths. The panel at index 2 has
    // minimum width 0 and stretch 1, so it takes the width the others leave.
    for (int i = 0; i < 6; ++i) {
        auto *panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        static constexpr int minimumWidths[] = {110, 160, 0, 40, 30, 110};
        panel->setMinimumWidth(minimumWidths[i]);
        StatusBar1->addWidget(panel, i == 2 ? 1 : 0);
        StatusPanels.append(panel);
    }
}

// The three splash commands write the setting and nothing more; their check marks come from the
// store when the submenu opens, in SplashScreen1Click.
void TQuillsetMainForm::buildCommands()
{
    CommandRegistry &c = *m_commands;
    c.add({QStringLiteral("File.Exit"), QStringLiteral("E&xit"), {}, 0, [this] { Exit1Click(); }});
    c.add({QStringLiteral("Preferences.SplashOnTop"),
           QStringLiteral("Show On Top"),
           {},
           0,
           [this] { ShowOnTop1Click(); },
           true});
    c.add({QStringLiteral("Preferences.SplashShow"),
           QStringLiteral("Show"),
           {},
           0,
           [this] { Show1Click(); },
           true});
    c.add({QStringLiteral("Preferences.SplashNone"),
           QStringLiteral("Don't Show"),
           {},
           0,
           [this] { DontShow1Click(); },
           true});
}

void TQuillsetMainForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    m_commands->place(file, {QStringLiteral("File.Exit")});
    m_documents->placeFileCommands(file);
    bar->addMenu(QStringLiteral("&Edit"))->setObjectName(QStringLiteral("Edit1"));
    bar->addMenu(QStringLiteral("&View"))->setObjectName(QStringLiteral("View1"));
    QMenu *prefs = bar->addMenu(QStringLiteral("&Preferences"));
    prefs->setObjectName(QStringLiteral("Preferences1"));
    prefs->addSeparator();
    QMenu *splash = prefs->addMenu(QStringLiteral("Splash Screen"));
    splash->setObjectName(QStringLiteral("SplashScreen1"));
    m_commands->place(splash, {QStringLiteral("Preferences.SplashOnTop"),
                               QStringLiteral("Preferences.SplashShow"),
                               QStringLiteral("Preferences.SplashNone")});
    // The check marks are read afresh whenever the submenu is about to show, so the command
    // handlers need not keep them in step with the stored value.
    connect(splash, &QMenu::aboutToShow, this,
            [this] { runGuarded([this] { SplashScreen1Click(); }); });
    m_documents->placePreferenceCommands(prefs);
    bar->addMenu(QStringLiteral("&Help"))->setObjectName(QStringLiteral("Help1"));
}

// resize takes a size without the window frame and move a position with it, the same measures
// currentFormState saves. Mixing the two would shift or grow the window by its frame from one run
// to the next.
void TQuillsetMainForm::restoreWindowState()
{
    m_restored = shell::readFormState(store());
    const shell::FormState &s = m_restored.state;
    resize(s.width, s.height);
    if (m_restored.hasPosition)
        move(s.left, s.top);
    LeftPanel->setVisible(s.leftPanelVisible);
    // The second pane gets the rest of the width, but at least 1: a window of 800 with a panel of
    // 200 gives 200 and 600, and a panel of 900 gives 900 and 1. QSplitter shares out any
    // difference from its real width.
    SplitIt2->setSizes({s.panel2Width, std::max(1, s.width - s.panel2Width)});
    SplitIt1->setSizes({s.panel11Width, std::max(1, s.width - s.panel11Width)});
    // The toolbar positions are restored by the toolbars themselves.
}

// Uses the state read during construction, where the size was already set, so a maximised window
// has that size to return to.
void TQuillsetMainForm::showRestored()
{
    if (m_restored.state.maximized)
        showMaximized();
    else
        showNormal();
}

void TQuillsetMainForm::activateFromAnotherInstance()
{
    // show() alone would leave a minimised window minimised, so that state is undone first.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    // A modal dialog blocks input to this window, so it is raised after it; otherwise the window
    // could cover the very dialog the user has to answer.
    if (QWidget *popup = QApplication::activeModalWidget(); popup && popup != this) {
        popup->raise();
        popup->activateWindow();
    }
    Q_EMIT activated();
}

void TQuillsetMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    runGuarded([this] { FormShow(); });
}

// Comes with each showEvent, so the work meant for once is guarded: after the first pass m_splash
// is null and m_firstShow is false.
void TQuillsetMainForm::FormShow()
{
    if (m_splash) {
        m_splash->hide();
        // deleteLater keeps the splash alive until control is back in the event loop, so that
        // events under way for it still find an object.
        m_splash->deleteLater();
        m_splash = nullptr;
    }
    if (!m_firstShow)
        return;
    m_firstShow = false;
    firstShowTasks();
}

// The order decides who gets document slots first: autosaved documents, then the file from the
// command line, then leftovers.
void TQuillsetMainForm::firstShowTasks()
{
    setAcceptDrops(true);
    m_documents->recoverAutosavedDocuments();
    m_documents->openCommandLineFile(m_commandLine);
    m_documents->recoverLeftovers();
}

void TQuillsetMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasUrls()) {
        // One local file among the URLs is enough to accept the drag. dropEvent sorts them again,
        // so a web link dropped together with a file opens just the file.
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

shell::FormState TQuillsetMainForm::currentFormState() const
{
    shell::FormState s;
    s.maximized = isMaximized();
    const QRect frame = frameGeometry();
    s.left = frame.left();
    s.top = frame.top();
    s.width = width();
    s.height = height();
    // isHidden tells whether the panel itself was switched off; isVisible would also be false
    // while the window around it is not on screen.
    s.leftPanelVisible = !LeftPanel->isHidden();
    const QList<int> panels = SplitIt2->sizes();
    // sizes() lists the panes from left to right, so entry 0 is the left one; the panel's own
    // width stands in if the list is empty.
    s.panel2Width = panels.value(0, LeftPanel->width());
    const QList<int> top = SplitIt1->sizes();
    s.panel11Width = top.value(0, ToolbarPanel->width());
    s.panel11Visible = !ToolbarPanel->isHidden();
    return s;
}

// The geometry is stored before the documents are asked, so it is kept even when the close is
// refused. CloseRefused is cleared first, so that a refusal from an earlier attempt cannot block
// this one.
bool TQuillsetMainForm::FormCloseQuery()
{
    shell::writeFormState(store(), currentFormState());
    CloseRefused = false;
    closeAllDocuments();
    return !CloseRefused;
}

void TQuillsetMainForm::FormClose()
{
    shell::restoreBrowserSettings(store(), m_browserSettings);
}

void TQuillsetMainForm::closeEvent(QCloseEvent *event)
{
    bool allowed = true;
    runGuarded([&] { allowed = FormCloseQuery(); });
    if (!allowed) {
        event->ignore();
        return;
    }
    // The browser settings go back once the close is allowed; after a refusal the window runs on
    // with the settings it took over.
    runGuarded([this] { FormClose(); });
    event->accept();
}

void TQuillsetMainForm::closeAllDocuments()
{
    m_documents->CloseAll1Click();
}

void TQuillsetMainForm::runExitPrompts()
{
    m_documents->runExitPrompts();
}

// Deals with unsaved documents before the window starts to close. close() then leads through
// closeEvent to FormCloseQuery, which clears the flag again and closes the documents still open.
void TQuillsetMainForm::Exit1Click()
{
    CloseRefused = false;
    runExitPrompts();
    if (CloseRefused)
        return;
    close();
}

void TQuillsetMainForm::SplashScreen1Click()
{
    const QString value = shell::readSplashScreenValue(store());
    const std::pair<const char *, const char *> items[] = {
        {"Preferences.SplashOnTop", keys::SplashOnTop},
        {"Preferences.SplashShow", keys::SplashOrdinary},
        {"Preferences.SplashNone", keys::SplashNone}};
    // The stored text is compared with the value of each item, so a value that equals none of the
    // three leaves them all unchecked.
    for (const auto &[id, stored] : items)
        m_commands->action(QString::fromLatin1(id))
            ->setChecked(value == QString::fromLatin1(stored));
}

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

} // namespace vm::app
