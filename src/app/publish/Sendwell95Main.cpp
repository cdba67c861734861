/*
 * Turns the contents of a publisher window into runs of the publishing engine, and drives that
 * window from the main window's commands. Controls are built first, filled from the settings, and
 * only then connected, so loading stores nothing back. PublishFiles checks the file and folder
 * boxes, gathers the options, and hands the engine callbacks that report through message boxes.
 * PublishList, PublishCount and MultipleMode carry a multiple selection from the file dialog to
 * the next run, whose end resets the last two. PublishCommands keeps one lazily made window, so
 * flags such as StopMessages and AutoPublish last from one command to the next.
 */
#include "app/publish/Sendwell95Main.h"

#include "app/common/ButtonPageHost.h"
#include "app/common/CommandRegistry.h"
#include "app/common/DialogButtons.h"
#include "app/common/DocumentSave.h"
#include "app/common/UserInteraction.h"
#include "app/common/WaitCursor.h"
#include "app/common/WindowPlacement.h"
#include "app/publish/HTMLPublishTo.h"
#include "app/publish/PublishBatchCommands.h"
#include "app/publish/PublishCommandIds.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "core/common/FileFilters.h"
#include "core/publish/FolderHistory.h"
#include "core/publish/PublishFiles.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentRules.h"
#include "core/workspace/documents/NumberedList.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

// The caption of the run's own messages.
const QString publisherCaption = u"Sendwell 95"_s;
const QString noFileMessage = u"No file has been selected for publishing."_s;
const QString changeFolderQuestion = u"Do you want to change the publishing folder?"_s;
// The number is spelled out in the text, so it has to be changed together with MaxFiles.
const QString tooManyFilesMessage = u"No more than 100 files can be published at one time.\r\n"
                                    u"The extra files you have selected will be ignored."_s;
const QString saveBeforePublishing = u"File needs to be saved before publishing.\r\nSave it now?"_s;
// Pairs of a description and a pattern, all separated by bars; common::qtFileFilters turns them
// into what the file dialog request takes.
const QString publishFilter = u"HTML Files|*.*htm*|All files|*.*"_s;

// Every message of the publisher window goes through here, so the cursor handling sits in one
// place. The answer is handed back to the caller, which compares it with Yes or No where it asked
// a question.
MessageButton tell(const QString &text, const QString &caption, MessageIcon icon,
                   MessageButtons buttons = MessageButton::Ok)
{
    // A question asked during a run shows the normal pointer, and the hourglass comes back.
    const bool waiting = QApplication::overrideCursor() != nullptr;
    // Override cursors form a stack: the arrow is pushed on top of the hourglass and popped again
    // later. Outside a run nothing is pushed, so nothing may be popped either; that is why the
    // state is remembered in `waiting`.
    if (waiting)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    // The guard fires after the return expression below has been evaluated, so the arrow stays for
    // as long as the message is open.
    const auto back = qScopeGuard([waiting] {
        if (waiting)
            QApplication::restoreOverrideCursor();
    });
    return userInteraction().message({text, caption, icon, buttons, MessageButton::NoButton});
}

// For display only: the paths given to the engine and the settings do not pass through here.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QToolButton *browseButton(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(u"..."_s);
    return b;
}

} // namespace

// ---- The window ----------------------------------------------------------------------------

TSendwell95Form::TSendwell95Form(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"Sendwell95Form"_s);
    setWindowTitle(u"Vellumark - Publisher"_s);
    // The order matters: readSettings fills and connects the controls that buildControls creates,
    // and would meet null pointers without it.
    buildControls();
    readSettings();
    PublishCount = 1;
}

TSendwell95Form::~TSendwell95Form() = default;

