/*
 * Runs the file side of the workspace: a drive box, a folder list, a mask box and a file list,
 * with the menu commands that act on them. A folder change from these controls ends in
 * DirectoryListBox1Change, which moves the process's current directory, the widgets and the stored
 * settings together. The text of the mask box is the mask in force, and the filter commands work
 * by rewriting it. Opening, saving and dropping pass through DocumentCommands and TagCommands. The
 * constructor builds the controls; restore must run afterwards to fill them from the settings.
 */
#include "app/workspace/filepanel/FilePanel.h"

#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/ErrorReporting.h"
#include "app/common/HTMLLocationForm.h"
#include "app/common/SuspendedUpdates.h"
#include "app/common/UserInteraction.h"
#include "app/common/WaitCursor.h"
#include "app/imagemap/GetImageSize.h"
#include "app/tags/TagCommands.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/filepanel/DirectoryListBox.h"
#include "app/workspace/filepanel/DriveComboBox.h"
#include "app/workspace/filepanel/FileListBox.h"
#include "app/workspace/filepanel/FileManagementCommands.h"
#include "app/workspace/filepanel/FilePanelCommandIds.h"
#include "app/workspace/filepanel/FileReportCommands.h"
#include "app/workspace/filepanel/HTMLCustomAmendedForm.h"
#include "app/workspace/filepanel/HTMLMaskForm.h"
#include "app/workspace/filepanel/HTMLMessageForm.h"
#include "core/common/AppPaths.h"
#include "core/shell/Registry.h"
#include "core/shell/RelativeReference.h"
#include "core/shell/Sessions.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace keys = vm::keys;
using workspace::FilterCommand;
using workspace::ModifiedSince;

namespace {

// Paths are kept with forward slashes inside this class and turned to the platform's form here,
// for messages, menu texts and the stored folder. Code that reads a stored path back has to
// reverse this with fromNativeSeparators, as restore does.
QString nativeFolder(const QString &folder)
{
    return QDir::toNativeSeparators(folder);
}

// A root folder already ends in a slash, so none is added: "C:/" and "a.htm" give "C:/a.htm",
// while "C:/web" and "a.htm" give "C:/web/a.htm".
QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

// The order of the calls matters. The menus are children of the list widgets and hold registered
// commands, so controls and commands come before buildMenus. The two helper objects are created
// before the menus but place their own entries only after the pop-ups exist.
FilePanelCommands::FilePanelCommands(QWidget *panel, CommandRegistry &commands,
                                     DocumentCommands &documents, TagCommands &tags,
                                     QObject *parent)
    : QObject(parent), m_panel(panel), m_commands(commands), m_documents(documents), m_tags(tags)
{
    buildControls(panel);
    buildCommands();
    m_fileManagement = new FileManagementCommands(*this, commands, documents, panel);
    m_fileReports = new FileReportCommands(*this, commands, documents, panel);
    buildMenus();
    m_fileManagement->placeInPopups();
    m_fileReports->placeInMenus();
    watchEditors();
    connect(&m_documents, &DocumentCommands::savedWithDialog, this,
            [this](const QString &path) { showSavedFile(path); });
    // The flag, not the check mark, is what a drop consults later; the mark is set from it here,
    // once buildCommands has registered the action.
    m_askForAltData = settings::read(keys::AskForAltData);
    m_commands.action(ids::PreferencesAskForAltData)->setChecked(m_askForAltData);
}

void FilePanelCommands::buildControls(QWidget *panel)
{
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    DriveComboBox1 = new TDriveComboBox(panel);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DirectoryListBox1 = new TDirectoryListBox(panel);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    FilterCombo = new QComboBox(panel);
    FilterCombo->setObjectName(QStringLiteral("FilterCombo"));
    // The box must be editable before its line edit is used further down: lineEdit() returns null
    // for a combo box that is not editable, and the event filter is installed on that line edit.
    FilterCombo->setEditable(true);
    FilterCombo->setInsertPolicy(QComboBox::NoInsert); // Enter is ours
    FilterCombo->setToolTip(QStringLiteral("File mask"));
    FilterCombo->setMaxVisibleItems(16);
    FileListBox1 = new TFileListBox(panel);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    FileListBox1->setIconSize(QSize(16, 16));
    DirectoryListBox1->setIconSize(QSize(16, 16));
    DirectoryListBox1->setContextMenuPolicy(Qt::CustomContextMenu);

    column->addWidget(DriveComboBox1);
    column->addWidget(DirectoryListBox1, 2);
    column->addWidget(FilterCombo);
    column->addWidget(FileListBox1, 3);

    // Slots that can fail run inside runGuarded, so that an error is dealt with there and does not
    // travel out through Qt's signal delivery. The arguments are captured by value, which leaves
    // each inner call with its own copy.
    connect(DriveComboBox1, &TDriveComboBox::driveChosen, this, [this](const QString &root) {
        runGuarded([this, root] { DriveComboBox1Change(root); });
    });
    connect(DirectoryListBox1, &TDirectoryListBox::folderOpened, this,
            [this](const QString &folder) {
                runGuarded([this, folder] { DirectoryListBox1Change(folder); });
            });
    connect(DirectoryListBox1, &TDirectoryListBox::directoryGone, this,
            [this](const QString &folder) {
                runGuarded([this, folder] { DirectoryListBox1Gone(folder); });
            });
    // This signal covers a mask picked from the list. Enter in the edit field takes another path,
    // through eventFilter to FilterComboEnter, because only typed masks may have to be added to
    // the list.
    connect(FilterCombo, &QComboBox::activated, this,
            [this] { runGuarded([this] { FilterComboClick(); }); });
    FilterCombo->lineEdit()->installEventFilter(this);
    connect(FileListBox1, &TFileListBox::entryActivated, this,
            [this] { runGuarded([this] { FileListBox1DblClick(false); }); });
    // Mouse presses on an item view are delivered to its viewport, not to the view itself, so a
    // filter on the list widgets would miss them.
    FileListBox1->viewport()->installEventFilter(this);
    DirectoryListBox1->viewport()->installEventFilter(this);
    // The states are worked out before the menu is shown, so it opens with the right entries
    // enabled, checked and visible. The position is in viewport coordinates, as Qt reports it for
    // scroll areas, hence the mapping through the viewport.
    connect(FileListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        runGuarded([this] { FileListBoxMenuPopup(); });
        FileListBoxMenu->popup(FileListBox1->viewport()->mapToGlobal(at));
    });
    connect(DirectoryListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) {
                // The submenu is filled here as well as on its own aboutToShow, since this call
                // also settles whether "Change To" is enabled. A disabled submenu cannot be
                // opened, so its own signal could not enable it again.
                rebuildChangeToMenu();
                DirectoryListBoxMenu->popup(DirectoryListBox1->viewport()->mapToGlobal(at));
            });
}

