/*
 * Connects the preview to the main window: its commands and menus, the internal browser, two
 * external browsers and the row of application buttons. To show a document it saves where needed,
 * builds a page in a temporary folder, then lets openArea cover the document area and
 * TIntBrowserArea load the page. openArea records what it disabled, hid or resized, and
 * closeInternalBrowser uses these records to put the window back, so the two must be changed
 * together. Options live in the settings and are read when needed; the table view and browser size
 * last only as long as the objects.
 */
#include "app/preview/PreviewCommands.h"

#include "app/common/ButtonPageHost.h"
#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/DocumentSave.h"
#include "app/common/ErrorReporting.h"
#include "app/common/ThemeIcons.h"
#include "app/common/UserInteraction.h"
#include "app/preview/HTMLISPSelect.h"
#include "app/preview/InternalBrowser.h"
#include "app/preview/PreviewCommandIds.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/filepanel/FilePanel.h"
#include "core/common/AtomicWrite.h"
#include "core/imagemap/ImageSize.h"
#include "core/preview/AppCommandLine.h"
#include "core/preview/BrowserSize.h"
#include "core/preview/PicturePages.h"
#include "core/preview/PreviewPage.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QToolButton>
#include <QUrl>

#include <iterator>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

constexpr int appsPage = 11;

// The commands that stay usable while the internal browser is open: none of them changes a
// document.
constexpr const char *keptWhileBrowsing[] = {"View.", "Preferences.", "ButtonBar.", "Preview.",
                                             "FilePanel."};

// "File.Exit" is compared whole, so the other "File." commands are not kept. The dot in each
// prefix matters: "FilePanel.Copy" passes through "FilePanel.", while "File.Save" matches no
// prefix and is disabled.
bool keptWhileOpen(const QString &id)
{
    if (id == u"File.Exit"_s)
        return true;
    for (const char *prefix : keptWhileBrowsing)
        if (id.startsWith(QLatin1StringView(prefix)))
            return true;
    return false;
}

const QString saveBeforeViewing = u"File needs to be saved before viewing.\r\nSave it now?"_s;
// The second browser's question, as it has always been spelt.
const QString saveBeforeVeiwing = u"File needs to be saved before veiwing.\r\nSave it now?"_s;

// Slots count from 0 but stored names from AppButtonFirstNumber: slot 0 gets the prefix followed
// by that number, slot 1 the prefix and the next. storedApp and AppButton1Click must both use
// this, or a button would not find its own values.
QString appValueName(const char *prefix, int slot)
{
    return QString::fromLatin1(prefix) + QString::number(keys::AppButtonFirstNumber + slot);
}

// A document without a file can have a caption in place of its path, so an empty path is not the
// only sign.
bool isUntitled(const QString &path)
{
    return path.isEmpty() || workspace::isUntitledCaption(path);
}

} // namespace

PreviewCommands::PreviewCommands(ButtonPageHost &window, CommandRegistry &commands,
                                 DocumentCommands &documents, FilePanelCommands &filePanel,
                                 const PreviewRegions &regions)
    : QObject(window.hostWindow()), m_window(window), m_commands(commands), m_documents(documents),
      m_filePanel(filePanel), m_regions(regions)
{
    // The folders of runs that were killed before they could remove theirs.
    preview::PreviewFolder::removeLeftoverFolders();

    BrowserLockTimer.setSingleShot(true);
    BrowserLockTimer.setInterval(BrowserLockMs);
    connect(&BrowserLockTimer, &QTimer::timeout, this, &PreviewCommands::BrowserLockTimerTimer);

    m_area = new TIntBrowserArea(m_regions.documentArea);
    m_area->hide();
    // The area shares its grid cell with whatever stands in the document area, so openArea has to
    // hide the other widgets before showing it.
    if (auto *grid = qobject_cast<QGridLayout *>(m_regions.documentArea->layout()))
        grid->addWidget(m_area, 0, 0);
    // No view exists yet; the area remembers the state and applies it when the first page is
    // shown.
    m_area->setWorkOffline(settings::read(keys::UserOffline));
    connect(m_area, &TIntBrowserArea::statusTextChanged, this, [this](const QString &text) {
        // The second status panel shows document information while the browser is closed, so
        // hovered links are written there only while it is open.
        if (m_open && m_regions.statusPanels.size() > 1)
            m_regions.statusPanels[1]->setText(text);
    });

    m_ispSelect = new TISPSelectForm(window.hostWindow());
    connect(&m_filePanel, &FilePanelCommands::pictureChosen, this,
            [this](const QString &path, bool asBackground) {
                runGuarded([&] { showPicture(path, asBackground); });
            });
    buildCommands();
}