void TSendwell95Form::buildControls()
{
    auto *column = new QVBoxLayout(this);
    auto *files = new QGridLayout;
    column->addLayout(files);

    PubFileName = new QComboBox(this);
    PubFileName->setObjectName(u"PubFileName"_s);
    PubFileName->setEditable(true);
    // NoInsert keeps Enter from adding the typed text to the list. The two histories are
    // maintained by moveToTopOfFiles and PublishToExit alone, which also drop duplicates and store
    // the result.
    PubFileName->setInsertPolicy(QComboBox::NoInsert);
    PubFileName->setMinimumWidth(320);
    PubFileNameButton = browseButton(this, u"PubFileNameButton"_s);
    auto *fileLabel = new QLabel(u"&File to Publish"_s, this);
    fileLabel->setBuddy(PubFileName);
    files->addWidget(fileLabel, 0, 0);
    files->addWidget(PubFileName, 0, 1);
    files->addWidget(PubFileNameButton, 0, 2);

    PublishTo = new QComboBox(this);
    PublishTo->setObjectName(u"PublishTo"_s);
    PublishTo->setEditable(true);
    PublishTo->setInsertPolicy(QComboBox::NoInsert);
    PublishToButton = browseButton(this, u"PublishToButton"_s);
    auto *folderLabel = new QLabel(u"Publish &To"_s, this);
    folderLabel->setBuddy(PublishTo);
    files->addWidget(folderLabel, 1, 0);
    files->addWidget(PublishTo, 1, 1);
    files->addWidget(PublishToButton, 1, 2);

    auto *copies = new QGroupBox(u"Copy To"_s, this);
    auto *copyGrid = new QGridLayout(copies);
    // Object names count from 1 while the arrays count from 0: i = 0 gives "CopyTo1" and
    // "CopyTo1Button". CopyToCount must not exceed 4, the size of the member arrays and of the key
    // table in readSettings.
    for (int i = 0; i < keys::CopyToCount; ++i) {
        CopyTo[i] = new QLineEdit(copies);
        CopyTo[i]->setObjectName(u"CopyTo%1"_s.arg(i + 1));
        CopyToButton[i] = browseButton(copies, u"CopyTo%1Button"_s.arg(i + 1));
        copyGrid->addWidget(CopyTo[i], i, 0);
        copyGrid->addWidget(CopyToButton[i], i, 1);
    }
    column->addWidget(copies);

    auto *options = new QHBoxLayout;
    auto *passes = new QGroupBox(u"Options"_s, this);
    auto *passColumn = new QVBoxLayout(passes);
    RemoveCommentsCheck = new QCheckBox(u"Remove C&omments"_s, passes);
    RemoveCommentsCheck->setObjectName(u"RemoveCommentsCheck"_s);
    BlankLinesCheck = new QCheckBox(u"&Remove blank lines"_s, passes);
    BlankLinesCheck->setObjectName(u"BlankLinesCheck"_s);
    CompactCheck = new QCheckBox(u"&Compact File"_s, passes);
    CompactCheck->setObjectName(u"CompactCheck"_s);
    WrapTextCheck = new QCheckBox(u"&Wrap Text"_s, passes);
    WrapTextCheck->setObjectName(u"WrapTextCheck"_s);
    LineLengthEdit = new QSpinBox(passes);
    LineLengthEdit->setObjectName(u"LineLengthEdit"_s);
    // Set before readSettings puts a value in, so that a stored length outside the range is pulled
    // to the nearest bound by the spin box.
    LineLengthEdit->setRange(keys::LineLengthMin, keys::LineLengthMax);
    auto *lineRow = new QHBoxLayout;
    auto *lineLabel = new QLabel(u"Line length"_s, passes);
    lineLabel->setBuddy(LineLengthEdit);
    lineRow->addSpacing(16);
    lineRow->addWidget(lineLabel);
    lineRow->addWidget(LineLengthEdit);
    lineRow->addStretch();
    AlwaysShowCheck = new QCheckBox(u"&Always Show"_s, passes);
    AlwaysShowCheck->setObjectName(u"AlwaysShowCheck"_s);
    for (QWidget *w :
         {static_cast<QWidget *>(RemoveCommentsCheck), static_cast<QWidget *>(BlankLinesCheck),
          static_cast<QWidget *>(CompactCheck), static_cast<QWidget *>(WrapTextCheck)})
        passColumn->addWidget(w);
    passColumn->addLayout(lineRow);
    passColumn->addWidget(AlwaysShowCheck);
    options->addWidget(passes);

    auto *tags = new QGroupBox(u"Tags"_s, this);
    auto *tagColumn = new QVBoxLayout(tags);
    UpperCaseRadio = new QRadioButton(u"Upper case tags"_s, tags);
    UpperCaseRadio->setObjectName(u"UpperCaseRadio"_s);
    LowerCaseRadio = new QRadioButton(u"Lower case tags"_s, tags);
    LowerCaseRadio->setObjectName(u"LowerCaseRadio"_s);
    NoChangeRadio = new QRadioButton(u"No change to tags"_s, tags);
    NoChangeRadio->setObjectName(u"NoChangeRadio"_s);
    // Only one of the three can be checked at a time, so checking one in readSettings or by a
    // click unchecks the others, which writeTagCase relies on.
    auto *tagGroup = new QButtonGroup(this);
    for (QRadioButton *r : {UpperCaseRadio, LowerCaseRadio, NoChangeRadio}) {
        tagGroup->addButton(r);
        tagColumn->addWidget(r);
    }
    tagColumn->addStretch();
    options->addWidget(tags);
    column->addLayout(options);

    auto *working = new QGroupBox(u"Working Directory"_s, this);
    auto *workingRow = new QHBoxLayout(working);
    WorkingDir = new QLineEdit(working);
    WorkingDir->setObjectName(u"WorkingDir"_s);
    WorkingDirButton = browseButton(working, u"WorkingDirButton"_s);
    workingRow->addWidget(WorkingDir);
    workingRow->addWidget(WorkingDirButton);
    column->addWidget(working);

    QDialogButtonBox *closing = dialogButtons(this);
    // The action role neither accepts nor rejects the dialog: the button has its own handler, and
    // the window stays open after the files are chosen.
    MultipleButton =
        addDialogButton(closing, u"&Multiple"_s, u"MultipleButton"_s, QDialogButtonBox::ActionRole);
    OKButton = addOkButton(closing);
    CancelButton = addCancelButton(closing);
    column->addWidget(closing);
}