void FilePanelCommands::buildCommands()
{
    // Several actions exist twice, once for the View menu and once for the file pop-up, so that
    // each place can have its own text and check mark. Only the View twin carries the shortcut; Qt
    // treats one key sequence on two active actions as ambiguous and triggers neither. Both twins
    // lead to the same handler method.
    CommandRegistry &c = m_commands;
    c.add({.id = ids::FilePanelOpen, .text = u"&Open"_s, .handler = [this] {
               FileListBox1DblClick(false);
           }});
    c.add({.id = ids::FilePanelViewAsBackground,
           .text = u"View as &Background"_s,
           .handler = [this] { FileListBox1DblClick(true); }});
    c.add({.id = ids::FileViewAsBackground, .text = u"View as &Background"_s, .handler = [this] {
               ViewasBackground2Click();
           }});
    c.add({.id = ids::FilePanelHtmlOnly, .text = u"List &HTML only"_s, .handler = [this] {
               applyFilter(FilterCommand::HtmlOnly);
           }});
    c.add({.id = ids::ViewHtmlOnly,
           .text = u"&HTML  Files only"_s,
           .shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_H)},
           .handler = [this] { applyFilter(FilterCommand::HtmlOnly); }});
    c.add({.id = ids::FilePanelGifOnly, .text = u"&GIF"_s, .handler = [this] {
               applyFilter(FilterCommand::GifOnly);
           }});
    c.add({.id = ids::FilePanelJpgOnly, .text = u"&JPG"_s, .handler = [this] {
               applyFilter(FilterCommand::JpgOnly);
           }});
    c.add({.id = ids::FilePanelPngOnly, .text = u"&PNG"_s, .handler = [this] {
               applyFilter(FilterCommand::PngOnly);
           }});
    c.add({.id = ids::FilePanelBmpOnly, .text = u"&BMP"_s, .handler = [this] {
               applyFilter(FilterCommand::BmpOnly);
           }});
    c.add({.id = ids::FilePanelAllImagesOnly, .text = u"&All"_s, .handler = [this] {
               applyFilter(FilterCommand::AllImagesOnly);
           }});
    // The two Include Images entries send different commands, IncludeImagesView and
    // IncludeImagesPopup, so the filter rules can tell which menu was used. The multimedia and
    // Show All Files twins send one shared command each.
    c.add({.id = ids::ViewIncludeImages,
           .text = u"&Include Images"_s,
           .shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_G)},
           .handler = [this] { applyFilter(FilterCommand::IncludeImagesView); },
           .checkable = true});
    c.add({.id = ids::FilePanelIncludeImages,
           .text = u"Include &Images"_s,
           .handler = [this] { applyFilter(FilterCommand::IncludeImagesPopup); },
           .checkable = true});
    c.add({.id = ids::ViewIncludeMultimedia,
           .text = u"Include &Multimedia"_s,
           .shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_M)},
           .handler = [this] { applyFilter(FilterCommand::IncludeMultimedia); },
           .checkable = true});
    c.add({.id = ids::FilePanelIncludeMultimedia,
           .text = u"Include &Multimedia"_s,
           .handler = [this] { applyFilter(FilterCommand::IncludeMultimedia); },
           .checkable = true});
    c.add({.id = ids::ViewShowAllFiles,
           .text = u"&Show All Files"_s,
           .shortcuts = {QKeySequence(Qt::CTRL | Qt::Key_N)},
           .handler = [this] { applyFilter(FilterCommand::ShowAllFiles); },
           .checkable = true});
    c.add({.id = ids::FilePanelShowAllFiles,
           .text = u"&Show All Files"_s,
           .handler = [this] { applyFilter(FilterCommand::ShowAllFiles); },
           .checkable = true});
    c.add({.id = ids::FilePanelThisSession, .text = u"This Session"_s, .handler = [this] {
               selectModified(ModifiedSince::ThisSession);
           }});
    c.add({.id = ids::FilePanelToday, .text = u"Today"_s, .handler = [this] {
               selectModified(ModifiedSince::Today);
           }});
    c.add({.id = ids::FilePanelLast24Hours, .text = u"Last 24 hours"_s, .handler = [this] {
               selectModified(ModifiedSince::Last24Hours);
           }});
    c.add({.id = ids::FilePanelLast7Days, .text = u"Last 7 days"_s, .handler = [this] {
               selectModified(ModifiedSince::Last7Days);
           }});
    c.add({.id = ids::FilePanelLast30Days, .text = u"Last 30 days"_s, .handler = [this] {
               selectModified(ModifiedSince::Last30Days);
           }});
    c.add({.id = ids::FilePanelCustom, .text = u"Custom..."_s, .handler = [this] {
               Custom1Click();
           }});
    c.add({.id = ids::FilePanelSelectAll, .text = u"Select &All"_s, .handler = [this] {
               SelectAll3Click();
           }});
    c.add({.id = ids::FilePanelInvertSelection, .text = u"In&vert Selection"_s, .handler = [this] {
               InvertSelection1Click();
           }});
    c.add({.id = ids::FilePanelRefresh, .text = u"Re&fresh listing"_s, .handler = [this] {
               UpdateListingClick();
           }});
    c.add({.id = ids::ViewRefresh,
           .text = u"&Refresh File List"_s,
           .shortcuts = {QKeySequence(Qt::Key_F5)},
           .handler = [this] { UpdateListingClick(); }});
    c.add({.id = ids::PreferencesFileMasks, .text = u"File Mas&ks..."_s, .handler = [this] {
               FileMasks1Click();
           }});
    // Qt flips the check mark of a checkable action when it is triggered, before the handler runs.
    // The handler therefore sets the mark outright from the flag instead of toggling it a second
    // time.
    c.add({.id = ids::PreferencesAskForAltData,
           .text = u"Re&quest ALT tags"_s,
           .handler = [this] { RequestAltTagsClick(); },
           .checkable = true});
}