PreviewCommands::~PreviewCommands() = default;

// Ends the short lock that openForDocument sets. Until then IntBrowserButtonClick ignores the
// command altogether, so a double click on the button does not open the browser and close it at
// once.
void PreviewCommands::BrowserLockTimerTimer()
{
    BrowserLockTimer.stop();
    m_locked = false;
}

QString PreviewCommands::previewFolder() const
{
    // Empty unless a preview has made the folder; closeInternalBrowser drops it again.
    return m_folder ? m_folder->path() : QString();
}

void PreviewCommands::buildCommands()
{
    CommandRegistry &c = m_commands;
    // This command is not marked needsDocument, because it also closes the browser, which may be
    // showing a picture with no document open. openForDocument tests for a document itself.
    c.add({.id = ids::PreviewInternalBrowser,
           .text = u"Internal &Browser"_s,
           .shortcuts = {QKeySequence(Qt::Key_F9)},
           .handler = [this] { IntBrowserButtonClick(QGuiApplication::keyboardModifiers()); }});
    c.action(ids::PreviewInternalBrowser)->setIcon(themedIcon(u"internet-web-browser"_s));
    c.add({.id = ids::PreviewBrowser1,
           .text = u"Browser &1"_s,
           .handler = [this] { IEButtonClick(); },
           .needsDocument = true});
    c.add({.id = ids::PreviewBrowser2,
           .text = u"Browser &2"_s,
           .handler = [this] { NavigatorButtonClick(); },
           .needsDocument = true});
    // The group lets one size be checked at a time. The widths here must agree with those in
    // updateSizeChecks, which finds the checked item by comparing numbers.
    auto *sizes = new QActionGroup(this);
    const std::pair<const char *, std::pair<const char *, int>> sizeItems[] = {
        {ids::PreviewSize1024, {"&1024x768", 1024}}, {ids::PreviewSize800, {"&800x600", 800}},
        {ids::PreviewSize640, {"&640x480", 640}},    {ids::PreviewSizeWebTv, {"&WebTV", 540}},
        {ids::PreviewSizeNormal, {"&Normal", 0}},
    };
    for (const auto &[id, item] : sizeItems) {
        const int width = item.second;
        sizes->addAction(c.add({.id = id,
                                .text = QString::fromLatin1(item.first),
                                .handler = [this, width] { setTargetWidth(width); },
                                .checkable = true}));
    }
    // Matches the area's initial target width of 0.
    c.action(ids::PreviewSizeNormal)->setChecked(true);
    c.add({.id = ids::PreviewTableBorders,
           .text = u"&Borders"_s,
           .handler = [this] { Borders1Click(); },
           .checkable = true});
    c.add({.id = ids::PreviewTableBackground,
           .text = u"B&ackground"_s,
           .handler = [this] { Background1Click(); },
           .checkable = true});
    c.add({.id = ids::PreviewTableNormal,
           .text = u"&Normal"_s,
           .handler = [this] { Normal3Click(); },
           .checkable = true});
    c.add({.id = ids::PreviewPermanentSave,
           .text = u"Permanent Save on &Viewing"_s,
           .handler = [this] { PermanentSaveonViewing1Click(); },
           .checkable = true});
    c.add({.id = ids::PreviewPrePublish,
           .text = u"&Pre-publish files"_s,
           .handler = [this] { Prepublishfiles1Click(); },
           .checkable = true});
    c.add({.id = ids::PreviewFullSize,
           .text = u"Show &Browser Full Size"_s,
           .handler = [this] { ShowBrowserFullSize1Click(); },
           .checkable = true});
    c.add({.id = ids::PreviewWorkOffline,
           .text = u"Work &Offline"_s,
           .handler = [this] { WorkOffline1Click(); },
           .checkable = true});
    c.add({.id = ids::PreviewDisplayImages, .text = u"&Display Images"_s, .checkable = true});
    c.action(ids::PreviewDisplayImages)->setVisible(false);
    c.add({.id = ids::PreviewSetupBrowser1, .text = u"&Browser 1..."_s, .handler = [this] {
               SetupIEClick();
           }});
    c.add({.id = ids::PreviewSetupBrowser2, .text = u"B&rowser 2..."_s, .handler = [this] {
               SetupNetscapeNavigatorClick();
           }});
    // These check marks only mirror the settings. The click handlers flip the stored value and
    // then set the mark from it, so a mark that has gone stale cannot reverse an option.
    c.action(ids::PreviewPermanentSave)->setChecked(settings::read(keys::PermSave));
    c.action(ids::PreviewPrePublish)->setChecked(settings::read(keys::PrePublish));
    c.action(ids::PreviewFullSize)->setChecked(settings::read(keys::BrowserFullSize));
    c.action(ids::PreviewWorkOffline)->setChecked(settings::read(keys::UserOffline));
    updateTableChecks();

    c.menu(SharedMenu::Preferences).add(MenuGroup::PreferencesPreview, [this](QMenu &menu) {
        QMenu *setup = menu.addMenu(u"&Setup"_s);
        setup->setObjectName(u"Setup1"_s);
        m_commands.place(setup, {ids::PreviewSetupBrowser1, ids::PreviewSetupBrowser2});
    });
}

