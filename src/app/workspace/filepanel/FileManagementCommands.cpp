/*
 * Carries out the file panel's commands: copying, moving, renaming and deleting files, changing
 * the case of their names, making and deleting folders, and copying files dropped on the list. A
 * file command asks its questions, sets up the shared JCopy1 and calls Execute() once per file;
 * for a file that is done, the open documents are brought into line by path. Then the list is read
 * again, and notes collected about replaced or deleted documents are shown together by
 * tellDocuments(). JCopy1 keeps its settings between commands, so a command must set those it
 * relies on before the first Execute().
 */
#include "app/workspace/filepanel/FileManagementCommands.h"

#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/DocumentSave.h"
#include "app/common/ErrorReporting.h"
#include "app/common/SuspendedUpdates.h"
#include "app/common/UserInteraction.h"
#include "app/common/WaitCursor.h"
#include "app/common/jcopy.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/editor/EditorCommandIds.h"
#include "app/workspace/filepanel/DirectoryListBox.h"
#include "app/workspace/filepanel/FileListBox.h"
#include "app/workspace/filepanel/FilePanel.h"
#include "app/workspace/filepanel/FilePanelCommandIds.h"
#include "core/common/FileOperations.h"
#include "core/workspace/documents/DocumentRules.h"
#include "core/workspace/filepanel/FileManagementRules.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace vm::app {

using namespace Qt::StringLiterals;
using workspace::fileNameOf;