void FilePanelCommands::buildMenus()
{
    // Entries appear in the order of these calls, so each submenu has to be added between the
    // place calls for its neighbours.
    FileListBoxMenu = new QMenu(FileListBox1);
    FileListBoxMenu->setObjectName(u"FileListBoxMenu"_s);
    m_commands.place(FileListBoxMenu, {ids::FilePanelOpen, ids::FilePanelViewAsBackground,
                                       MenuSeparator, ids::FilePanelHtmlOnly});
    QMenu *imagesOnly = FileListBoxMenu->addMenu(u"I&mages only"_s);
    imagesOnly->setObjectName(u"ImagesOnly1"_s);
    m_commands.place(imagesOnly,
                     {ids::FilePanelGifOnly, ids::FilePanelJpgOnly, ids::FilePanelPngOnly,
                      ids::FilePanelBmpOnly, ids::FilePanelAllImagesOnly});
    m_commands.place(FileListBoxMenu, {ids::FilePanelIncludeImages, ids::FilePanelIncludeMultimedia,
                                       ids::FilePanelShowAllFiles, MenuSeparator});
    QMenu *modified = FileListBoxMenu->addMenu(u"Select Modified Files"_s);
    modified->setObjectName(u"SelectModifiedFiles1"_s);
    placeSelectModified(modified);
    m_commands.place(FileListBoxMenu, {ids::FilePanelSelectAll, ids::FilePanelInvertSelection,
                                       MenuSeparator, ids::FilePanelRefresh});

    DirectoryListBoxMenu = new QMenu(DirectoryListBox1);
    DirectoryListBoxMenu->setObjectName(u"DirectoryListBoxMenu"_s);
    ChangeToMenu = DirectoryListBoxMenu->addMenu(u"Change To"_s);
    ChangeToMenu->setObjectName(u"ChangeTo1"_s);
    connect(ChangeToMenu, &QMenu::aboutToShow, this, [this] { rebuildChangeToMenu(); });

    // The callback receives the real menu, which allows a signal connection along with the entry.
    // Visibility depends on the file that is current at that moment, so it is worked out each time
    // the menu opens.
    m_commands.menu(SharedMenu::File).add(MenuGroup::FileFilePanel, [this](QMenu &file) {
        file.addAction(m_commands.action(ids::FileViewAsBackground));
        connect(&file, &QMenu::aboutToShow, this, [this, menu = &file] { FileMenuPopup(menu); });
    });
    CommandMenu &view = m_commands.menu(SharedMenu::View);
    view.add(MenuGroup::ViewFilePanel, {ids::ViewHtmlOnly, ids::ViewIncludeImages,
                                        ids::ViewIncludeMultimedia, ids::ViewShowAllFiles});
    view.add(MenuGroup::ViewFilePanel, [this](QMenu &menu) {
        QMenu *selectModified = menu.addMenu(u"S&elect Modified Files"_s);
        selectModified->setObjectName(u"SelectModifiedFiles2"_s);
        placeSelectModified(selectModified);
    });
    view.add(MenuGroup::ViewFilePanel, {ids::ViewRefresh});
    // This callback adds no entry; it only connects the refresh of the check marks to the opening
    // of the View menu.
    view.add(MenuGroup::ViewFilePanel, [this](QMenu &menu) {
        connect(&menu, &QMenu::aboutToShow, this, [this] { ViewMenuPopup(); });
    });
    m_commands.menu(SharedMenu::Preferences)
        .add(MenuGroup::PreferencesFilePanel,
             {ids::PreferencesFileMasks, ids::PreferencesAskForAltData});
}

