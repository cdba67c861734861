#include "app/workspace/filepanel/FilePanel.h"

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

namespace keys = vm::keys;
using workspace::FilterCommand;
using workspace::ModifiedSince;

namespace {

QString nativeFolder(const QString &folder)
{
    return QDir::toNativeSeparators(folder);
}

QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The reader for a dropped picture, by the same test that made it a picture.
imagemap::ImageFormat pictureFormat(const QString &name)
{
    const QString lower = name.toLower();
    if (lower.contains(u".gif"))
        return imagemap::ImageFormat::Gif;
    if (lower.contains(u".jpg"))
        return imagemap::ImageFormat::Jpeg;
    if (lower.contains(u".bmp"))
        return imagemap::ImageFormat::Bitmap;
    return imagemap::ImageFormat::Png;
}

} // namespace

FilePanelCommands::FilePanelCommands(QWidget *panel, CommandRegistry &commands,
                                     DocumentCommands &documents, TagCommands &tags,
                                     QObject *parent)
    : QObject(parent), m_panel(panel), m_commands(commands), m_documents(documents), m_tags(tags)
{
    buildControls(panel);
    buildCommands();
    buildMenus();
    watchEditors();
    connect(&m_documents, &DocumentCommands::savedWithDialog, this,
            [this](const QString &path) { showSavedFile(path); });
    m_askForAltData = settings::read(keys::AskForAltData);
    m_commands.action(QStringLiteral("Preferences.AskForAltData"))->setChecked(m_askForAltData);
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
    connect(FilterCombo, &QComboBox::activated, this,
            [this] { runGuarded([this] { FilterComboClick(); }); });
    FilterCombo->lineEdit()->installEventFilter(this);
    connect(FileListBox1, &TFileListBox::entryActivated, this,
            [this] { runGuarded([this] { FileListBox1DblClick(false); }); });
    FileListBox1->viewport()->installEventFilter(this);
    DirectoryListBox1->viewport()->installEventFilter(this);
    connect(FileListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        runGuarded([this] { FileListBoxMenuPopup(); });
        FileListBoxMenu->popup(FileListBox1->viewport()->mapToGlobal(at));
    });
    connect(DirectoryListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) {
                rebuildChangeToMenu();
                DirectoryListBoxMenu->popup(DirectoryListBox1->viewport()->mapToGlobal(at));
            });
}