void TSendwell95Form::readSettings()
{
    PubFileName->addItems(workspace::readNumberedList(
        keys::PublishRecentFilesKey, keys::PublishRecentFilesFirstNumber,
        keys::PublishRecentFilesCount, settings::defaultBackend()));
    // Adding items to an empty combo box selects the first one. Index -1 empties the edit field
    // again, so no old file stands ready to be published by accident.
    PubFileName->setCurrentIndex(-1);
    PublishTo->addItems(
        workspace::readNumberedList(keys::PublishFoldersKey, keys::PublishFoldersFirstNumber,
                                    keys::PublisherFoldersRead, settings::defaultBackend()));
    // In an editable box this sets the edit text alone; the folder need not be in the list.
    PublishTo->setCurrentText(settings::read(keys::PublishTo));
    // The position in this table ties a key to its box: copyKeys[0] belongs to CopyTo[0], and so
    // on. The loading loop and the storing loop below both depend on that order.
    const keys::StringValue copyKeys[] = {keys::CopyTo1, keys::CopyTo2, keys::CopyTo3,
                                          keys::CopyTo4};
    for (int i = 0; i < keys::CopyToCount; ++i)
        CopyTo[i]->setText(settings::read(copyKeys[i]));
    WorkingDir->setText(settings::read(keys::WorkingDir));
    RemoveCommentsCheck->setChecked(settings::read(keys::PublishRemoveComments));
    BlankLinesCheck->setChecked(settings::read(keys::RemoveBlankLines));
    CompactCheck->setChecked(settings::read(keys::CompactFile));
    WrapTextCheck->setChecked(settings::read(keys::WrapText));
    LineLengthEdit->setValue(publish::lineLengthFromText(settings::read(keys::LineLength)));
    AlwaysShowCheck->setChecked(settings::read(keys::AlwaysShow));
    // The engine's order: upper case wins over lower case, lower case over no change.
    if (settings::read(keys::TagsUpperCase))
        UpperCaseRadio->setChecked(true);
    else if (settings::read(keys::TagsLowerCase))
        LowerCaseRadio->setChecked(true);
    else if (settings::read(keys::TagsNoChange))
        NoChangeRadio->setChecked(true);
    else
        UpperCaseRadio->setChecked(true);
    // Needed here because setChecked does not emit clicked, so the click handlers that normally
    // enable or disable these controls do not run while loading.
    updateWrapControls();

    // From here on every change is stored as it happens.
    connect(CompactCheck, &QCheckBox::clicked, this, [this] { CompactCheckClick(); });
    connect(WrapTextCheck, &QCheckBox::clicked, this, [this] { WrapTextCheckClick(); });
    connect(RemoveCommentsCheck, &QCheckBox::clicked, this,
            [](bool on) { settings::write(keys::PublishRemoveComments, on); });
    connect(BlankLinesCheck, &QCheckBox::clicked, this,
            [](bool on) { settings::write(keys::RemoveBlankLines, on); });
    connect(AlwaysShowCheck, &QCheckBox::clicked, this,
            [](bool on) { settings::write(keys::AlwaysShow, on); });
    // A click on one button changes the state of another, so each click stores all three values.
    for (QRadioButton *r : {UpperCaseRadio, LowerCaseRadio, NoChangeRadio})
        connect(r, &QRadioButton::clicked, this, [this] { writeTagCase(); });
    // Unlike clicked, valueChanged also fires when code sets the value. Connecting it after the
    // stored length was loaded keeps the loading from writing it back.
    connect(LineLengthEdit, &QSpinBox::valueChanged, this,
            [](int length) { settings::write(keys::LineLength, QString::number(length)); });
    for (int i = 0; i < keys::CopyToCount; ++i) {
        // The lambda keeps its own copy of the key, because copyKeys is a local array that is gone
        // once this method returns.
        const keys::StringValue key = copyKeys[i];
        connect(CopyTo[i], &QLineEdit::textChanged, this,
                [key](const QString &text) { settings::write(key, text); });
        connect(CopyToButton[i], &QToolButton::clicked, this,
                [this, i] { chooseFolderInto(CopyTo[i], u"Copy to:"_s); });
    }
    // textChanged reports text set by code as well as typing, so a folder picked with the browse
    // button is stored through this same connection.
    connect(WorkingDir, &QLineEdit::textChanged, this,
            [](const QString &text) { settings::write(keys::WorkingDir, text); });
    connect(WorkingDirButton, &QToolButton::clicked, this,
            [this] { chooseFolderInto(WorkingDir, u"Working directory:"_s); });
    // Setting the edit text does not emit editingFinished, so a folder picked here is not stored
    // at once. The next PublishToExit does it, at the latest from OKButtonClick or
    // CancelButtonClick.
    connect(PublishToButton, &QToolButton::clicked, this,
            [this] { chooseFolderInto(PublishTo->lineEdit(), u"Publish to:"_s); });
    connect(PublishTo->lineEdit(), &QLineEdit::editingFinished, this, [this] { PublishToExit(); });
    connect(PubFileNameButton, &QToolButton::clicked, this, [this] { PubFileNameButtonClick(); });
    connect(MultipleButton, &QPushButton::clicked, this, [this] { MultipleButtonClick(); });
}