// Shared by the pop-up and the View menu. Both submenus hold the same actions, so these commands
// have no twins and need no matching of states.
void FilePanelCommands::placeSelectModified(QMenu *menu) const
{
    m_commands.place(menu,
                     {ids::FilePanelThisSession, ids::FilePanelToday, ids::FilePanelLast24Hours,
                      ids::FilePanelLast7Days, ids::FilePanelLast30Days, ids::FilePanelCustom});
}

// ---- Start-up and exit
// ----------------------------------------------------------------------------

void FilePanelCommands::restore()
{
    // The starting folder is chosen in rising order of preference: the current directory, then the
    // stored drive, then the stored folder. With drive D: and folder C:/web stored, the panel
    // starts in C:/web if that can be entered, and otherwise at the root of D: if that drive is
    // present.
    settings::SettingsBackend &store = settings::defaultBackend();
    QString folder = QDir::currentPath();
    // The stored drive, when it is still there, is where the folder list starts; the stored
    // folder, which lies on some drive, comes before it.
    if (settings::exists(keys::LastDrive, store)) {
        const QString drive = QDir::fromNativeSeparators(settings::read(keys::LastDrive, store));
        if (DriveComboBox1->setDrive(drive))
            folder = drive;
    }
    if (settings::exists(keys::LastDir, store)) {
        const QString last = QDir::fromNativeSeparators(settings::read(keys::LastDir, store));
        // Entering the folder is the test that it still exists. Reading the path back afterwards
        // gives the absolute form, and m_browseFolder changes only when this succeeds.
        if (!last.isEmpty() && QDir::setCurrent(last)) {
            folder = QDir::currentPath();
            m_browseFolder = folder;
        }
    }
    // The recent folders must be read before DirectoryListBox1Change below, which adds to this
    // list and writes it. Done later, the start-up folder would be written over the stored list.
    m_recentFolders = workspace::RecentFolders::read(store);

    // The masks, before the first listing.
    std::optional<QString> storedMasks;
    // An absent key stays an empty optional, so restoreMasks can tell "never stored" from "stored
    // as empty text".
    if (settings::exists(keys::Masks, store))
        storedMasks = settings::read(keys::Masks, store);
    std::optional<QString> lastMask;
    if (settings::exists(keys::LastMask, store))
        lastMask = settings::read(keys::LastMask, store);
    const workspace::RestoredMasks restored =
        workspace::restoreMasks(workspace::defaultMaskList(), storedMasks, lastMask);
    setMasks(restored.masks);
    if (restored.writeMasks)
        settings::write(keys::Masks, workspace::joinStoredMasks(restored.masks), store);
    // This has to follow setMasks, which puts back whatever text the box had before. It also has
    // to come before the folder change, which reads the mask from the box.
    FilterCombo->setEditText(restored.text);

    // The stored flags only restore the check marks.
    m_imagesFlag = settings::read(keys::ShowImages, store);
    m_commands.action(ids::ViewIncludeImages)->setChecked(m_imagesFlag);
    m_commands.action(ids::ViewIncludeMultimedia)
        ->setChecked(settings::read(keys::ShowMultimedia, store));

    // A start-up folder that has gone meanwhile gives way to the home folder, without a word.
    if (!QDir::setCurrent(folder))
        folder = QDir::homePath();
    // The file list gets its mask before its folder, so the first listing is already filtered.
    FileListBox1->setMask(restored.text);
    DirectoryListBox1Change(folder);
}

void FilePanelCommands::saveAtExit() const
{
    // Stores the text in the box, which may have been typed without pressing Enter. The same text
    // is what the next folder change would apply.
    settings::write(keys::LastMask, maskInForce());
}

// ---- What others use
// --------------------------------------------------------------------------------

QString FilePanelCommands::currentFolder() const
{
    return DirectoryListBox1->directory();
}

// Gives full paths of the selected entries, at most SelectionMax of them; further rows are left
// out without a message. With nothing selected the list is empty.
QStringList FilePanelCommands::selection() const
{
    QStringList paths;
    const QList<int> rows = FileListBox1->selectedRows();
    for (int row : rows.mid(0, SelectionMax))
        paths.append(joinPath(FileListBox1->directory(), FileListBox1->entry(row)));
    return paths;
}

