/*
 * Lets the user collect folders into tabbed groups and, when publishing, choose the revision and
 * the output options. The constructor builds the controls and fills them from the settings; the
 * folder lists stay empty until loadGroups is called. A click in the tree or a drive choice sets
 * m_folder, which the Add button puts into the group of the active tab. Options and tab names are
 * stored as soon as they change, but the lists are stored only by Finish, so Cancel drops just the
 * list changes.
 */
#include "app/publish/HTMLFolderSelect.h"

#include "app/common/DialogButtons.h"
#include "core/publish/FolderGroups.h"
#include "core/publish/PublishFiles.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStorageInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace vm::app {

using namespace Qt::StringLiterals;

// The order matters: FormCreate sets values on controls that buildControls creates.
TFolderSelectForm::TFolderSelectForm(Purpose purpose, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FolderSelectForm"_s);
    setWindowTitle(u"Vellumark - Select Folders"_s);
    buildControls(purpose);
    FormCreate();
}

// Creates the same controls for both purposes and hides those that only a publish needs, so the
// other methods can use each control without checking the purpose.
void TFolderSelectForm::buildControls(Purpose purpose)
{
    auto *column = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    column->addLayout(top);

    // The drives and the folder tree.
    auto *left = new QVBoxLayout;
    DriveComboBox = new QComboBox(this);
    DriveComboBox->setObjectName(u"DriveComboBox"_s);
    QStringList roots{QDir::homePath()};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Volumes that are not ready are left out, and so is one whose root is already listed,
        // such as a home folder that is itself a mount point.
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots.append(volume.rootPath());
    }
    DriveComboBox->addItems(roots);
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folders->setRootPath(QDir::rootPath());
    DirectoryTree = new QTreeView(this);
    DirectoryTree->setObjectName(u"DirectoryTree"_s);
    DirectoryTree->setModel(m_folders);
    // Leaves just the name column; size, type and date mean little in a tree of folders.
    for (int c = 1; c < m_folders->columnCount(); ++c)
        DirectoryTree->hideColumn(c);
    DirectoryTree->header()->hide();
    DirectoryTree->setMinimumSize(220, 260);
    left->addWidget(DriveComboBox);
    left->addWidget(DirectoryTree);
    top->addLayout(left);
    // textActivated comes from a choice by the user, not from filling the box, so m_folder stays
    // empty at first although the box already shows the home folder.
    connect(DriveComboBox, &QComboBox::textActivated, this,
            [this](const QString &root) { setFolder(root); });

    auto *buttons = new QVBoxLayout;
    PubAddButton = new QPushButton(u"< Add"_s, this);
    PubAddButton->setObjectName(u"PubAddButton"_s);
    PubDeleteButton = new QPushButton(u"> Delete"_s, this);
    PubDeleteButton->setObjectName(u"PubDeleteButton"_s);
    TabNameButton = new QPushButton(u"<-- Edit Tab Name"_s, this);
    TabNameButton->setObjectName(u"TabNameButton"_s);
    for (QPushButton *b : {PubAddButton, PubDeleteButton, TabNameButton}) {
        // In a dialog, push buttons are auto-default, and Enter in another control could then
        // press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    top->addLayout(buttons);

    // The twelve groups.
    GroupTabs = new QTabWidget(this);
    GroupTabs->setObjectName(u"GroupTabs"_s);
    for (int i = 0; i < keys::FolderGroupCount; ++i) {
        auto *page = new QWidget;
        auto *pageColumn = new QVBoxLayout(page);
        pageColumn->addWidget(new QLabel(u"Publish files to..."_s, page));
        GroupList[i] = new QListWidget(page);
        GroupList[i]->setObjectName(u"GroupList%1"_s.arg(i + 1));
        pageColumn->addWidget(GroupList[i]);
        // Captions are left empty here and set in FormCreate from the stored group names. The
        // lists' object names count from 1, so index 0 is GroupList1.
        GroupTabs->addTab(page, QString());
    }
    GroupTabs->setMinimumWidth(360);
    top->addWidget(GroupTabs, 1);
    // Belongs to no layout: TabNameButtonClick lays it over the caption of the active tab.
    TabNameEdit = new QLineEdit(this);
    TabNameEdit->setObjectName(u"TabNameEdit"_s);
    TabNameEdit->hide();

    // What a publish also chooses.
    auto *choices = new QHBoxLayout;
    RevisionGroup = new QGroupBox(u"Revision"_s, this);
    RevisionGroup->setObjectName(u"RevisionGroup"_s);
    auto *revisionColumn = new QVBoxLayout(RevisionGroup);
    MajorRadio = new QRadioButton(u"Major"_s, RevisionGroup);
    MinorRadio = new QRadioButton(u"Minor"_s, RevisionGroup);
    NoneRadio = new QRadioButton(u"None"_s, RevisionGroup);
    MajorRadio->setObjectName(u"MajorRadio"_s);
    MinorRadio->setObjectName(u"MinorRadio"_s);
    NoneRadio->setObjectName(u"NoneRadio"_s);
    for (QRadioButton *r : {MajorRadio, MinorRadio, NoneRadio})
        revisionColumn->addWidget(r);
    NoneRadio->setChecked(true);
    choices->addWidget(RevisionGroup);

    OptionsPanel = new QGroupBox(u"Options"_s, this);
    OptionsPanel->setObjectName(u"OptionsPanel"_s);
    auto *options = new QGridLayout(OptionsPanel);
    CompactCheck = new QCheckBox(u"&Compact File"_s, OptionsPanel);
    CompactCheck->setObjectName(u"CompactCheck"_s);
    WrapTextCheck = new QCheckBox(u"&Wrap Text"_s, OptionsPanel);
    WrapTextCheck->setObjectName(u"WrapTextCheck"_s);
    LineLengthEdit = new QSpinBox(OptionsPanel);
    LineLengthEdit->setObjectName(u"LineLengthEdit"_s);
    // The spin box holds any value set later within these limits, including the one read from the
    // settings.
    LineLengthEdit->setRange(keys::LineLengthMin, keys::LineLengthMax);
    auto *lengthLabel = new QLabel(u"Text length"_s, OptionsPanel);
    lengthLabel->setBuddy(LineLengthEdit);
    BlankLinesCheck = new QCheckBox(u"&Remove blank lines"_s, OptionsPanel);
    BlankLinesCheck->setObjectName(u"BlankLinesCheck"_s);
    RemoveCommentsCheck = new QCheckBox(u"Remove C&omments"_s, OptionsPanel);
    RemoveCommentsCheck->setObjectName(u"RemoveCommentsCheck"_s);
    UpperCaseRadio = new QRadioButton(u"Upper case tags"_s, OptionsPanel);
    UpperCaseRadio->setObjectName(u"UpperCaseRadio"_s);
    LowerCaseRadio = new QRadioButton(u"Lower case tags"_s, OptionsPanel);
    LowerCaseRadio->setObjectName(u"LowerCaseRadio"_s);
    NoChangeRadio = new QRadioButton(u"No change to tags"_s, OptionsPanel);
    NoChangeRadio->setObjectName(u"NoChangeRadio"_s);
    // Makes the three tag choices exclusive as a group of their own; writeTagCase relies on at
    // most one being checked.
    auto *tagGroup = new QButtonGroup(this);
    for (QRadioButton *r : {UpperCaseRadio, LowerCaseRadio, NoChangeRadio})
        tagGroup->addButton(r);
    options->addWidget(CompactCheck, 0, 0);
    options->addWidget(WrapTextCheck, 1, 0);
    options->addWidget(lengthLabel, 2, 0);
    options->addWidget(LineLengthEdit, 2, 1);
    options->addWidget(BlankLinesCheck, 3, 0);
    options->addWidget(RemoveCommentsCheck, 4, 0);
    options->addWidget(UpperCaseRadio, 0, 2);
    options->addWidget(LowerCaseRadio, 1, 2);
    options->addWidget(NoChangeRadio, 2, 2);
    choices->addWidget(OptionsPanel, 1);
    column->addLayout(choices);

    LogCheck = new QCheckBox(u"Log this operation"_s, this);
    LogCheck->setObjectName(u"LogCheck"_s);
    column->addWidget(LogCheck);

    auto *bottom = new QHBoxLayout;
    PurposeLabel = new QLabel(this);
    PurposeLabel->setObjectName(u"PurposeLabel"_s);
    bottom->addWidget(PurposeLabel, 1);
    QDialogButtonBox *closing = dialogButtons(this);
    FinishButton =
        addDialogButton(closing, u"&Finish"_s, u"FinishButton"_s, QDialogButtonBox::ActionRole);
    CancelButton = addCancelButton(closing);
    CancelButton->setText(u"&Cancel"_s);
    // Enter in the tab name box ends the name, never the window.
    for (QPushButton *b : {FinishButton, CancelButton}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    bottom->addWidget(closing);
    column->addLayout(bottom);

    // The revision, the options and the log box matter only to a publish. When copying they are
    // hidden, yet still filled from the settings.
    const bool publishing = purpose == Purpose::Publish;
    RevisionGroup->setVisible(publishing);
    OptionsPanel->setVisible(publishing);
    LogCheck->setVisible(publishing);
    PurposeLabel->setText(publishing ? u"Publish selected files"_s : u"Copy to publish folders"_s);

    connect(PubAddButton, &QPushButton::clicked, this, [this] { PubAddButtonClick(); });
    connect(PubDeleteButton, &QPushButton::clicked, this, [this] { PubDeleteButtonClick(); });
    connect(TabNameButton, &QPushButton::clicked, this, [this] { TabNameButtonClick(); });
    connect(TabNameEdit, &QLineEdit::returnPressed, this, [this] { finishTabName(); });
    connect(FinishButton, &QPushButton::clicked, this, [this] { FinishButtonClick(); });
    // Must come after setModel, which creates the selection model. An invalid index, as when the
    // current folder disappears, leaves m_folder at the last valid choice.
    connect(DirectoryTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_folder = m_folders->filePath(current);
            });
}