// Wrapping is a part of compacting, and the line length a part of wrapping. With compact off and
// wrap on, both controls are disabled but the wrap tick stays, ready for when compact comes back;
// PublishFiles therefore tests both ticks.
void TSendwell95Form::updateWrapControls()
{
    WrapTextCheck->setEnabled(CompactCheck->isChecked());
    LineLengthEdit->setEnabled(CompactCheck->isChecked() && WrapTextCheck->isChecked());
}

void TSendwell95Form::CompactCheckClick()
{
    settings::write(keys::CompactFile, CompactCheck->isChecked());
    updateWrapControls();
}

void TSendwell95Form::WrapTextCheckClick()
{
    settings::write(keys::WrapText, WrapTextCheck->isChecked());
    updateWrapControls();
}

void TSendwell95Form::writeTagCase()
{
    settings::write(keys::TagsUpperCase, UpperCaseRadio->isChecked());
    settings::write(keys::TagsLowerCase, LowerCaseRadio->isChecked());
    settings::write(keys::TagsNoChange, NoChangeRadio->isChecked());
}

// Moves rather than adds: with A, B, C in the list, publishing C gives C, A, B. The comparison
// uses samePath on the stored form, so an entry that counts as the same file is replaced by the
// new spelling.
void TSendwell95Form::moveToTopOfFiles(const QString &path)
{
    const QString stored = workspace::storedPath(path);
    // Runs from the end because removeItem shifts the items behind it; going upwards would skip
    // the one after each removal.
    for (int i = PubFileName->count() - 1; i >= 0; --i) {
        if (workspace::samePath(PubFileName->itemText(i), stored))
            PubFileName->removeItem(i);
    }
    PubFileName->insertItem(0, stored);
    while (PubFileName->count() > keys::PublishRecentFilesCount)
        PubFileName->removeItem(PubFileName->count() - 1);
    // Also puts the stored form of the path into the edit field, which is where PublishFiles reads
    // the file from.
    PubFileName->setCurrentIndex(0);
    writeRecentFiles();
}

void TSendwell95Form::writeRecentFiles()
{
    // The first items over "0" upwards; values beyond them stay as they are.
    settings::Registry registry;
    // If the key can't be opened the list is simply not stored; the box keeps its items for this
    // session.
    if (!registry.openKey(settings::keyText(keys::PublishRecentFilesKey), true))
        return;
    const int count = std::min(keys::PublishRecentFilesCount, PubFileName->count());
    for (int i = 0; i < count; ++i)
        registry.writeString(QString::number(keys::PublishRecentFilesFirstNumber + i),
                             PubFileName->itemText(i));
    registry.closeKey();
}