QString FilePanelCommands::currentFile() const
{
    // The current entry and the selection are separate things: commands on several files use
    // selection(), while drops and the picture checks use this one.
    return FileListBox1->currentFile();
}

// The box text is the single source for the mask, so code that changes the mask has to change this
// text too, as setMaskText does.
QString FilePanelCommands::maskInForce() const
{
    return FilterCombo->currentText();
}

QStringList FilePanelCommands::masks() const
{
    QStringList list;
    for (int i = 0; i < FilterCombo->count(); ++i)
        list.append(FilterCombo->itemText(i));
    return list;
}

// Replaces the list behind the box and keeps the text in it. Clearing and refilling an editable
// combo box changes its edit text, so the text is saved first and put back last. Signals are
// blocked so that the intermediate states are not announced.
void FilePanelCommands::setMasks(const QStringList &masks)
{
    const QString text = FilterCombo->currentText();
    const QSignalBlocker quiet(FilterCombo);
    FilterCombo->clear();
    FilterCombo->addItems(masks);
    FilterCombo->setEditText(text);
}

// Changes box and file list together, so the two cannot disagree after a filter command. Nothing
// is stored here; callers write the settings they need.
void FilePanelCommands::setMaskText(const QString &mask)
{
    FilterCombo->setEditText(mask);
    FileListBox1->setMask(mask);
}

// ---- Drive and folder
// -------------------------------------------------------------------------------

void FilePanelCommands::DriveComboBox1Change(const QString &root)
{
    // When the drive cannot be entered, for instance because it holds no medium, the box is set
    // back to the drive of the folder still shown. DirectoryListBox1Change has already told the
    // user by then.
    if (!DirectoryListBox1Change(root))
        DriveComboBox1->setDrive(DriveComboBox1->driveOf(currentFolder()));
    FileListBox1->setMask(maskInForce());
}

// The central folder change, true when the folder was entered. The current directory is changed
// first, as the test: if that fails, the user gets a message and neither widgets nor settings are
// touched, so the old folder stays in use everywhere. Callers that must stay silent have to check
// the folder beforehand.
bool FilePanelCommands::DirectoryListBox1Change(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (!QDir::setCurrent(clean)) {
        showMessage(QStringLiteral("Error changing to ") + nativeFolder(clean));
        return false;
    }
    // The drive box comes along even when the change did not start there, for example with a
    // recent folder on another drive. The folder list needs both the folder and its drive.
    const QString drive = DriveComboBox1->driveOf(clean);
    DriveComboBox1->setDrive(drive);
    DirectoryListBox1->setDirectory(clean, drive);
    // Written at every successful change, not at exit, so the stored folder is the last one that
    // could be entered.
    settings::write(keys::LastDir, nativeFolder(clean));
    m_recentFolders.add(clean);
    m_recentFolders.write();
    FileListBox1->setDirectory(clean);
    FileListBox1->setMask(maskInForce());
    return true;
}

void FilePanelCommands::DirectoryListBox1Gone(const QString &folder)
{
    // The nearest folder above it that is still there, quietly.
    QString target = QDir::cleanPath(folder);
    // Climbs one level at a time: if "/a/b/c" and "/a/b" are gone but "/a" exists, the loop stops
    // at "/a". A root is its own parent, which is the sign that nothing is left above; then the
    // home folder is taken and the loop ends.
    while (!QFileInfo(target).isDir()) {
        const QString parent = QFileInfo(target).path();
        if (parent == target) {
            target = QDir::homePath();
            break;
        }
        target = parent;
    }
    // Tried here first because DirectoryListBox1Change would show a message on failure. If even
    // this folder cannot be entered, the panel stays as it is.
    if (QDir::setCurrent(target))
        DirectoryListBox1Change(target);
}

void FilePanelCommands::MRUFolderListMRUItemClick(const QString &folder)
{
    // The folder list shows it only once it could be entered.
    DirectoryListBox1Change(folder);
}

void FilePanelCommands::rebuildChangeToMenu()
{
    // Clearing deletes the actions this menu owns, and their connections go with them, so repeated
    // calls do not pile up entries.
    ChangeToMenu->clear();
    for (const QString &folder : m_recentFolders.items()) {
        QAction *item = ChangeToMenu->addAction(nativeFolder(folder));
        // The folder is captured by value: the click changes the recent list through
        // DirectoryListBox1Change, and a reference into that list might not survive it.
        connect(item, &QAction::triggered, this, [this, folder] {
            runGuarded([this, folder] { MRUFolderListMRUItemClick(folder); });
        });
    }
    ChangeToMenu->setEnabled(!m_recentFolders.items().isEmpty());
}

void FilePanelCommands::UpdateListingClick()
{
    DirectoryListBox1->reread();
    // Drawing of the whole window is held back until the end of the method, so the emptied and
    // refilled file list is not seen in between.
    const SuspendedUpdates held(m_panel->window());
    FileListBox1->reread();
}