// Fills the controls first and connects them afterwards. The spin box reports changes made by code
// too, so connecting it earlier would write the setting back while it is being read.
void TFolderSelectForm::FormCreate()
{
    LogCheck->setChecked(settings::read(keys::MultiPublishLog));
    const QStringList names = publish::folderGroupNames();
    for (int i = 0; i < keys::FolderGroupCount && i < names.size(); ++i)
        GroupTabs->setTabText(i, names[i]);
    const int lastTab = settings::read(keys::LastTab);
    // The stored tab counts from 1 and the widget from 0: 3 selects index 2, while 0 or a number
    // above the group count selects the first tab.
    GroupTabs->setCurrentIndex(lastTab >= 1 && lastTab <= keys::FolderGroupCount ? lastTab - 1 : 0);

    // The publisher's options, stored as they change.
    CompactCheck->setChecked(settings::read(keys::CompactFile));
    WrapTextCheck->setChecked(settings::read(keys::WrapText));
    LineLengthEdit->setValue(publish::lineLengthFromText(settings::read(keys::LineLength)));
    BlankLinesCheck->setChecked(settings::read(keys::RemoveBlankLines));
    RemoveCommentsCheck->setChecked(settings::read(keys::PublishRemoveComments));
    // The three flags are separate settings, so more than one or none may be set. The first one
    // found wins, in the order upper, lower, no change, and with none set upper case is chosen.
    if (settings::read(keys::TagsUpperCase))
        UpperCaseRadio->setChecked(true);
    else if (settings::read(keys::TagsLowerCase))
        LowerCaseRadio->setChecked(true);
    else if (settings::read(keys::TagsNoChange))
        NoChangeRadio->setChecked(true);
    else
        UpperCaseRadio->setChecked(true);
    updateWrapControls();

    connect(LogCheck, &QCheckBox::clicked, this,
            [](bool on) { settings::write(keys::MultiPublishLog, on); });
    connect(CompactCheck, &QCheckBox::clicked, this, [this](bool on) {
        settings::write(keys::CompactFile, on);
        updateWrapControls();
    });
    connect(WrapTextCheck, &QCheckBox::clicked, this, [this](bool on) {
        settings::write(keys::WrapText, on);
        updateWrapControls();
    });
    // Stored as text, the form in which lineLengthFromText reads it above. This covers typing as
    // well as the arrows.
    connect(LineLengthEdit, &QSpinBox::valueChanged, this,
            [](int length) { settings::write(keys::LineLength, QString::number(length)); });
    connect(BlankLinesCheck, &QCheckBox::clicked, this,
            [](bool on) { settings::write(keys::RemoveBlankLines, on); });
    connect(RemoveCommentsCheck, &QCheckBox::clicked, this,
            [](bool on) { settings::write(keys::PublishRemoveComments, on); });
    for (QRadioButton *r : {UpperCaseRadio, LowerCaseRadio, NoChangeRadio})
        connect(r, &QRadioButton::clicked, this, [this] { writeTagCase(); });
}