// Runs when the box is left and again from OK and Cancel, so it has to be harmless when repeated:
// a folder already in the list is stored again, but the history is neither reordered nor
// rewritten.
void TSendwell95Form::PublishToExit()
{
    const QString folder = PublishTo->currentText();
    // An empty box is stored too. That is how the folder is cleared, and one-click publishing then
    // asks for a new one.
    settings::write(keys::PublishTo, folder);
    MatchFolder = folder;
    if (folder.isEmpty())
        return;
    for (int i = 0; i < PublishTo->count(); ++i) {
        if (workspace::samePath(PublishTo->itemText(i), folder))
            return;
    }
    // A new folder heads the history.
    QStringList folders;
    for (int i = 0; i < PublishTo->count(); ++i)
        folders.append(PublishTo->itemText(i));
    // Without a result the list, the box and the stored history stay as they are.
    const std::optional<QStringList> history =
        publish::withChosenFolder(folders, folder, keys::PublisherFoldersMax);
    if (!history)
        return;
    // Clearing an editable box also wipes its text; selecting the first item afterwards fills it
    // again. `folders` and `folder` are copies taken beforehand and so survive this.
    PublishTo->clear();
    PublishTo->addItems(*history);
    PublishTo->setCurrentIndex(0);
    publish::writePublishFolders(*history);
}

// The working directory goes along with the request whichever box is being filled. When the user
// cancels, the box keeps its text.
void TSendwell95Form::chooseFolderInto(QLineEdit *box, const QString &title)
{
    if (const std::optional<QString> folder =
            userInteraction().chooseFolder(title, WorkingDir->text()))
        box->setText(workspace::storedPath(*folder));
}

bool TSendwell95Form::MultipleButtonClick()
{
    FileDialogRequest request;
    request.caption = u"Select Multiple Files to Publish"_s;
    request.folder = WorkingDir->text();
    request.filters = common::qtFileFilters(publishFilter);
    request.multiple = true;
    const std::optional<FileDialogAnswer> answer = userInteraction().openFileDialog(request);
    // A cancelled dialog leaves the list, the count and the mode untouched, so a following run
    // uses whatever the window held before.
    if (!answer || answer->paths.isEmpty())
        return false;
    // Stays set until a run gets past its checks and ends. It makes the run take the publish
    // folder box as the folder to match and offer to stop the messages, even if only one file was
    // chosen.
    MultipleMode = true;
    QStringList paths = answer->paths;
    // Keeps the first files in the dialog's order: of 130 selected, the first 100 remain and 30
    // are dropped after the message.
    if (paths.size() > MaxFiles) {
        tell(tooManyFilesMessage, u"Publishing Multiple Files"_s, MessageIcon::Error);
        paths = paths.mid(0, MaxFiles);
    }
    PublishList = paths;
    // Each call puts its file on top, so a, b, c end up as c, b, a in the list. The box is
    // therefore set to the first file again below.
    for (const QString &path : paths)
        moveToTopOfFiles(path);
    // Above 1, this makes PublishFiles use PublishList. With one file the run takes the path from
    // the box instead, which is why the box must hold the first file.
    PublishCount = int(paths.size());
    PubFileName->setCurrentText(workspace::storedPath(paths.first()));
    writeRecentFiles();
    return true;
}

void TSendwell95Form::PubFileNameButtonClick()
{
    FileDialogRequest request;
    request.caption = u"Select File to Publish"_s;
    request.folder = WorkingDir->text();
    request.filters = common::qtFileFilters(publishFilter);
    const std::optional<FileDialogAnswer> answer = userInteraction().openFileDialog(request);
    if (!answer || answer->paths.isEmpty())
        return;
    moveToTopOfFiles(answer->paths.first());
    // Ends an earlier multiple selection: with a count of 1 the run rebuilds PublishList from the
    // box and ignores the old files.
    PublishCount = 1;
}

// Called from the checks in PublishFiles. Clearing AutoPublish matters to an OKButtonClick still
// in progress: it looks at the flag after the run and would otherwise close the window just shown.
void TSendwell95Form::showForCorrection()
{
    AutoPublish = false;
    // Polishing and sizing come before centring, as the position depends on the final size. A
    // window already on screen stays where the user put it. It is shown without being modal, a
    // case SetupPublisherClick has to undo.
    if (!isVisible()) {
        ensurePolished();
        adjustSize();
        centreOnWorkArea(this, parentWidget());
        show();
    }
    raise();
    activateWindow();
}