// ---- Masks
// -----------------------------------------------------------------------------------------

void FilePanelCommands::FilterComboClick()
{
    // An empty box is ignored and the listing keeps its earlier mask.
    const QString text = FilterCombo->currentText();
    if (!text.isEmpty())
        FileListBox1->setMask(text);
}

void FilePanelCommands::FilterComboEnter()
{
    const QString text = FilterCombo->currentText();
    // typeMask returns two separate answers: whether the text is to be applied, and whether it is
    // new to the list. A known mask changes the listing but leaves the stored list alone; a new
    // one is applied, added and stored at once.
    const workspace::TypedMask typed = workspace::typeMask(masks(), text);
    if (!typed.apply)
        return;
    FileListBox1->setMask(text);
    if (!typed.added)
        return;
    setMasks(typed.masks);
    FilterCombo->setEditText(text);
    settings::write(keys::Masks, workspace::joinStoredMasks(typed.masks));
    settings::write(keys::LastMask, text);
}

void FilePanelCommands::FileMasks1Click()
{
    // No value means the dialog was cancelled, and then nothing changes.
    const std::optional<QStringList> chosen = TMaskForm::ask(m_panel->window(), masks());
    if (!chosen)
        return;
    setMasks(*chosen);
    // The first mask of the edited list becomes the mask in force, whatever was in force before.
    // For an empty list value(0) gives an empty string instead of reading out of range.
    const QString first = chosen->value(0);
    setMaskText(first);
    settings::write(keys::Masks, workspace::joinStoredMasks(*chosen));
    settings::write(keys::LastMask, first);
}

// ---- Filters
// ---------------------------------------------------------------------------------------

void FilePanelCommands::applyFilter(FilterCommand command)
{
    // The rules are worked out in workspace::applyFilter from the command, the images flag and the
    // mask list; this method only carries out the result. The mask is always set. Flag, check
    // marks and stored settings are optional, and an absent one leaves the present state as it is.
    const workspace::FilterOutcome outcome = workspace::applyFilter(command, m_imagesFlag, masks());
    setMaskText(outcome.mask);
    if (outcome.imagesFlag)
        m_imagesFlag = *outcome.imagesFlag;
    if (outcome.checks)
        setIncludeChecks(*outcome.checks);
    // "Show All Files" follows the mask box text alone.
    const bool all = workspace::showAllFilesChecked(maskInForce());
    // Both twins are set on every filter command, so choosing "HTML only" also brings this mark up
    // to date. The mask text must already be changed at this point, because the mark is derived
    // from it.
    m_commands.action(ids::ViewShowAllFiles)->setChecked(all);
    m_commands.action(ids::FilePanelShowAllFiles)->setChecked(all);
    if (outcome.storeShowImages)
        settings::write(keys::ShowImages, *outcome.storeShowImages);
    if (outcome.storeShowMultimedia)
        settings::write(keys::ShowMultimediaWritten, *outcome.storeShowMultimedia);
}

// Sets all four marks from separate values, since the View entry and its twin in the pop-up need
// not agree.
void FilePanelCommands::setIncludeChecks(const workspace::IncludeChecks &checks)
{
    m_commands.action(ids::ViewIncludeImages)->setChecked(checks.viewImages);
    m_commands.action(ids::ViewIncludeMultimedia)->setChecked(checks.viewMultimedia);
    m_commands.action(ids::FilePanelIncludeImages)->setChecked(checks.popupImages);
    m_commands.action(ids::FilePanelIncludeMultimedia)->setChecked(checks.popupMultimedia);
}

// ---- Menus opening
// -----------------------------------------------------------------------------------

void FilePanelCommands::FileListBoxMenuPopup()
{
    // Called before the pop-up is shown. Whether commands are enabled follows the selection; the
    // marks follow the images flag and the mask text, which may have changed by typing since the
    // last filter command.
    const bool any = !FileListBox1->selectedRows().isEmpty();
    for (const char *id : {ids::FilePanelOpen, ids::FilePanelViewAsBackground})
        m_commands.action(id)->setEnabled(any);
    m_fileManagement->FileListBoxMenuPopup(any);
    m_fileReports->FileListBoxMenuPopup(any);
    m_commands.action(ids::FilePanelIncludeImages)->setChecked(m_imagesFlag);
    m_commands.action(ids::FilePanelShowAllFiles)
        ->setChecked(workspace::showAllFilesChecked(maskInForce()));
    m_commands.action(ids::FilePanelIncludeMultimedia)
        ->setChecked(workspace::multimediaChecked(maskInForce()));
    // Visibility follows the current file, not the selection, and only the name is looked at. The
    // entry can thus be visible and disabled at once, when a picture is current but nothing is
    // selected.
    m_commands.action(ids::FilePanelViewAsBackground)
        ->setVisible(workspace::isPictureName(currentFile()));
}

void FilePanelCommands::FileMenuPopup(QMenu *file)
{
    Q_UNUSED(file)
    m_fileReports->FileMenuPopup();
    m_commands.action(ids::FileViewAsBackground)
        ->setVisible(workspace::isPictureName(currentFile()));
}