// Wrapping depends on compacting, and the length on both. With Compact off and Wrap still checked,
// both controls are disabled but keep their values, so switching Compact on again restores the
// former choice.
void TFolderSelectForm::updateWrapControls()
{
    WrapTextCheck->setEnabled(CompactCheck->isChecked());
    LineLengthEdit->setEnabled(CompactCheck->isChecked() && WrapTextCheck->isChecked());
}

// Writes all three flags at each change, so the flag of the former choice is cleared along with
// setting the new one.
void TFolderSelectForm::writeTagCase()
{
    settings::write(keys::TagsUpperCase, UpperCaseRadio->isChecked());
    settings::write(keys::TagsLowerCase, LowerCaseRadio->isChecked());
    settings::write(keys::TagsNoChange, NoChangeRadio->isChecked());
}

QString TFolderSelectForm::folder() const
{
    return m_folder;
}

// The folder is remembered even when the model has no index for it; the tree then keeps its old
// selection. With a valid index, making it current runs the currentChanged handler, which sets
// m_folder again to the model's path for the same folder.
void TFolderSelectForm::setFolder(const QString &folder)
{
    m_folder = QDir::cleanPath(folder);
    const QModelIndex index = m_folders->index(m_folder);
    if (index.isValid()) {
        DirectoryTree->setCurrentIndex(index);
        DirectoryTree->scrollTo(index);
    }
}