void PreviewCommands::fillBrowserMenu(QMenu &menu)
{
    m_commands.place(&menu, {ids::PreviewBrowser1, ids::PreviewBrowser2, MenuSeparator});
    QMenu *size = menu.addMenu(u"&Set Browser Size"_s);
    size->setObjectName(u"SetBrowserSize1"_s);
    m_commands.place(size, {ids::PreviewSize1024, ids::PreviewSize800, ids::PreviewSize640,
                            ids::PreviewSizeWebTv, ids::PreviewSizeNormal});
    // Which sizes are available depends on the screen at the time, so they are worked out whenever
    // the menu opens.
    connect(size, &QMenu::aboutToShow, this,
            [this] { runGuarded([this] { SetBrowserSizeMenuPopup(); }); });
    QMenu *tables = menu.addMenu(u"View &Tables"_s);
    tables->setObjectName(u"ShowTables1"_s);
    m_commands.place(
        tables, {ids::PreviewTableBorders, ids::PreviewTableBackground, ids::PreviewTableNormal});
    connect(tables, &QMenu::aboutToShow, this,
            [this] { runGuarded([this] { ShowTables1Click(); }); });
    m_commands.place(&menu, {MenuSeparator, ids::PreviewPermanentSave, ids::PreviewPrePublish,
                             ids::PreviewFullSize, MenuSeparator, ids::PreviewWorkOffline,
                             ids::PreviewDisplayImages});
    connect(&menu, &QMenu::aboutToShow, this, [this] { runGuarded([this] { Browser1Click(); }); });
}

// ---- The internal browser -------------------------------------------------------------------

bool PreviewCommands::ensureFolder()
{
    // One folder serves the built pages and the picture page until the browser closes, so calls
    // after the first find it in place. On failure the message has been shown here, and callers
    // just return.
    if (m_folder)
        return true;
    auto made = preview::PreviewFolder::create();
    if (!made) {
        showMessage(errorText(made.error()), MessageIcon::Error);
        return false;
    }
    m_folder = std::move(made.value());
    return true;
}

// Works as a switch: closes an open browser, otherwise opens it for the active document. The lock
// is tested first and so holds back closing as well as opening.
void PreviewCommands::IntBrowserButtonClick(Qt::KeyboardModifiers modifiers)
{
    if (m_locked)
        return;
    if (m_open) {
        closeInternalBrowser();
        return;
    }
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::AltModifier;
    // Both keys are needed to be asked for a name: Ctrl alone leaves only one of the two bits and
    // gives false, while Ctrl+Alt+Shift gives true because Shift is masked out. The answer has an
    // effect only when pre-publishing is on.
    openForDocument((modifiers & both) == both);
}