namespace {

// The folder must not be empty, as "" and "a.txt" would give "/a.txt". A root that ends in a slash
// gets no second one.
QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Works on the text of the path, so the file need not exist any more, or yet.
QString folderOfPath(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// The new name of the file `name`, asked under `label` with the name filled in; the browse
// button puts a folder chosen from `start` before the typed name. Nothing when cancelled.
std::optional<QString> askTargetName(const QString &label, const QString &name,
                                     const QString &start)
{
    InputRequest request{messageCaption(), label, QString(), name};
    request.browse = [start](const QString &text) -> std::optional<QString> {
        const auto chosen =
            userInteraction().chooseFolder(QString::fromLatin1(workspace::LocationTitle), start);
        if (!chosen)
            return std::nullopt;
        return workspace::browsedCopyAsText(*chosen, text);
    };
    return userInteraction().inputLine(request);
}

} // namespace

FileManagementCommands::FileManagementCommands(FilePanelCommands &panel, CommandRegistry &commands,
                                               DocumentCommands &documents, QWidget *window)
    : QObject(&panel), m_panel(panel), m_commands(commands), m_documents(documents),
      m_window(window)
{
    // One copier serves all commands of this object, which owns it as its parent.
    JCopy1 = new TJCopy(this);
    JCopy1->setObjectName(u"JCopy1"_s);
    // The main window's instance is designed with move.
    JCopy1->FileCommand = JCopyCommand::Move;
    buildCommands();
    // Key presses reach the list itself, while drag and drop events reach its viewport, so the
    // filter has to sit on both.
    m_panel.FileListBox1->installEventFilter(this);
    m_panel.FileListBox1->viewport()->installEventFilter(this);
    // Needed because the list's drag-only mode turned drops off; without it no drag event would
    // reach the filter.
    m_panel.FileListBox1->setAcceptDrops(true);
}

void FileManagementCommands::buildCommands()
{
    CommandRegistry &c = m_commands;
    // Registers a command twice, for the popup and for the File Management menu, because texts and
    // mnemonics differ and only the popup's actions are greyed with the selection. The shortcut
    // goes to the menu's action alone: Qt treats a key held by two active actions as ambiguous and
    // triggers neither.
    const auto both = [&c](const char *popupId, const char *menuId, const QString &popupText,
                           const QString &menuText, const std::function<void()> &handler,
                           QList<QKeySequence> menuShortcuts = {}) {
        c.add({.id = popupId, .text = popupText, .handler = handler});
        c.add({.id = menuId, .text = menuText, .shortcuts = menuShortcuts, .handler = handler});
    };
    both(ids::FilePanelCopy, ids::FileManagementCopy, u"&Copy..."_s, u"&Copy..."_s,
         [this] { Copy2Click(); });
    both(ids::FilePanelCopyAs, ids::FileManagementCopyAs, u"Copy &As..."_s, u"Copy &As..."_s,
         [this] { MakeSecondCopy1Click(); });
    both(ids::FilePanelMove, ids::FileManagementMove, u"&Move..."_s, u"&Move..."_s,
         [this] { Move2Click(); });
    both(ids::FilePanelDelete, ids::FileManagementDelete, u"&Delete"_s, u"&Delete"_s,
         [this] { Delete1Click(false); });
    both(ids::FilePanelRename, ids::FileManagementRename, u"&Rename..."_s, u"&Rename..."_s,
         [this] { Rename1Click(); }, {QKeySequence(Qt::Key_F2)});
    both(ids::FilePanelChangeCase, ids::FileManagementChangeCase, u"Change File&name Case"_s,
         u"C&hange Filename Case"_s, [this] { ChangeFilenameCase1Click(); });
    both(ids::FolderNew, ids::FileManagementNewFolder, u"&New Folder"_s, u"&New Folder"_s,
         [this] { NewFolder1Click(); });
    both(ids::FolderDelete, ids::FileManagementDeleteFolder, u"&Delete Folder"_s,
         u"Delete &Folder"_s, [this] { DeleteFolder1Click(); });
    c.add({.id = ids::FileDeleteWithoutBin,
           .text = u"Del w/o Bin"_s,
           .shortcuts = {QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
           .handler = [this] { Delete1Click(true); }});
}

void FileManagementCommands::placeInPopups()
{
    // The popup's own first two entries must be in place already, since the position is found by
    // counting. With only two entries, value(2) is null and the new ones are appended.
    QMenu *popup = m_panel.FileListBoxMenu;
    // After "Open" and "View as Background".
    QAction *before = popup->actions().value(2);
    // The commands are first placed in a temporary menu and then moved one by one to their
    // position in the middle of the popup.
    QMenu staging;
    m_commands.place(&staging, {ids::FilePanelCopy, ids::FilePanelCopyAs, ids::FilePanelMove,
                                ids::FilePanelDelete, ids::FilePanelRename,
                                ids::FilePanelChangeCase, MenuSeparator});
    // A copy of the list, because the loop takes the actions out of the temporary menu.
    const QList<QAction *> entries = staging.actions();
    for (QAction *entry : entries) {
        staging.removeAction(entry);
        if (entry->isSeparator()) {
            // The popup gets a separator of its own; the temporary one belongs to no menu any more
            // and is deleted here.
            popup->insertSeparator(before);
            delete entry;
        } else {
            popup->insertAction(before, entry);
        }
    }
    m_panel.DirectoryListBoxMenu->addSeparator();
    m_commands.place(m_panel.DirectoryListBoxMenu, {ids::FolderNew, ids::FolderDelete});

    m_commands.menu(SharedMenu::File).add(MenuGroup::FileFilePanel, [this](QMenu &file) {
        QMenu *management = file.addMenu(u"File &Management"_s);
        management->setObjectName(u"FileManagement1"_s);
        m_commands.place(management,
                         {ids::FileManagementCopy, ids::FileManagementCopyAs,
                          ids::FileManagementMove, ids::FileManagementDelete,
                          ids::FileManagementRename, ids::FileManagementChangeCase, MenuSeparator,
                          ids::FileManagementNewFolder, ids::FileManagementDeleteFolder});
        // The hidden item: its shortcut works in the whole window.
        QAction *hidden = m_commands.action(ids::FileDeleteWithoutBin);
        hidden->setVisible(false);
        file.addAction(hidden);
    });
}

void FileManagementCommands::FileListBoxMenuPopup(bool anySelected)
{
    // The actions of the File Management menu stay enabled whatever is selected, so the handlers
    // themselves must return when there is no file to work on.
    for (const char *id : {ids::FilePanelCopy, ids::FilePanelMove, ids::FilePanelDelete,
                           ids::FilePanelRename, ids::FilePanelChangeCase})
        m_commands.action(id)->setEnabled(anySelected);
}

// ---- Open documents ---------------------------------------------------------------------

void FileManagementCommands::documentsFollow(const QString &from, const QString &to)
{
    DocumentSlots &ds = m_documents.documentSlots();
    // The loop does not stop at the first match, so that every slot holding this file is updated.
    // The contents have not changed with the name, so text and changed mark are left alone.
    for (int slot = 0; slot < workspace::SlotCount; ++slot) {
        if (!ds.SlotInUse(slot) || !workspace::samePath(ds.filePath(slot), from))
            continue;
        ds.setFilePath(slot, workspace::storedPath(to));
        ds.setCaption(slot, fileNameOf(to));
    }
}

void FileManagementCommands::documentReplaced(const QString &path)
{
    DocumentSlots &ds = m_documents.documentSlots();
    for (int slot = 0; slot < workspace::SlotCount; ++slot) {
        if (!ds.SlotInUse(slot) || !workspace::samePath(ds.filePath(slot), path))
            continue;
        // Unsaved changes win over the new file, and the user is told so. A document without
        // changes has nothing to lose and takes the new contents.
        if (ds.isModified(slot)) {
            m_documentNotes.append(
                ds.caption(slot) +
                u" was replaced on the disk. The open document keeps your changes; saving it "
                "writes them over the new file."_s);
        } else {
            m_documents.reloadDocument(slot);
        }
    }
}

void FileManagementCommands::documentDeleted(const QString &path)
{
    DocumentSlots &ds = m_documents.documentSlots();
    for (int slot = 0; slot < workspace::SlotCount; ++slot) {
        if (!ds.SlotInUse(slot) || !workspace::samePath(ds.filePath(slot), path))
            continue;
        // Set even for a document without changes: its text may now be the last copy, and the mark
        // keeps it from being taken for saved.
        ds.setModified(true, slot);
        m_documentNotes.append(ds.caption(slot) +
                               u" was deleted. The document stays open, marked as changed, so "
                               "that saving it writes the file again."_s);
    }
}

void FileManagementCommands::tellDocuments()
{
    if (m_documentNotes.isEmpty())
        return;
    // exchange() empties the list before the message opens, so a command that runs while it is
    // shown cannot bring up the same notes again. Notes are set apart by a blank line.
    showMessage(std::exchange(m_documentNotes, {}).join(u"\n\n"_s), MessageIcon::Information);
}

// An empty path just reads the list again, which keeps the selection. A given path is also
// selected and scrolled to, provided it lies in the listed folder and the mask lets it through;
// otherwise the kept selection stands.
void FileManagementCommands::rereadAndShow(const QString &path)
{
    TFileListBox *list = m_panel.FileListBox1;
    {
        const SuspendedUpdates held(m_window->window());
        list->reread();
    }
    // Both sides are cleaned so that "/a/b/" and "/a/b" count as the same folder.
    if (path.isEmpty() || QDir::cleanPath(folderOfPath(path)) != QDir::cleanPath(list->directory()))
        return;
    const int row = list->fileModel()->rowOf(QFileInfo(path).fileName());
    if (row < 0)
        return;
    // The entry must be both focused and selected, or the list's currentFile() would stay empty.
    list->setCurrentRow(row);
    list->selectRows({row});
    list->scrollTo(list->fileModel()->index(row), QAbstractItemView::PositionAtTop);
}

// ---- Copy and Move ------------------------------------------------------------------------

void FileManagementCommands::copyOrMove(bool move)
{
    if (m_panel.currentFile().isEmpty())
        return;
    // The choice starts at the folder used last, or at the listed one if there is none yet. Copy
    // and Move share this memory.
    const std::optional<QString> chosen = userInteraction().chooseFolder(
        QString::fromLatin1(move ? workspace::MoveToTitle : workspace::CopyToTitle),
        m_panel.browseFolder().isEmpty() ? m_panel.currentFolder() : m_panel.browseFolder());
    if (!chosen)
        return;
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(*chosen));
    m_panel.setBrowseFolder(folder);
    // Taken once as paths before the first file is touched: the list may read itself again while a
    // question of the run is open, and its rows would then shift.
    const QStringList files = m_panel.selection();
    QString lastSource;
    QString lastDestination;
    {
        // The run spans all the files and ends with this block, before the list is read again and
        // the notes are shown.
        JCopyRun run(*JCopy1, int(files.size()));
        JCopy1->FileCommand = move ? JCopyCommand::Move : JCopyCommand::Copy;
        JCopy1->ConfirmFiles = true;
        JCopy1->FileOverwrite = true;
        JCopy1->ShowProgress = true;
        JCopy1->ShowErrors = true;
        for (const QString &source : files) {
            JCopy1->FileMaskFrom = source;
            JCopy1->FileMaskTo = joined(folder, fileNameOf(source));
            const JCopyOutcome outcome = JCopy1->Execute();
            if (outcome == JCopyOutcome::Done) {
                lastSource = source;
                lastDestination = JCopy1->FileMaskTo;
                // This must come before documentsFollow(). The other way round, a document that
                // had just followed its file to the new path would match it here and be reloaded
                // or reported as replaced.
                documentReplaced(lastDestination);
                if (move)
                    documentsFollow(source, lastDestination);
            }
            // Asked after the outcome is dealt with, so that a file finished just before the
            // cancelling still updates its documents.
            if (JCopy1->runCancelled())
                break;
        }
    }
    // A move takes files out of the listed folder, so it is read again in any case. A copy matters
    // to the list only when it landed beside its source: "/a/x.txt" copied to "/b" needs no
    // reread, copied within "/a" it does, and the copy is then selected.
    if (move)
        rereadAndShow(QString());
    else if (!lastDestination.isEmpty() && QDir::cleanPath(folderOfPath(lastDestination)) ==
                                               QDir::cleanPath(folderOfPath(lastSource)))
        rereadAndShow(lastDestination);
    tellDocuments();
}

void FileManagementCommands::Copy2Click()
{
    copyOrMove(false);
}

void FileManagementCommands::Move2Click()
{
    copyOrMove(true);
}

// ---- Copy As and Rename --------------------------------------------------------------------

void FileManagementCommands::MakeSecondCopy1Click()
{
    const QString file = m_panel.currentFile();
    if (file.isEmpty())
        return;
    const QString name = fileNameOf(file);
    const std::optional<QString> typed =
        askTargetName(workspace::copyAsLabel(name), name, m_panel.currentFolder());
    if (!typed)
        return;
    const std::optional<QString> destination =
        workspace::copyAsDestination(*typed, m_panel.currentFolder());
    if (!destination) {
        userInteraction().message({QString::fromLatin1(workspace::NoNewFilenameMessage),
                                   QString::fromLatin1(workspace::CopyAsCaption),
                                   MessageIcon::Error, MessageButton::Ok, MessageButton::Ok});
        return;
    }
    // Looked up once, because the answer decides both on the question and, further down, on
    // whether overwriting is allowed.
    const bool existed = common::entryExists(*destination);
    // No question is asked when the typed target is the file itself, as there is no other file to
    // lose.
    if (existed && !common::sameFile(file, *destination) &&
        ask(workspace::overwriteQuestion(*destination), MessageButton::Yes | MessageButton::No) !=
            MessageButton::Yes)
        return;
    JCopy1->FileCommand = JCopyCommand::Copy;
    JCopy1->FileMaskFrom = file;
    JCopy1->FileMaskTo = *destination;
    // Overwriting is allowed only if something was there when the question was asked. A file that
    // turns up at the target afterwards is not covered by the user's answer.
    JCopy1->FileOverwrite = existed;
    // The overwrite question has already been put above, so the copier is not to confirm again.
    JCopy1->ConfirmFiles = false;
    JCopy1->ShowProgress = true;
    JCopy1->ShowErrors = true;
    // The source stays where it is, so its documents keep their path; only documents open on the
    // target are concerned.
    if (JCopy1->Execute() == JCopyOutcome::Done)
        documentReplaced(JCopy1->FileMaskTo);
    rereadAndShow(JCopy1->FileMaskTo);
    tellDocuments();
}

void FileManagementCommands::Rename1Click()
{
    const QString file = m_panel.currentFile();
    if (file.isEmpty())
        return;
    const QString name = fileNameOf(file);
    const std::optional<QString> typed =
        askTargetName(workspace::renameLabel(name), name, m_panel.currentFolder());
    if (!typed)
        return;
    // The typed name is resolved against the file's own folder.
    const std::optional<QString> destination =
        workspace::renameDestination(*typed, folderOfPath(file));
    // A name that is unusable or unchanged ends the command without a message.
    if (!destination || *destination == QDir::cleanPath(file))
        return;
    // On a file system that ignores case, renaming "a.txt" to "A.txt" finds the target already
    // there, but it is the same file. The sameFile() test lets such a rename through without a
    // question.
    if (common::entryExists(*destination) && !common::sameFile(file, *destination) &&
        ask(workspace::overwriteQuestion(*destination), MessageButton::Yes | MessageButton::No) !=
            MessageButton::Yes)
        return;
    JCopy1->FileCommand = JCopyCommand::Rename;
    JCopy1->FileMaskFrom = file;
    JCopy1->FileMaskTo = *destination;
    // By now the target is free, is the file itself, or was given up by the user's answer.
    JCopy1->FileOverwrite = true;
    JCopy1->ConfirmFiles = false;
    JCopy1->ShowProgress = true;
    JCopy1->ShowErrors = true;
    if (JCopy1->Execute() == JCopyOutcome::Done)
        documentsFollow(file, *destination);
    rereadAndShow(*destination);
}

// ---- Delete ---------------------------------------------------------------------------------

void FileManagementCommands::Delete1Click(bool withoutBin)
{
    TFileListBox *list = m_panel.FileListBox1;
    // The window's own focus widget is asked. It stays the list while a popup menu is open, so
    // choosing Delete from a menu still acts on the files.
    if (m_window->window()->focusWidget() != list) {
        // Shift+Del keeps its meaning in an editor.
        if (QAction *cut = m_commands.action(ids::EditCut); cut && cut->isEnabled())
            cut->trigger();
        return;
    }
    // Shift held while choosing Delete also bypasses the bin. The keys are read before the
    // question, as Shift would usually be released by the time it is answered. The same value
    // words the question and sets AllowUndo, so the two always agree.
    const bool toTrash =
        !withoutBin && !QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    const QStringList files = m_panel.selection();
    if (files.isEmpty())
        return;
    if (ask(workspace::deleteQuestion(int(files.size()), toTrash),
            MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
        return;
    {
        const WaitCursor wait;
        JCopyRun run(*JCopy1, int(files.size()));
        JCopy1->FileCommand = JCopyCommand::Delete;
        // The one question above stands for all the files, so the copier does not ask for each.
        JCopy1->ConfirmFiles = false;
        JCopy1->ShowProgress = true;
        JCopy1->AllowUndo = toTrash;
        JCopy1->ShowErrors = true;
        for (const QString &file : files) {
            JCopy1->FileMaskFrom = file;
            // Documents are marked only for files that are really gone; one that could not be
            // deleted leaves its document alone.
            if (JCopy1->Execute() == JCopyOutcome::Done)
                documentDeleted(file);
        }
    }
    // JCopy1 outlives this command, so confirming is switched on again rather than left off.
    JCopy1->ConfirmFiles = true;
    rereadAndShow(QString());
    tellDocuments();
}

// ---- Change Filename Case ----------------------------------------------------------------

void FileManagementCommands::ChangeFilenameCase1Click()
{
    if (m_panel.currentFile().isEmpty())
        return;
    TFileListBox *list = m_panel.FileListBox1;
    // The focus and the scroll position are kept as row numbers here, since a reread looks for the
    // old names and would not find the renamed files. The list sorts without regard to case, so a
    // name whose letters only change case stays at its row, apart from ties.
    const int current = list->currentRow();
    // The entry under the top left corner of the viewport is the first visible one; an empty list
    // gives no index, and 0 is used.
    const QModelIndex topIndex = list->indexAt(QPoint(1, 1));
    const int top = topIndex.isValid() ? topIndex.row() : 0;
    const QStringList files = m_panel.selection();
    {
        const WaitCursor wait;
        JCopyRun run(*JCopy1, int(files.size()));
        JCopy1->FileCommand = JCopyCommand::Rename;
        JCopy1->ShowProgress = false;
        // A new name another file holds is reported and skipped, never overwritten.
        JCopy1->FileOverwrite = false;
        JCopy1->ConfirmFiles = false;
        JCopy1->ShowErrors = true;
        for (const QString &file : files) {
            const QString name = fileNameOf(file);
            const QString changed = workspace::changedCaseName(name);
            // Names the change leaves as they are need no rename, which also avoids meeting the
            // file itself as the holder of its new name.
            if (changed == name)
                continue;
            JCopy1->FileMaskFrom = file;
            JCopy1->FileMaskTo = joined(folderOfPath(file), changed);
            if (JCopy1->Execute() == JCopyOutcome::Done)
                documentsFollow(file, JCopy1->FileMaskTo);
        }
    }
    JCopy1->ShowProgress = true;
    rereadAndShow(QString());
    // The list may have become shorter meanwhile: with top at 40 and 30 entries left, row 29 is
    // shown. The test for an empty list keeps the row from becoming -1.
    if (list->count() > 0) {
        list->scrollTo(list->fileModel()->index(std::min(top, list->count() - 1)),
                       QAbstractItemView::PositionAtTop);
        // Restores the focus only. What is selected is left to the reread, which finds again just
        // the names that did not change.
        if (current >= 0 && current < list->count())
            list->setCurrentRow(current);
    }
}

// ---- Folders --------------------------------------------------------------------------------

void FileManagementCommands::NewFolder1Click()
{
    const QString folder = m_panel.currentFolder();
    if (folder.isEmpty())
        return;
    const std::optional<QString> typed = userInteraction().inputLine(
        {messageCaption(), workspace::newFolderLabel(folder), QString(), QString()});
    // Cancelling and an empty name are treated alike; an empty one would otherwise give the listed
    // folder itself.
    if (!typed || typed->isEmpty())
        return;
    // The typed text may be a relative path: "sub" in "/home/a" gives "/home/a/sub", and "../b"
    // gives "/home/b".
    const QString path = QDir::cleanPath(joined(folder, QDir::fromNativeSeparators(*typed)));
    if (const Status made = common::makeFolder(path); !made)
        showMessage(errorText(made.error()), MessageIcon::Error);
    m_panel.DirectoryListBox1->reread();
}

void FileManagementCommands::DeleteFolder1Click()
{
    TDirectoryListBox *folders = m_panel.DirectoryListBox1;
    const int row = folders->currentRow();
    if (row < 0)
        return;
    const QString folder = folders->folderAt(row);
    if (folder.isEmpty())
        return;
    // Compared in cleaned form, so that a closing slash cannot hide that this is the folder the
    // panel is showing.
    if (QDir::cleanPath(folder) == QDir::cleanPath(m_panel.currentFolder())) {
        showMessage(QString::fromLatin1(workspace::CurrentFolderMessage), MessageIcon::Error);
        return;
    }
    if (ask(workspace::deleteFolderQuestion(folder), MessageButton::Yes | MessageButton::No,
            MessageIcon::Error) != MessageButton::Yes)
        return;
    // After a failure the reason is shown and the folder list is left as it was.
    if (const Status removed = common::removeFolder(folder); !removed) {
        userInteraction().message({removed.error().message,
                                   QString::fromLatin1(workspace::DeletionFailedCaption),
                                   MessageIcon::Information, MessageButton::Ok, MessageButton::Ok});
        return;
    }
    folders->reread();
}

// ---- Files dropped from the desktop --------------------------------------------------------

void FileManagementCommands::RxWindowHook1AfterMessage(const QStringList &paths)
{
    // Fetched once, so that all the files go to the same folder even if the panel shows another
    // one while a question is open.
    const QString folder = m_panel.currentFolder();
    QStringList folders;
    {
        JCopyRun run(*JCopy1, int(paths.size()));
        JCopy1->FileCommand = JCopyCommand::Copy;
        JCopy1->ConfirmFiles = true;
        JCopy1->FileOverwrite = true;
        JCopy1->ShowProgress = true;
        JCopy1->ShowErrors = true;
        for (const QString &path : paths) {
            // Folders are gathered during the run and named in one message after it, so they do
            // not interrupt the copying of the files.
            if (QFileInfo(path).isDir()) {
                folders.append(QDir::toNativeSeparators(path));
                continue;
            }
            JCopy1->FileMaskFrom = path;
            JCopy1->FileMaskTo = joined(folder, fileNameOf(path));
            // A dropped file may replace one that is open, so its documents are checked just as
            // after a copy.
            if (JCopy1->Execute() == JCopyOutcome::Done)
                documentReplaced(JCopy1->FileMaskTo);
            if (JCopy1->runCancelled())
                break;
        }
    }
    if (!folders.isEmpty())
        showMessage(u"Folders are not copied into the file list:\n\n"_s + folders.join(u'\n'),
                    MessageIcon::Information);
    rereadAndShow(QString());
    tellDocuments();
}

// Returning true ends the handling of an event here; what is passed to QObject::eventFilter() goes
// on to the list as usual.
bool FileManagementCommands::eventFilter(QObject *watched, QEvent *event)
{
    TFileListBox *list = m_panel.FileListBox1;
    if (watched == list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift+Delete is not taken here but passed on.
        if (key->key() == Qt::Key_Delete && !key->modifiers().testFlag(Qt::ShiftModifier)) {
            runGuarded([this] { Delete1Click(false); });
            return true;
        }
    }
    // From here on only events of the viewport are left.
    if (watched != list->viewport())
        return QObject::eventFilter(watched, event);
    // Files that come with URLs but without the list's own format were dragged from somewhere
    // else, such as the desktop.
    const auto desktopFiles = [](const QMimeData *mime) {
        return mime && mime->hasUrls() &&
               !mime->hasFormat(QString::fromLatin1(TFileListBox::DragFormat));
    };
    switch (event->type()) {
    // The enter and move events derive from QDropEvent in Qt, so the one cast below fits all three
    // types.
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // A drag that started in the list is no drop on it: the list never takes it either.
        if (!desktopFiles(static_cast<QDropEvent *>(event)->mimeData())) {
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Accepting the enter event is not enough: Qt sends move events while the pointer travels,
        // and one left to the drag-only list could be refused.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        QStringList paths;
        // URLs that are not local files, such as web addresses, are skipped. If none is left, the
        // drop ends without a copy.
        for (const QUrl &url : drop->mimeData()->urls()) {
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
        // Reporting a copy, even if the source proposed a move, keeps the source from removing its
        // files after the drop.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The questions of the copy wait until the drop is over.
        if (!paths.isEmpty())
            QTimer::singleShot(0, this, [this, paths] {
                // The paths are captured by value, because the event and its data are gone when
                // the timer fires. With this object as its context, the call is dropped if the
                // object is destroyed first.
                runGuarded([this, paths] { RxWindowHook1AfterMessage(paths); });
            });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace vm::app