// Each list is cleared first, so a second call does not double the entries but does discard
// unsaved changes. Groups beyond the stored ones end up empty.
void TFolderSelectForm::loadGroups()
{
    const QList<QStringList> stored = publish::readFolderGroups();
    for (int i = 0; i < keys::FolderGroupCount; ++i) {
        GroupList[i]->clear();
        if (i < stored.size())
            GroupList[i]->addItems(stored[i]);
    }
}

// Reads the folders back from the lists in tab order. An empty group still gives an empty entry,
// so an index into the result is a tab index.
QList<QStringList> TFolderSelectForm::groups() const
{
    QList<QStringList> all;
    for (const QListWidget *list : GroupList) {
        QStringList folders;
        for (int row = 0; row < list->count(); ++row)
            folders.append(list->item(row)->text());
        all.append(folders);
    }
    return all;
}

QStringList TFolderSelectForm::activeGroup() const
{
    // value() gives an empty list when the index is out of range, as with -1 for no current tab.
    return groups().value(GroupTabs->currentIndex());
}

void TFolderSelectForm::PubAddButtonClick()
{
    const QString chosen = folder();
    if (chosen.isEmpty())
        return;
    QListWidget *list = GroupList[GroupTabs->currentIndex()];
    for (int row = 0; row < list->count(); ++row) {
        // Compared with samePath and not as plain text, so two spellings it treats as the same
        // folder are not both listed. Only the active group is searched; the same folder may stand
        // in several groups.
        if (workspace::samePath(list->item(row)->text(), chosen))
            return;
    }
    list->addItem(workspace::storedPath(chosen));
}

void TFolderSelectForm::PubDeleteButtonClick()
{
    QListWidget *list = GroupList[GroupTabs->currentIndex()];
    // takeItem hands the item over to the caller, who must delete it. With no current row it
    // returns null, and deleting null does nothing.
    delete list->takeItem(list->currentRow());
}

// One button both starts and ends the editing: a second click while the box is open takes the
// name, as Enter does.
void TFolderSelectForm::TabNameButtonClick()
{
    if (TabNameEdit->isVisible()) {
        finishTabName();
        return;
    }
    // Over the active tab's own caption.
    QTabBar *bar = GroupTabs->tabBar();
    const int index = GroupTabs->currentIndex();
    const QRect tab = bar->tabRect(index);
    // tabRect is in the tab bar's coordinates and the box is a child of the dialog, so the corner
    // is mapped first.
    TabNameEdit->setGeometry(QRect(bar->mapTo(this, tab.topLeft()), tab.size()));
    TabNameEdit->setText(GroupTabs->tabText(index));
    TabNameEdit->show();
    TabNameEdit->raise();
    TabNameEdit->setFocus();
    TabNameEdit->selectAll();
}

// Does nothing while the box is hidden, so Finish can call it unconditionally. Without the check,
// the old text left in the box would replace the name of the current tab.
void TFolderSelectForm::finishTabName()
{
    if (!TabNameEdit->isVisible())
        return;
    const int index = GroupTabs->currentIndex();
    GroupTabs->setTabText(index, TabNameEdit->text());
    TabNameEdit->hide();
    // Written at once with an index from 0, so the new name survives a later Cancel.
    publish::writeFolderGroupName(index, TabNameEdit->text());
}

// Ends an open name edit first so that the name is not lost, then stores the folder, the tab and
// all lists. The tab is passed counting from 1, as FormCreate reads it: index 2 goes out as 3.
void TFolderSelectForm::FinishButtonClick()
{
    finishTabName();
    publish::finishFolderGroups(folder(), GroupTabs->currentIndex() + 1, groups());
    QDialog::accept();
}

} // namespace vm::app