void PreviewCommands::openForDocument(bool chooseIsp)
{
    DocumentSlots &ds = m_documents.documentSlots();
    if (!ds.SlotInUse())
        return;
    const int slot = ds.activeSlot();
    // An untitled document must get a file first, so the question comes even if nothing was
    // changed. One with a file is saved without a question, and only when it is modified and
    // PermSave is on.
    if (isUntitled(ds.filePath())) {
        if (ask(saveBeforeViewing, MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
            return;
        if (!m_documents.SaveDocument(slot, false, false))
            return;
    } else if (ds.isModified() && settings::read(keys::PermSave)) {
        if (!m_documents.SaveDocument(slot, false, false))
            return;
    }
    // Read after saving, since the save is what gives an untitled document its path.
    const QString pagePath = ds.filePath(slot);
    preview::PreviewRequest request;
    request.pagePath = pagePath;
    request.prePublish = settings::read(keys::PrePublish);
    request.tables = m_tables;
    if (request.prePublish) {
        QString matchFolder;
        if (chooseIsp) {
            const std::optional<QString> chosen = m_ispSelect->choose();
            // Cancel ends the whole preview. Choosing "[none]" gives an empty name and goes on,
            // just as if no question had been asked.
            if (!chosen)
                return;
            matchFolder = *chosen;
        }
        request.options = preview::previewPublishOptions(pagePath, matchFolder);
        // The editor's text goes along with the request, so changes left unsaved with PermSave off
        // are still handed to the build.
        request.editorText = ds.text(slot);
    }
    if (!ensureFolder())
        return;
    // The page is built before the window is touched: when this fails, the documents stay in view
    // and no command has been disabled.
    const Result<preview::BuiltPreview> built =
        preview::buildPreviewPage(request, m_folder->path());
    if (!built) {
        showMessage(errorText(built.error()), MessageIcon::Error);
        return;
    }
    // An error in the page's codes is reported but does not stop the preview; the built page is
    // still shown.
    if (built->codeError)
        showMessage(*built->codeError, MessageIcon::Error);
    m_locked = true;
    BrowserLockTimer.start();
    openArea(false, true);
    // Must come before navigate. The scheme handler answers the load of pagePath with whatever
    // built file it holds at that moment, which could otherwise be that of an earlier preview.
    m_area->setPreviewedPage(pagePath, built->builtFile);
    m_area->navigate(TIntBrowserArea::previewUrl(pagePath), pagePath);
}

void PreviewCommands::openArea(bool fullPanel, bool hideFilePanel)
{
    // The window is changed and recorded only at the first opening. A picture chosen while the
    // browser is open comes here again, and a second record would take the changed widths and
    // hidden widgets for the normal ones.
    if (!m_open) {
        m_open = true;
        QWidget *window = m_window.hostWindow();
        for (QAction *action : window->findChildren<QAction *>(Qt::FindDirectChildrenOnly)) {
            const QString id = action->objectName();
            // Command actions are known by the dot in their object names. Only those enabled now
            // are noted, so closing does not enable one that was already disabled.
            if (id.contains(u'.') && !keptWhileOpen(id) && action->isEnabled()) {
                action->setEnabled(false);
                m_disabled.append(action);
            }
        }
        m_panelLooks.clear();
        for (int i = 0; i < m_regions.statusPanels.size(); ++i) {
            QLabel *panel = m_regions.statusPanels[i];
            // Has to be recorded before the changes below. Of six panels, index 1 is set to 500
            // wide for link addresses, 2 to 4 are hidden, and 0 and 5 stay as they are.
            m_panelLooks.append({panel->minimumWidth(), panel->maximumWidth(), panel->isHidden()});
            if (i == 1)
                panel->setFixedWidth(500);
            else if (i >= 2 && i <= 4)
                panel->hide();
        }
        m_hidden.clear();
        QList<QWidget *> covered =
            m_regions.documentArea->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        covered.append(m_regions.buttonsPagePanel);
        for (QWidget *w : std::as_const(covered)) {
            // isHidden tells whether a widget itself was hidden, not whether it can be seen on
            // screen. Widgets hidden earlier are left out of m_hidden, so they do not appear when
            // the browser closes.
            if (w && w != m_area && !w->isHidden()) {
                w->hide();
                m_hidden.append(w);
            }
        }
        m_area->show();
        m_area->raise();
        setOpenLook(true);
    }
    // Stands outside the first-opening block, so a document page or background shown after a plain
    // picture can still hide the left panel. Once hidden it fails the isHidden test and is not
    // recorded twice.
    if (hideFilePanel && settings::read(keys::BrowserFullSize) && m_regions.leftPanel &&
        !m_regions.leftPanel->isHidden()) {
        m_regions.leftPanel->hide();
        m_hidden.append(m_regions.leftPanel);
    }
    m_area->setFullPanel(fullPanel);
    // Also makes the view if this is the first page shown.
    m_area->focusView();
}

// Undoes openArea from its records. Does nothing when the browser is closed, so it can be called
// without a test.
void PreviewCommands::closeInternalBrowser()
{
    if (!m_open)
        return;
    // Cleared first, so that a late link text from the page is no longer written into the status
    // panel.
    m_open = false;
    // The pointers turn null when an action is deleted in the meantime, hence the test.
    // updateCommandStates comes after the loop, so that the states it sets are not overwritten by
    // the enabling here.
    for (const QPointer<QAction> &action : std::as_const(m_disabled))
        if (action)
            action->setEnabled(true);
    m_disabled.clear();
    m_documents.updateCommandStates();
    // setFixedWidth changed both the minimum and the maximum, so both are put back. The double
    // bound keeps the indexes inside the panels and their records alike.
    for (int i = 0; i < m_regions.statusPanels.size() && i < m_panelLooks.size(); ++i) {
        QLabel *panel = m_regions.statusPanels[i];
        panel->setMinimumWidth(m_panelLooks[i].minimumWidth);
        panel->setMaximumWidth(m_panelLooks[i].maximumWidth);
        panel->setHidden(m_panelLooks[i].hidden);
    }
    if (m_regions.statusPanels.size() > 1)
        m_regions.statusPanels[1]->clear();
    // The page is left before m_folder is dropped below, so the browser is not still showing files
    // that are being removed.
    m_area->clear();
    m_area->hide();
    m_area->setFullPanel(false);
    for (const QPointer<QWidget> &w : std::as_const(m_hidden))
        if (w)
            w->show();
    m_hidden.clear();
    m_documents.refreshStatusBar();
    // The built pages and the picture page go with their folder.
    m_folder.reset();
    setOpenLook(false);
    // openArea gave the keyboard to the browser view; it returns to the editor if there is one.
    if (TDocumentEditor *editor = m_documents.documentSlots().GetEditor())
        editor->setFocus();
}

void PreviewCommands::setOpenLook(bool open)
{
    QAction *button = m_commands.action(ids::PreviewInternalBrowser);
    button->setToolTip(open ? u"Close Internal Browser"_s : u"Internal Browser"_s);
    button->setIcon(themedIcon(open ? u"window-close"_s : u"internet-web-browser"_s));
}

// Writes a small page around the picture into the preview folder and shows that, either as a
// picture or as a page background. No document is needed and the lock is not set.
void PreviewCommands::showPicture(const QString &path, bool asBackground)
{
    if (!ensureFolder())
        return;
    QString page;
    if (asBackground) {
        page = preview::backgroundPage(path);
    } else {
        // Stays at its default when the format is not recognised or the size cannot be read. The
        // second case is reported, but the picture page is still made.
        imagemap::ImageDimensions size;
        if (const auto format = imagemap::formatForPath(path)) {
            const Result<imagemap::ImageDimensions> read = imagemap::readImageSize(path, *format);
            if (read)
                size = read.value();
            else
                showMessage(read.error().message, MessageIcon::Error);
        }
        page = preview::picturePage(path, size.width, size.height);
    }
    // The name is fixed, so each picture replaces the page of the one before.
    const QString pageFile = m_folder->filePath(QString::fromLatin1(preview::PicturePageName));
    if (Status written = common::writeFileAtomically(pageFile, preview::pageBytes(page));
        !written) {
        showMessage(errorText(written.error()), MessageIcon::Error);
        return;
    }
    // A plain picture takes the full panel and leaves the file panel in reach for choosing the
    // next one. A background is shown at the chosen browser size, and the left panel goes if
    // BrowserFullSize is on.
    openArea(!asBackground, asBackground);
    // For a plain picture the history gets the picture's own path, not that of the page written
    // around it.
    m_area->navigate(QUrl::fromLocalFile(pageFile), asBackground ? pageFile : path);
}

// ---- Options --------------------------------------------------------------------------------

void PreviewCommands::setTargetWidth(int width)
{
    m_area->setTargetWidth(width);
    updateSizeChecks();
}

void PreviewCommands::updateSizeChecks()
{
    // Marks come from the area's width, not from the click: a width of 540 checks WebTV and clears
    // the rest, and a width missing from this list would leave nothing checked.
    const std::pair<const char *, int> items[] = {{ids::PreviewSize1024, 1024},
                                                  {ids::PreviewSize800, 800},
                                                  {ids::PreviewSize640, 640},
                                                  {ids::PreviewSizeWebTv, 540},
                                                  {ids::PreviewSizeNormal, 0}};
    for (const auto &[id, width] : items)
        m_commands.action(id)->setChecked(m_area->targetWidth() == width);
}

void PreviewCommands::SetBrowserSizeMenuPopup()
{
    // Only the two largest sizes depend on the screen; 640, WebTV and Normal are not tested here.
    const int screen = m_area->screenWidth();
    m_commands.action(ids::PreviewSize1024)
        ->setEnabled(preview::targetWidthAvailable(1024, screen));
    m_commands.action(ids::PreviewSize800)->setEnabled(preview::targetWidthAvailable(800, screen));
    updateSizeChecks();
}

void PreviewCommands::updateTableChecks()
{
    m_commands.action(ids::PreviewTableBorders)->setChecked(m_tables.borders);
    m_commands.action(ids::PreviewTableBackground)->setChecked(m_tables.background);
    // Normal has no state of its own and is checked when no table option is on. Clicking it while
    // it is checked would clear its mark, so the click handlers finish by setting all three again.
    m_commands.action(ids::PreviewTableNormal)->setChecked(!m_tables.any());
}

void PreviewCommands::Borders1Click()
{
    // Borders and background can be on together. The change reaches a page only when
    // openForDocument next copies m_tables into its request; the page on show stays as it is.
    m_tables.borders = !m_tables.borders;
    updateTableChecks();
}

void PreviewCommands::Background1Click()
{
    m_tables.background = !m_tables.background;
    updateTableChecks();
}

void PreviewCommands::Normal3Click()
{
    m_tables = {};
    updateTableChecks();
}

void PreviewCommands::ShowTables1Click()
{
    updateTableChecks();
}

void PreviewCommands::WorkOffline1Click()
{
    // The setting, the check mark and the area's interceptor are changed together, so an open
    // browser follows at once for its next requests.
    const bool offline = !settings::read(keys::UserOffline);
    settings::write(keys::UserOffline, offline);
    m_commands.action(ids::PreviewWorkOffline)->setChecked(offline);
    m_area->setWorkOffline(offline);
}

void PreviewCommands::Browser1Click()
{
    // Read again whenever the menu opens, so the marks follow a setting that was changed
    // elsewhere.
    m_commands.action(ids::PreviewWorkOffline)->setChecked(settings::read(keys::UserOffline));
    m_commands.action(ids::PreviewDisplayImages)
        ->setChecked(settings::read(keys::DisplayInlineImages) ==
                     QLatin1StringView(keys::DisplayInlineImagesYes));
}

void PreviewCommands::PermanentSaveonViewing1Click()
{
    // Decides whether openForDocument saves a modified document that has a file, and whether
    // externalBrowser asks before saving an untitled one for browser 1.
    const bool on = !settings::read(keys::PermSave);
    settings::write(keys::PermSave, on);
    m_commands.action(ids::PreviewPermanentSave)->setChecked(on);
}

void PreviewCommands::Prepublishfiles1Click()
{
    const bool on = !settings::read(keys::PrePublish);
    settings::write(keys::PrePublish, on);
    m_commands.action(ids::PreviewPrePublish)->setChecked(on);
}

void PreviewCommands::ShowBrowserFullSize1Click()
{
    // Read by openArea only, so a browser that is already open keeps the left panel as it is until
    // another page is shown.
    const bool on = !settings::read(keys::BrowserFullSize);
    settings::write(keys::BrowserFullSize, on);
    m_commands.action(ids::PreviewFullSize)->setChecked(on);
}

// ---- External browsers ----------------------------------------------------------------------

QString PreviewCommands::browserUnknownMessage(int browser)
{
    const QString name = u"Browser %1"_s.arg(browser);
    return name + u" location not known. Please\r\nchoose 'Preferences/Setup/"_s + name +
           u"'\r\nfrom the main menu and then try again."_s;
}

QString PreviewCommands::cannotStartMessage(const QString &program, const QString &reason)
{
    return u"Cannot start "_s + program + u"\r\n"_s + reason;
}

bool PreviewCommands::startProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The program runs detached and outlives this application. Program and arguments are passed
    // separately, so a path with spaces needs no quoting.
    if (process.startDetached())
        return true;
    QString reason = process.errorString();
    // QProcess answers "Unknown error" when it has recorded none, which would tell the user
    // nothing, so a plain sentence takes its place.
    if (reason.isEmpty() || reason == u"Unknown error"_s)
        reason = u"The program could not be started."_s;
    showMessage(cannotStartMessage(program, reason), MessageIcon::Error);
    return false;
}

void PreviewCommands::IEButtonClick()
{
    externalBrowser(1);
}

void PreviewCommands::NavigatorButtonClick()
{
    externalBrowser(2);
}

void PreviewCommands::externalBrowser(int browser)
{
    DocumentSlots &ds = m_documents.documentSlots();
    if (!ds.SlotInUse())
        return;
    const int slot = ds.activeSlot();
    const bool untitled = isUntitled(ds.filePath());
    // An external browser reads the file itself, so an untitled or modified document is always
    // saved first, or the launch is given up.
    if (untitled || ds.isModified()) {
        // The question comes only for an untitled document with changes: always for browser 2, for
        // browser 1 only with PermSave on. A modified document that has a file is saved without
        // being asked about.
        const bool askFirst =
            untitled && ds.isModified() && (browser == 2 || settings::read(keys::PermSave));
        if (askFirst && ask(browser == 2 ? saveBeforeVeiwing : saveBeforeViewing,
                            MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
            return;
        if (!m_documents.SaveDocument(slot, false, false))
            return;
    }
    // Taken after the save, which may have given the document its path, and made absolute so that
    // it does not depend on the started program's working folder.
    const QString path = QFileInfo(ds.filePath(slot)).absoluteFilePath();
    const QString program = settings::read(browser == 1 ? keys::Ie3Path : keys::NetscapePath);
    // With no program set, the desktop's own handler for the file is tried; the hint about the
    // setup menu appears only when that fails too.
    if (program.trimmed().isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            showMessage(browserUnknownMessage(browser), MessageIcon::Information);
        return;
    }
    startProgram(program, {path});
}

void PreviewCommands::SetupIEClick()
{
    setupBrowser(1);
}

void PreviewCommands::SetupNetscapeNavigatorClick()
{
    setupBrowser(2);
}

void PreviewCommands::setupBrowser(int browser)
{
    // The same key is read for the starting folder and written at the end, so the two browsers
    // cannot get mixed up. Cancelling the dialog leaves the stored path alone.
    const keys::StringValue &key = browser == 1 ? keys::Ie3Path : keys::NetscapePath;
    const QString current = settings::read(key);
    FileDialogRequest request;
    request.caption = u"Browser %1 Path"_s.arg(browser);
    if (!current.isEmpty()) {
        request.folder = QFileInfo(current).absolutePath();
        request.fileName = QFileInfo(current).fileName();
    }
    request.filters = {u"All Files (*)"_s};
    const auto answer = userInteraction().openFileDialog(request);
    if (answer && !answer->paths.isEmpty())
        settings::write(key, answer->paths.first());
}

// ---- Application buttons --------------------------------------------------------------------

AppButtonValues PreviewCommands::storedApp(int slot) const
{
    // Values are read anew at each call, so a button shows and runs what is stored now. If the key
    // does not exist, all four parts stay empty, which callers treat as an unused button.
    AppButtonValues values;
    settings::Registry registry;
    if (!registry.openKey(settings::keyText(keys::AppsKey), false))
        return values;
    values.commandLine = registry.readString(appValueName(keys::AppCmdLinePrefix, slot));
    values.hint = registry.readString(appValueName(keys::AppHintPrefix, slot));
    values.text = registry.readString(appValueName(keys::ButtonTextPrefix, slot));
    values.glyph = registry.readString(appValueName(keys::ButtonGlyphPrefix, slot));
    return values;
}

void PreviewCommands::placeButtons()
{
    for (int slot = 0; slot < keys::AppButtonCount; ++slot) {
        auto *b = new QToolButton;
        b->setObjectName(u"AppButton%1"_s.arg(slot + 1));
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(28, 28);
        connect(b, &QToolButton::clicked, this, [this, slot] {
            const bool ctrl = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
            runGuarded([&] { AppButton1Click(slot, ctrl); });
        });
        // A refused button has no parent yet and is deleted here. Stopping at the first refusal
        // keeps the index in AppButtons equal to the slot, which showAppButton relies on.
        if (!m_window.addToButtonPage(appsPage, b)) {
            delete b;
            return;
        }
        AppButtons.append(b);
        showAppButton(slot);
    }
}

void PreviewCommands::showAppButton(int slot)
{
    // value() gives null for a slot that has no button, so a page that took fewer buttons does no
    // harm.
    QToolButton *b = AppButtons.value(slot);
    if (!b)
        return;
    const AppButtonValues values = storedApp(slot);
    b->setToolTip(values.hint);
    QFont font = b->font();
    // A glyph counts only if its file exists; otherwise the button falls back to text. The text is
    // set beside an icon too, though the style shows only the icon.
    if (!values.glyph.isEmpty() && QFileInfo(values.glyph).isFile()) {
        b->setIcon(QIcon(values.glyph));
        b->setText(values.text.isEmpty() ? QString::number(slot + 1) : values.text);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        font.setBold(false);
    } else {
        b->setIcon(QIcon());
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // An unused slot shows its number, counted from 1: slot 2 gets a bold "3".
        if (values.text.isEmpty()) {
            b->setText(QString::number(slot + 1));
            font.setBold(true);
        } else {
            b->setText(values.text.left(AppButtonTextMax));
            font.setBold(false);
            // Worked out from the application's default font, not the button's, so repeated calls
            // do not shrink it further. A default of 9 points gives 7, and one of 7 gives 6, the
            // lower limit.
            font.setPointSizeF(std::max(6.0, QFont().pointSizeF() - 2));
        }
    }
    b->setFont(font);
}

void PreviewCommands::AppButton1Click(int slot, bool ctrl)
{
    const AppButtonValues values = storedApp(slot);
    // Ctrl, or a button with no command yet, opens the form instead of running anything.
    // Cancelling it changes nothing, and after a change the new command waits for the next click.
    if (ctrl || values.commandLine.trimmed().isEmpty()) {
        const auto outcome = TAppCmdForm::ask(m_window.hostWindow(), slot, values);
        if (!outcome)
            return;
        settings::Registry registry;
        if (registry.openKey(settings::keyText(keys::AppsKey), true)) {
            const std::pair<const char *, QString> parts[] = {
                {keys::AppCmdLinePrefix, outcome->values.commandLine},
                {keys::AppHintPrefix, outcome->values.hint},
                {keys::ButtonTextPrefix, outcome->values.text},
                {keys::ButtonGlyphPrefix, outcome->values.glyph}};
            for (const auto &[prefix, value] : parts) {
                // Delete removes all four values, so the slot reads as empty again; any other
                // choice writes all four, empty ones included.
                if (outcome->choice == TAppCmdForm::Choice::Delete)
                    registry.deleteValue(appValueName(prefix, slot));
                else
                    registry.writeString(appValueName(prefix, slot), value);
            }
        }
        // Reads the slot back from the settings, so the button shows what was really stored.
        showAppButton(slot);
        return;
    }
    preview::AppPlaceholders placeholders;
    const DocumentSlots &ds = m_documents.documentSlots();
    // An untitled document has no file to name, so documentPath keeps its default and the command
    // line is filled in without it.
    if (ds.SlotInUse() && !isUntitled(ds.filePath()))
        placeholders.documentPath = QFileInfo(ds.filePath()).absoluteFilePath();
    placeholders.selectedFiles = m_filePanel.selection();
    const std::optional<preview::AppCommand> command =
        preview::appCommand(values.commandLine, placeholders);
    // No command comes back when the line names no program; this is reported in the same form as a
    // failed start.
    if (!command) {
        showMessage(cannotStartMessage(values.commandLine, u"No program is named."_s),
                    MessageIcon::Error);
        return;
    }
    startProgram(command->program, command->arguments);
}

} // namespace vm::app