void FilePanelCommands::buildCommands()
{
    CommandRegistry &c = m_commands;
    auto add = [&c](const char *id, const char *text, std::function<void()> handler,
                    QKeySequence shortcut = {}, bool checkable = false) {
        c.add({QString::fromLatin1(id), QString::fromUtf8(text), shortcut, 0, std::move(handler),
               checkable});
    };
    add("FilePanel.Open", "&Open", [this] { FileListBox1DblClick(false); });
    add("FilePanel.ViewAsBackground", "View as &Background",
        [this] { FileListBox1DblClick(true); });
    add("File.ViewAsBackground", "View as &Background", [this] { ViewasBackground2Click(); });
    add("FilePanel.HtmlOnly", "List &HTML only", [this] { applyFilter(FilterCommand::HtmlOnly); });
    add(
        "View.HtmlOnly", "&HTML  Files only", [this] { applyFilter(FilterCommand::HtmlOnly); },
        QKeySequence(Qt::CTRL | Qt::Key_H));
    add("FilePanel.GifOnly", "&GIF", [this] { applyFilter(FilterCommand::GifOnly); });
    add("FilePanel.JpgOnly", "&JPG", [this] { applyFilter(FilterCommand::JpgOnly); });
    add("FilePanel.PngOnly", "&PNG", [this] { applyFilter(FilterCommand::PngOnly); });
    add("FilePanel.BmpOnly", "&BMP", [this] { applyFilter(FilterCommand::BmpOnly); });
    add("FilePanel.AllImagesOnly", "&All", [this] { applyFilter(FilterCommand::AllImagesOnly); });
    add(
        "View.IncludeImages", "&Include Images",
        [this] { applyFilter(FilterCommand::IncludeImagesView); },
        QKeySequence(Qt::CTRL | Qt::Key_G), true);
    add(
        "FilePanel.IncludeImages", "Include &Images",
        [this] { applyFilter(FilterCommand::IncludeImagesPopup); }, {}, true);
    add(
        "View.IncludeMultimedia", "Include &Multimedia",
        [this] { applyFilter(FilterCommand::IncludeMultimedia); },
        QKeySequence(Qt::CTRL | Qt::Key_M), true);
    add(
        "FilePanel.IncludeMultimedia", "Include &Multimedia",
        [this] { applyFilter(FilterCommand::IncludeMultimedia); }, {}, true);
    add(
        "View.ShowAllFiles", "&Show All Files",
        [this] { applyFilter(FilterCommand::ShowAllFiles); }, QKeySequence(Qt::CTRL | Qt::Key_N),
        true);
    add(
        "FilePanel.ShowAllFiles", "&Show All Files",
        [this] { applyFilter(FilterCommand::ShowAllFiles); }, {}, true);
    add("FilePanel.ThisSession", "This Session",
        [this] { selectModified(ModifiedSince::ThisSession); });
    add("FilePanel.Today", "Today", [this] { selectModified(ModifiedSince::Today); });
    add("FilePanel.Last24Hours", "Last 24 hours",
        [this] { selectModified(ModifiedSince::Last24Hours); });
    add("FilePanel.Last7Days", "Last 7 days", [this] { selectModified(ModifiedSince::Last7Days); });
    add("FilePanel.Last30Days", "Last 30 days",
        [this] { selectModified(ModifiedSince::Last30Days); });
    add("FilePanel.Custom", "Custom...", [this] { Custom1Click(); });
    add("FilePanel.SelectAll", "Select &All", [this] { SelectAll3Click(); });
    add("FilePanel.InvertSelection", "In&vert Selection", [this] { InvertSelection1Click(); });
    add("FilePanel.Refresh", "Re&fresh listing", [this] { UpdateListingClick(); });
    add(
        "View.Refresh", "&Refresh File List", [this] { UpdateListingClick(); },
        QKeySequence(Qt::Key_F5));
    add("Preferences.FileMasks", "File Mas&ks...", [this] { FileMasks1Click(); });
    add(
        "Preferences.AskForAltData", "Re&quest ALT tags", [this] { RequestAltTagsClick(); }, {},
        true);
}

void FilePanelCommands::buildMenus()
{
    auto ids = [](std::initializer_list<const char *> names) {
        QStringList list;
        for (const char *name : names)
            list.append(QString::fromLatin1(name));
        return list;
    };
    FileListBoxMenu = new QMenu(FileListBox1);
    FileListBoxMenu->setObjectName(QStringLiteral("FileListBoxMenu"));
    m_commands.place(FileListBoxMenu, ids({"FilePanel.Open", "FilePanel.ViewAsBackground", "-",
                                           "FilePanel.HtmlOnly"}));
    QMenu *imagesOnly = FileListBoxMenu->addMenu(QStringLiteral("I&mages only"));
    imagesOnly->setObjectName(QStringLiteral("ImagesOnly1"));
    m_commands.place(imagesOnly, ids({"FilePanel.GifOnly", "FilePanel.JpgOnly", "FilePanel.PngOnly",
                                      "FilePanel.BmpOnly", "FilePanel.AllImagesOnly"}));
    m_commands.place(FileListBoxMenu, ids({"FilePanel.IncludeImages", "FilePanel.IncludeMultimedia",
                                           "FilePanel.ShowAllFiles", "-"}));
    QMenu *modified = FileListBoxMenu->addMenu(QStringLiteral("Select Modified Files"));
    modified->setObjectName(QStringLiteral("SelectModifiedFiles1"));
    m_commands.place(modified,
                     ids({"FilePanel.ThisSession", "FilePanel.Today", "FilePanel.Last24Hours",
                          "FilePanel.Last7Days", "FilePanel.Last30Days", "FilePanel.Custom"}));
    m_commands.place(FileListBoxMenu, ids({"FilePanel.SelectAll", "FilePanel.InvertSelection", "-",
                                           "FilePanel.Refresh"}));

    DirectoryListBoxMenu = new QMenu(DirectoryListBox1);
    DirectoryListBoxMenu->setObjectName(QStringLiteral("DirectoryListBoxMenu"));
    ChangeToMenu = DirectoryListBoxMenu->addMenu(QStringLiteral("Change To"));
    ChangeToMenu->setObjectName(QStringLiteral("ChangeTo1"));
    connect(ChangeToMenu, &QMenu::aboutToShow, this, [this] { rebuildChangeToMenu(); });
}