void FilePanelCommands::ViewMenuPopup()
{
    // Typing a mask does not pass through applyFilter, so these marks are brought up to date when
    // the menu opens.
    m_commands.action(ids::ViewIncludeImages)->setChecked(m_imagesFlag);
    m_commands.action(ids::ViewShowAllFiles)
        ->setChecked(workspace::showAllFilesChecked(maskInForce()));
}

// ---- Opening and viewing
// -------------------------------------------------------------------------------

void FilePanelCommands::FileListBox1DblClick(bool asBackground)
{
    // Acts on the selection, so a double-click, "Open" and "View as Background" share one path. At
    // most SlotCount files are taken, the number of document slots, and further selected files are
    // not opened.
    const QList<int> rows = FileListBox1->selectedRows();
    if (rows.isEmpty())
        return;
    QStringList paths;
    for (int row : rows.mid(0, workspace::SlotCount))
        paths.append(joinPath(FileListBox1->directory(), FileListBox1->entry(row)));
    // A single picture is announced by signal and not opened as a document. A picture name that
    // also counts as a text file under the user's file types goes to the documents instead. With
    // two or more files all of them go to the documents, and asBackground has no effect.
    if (paths.size() == 1 && workspace::isPictureName(paths.first()) &&
        !workspace::isTextFile(paths.first(), m_documents.textFileTypes())) {
        Q_EMIT pictureChosen(paths.first(), asBackground);
        return;
    }
    m_documents.openFromFileList(paths);
}

void FilePanelCommands::showSavedFile(const QString &path)
{
    const QFileInfo saved(path);
    // A file saved in another folder leaves the panel alone; the user's place in the list is not
    // changed for it.
    if (QDir::cleanPath(saved.absolutePath()) != currentFolder())
        return;
    // Saving over a listed file needs no new listing. Only a name not yet present causes a reread,
    // and the row is looked up again afterwards because rereading can move entries.
    if (FileListBox1->fileModel()->rowOf(saved.fileName()) < 0) {
        const SuspendedUpdates held(m_panel->window());
        FileListBox1->reread();
    }
    const int row = FileListBox1->fileModel()->rowOf(saved.fileName());
    if (row < 0)
        return; // the mask in force does not list it
    FileListBox1->setCurrentRow(row);
    FileListBox1->selectRows({row});
    FileListBox1->scrollTo(FileListBox1->fileModel()->index(row));
}

void FilePanelCommands::ViewasBackground2Click()
{
    FileListBox1DblClick(true);
}

// ---- Selection
// ---------------------------------------------------------------------------------------

void FilePanelCommands::SelectAll3Click()
{
    FileListBox1->selectAll();
}

void FilePanelCommands::InvertSelection1Click()
{
    // The rows are collected before the selection is touched, since changing it during the loop
    // would alter what isSelected answers. With four entries and rows 1 and 2 selected, rows 0 and
    // 3 are chosen.
    QList<int> rows;
    const int count = FileListBox1->count();
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        if (!FileListBox1->isSelected(row))
            rows.append(row);
    }
    FileListBox1->selectRows(rows);
}

void FilePanelCommands::SelectModifiedSince(const QDateTime &moment)
{
    // The count is declared outside the inner block because it is needed after the block ends. The
    // block puts back the cursor and the drawing before the message appears; otherwise the user
    // would face a wait cursor and a list that is not yet repainted.
    int selected = 0;
    {
        const WaitCursor wait;
        const SuspendedUpdates held(FileListBox1);
        QList<int> rows;
        const QString folder = FileListBox1->directory();
        for (int row = 0; row < FileListBox1->count(); ++row) {
            // The time on the disk now, not the one read with the listing.
            const QDateTime written =
                QFileInfo(joinPath(folder, FileListBox1->entry(row))).lastModified().toLocalTime();
            // An entry whose time cannot be read, such as a file deleted since the listing, has an
            // invalid time and is passed over. The limit itself counts: a file written exactly at
            // that moment is selected.
            if (written.isValid() && written >= moment)
                rows.append(row);
        }
        FileListBox1->selectRows(rows);
        selected = int(rows.size());
    }
    TMessageForm::show(m_panel->window(), workspace::selectedFilesMessage(selected), FileListBox1);
}

void FilePanelCommands::selectModified(ModifiedSince command)
{
    // The current time is handed in, so the start moment is derived from one reading of the clock.
    // The result may hold an error instead of a moment; it is read only after ok(), and on an
    // error the selection stays unchanged.
    const Result<QDateTime> moment = workspace::modifiedSinceMoment(
        command, QDateTime::currentDateTime(),
        common::userDataFile(QString::fromLatin1(shell::SessionsFileName)));
    if (!moment.ok()) {
        showMessage(moment.error().message);
        return;
    }
    SelectModifiedSince(*moment);
}

void FilePanelCommands::Custom1Click()
{
    const auto chosen = TCustomAmendedForm::ask(m_panel->window());
    if (!chosen)
        return;
    // The two values from the dialog take the place of the fixed periods; from here on the path is
    // that of selectModified, with the same handling of errors.
    const Result<QDateTime> moment = workspace::amendedSinceMoment(
        chosen->first, chosen->second, QDateTime::currentDateTime(),
        common::userDataFile(QString::fromLatin1(shell::SessionsFileName)));
    if (!moment.ok()) {
        showMessage(moment.error().message);
        return;
    }
    SelectModifiedSince(*moment);
}