void TSendwell95Form::PublishFiles()
{
    // Tested before anything is changed, so a second call can't disturb the flags, list or count
    // of the run in progress.
    if (m_running) {
        userInteraction().beep();
        return;
    }
    // StopMessages is not reset at the end of a run, so a "No" to further messages holds for later
    // runs of this window too.
    ShowMessages = !StopMessages;
    // Outside a multiple selection, a folder already taken over by PublishToExit is kept; only an
    // empty one is filled from the box.
    if (MatchFolder.isEmpty() || MultipleMode)
        MatchFolder = PublishTo->currentText();

    const QString file = PubFileName->currentText();
    const QString folder = PublishTo->currentText();
    // Blank file box: with a publish folder set, the user may choose to open the window; without
    // one there is only the message. The returns up to the start of the run leave PublishCount and
    // MultipleMode alone, so a selection survives a failed check.
    if (file.trimmed().isEmpty()) {
        if (!folder.isEmpty()) {
            if (tell(noFileMessage + u"\r\n"_s + changeFolderQuestion, messageCaption(),
                     MessageIcon::Question,
                     MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
                return;
            tell(noFileMessage, messageCaption(), MessageIcon::Error);
            showForCorrection();
            return;
        }
        tell(noFileMessage, messageCaption(), MessageIcon::Error);
        return;
    }
    if (folder.isEmpty()) {
        tell(QString::fromLatin1(publish::NoPublishFolderMessage), publisherCaption,
             MessageIcon::Error);
        showForCorrection();
        return;
    }

    // From here the run state comes back however the run ends.
    m_running = true;
    WaitCursor wait;
    // Declared after the hourglass, so it is undone first: the run state is reset, then the
    // cursor. Both happen on every return and on an exception.
    const auto restore = qScopeGuard([this] {
        PublishCount = 1;
        MultipleMode = false;
        m_running = false;
    });
    // A single run takes the file from the box, typed or chosen, and replaces whatever PublishList
    // held from an earlier selection.
    if (PublishCount <= 1) {
        PublishList = {file};
        moveToTopOfFiles(file);
    }
    const QStringList files = PublishList.mid(0, std::max(1, PublishCount));

    publish::PublishOptions options;
    options.publishTo = folder;
    options.matchFolder = MatchFolder;
    // Empty boxes are skipped and the order is kept: with only the first and third filled, the
    // engine gets two folders.
    for (QLineEdit *copy : CopyTo) {
        if (!copy->text().isEmpty())
            options.copyTo.append(copy->text());
    }
    options.removeComments = RemoveCommentsCheck->isChecked();
    options.tagCase = UpperCaseRadio->isChecked()   ? publish::TagCase::Upper
                      : LowerCaseRadio->isChecked() ? publish::TagCase::Lower
                                                    : publish::TagCase::Keep;
    options.removeBlankLines = BlankLinesCheck->isChecked();
    options.compact = CompactCheck->isChecked();
    // The wrap tick can remain set while compact is off, so it counts only together with compact.
    options.wrap = options.compact && WrapTextCheck->isChecked();
    options.lineLength = LineLengthEdit->value();
    // The window has no controls for the codes; they come from the stored options, while
    // everything else is taken from the window.
    options.codes = publish::storedPublishOptions().codes;
    options.previewMode = PreviewMode;

    const bool several = files.size() > 1 || MultipleMode;
    publish::PublishEvents events;
    // Called for a published file. A single file gets a plain notice; in a run of several the
    // notice also asks whether to go on, and "No" silences the rest of this run at once.
    events.published = [this, several](const publish::PublishedFile &published) {
        if (QuietMode || StopMessages || !ShowMessages)
            return;
        const QString text = shown(published.source) + u"\r\n\nhas been published as\r\n\n"_s +
                             shown(published.target);
        if (!several) {
            tell(text, publisherCaption, MessageIcon::Information);
            return;
        }
        if (tell(text + u"\r\n\nContinue showing this message?"_s, publisherCaption,
                 MessageIcon::Information,
                 MessageButton::Yes | MessageButton::No) == MessageButton::No) {
            ShowMessages = false;
            StopMessages = true;
        }
    };
    // Looks at neither QuietMode nor StopMessages: failures are reported even when the success
    // messages are off. The kind of failure picks the caption and the icon.
    events.failed = [](const publish::PublishFailure &failure) {
        switch (failure.kind) {
        case publish::FailureKind::CodeError:
            tell(failure.message, publisherCaption, MessageIcon::Error);
            break;
        case publish::FailureKind::UnclosedCondition:
            tell(failure.message, u"Publish Document"_s, MessageIcon::Error);
            break;
        case publish::FailureKind::IsSource:
            tell(failure.message, publisherCaption, MessageIcon::Warning);
            break;
        default:
            tell(errorText({failure.message, failure.path}), publisherCaption, MessageIcon::Error);
            break;
        }
    };
    // Anything but "Yes" refuses the copy to this folder. The question appears in quiet mode as
    // well.
    events.confirmCopy = [](const QString &copyFolder) {
        return tell(u"Copy to "_s + shown(copyFolder), publisherCaption, MessageIcon::Question,
                    MessageButton::Yes | MessageButton::No) == MessageButton::Yes;
    };
    publish::publishFiles(files, options, events);
}

// AutoPublish is read after the run on purpose, since a failed check clears it. Then the window
// stays open for the correction; otherwise an automatic run closes it. Both ways store the publish
// folder.
void TSendwell95Form::OKButtonClick()
{
    PublishFiles();
    MatchFolder.clear();
    if (AutoPublish)
        CancelButtonClick();
    else
        PublishToExit();
}

void TSendwell95Form::CancelButtonClick()
{
    PublishToExit();
    MatchFolder.clear();
    // The base class is named explicitly: the overridden reject() calls this method, and a plain
    // call would recurse without end.
    QDialog::reject();
}

// Does not call QDialog::accept, so OK publishes and leaves the window open for another run,
// unless AutoPublish is set.
void TSendwell95Form::accept()
{
    OKButtonClick();
}

void TSendwell95Form::reject()
{
    CancelButtonClick();
}

// ---- The main window's commands --------------------------------------------------------------

PublishCommands::PublishCommands(ButtonPageHost &window, CommandRegistry &commands,
                                 DocumentCommands &documents)
    : QObject(window.hostWindow()), m_window(window), m_commands(commands), m_documents(documents)
{
    // The chooser gets a function instead of the window itself, so the publisher is made only if
    // it is asked for. With no document open the file is empty and `open` tells the chooser so.
    choosePublishFolder = [this] {
        DocumentSlots &documentSlots = m_documents.documentSlots();
        const int slot = documentSlots.activeSlot();
        const bool open = documentSlots.GetEditor(slot) != nullptr;
        const QString file =
            open ? workspace::ownFilePath(documentSlots.caption(slot), documentSlots.filePath(slot))
                 : QString();
        THTMLPublishToForm chooser([this]() -> TSendwell95Form & { return publisher(); }, open,
                                   file, m_window.hostWindow());
        chooser.ensurePolished();
        chooser.adjustSize();
        centreOnWorkArea(&chooser, m_window.hostWindow());
        chooser.exec();
    };
    m_commands.add({.id = ids::PublishCurrentDocument,
                    .text = u"&Current Document"_s,
                    .handler =
                        [this] {
                            // The exchange reads the button's flag and clears it in one step, so a
                            // Ctrl press on the button can't carry over to a later menu call. From
                            // the menu the flag is false and the current keyboard state decides.
                            const bool ctrl =
                                std::exchange(m_buttonCtrl, false) ||
                                QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
                            PublishButtonClick(ctrl);
                        },
                    .needsDocument = true});
    m_commands.add({.id = ids::PublishSetupPublisher,
                    .text = u"&Publisher..."_s,
                    .handler = [this] { SetupPublisherClick(); }});
    m_commands.add({.id = ids::PublishMultipleDocuments,
                    .text = u"&Multiple Documents..."_s,
                    .handler = [this] { MultipleDocuments1Click(); }});
    m_batch = new PublishBatchCommands(window.hostWindow(), commands, documents,
                                       [this]() -> TSendwell95Form & { return publisher(); });
}

// The host window is the parent and deletes the form. Closing the form only hides it, so the
// pointer stays valid and its contents and flags are still there at the next call.
TSendwell95Form &PublishCommands::publisher()
{
    if (!m_publisher)
        m_publisher = new TSendwell95Form(m_window.hostWindow());
    return *m_publisher;
}

void PublishCommands::placeButtons()
{
    constexpr int publishPage = 10;
    QAction *action = m_commands.action(ids::PublishCurrentDocument);
    auto *b = new QToolButton;
    b->setObjectName(u"PublishButton"_s);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setText(u"Publish"_s);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(publishButtonHint(settings::read(keys::PublishTo)));
    // The signal reports changes only, so the present state is copied once as well.
    connect(action, &QAction::enabledChanged, b, &QWidget::setEnabled);
    b->setEnabled(action->isEnabled());
    // The button runs the command with the keys held when it was pressed.
    connect(b, &QToolButton::clicked, action, [this, action] {
        // Uses the keys recorded at the press, not those at the click: Ctrl may already be
        // released when the mouse button comes up. The command's handler takes the flag during
        // trigger().
        m_buttonCtrl = m_pressModifiers.testFlag(Qt::ControlModifier);
        action->trigger();
    });
    // A button that was not taken has no parent and must be deleted here, which also drops its
    // connections. The batch button is then not placed either.
    if (!m_window.addToButtonPage(publishPage, b)) {
        delete b;
        return;
    }
    b->installEventFilter(this);
    m_publishButton = b;
    m_batch->placeButton(m_window, publishPage);
}

// Only watches: the event goes on to the button, so pressing and hovering work as usual.
bool PublishCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_publishButton) {
        if (event->type() == QEvent::MouseButtonPress)
            m_pressModifiers = static_cast<QMouseEvent *>(event)->modifiers();
        else if (event->type() == QEvent::Enter)
            PublishButtonMouseEnter();
    }
    return QObject::eventFilter(watched, event);
}