void FilePanelCommands::placeFileCommands(QMenu *file)
{
    QAction *first = file->actions().value(0);
    QAction *view = m_commands.action(QStringLiteral("File.ViewAsBackground"));
    file->insertAction(first, view);
    file->insertSeparator(first);
    connect(file, &QMenu::aboutToShow, this, [this, file] { FileMenuPopup(file); });
}

void FilePanelCommands::placeViewCommands(QMenu *view)
{
    view->addSeparator();
    m_commands.place(view, {QStringLiteral("View.HtmlOnly"), QStringLiteral("View.IncludeImages"),
                            QStringLiteral("View.IncludeMultimedia"),
                            QStringLiteral("View.ShowAllFiles")});
    QMenu *modified = view->addMenu(QStringLiteral("S&elect Modified Files"));
    modified->setObjectName(QStringLiteral("SelectModifiedFiles2"));
    m_commands.place(
        modified, {QStringLiteral("FilePanel.ThisSession"), QStringLiteral("FilePanel.Today"),
                   QStringLiteral("FilePanel.Last24Hours"), QStringLiteral("FilePanel.Last7Days"),
                   QStringLiteral("FilePanel.Last30Days"), QStringLiteral("FilePanel.Custom")});
    m_commands.place(view, {QStringLiteral("View.Refresh")});
    connect(view, &QMenu::aboutToShow, this, [this] { ViewMenuPopup(); });
}

void FilePanelCommands::placePreferenceCommands(QMenu *preferences)
{
    preferences->addSeparator();
    m_commands.place(preferences, {QStringLiteral("Preferences.FileMasks"),
                                   QStringLiteral("Preferences.AskForAltData")});
}

// ---- Start-up and exit
// ----------------------------------------------------------------------------

void FilePanelCommands::restore()
{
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
        if (!last.isEmpty() && QDir::setCurrent(last)) {
            folder = QDir::currentPath();
            m_browseFolder = folder;
        }
    }
    m_recentFolders = workspace::RecentFolders::read(store);

    // The masks, before the first listing.
    std::optional<QString> storedMasks;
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
    FilterCombo->setEditText(restored.text);

    // The stored flags only restore the check marks.
    m_imagesFlag = settings::read(keys::ShowImages, store);
    m_commands.action(QStringLiteral("View.IncludeImages"))->setChecked(m_imagesFlag);
    m_commands.action(QStringLiteral("View.IncludeMultimedia"))
        ->setChecked(settings::read(keys::ShowMultimedia, store));

    // A start-up folder that has gone meanwhile gives way to the home folder, without a word.
    if (!QDir::setCurrent(folder))
        folder = QDir::homePath();
    FileListBox1->setMask(restored.text);
    DirectoryListBox1Change(folder);
}

void FilePanelCommands::saveAtExit() const
{
    settings::write(keys::LastMask, maskInForce());
}

// ---- What others use
// --------------------------------------------------------------------------------

QString FilePanelCommands::currentFolder() const
{
    return DirectoryListBox1->directory();
}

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
    return FileListBox1->currentFile();
}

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