void FilePanelCommands::RequestAltTagsClick()
{
    // Takes effect at the next picture drop, as Memo1DragDrop reads the flag each time, and is
    // stored at once.
    m_askForAltData = !m_askForAltData;
    m_commands.action(ids::PreferencesAskForAltData)->setChecked(m_askForAltData);
    settings::write(keys::AskForAltData, m_askForAltData);
}

// ---- Dragging into a document
// ---------------------------------------------------------------------------

void FilePanelCommands::watchEditors()
{
    // Slots without an editor are skipped. This runs once, from the constructor, so only editors
    // that exist by then are subscribed.
    for (int slot = 0; slot < workspace::SlotCount; ++slot) {
        if (TDocumentEditor *editor = m_documents.documentSlots().editorOf(slot))
            editor->events().subscribe(
                EditorEvents::Subscriber::FilePanel,
                [this, editor](QEvent *event) { return editorEvent(*editor, event); });
    }
}

// Recognises a drag by the private format of the file list. Files dragged from elsewhere do not
// carry it, and drags without data are refused too.
bool FilePanelCommands::fromFileList(const QMimeData *mime)
{
    return mime && mime->hasFormat(QString::fromLatin1(TFileListBox::DragFormat));
}

void FilePanelCommands::Memo1DragDrop(TDocumentEditor *editor, const QPoint &position)
{
    const QString file = currentFile();
    if (file.isEmpty())
        return;
    // The caret goes where a click there would put it.
    editor->placeCaretAt(position);
    const QString documentPath = m_documents.documentSlots().filePath();
    // The link is written relative to the folder of the document, so the document's path is needed
    // along with the file's.
    const QString reference =
        shell::relativeReference(file, QString(), shell::documentFolder(documentPath, QString()));
    const QString name = workspace::fileNameOf(file);
    const workspace::DropKind kind = workspace::dropKind(name);
    workspace::DropMarkup markup;
    if (kind == workspace::DropKind::Picture) {
        // The size is read from the picture file, once for the width and once for the height, and
        // goes into the markup as text.
        const imagemap::ImageFormat format = workspace::dropPictureFormat(name);
        const QString width = GetImageSize(file, u'W', format);
        const QString height = GetImageSize(file, u'H', format);
        QString alt;
        if (m_askForAltData) {
            // Cancelling the question does not cancel the drop; the picture is inserted with an
            // empty alternative text.
            alt = TLocationForm::ask(messageCaption(), QStringLiteral("Alternative text for image"),
                                     QString(), QString(), m_panel->window())
                      .value_or(QString());
        }
        markup = workspace::dropMarkup(kind, reference, alt, width, height);
    } else {
        markup = workspace::dropMarkup(kind, reference);
    }
    m_tags.InsertTag(markup.start, markup.end, 0);
}

// Returns true when the event was dealt with and false to leave it to the editor, so text drags
// and files from other programs keep their usual behaviour.
bool FilePanelCommands::editorEvent(TDocumentEditor &editor, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // One cast serves both cases because QDragEnterEvent derives from QDragMoveEvent.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!fromFileList(drag->mimeData()))
            return false;
        if (TDocumentEditor *active = m_documents.documentSlots().GetEditor())
            active->setFocus();
        // The action is fixed to copy, since a drop only inserts markup and the file stays where
        // it is.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!fromFileList(drop->mimeData()))
            return false;
        // The position is copied out of the event and the drop accepted before the work starts.
        // Memo1DragDrop may open a dialog, and it needs nothing from the event by then.
        const QPoint at = drop->position().toPoint();
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        runGuarded([this, &editor, at] { Memo1DragDrop(&editor, at); });
        return true;
    }
    default:
        return false;
    }
}

bool FilePanelCommands::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == FilterCombo->lineEdit()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                runGuarded([this] { FilterComboEnter(); });
                // Enter is consumed here, so the combo box does not handle the key as well and
                // apply the mask a second time.
                return true;
            }
        }
        break;
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (watched == FileListBox1->viewport() || watched == DirectoryListBox1->viewport()) {
            // A later drop into a document follows the keys held at this press.
            m_tags.recordClickModifiers(press->modifiers());
        }
        // The selection is settled at the press, so it is already right when the context menu is
        // requested and FileListBoxMenuPopup looks at it. The event is consumed, which keeps the
        // view's own press handling from reducing a selection of several files to one.
        if (watched == FileListBox1->viewport() && press->button() == Qt::RightButton) {
            // On an entry that is not selected: that entry alone; on a selected one, or outside
            // the entries: the selection stays.
            const QModelIndex at = FileListBox1->indexAt(press->position().toPoint());
            if (at.isValid()) {
                FileListBox1->setCurrentRow(at.row());
                if (!FileListBox1->isSelected(at.row()))
                    FileListBox1->selectRows({at.row()});
            }
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vm::app