QString PublishCommands::publishButtonHint(const QString &folder)
{
    QString hint = u"Publish file (Ctrl to change folder)"_s;
    if (folder.isEmpty())
        return hint;
    QString shownFolder = folder;
    // A folder below an upload folder is shown from there on.
    for (const QString &upload : {u"/upload/"_s, u"\\upload\\"_s}) {
        // For "C:/site/upload/docs/a" the match is at 7 and 8 characters long, so the text from 15
        // on follows the dots: ".../docs/a". The separator comes from the matched form. A path
        // that merely ends in "upload" has no match and is shown whole.
        const qsizetype at = folder.indexOf(upload);
        if (at >= 0) {
            shownFolder = u"..."_s + upload.back() + folder.mid(at + upload.size());
            break;
        }
    }
    return hint + u"\r\n"_s + shownFolder;
}

// The stored folder may have changed since the button was placed, so the hint is built afresh each
// time the pointer enters.
void PublishCommands::PublishButtonMouseEnter()
{
    if (m_publishButton)
        m_publishButton->setToolTip(publishButtonHint(settings::read(keys::PublishTo)));
}

// Saves first, even with Ctrl, then either opens the folder chooser or publishes. It calls
// PublishFiles directly rather than OKButtonClick, so the window stays hidden unless a check
// fails.
void PublishCommands::PublishButtonClick(bool ctrl)
{
    DocumentSlots &documentSlots = m_documents.documentSlots();
    const int slot = documentSlots.activeSlot();
    const bool open = documentSlots.GetEditor(slot) != nullptr;
    // The publisher reads the file: unsaved edits are saved first.
    if (open && documentSlots.isModified(slot)) {
        // Only a document without a file of its own is asked about; one that has a path is saved
        // without a question.
        const bool untitled =
            workspace::ownFilePath(documentSlots.caption(slot), documentSlots.filePath(slot))
                .isEmpty();
        if (untitled &&
            ask(saveBeforePublishing, MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
            return;
        // A save that does not succeed ends the command, since the file on disk would lack the
        // edits.
        if (!m_documents.SaveDocument(slot, false, false))
            return;
    }
    if (ctrl) {
        if (choosePublishFolder)
            choosePublishFolder();
        return;
    }
    if (!open)
        return;
    // Asked for after the save, because saving an untitled document can give it a path it did not
    // have before.
    const QString file =
        workspace::ownFilePath(documentSlots.caption(slot), documentSlots.filePath(slot));
    if (file.isEmpty())
        return;
    TSendwell95Form &form = publisher();
    form.PubFileName->setCurrentText(file);
    QString folder = settings::read(keys::PublishTo);
    // The chooser returns nothing but stores its folder, hence the second read. If it is still
    // empty, PublishFiles reports that and shows the window.
    if (folder.isEmpty() && choosePublishFolder) {
        choosePublishFolder();
        folder = settings::read(keys::PublishTo);
    }
    form.PublishTo->setCurrentText(folder);
    form.AutoPublish = true;
    WaitCursor wait;
    form.PublishFiles();
}

void PublishCommands::SetupPublisherClick()
{
    TSendwell95Form &form = publisher();
    // Both flags may be left over from an automatic run. With AutoPublish still set, the first OK
    // would close the window.
    form.AutoPublish = false;
    form.QuietMode = false;
    if (form.isVisible()) {
        // Already open modally: it is brought to the front, as a second exec() must not be started
        // on the same dialog.
        if (form.isModal()) {
            form.raise();
            form.activateWindow();
            return;
        }
        form.hide(); // shown for a correction: shown again, modally
    }
    form.ensurePolished();
    form.adjustSize();
    centreOnWorkArea(&form, m_window.hostWindow());
    form.exec();
}

// Works without opening the publisher window itself: the file dialog fills the selection, and
// OKButtonClick runs it and stores the publish folder. A failed check can still bring the window
// up.
void PublishCommands::MultipleDocuments1Click()
{
    TSendwell95Form &form = publisher();
    form.QuietMode = false;
    // The run takes place with the files the window holds, even when the dialog was cancelled.
    form.MultipleButtonClick();
    form.OKButtonClick();
}

} // namespace vm::app