void FilePanelCommands::setMasks(const QStringList &masks)
{
    const QString text = FilterCombo->currentText();
    const QSignalBlocker quiet(FilterCombo);
    FilterCombo->clear();
    FilterCombo->addItems(masks);
    FilterCombo->setEditText(text);
}

void FilePanelCommands::setMaskText(const QString &mask)
{
    FilterCombo->setEditText(mask);
    FileListBox1->setMask(mask);
}

// ---- Drive and folder
// -------------------------------------------------------------------------------

void FilePanelCommands::DriveComboBox1Change(const QString &root)
{
    if (!DirectoryListBox1Change(root))
        DriveComboBox1->setDrive(DriveComboBox1->driveOf(currentFolder()));
    FileListBox1->setMask(maskInForce());
}

bool FilePanelCommands::DirectoryListBox1Change(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (!QDir::setCurrent(clean)) {
        showMessage(QStringLiteral("Error changing to ") + nativeFolder(clean));
        return false;
    }
    const QString drive = DriveComboBox1->driveOf(clean);
    DriveComboBox1->setDrive(drive);
    DirectoryListBox1->setDirectory(clean, drive);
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
    while (!QFileInfo(target).isDir()) {
        const QString parent = QFileInfo(target).path();
        if (parent == target) {
            target = QDir::homePath();
            break;
        }
        target = parent;
    }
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
    ChangeToMenu->clear();
    for (const QString &folder : m_recentFolders.items()) {
        QAction *item = ChangeToMenu->addAction(nativeFolder(folder));
        connect(item, &QAction::triggered, this, [this, folder] {
            runGuarded([this, folder] { MRUFolderListMRUItemClick(folder); });
        });
    }
    ChangeToMenu->setEnabled(!m_recentFolders.items().isEmpty());
}

void FilePanelCommands::UpdateListingClick()
{
    DirectoryListBox1->reread();
    const SuspendedUpdates held(m_panel->window());
    FileListBox1->reread();
}

// ---- Masks
// -----------------------------------------------------------------------------------------

void FilePanelCommands::FilterComboClick()
{
    const QString text = FilterCombo->currentText();
    if (!text.isEmpty())
        FileListBox1->setMask(text);
}

void FilePanelCommands::FilterComboEnter()
{
    const QString text = FilterCombo->currentText();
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
    const std::optional<QStringList> chosen = TMaskForm::ask(m_panel->window(), masks());
    if (!chosen)
        return;
    setMasks(*chosen);
    const QString first = chosen->value(0);
    setMaskText(first);
    settings::write(keys::Masks, workspace::joinStoredMasks(*chosen));
    settings::write(keys::LastMask, first);
}

// ---- Filters
// ---------------------------------------------------------------------------------------

void FilePanelCommands::applyFilter(FilterCommand command)
{
    const workspace::FilterOutcome outcome = workspace::applyFilter(command, m_imagesFlag, masks());
    setMaskText(outcome.mask);
    if (outcome.imagesFlag)
        m_imagesFlag = *outcome.imagesFlag;
    if (outcome.checks)
        setIncludeChecks(*outcome.checks);
    // "Show All Files" follows the mask box text alone.
    const bool all = workspace::showAllFilesChecked(maskInForce());
    m_commands.action(QStringLiteral("View.ShowAllFiles"))->setChecked(all);
    m_commands.action(QStringLiteral("FilePanel.ShowAllFiles"))->setChecked(all);
    if (outcome.storeShowImages)
        settings::write(keys::ShowImages, *outcome.storeShowImages);
    if (outcome.storeShowMultimedia)
        settings::write(keys::ShowMultimediaWritten, *outcome.storeShowMultimedia);
}

void FilePanelCommands::setIncludeChecks(const workspace::IncludeChecks &checks)
{
    m_commands.action(QStringLiteral("View.IncludeImages"))->setChecked(checks.viewImages);
    m_commands.action(QStringLiteral("View.IncludeMultimedia"))->setChecked(checks.viewMultimedia);
    m_commands.action(QStringLiteral("FilePanel.IncludeImages"))->setChecked(checks.popupImages);
    m_commands.action(QStringLiteral("FilePanel.IncludeMultimedia"))
        ->setChecked(checks.popupMultimedia);
}

// ---- Menus opening
// -----------------------------------------------------------------------------------

void FilePanelCommands::FileListBoxMenuPopup()
{
    const bool any = !FileListBox1->selectedRows().isEmpty();
    for (const char *id : {"FilePanel.Open", "FilePanel.ViewAsBackground"})
        m_commands.action(QString::fromLatin1(id))->setEnabled(any);
    m_commands.action(QStringLiteral("FilePanel.IncludeImages"))->setChecked(m_imagesFlag);
    m_commands.action(QStringLiteral("FilePanel.ShowAllFiles"))
        ->setChecked(workspace::showAllFilesChecked(maskInForce()));
    m_commands.action(QStringLiteral("FilePanel.IncludeMultimedia"))
        ->setChecked(workspace::multimediaChecked(maskInForce()));
    m_commands.action(QStringLiteral("FilePanel.ViewAsBackground"))
        ->setVisible(workspace::isPictureName(currentFile()));
}

void FilePanelCommands::FileMenuPopup(QMenu *file)
{
    Q_UNUSED(file)
    m_commands.action(QStringLiteral("File.ViewAsBackground"))
        ->setVisible(workspace::isPictureName(currentFile()));
}

void FilePanelCommands::ViewMenuPopup()
{
    m_commands.action(QStringLiteral("View.IncludeImages"))->setChecked(m_imagesFlag);
    m_commands.action(QStringLiteral("View.ShowAllFiles"))
        ->setChecked(workspace::showAllFilesChecked(maskInForce()));
}

// ---- Opening and viewing
// -------------------------------------------------------------------------------

void FilePanelCommands::FileListBox1DblClick(bool asBackground)
{
    const QList<int> rows = FileListBox1->selectedRows();
    if (rows.isEmpty())
        return;
    QStringList paths;
    for (int row : rows.mid(0, workspace::SlotCount))
        paths.append(joinPath(FileListBox1->directory(), FileListBox1->entry(row)));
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
    if (QDir::cleanPath(saved.absolutePath()) != currentFolder())
        return;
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
    m_askForAltData = !m_askForAltData;
    m_commands.action(QStringLiteral("Preferences.AskForAltData"))->setChecked(m_askForAltData);
    settings::write(keys::AskForAltData, m_askForAltData);
}

// ---- Dragging into a document
// ---------------------------------------------------------------------------

void FilePanelCommands::watchEditors()
{
    for (int slot = 0; slot < workspace::SlotCount; ++slot) {
        if (TDocumentEditor *editor = m_documents.documentSlots().editorOf(slot))
            editor->events().subscribe(
                EditorEvents::Subscriber::FilePanel,
                [this, editor](QEvent *event) { return editorEvent(*editor, event); });
    }
}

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
    const QString reference =
        shell::relativeReference(file, QString(), shell::documentFolder(documentPath, QString()));
    const QString name = workspace::fileNameOf(file);
    const workspace::DropKind kind = workspace::dropKind(name);
    workspace::DropMarkup markup;
    if (kind == workspace::DropKind::Picture) {
        const imagemap::ImageFormat format = pictureFormat(name);
        const QString width = GetImageSize(file, u'W', format);
        const QString height = GetImageSize(file, u'H', format);
        QString alt;
        if (m_askForAltData) {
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

bool FilePanelCommands::editorEvent(TDocumentEditor &editor, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!fromFileList(drag->mimeData()))
            return false;
        if (TDocumentEditor *active = m_documents.documentSlots().GetEditor())
            active->setFocus();
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!fromFileList(drop->mimeData()))
            return false;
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
