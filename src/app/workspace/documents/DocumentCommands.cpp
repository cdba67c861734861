/*
 * Carries out the document commands of the main window (new, open, save, close, autosave, crash
 * recovery and their preferences) over a fixed set of SlotCount editor slots held by
 * DocumentSlots. The actions registered in buildCommands lead to the Click handlers, which funnel
 * into OpenDocument, SaveDocument and closeActiveDocument; these keep a slot's caption, file path,
 * modified mark and autosave path in step. Outcomes show in the status panels, the command states
 * and the signals documentLoaded and savedWithDialog. Several preferences are cached in members at
 * construction, so a handler that changes one has to update both the member and the stored
 * setting.
 */
#include "app/workspace/documents/DocumentCommands.h"

#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/DocumentSave.h"
#include "app/common/ErrorReporting.h"
#include "app/common/UserInteraction.h"
#include "app/workspace/documents/DocumentCommandIds.h"
#include "app/workspace/documents/HTMLTextFilesForm.h"
#include "core/common/AppPaths.h"
#include "core/common/AtomicWrite.h"
#include "core/common/FileFilters.h"
#include "core/common/LineBreaks.h"
#include "core/common/TextCodec.h"
#include "core/common/VersionNo.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentFile.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace vm::app {

using namespace workspace;
using namespace Qt::StringLiterals;

namespace {

// Labels and patterns alternate, separated by bars; qtFileFilters turns the text into the form the
// dialog request takes.
const QString openFilter =
    QStringLiteral("HTML Files|*.*htm*|Quillset Templates|*.htt|All files|*.*");
const QString templateFilter =
    QStringLiteral("Vellumark Templates (*.htt)|*.htt|HTML Files|*.*htm*|All files|*.*");
// The order of the pairs matters: SaveDocument picks its filter by index, 0 for HTML files and 1
// for templates.
const QString saveFilter = QStringLiteral(
    "HTML files (*.*htm*)|*.*htm*|Quillset Templates (*.htt)|*.htt|Framework Document "
    "(framewk.htm)|framewk.htm|Graphics files (*.gif;*.jpg;*.png;*.bmp)|*.gif;*.jpg;*.png;*."
    "bmp|Text files (*.txt)|*.txt|All files (*.*)|*.*");

// The autosave intervals of the menu with their handlers' items.
struct AutosaveItem {
    const char *id;
    const char *text;
    // 0 stands for Off; the timer is started with this number times 60000 milliseconds, so 5 gives
    // 300000.
    int minutes;
};
// The one table behind the commands, the submenu, the check marks and the test of the stored
// interval. A new interval needs a row here and an id.
constexpr AutosaveItem autosaveItems[] = {
    {ids::PreferencesAutosaveOff, "&Off", 0},     {ids::PreferencesAutosave2, "&2 mins", 2},
    {ids::PreferencesAutosave5, "&5 mins", 5},    {ids::PreferencesAutosave10, "&10 mins", 10},
    {ids::PreferencesAutosave15, "15 &mins", 15},
};

// The autosave copies found in one folder (full paths, in name order), what its index says of
// them, and the index itself (empty when there is none to remove).
struct AutosaveCopies {
    QStringList copies;
    // Keyed by the stored form of the bare file name, not the full path; recoverAutosavedDocuments
    // looks entries up the same way.
    QHash<QString, AutosaveEntry> entries;
    QString index;
};

// On Unix the file's owner is compared with the user running the program. Elsewhere the answer is
// true, which leaves the test for links as the one limit in a shared folder.
bool ownedByTheUser([[maybe_unused]] const QFileInfo &file)
{
#ifdef Q_OS_UNIX
    return file.ownerId() == ::getuid();
#else
    return true;
#endif
}

// In a folder that other users share, only the user's own files count: another user's copies
// are neither shown nor removed.
AutosaveCopies autosaveCopies(const QString &folder, bool shared)
{
    AutosaveCopies found;
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*") + QString::fromLatin1(AutosaveExtension)},
                          QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &file : files) {
        // QFileInfo reports the owner of a link's target, so a link made by someone else to the
        // user's own file would pass the owner test; links are therefore ruled out separately.
        if (!shared || (!file.isSymLink() && ownedByTheUser(file)))
            found.copies.append(file.absoluteFilePath());
    }
    const QFileInfo index(dir.filePath(QString::fromLatin1(AutosaveIndexName)));
    if (index.isFile() && (!shared || (!index.isSymLink() && ownedByTheUser(index)))) {
        found.index = index.absoluteFilePath();
        // An index that cannot be read leaves entries empty. The copies are still offered, but
        // without their captions and paths.
        if (const auto bytes = readFileHead(found.index, MaxDocumentFileBytes))
            found.entries = parseAutosaveIndex(common::decodeText(*bytes).text);
    }
    return found;
}

} // namespace

// The order of the calls counts: readPreferences and addMenuEntries look up actions by id, so
// buildCommands has to come before them. The timer and slot signals are connected first, so that
// later changes of the slots reach the status bar and the command states.
DocumentCommands::DocumentCommands(QWidget *window, CommandRegistry &commands,
                                   QTabWidget *pageControl, QWidget *noDocumentPanel,
                                   QList<QLabel *> statusPanels)
    : QObject(window), m_window(window), m_commands(commands),
      m_slots(new DocumentSlots(pageControl, noDocumentPanel, this)),
      m_panels(std::move(statusPanels))
{
    m_autosaveTimer.setObjectName(QStringLiteral("AutosaveTimer"));
    connect(&m_autosaveTimer, &QTimer::timeout, this, [this] { autosaveTick(); });
    connect(m_slots, &DocumentSlots::slotsChanged, this, [this] {
        refreshStatusBar();
        updateCommandStates();
    });
    connect(m_slots, &DocumentSlots::documentStateChanged, this, [this] { refreshStatusBar(); });
    buildCommands();
    addMenuEntries();
    readPreferences();
    const EditorSettings settings = readEditorSettings();
    // The settings go to the editors of free slots too, since a slot's editor exists before a
    // document does. An empty autosave path means that the slot has no copy on disk.
    for (int i = 0; i < SlotCount; ++i) {
        m_slots->editorOf(i)->applySettings(settings);
        m_slots->setAutosavePath(i, QString());
    }
    updateCommandStates();
    refreshStatusBar();
}

// Fills the cached preferences from the store. Settings are read here once, while some others,
// such as word wrap and the automatic tab, are read at the moment of use.
void DocumentCommands::readPreferences()
{
    m_showLineNumbers = settings::read(keys::ShowLineNumbers);
    m_defaultExtension = settings::read(keys::DefaultExtension);
    m_templateFolder = workspace::templateFolder();
    m_textFileTypes = textFileTypesText(readTextFileTypes());
    m_recent = RecentFiles::read();
    rebuildRecentMenu();
    // An interval that is not in the table counts as Off: a stored 7 matches no row, so
    // m_autosaveMinutes becomes 0, Off gets the check mark and the timer stays stopped. The stored
    // 7 itself is not rewritten.
    const int minutes = settings::read(keys::Autosave);
    bool known = false;
    for (const AutosaveItem &item : autosaveItems)
        known = known || (item.minutes == minutes && minutes != 0);
    m_autosaveMinutes = known ? minutes : 0;
    for (const AutosaveItem &item : autosaveItems)
        m_commands.action(item.id)->setChecked(item.minutes == m_autosaveMinutes);
    if (m_autosaveMinutes > 0)
        m_autosaveTimer.start(m_autosaveMinutes * 60000);
}

void DocumentCommands::buildCommands()
{
    CommandRegistry &c = m_commands;
    // Given as a function, not as a pointer, because the active editor changes with the tabs and
    // has to be looked up when a command runs.
    c.setCurrentEditor([this] { return m_slots->GetEditor(); });
    c.add({.id = ids::FileNewBlank, .text = u"&Blank Document"_s, .handler = [this] {
               FileNewButtonClick();
           }});
    c.add({.id = ids::FileNewFramework, .text = u"&Framework Document"_s, .handler = [this] {
               BasicButtonClick();
           }});
    c.add({.id = ids::FileNewFromTemplate, .text = u"From &Template..."_s, .handler = [this] {
               Template1Click();
           }});
    c.add({.id = ids::FileOpenFile,
           .text = u"&File..."_s,
           .shortcuts = {QKeySequence(u"Ctrl+O"_s)},
           .handler = [this] { FileOpenClick(); }});
    c.add({.id = ids::FileOpenTemplate, .text = u"&Template..."_s, .handler = [this] {
               OpenTemplateClick();
           }});
    c.add({.id = ids::FileSave,
           .text = u"&Save"_s,
           .shortcuts = {QKeySequence(u"Ctrl+S"_s)},
           .handler = [this] { Save1Click(); },
           .needsDocument = true});
    c.add({.id = ids::FileSaveAs,
           .text = u"Save &As..."_s,
           .handler = [this] { SaveAs1Click(); },
           .needsDocument = true});
    c.add({.id = ids::FileSaveAsTemplate,
           .text = u"Save As &Template..."_s,
           .handler = [this] { SaveAsTemplateClick(); },
           .needsDocument = true});
    // Registered as an editor command, so its handler is passed the editor to work on instead of
    // looking up the active slot itself.
    c.addEditorCommand({.id = ids::FileSaveAsFramework,
                        .text = u"Save As Frame&work Document"_s,
                        .needsDocument = true},
                       [this](TDocumentEditor *editor) { SaveAsFrameworkDocument1Click(editor); });
    c.add({.id = ids::FileClose,
           .text = u"&Close"_s,
           .shortcuts = {QKeySequence(u"Ctrl+F4"_s)},
           .handler = [this] { Close1Click(); },
           .needsDocument = true});
    c.add({.id = ids::FileCloseAll,
           .text = u"C&lose All"_s,
           .shortcuts = {QKeySequence(u"Ctrl+Shift+F4"_s)},
           .handler = [this] { CloseAll1Click(); },
           .needsDocument = true});

    // A QActionGroup is exclusive by default, so choosing one interval takes the check mark from
    // the one before.
    auto *group = new QActionGroup(this);
    for (const AutosaveItem &item : autosaveItems) {
        const int minutes = item.minutes;
        group->addAction(c.add({.id = QString::fromLatin1(item.id),
                                .text = QString::fromLatin1(item.text),
                                .handler = [this, minutes] { setAutosaveMinutes(minutes); },
                                .checkable = true}));
    }
    c.add({.id = ids::PreferencesMaxPageSize, .text = u"&Max. Page Size"_s, .handler = [this] {
               MaxPageSize1Click();
           }});
    c.add({.id = ids::PreferencesDefaultExtension,
           .text = u"&Default Extension..."_s,
           .handler = [this] { DefaultExtension1Click(); }});
    c.add({.id = ids::PreferencesTemplateFolder,
           .text = u"&Template Folder..."_s,
           .handler = [this] { TemplateFolder1Click(); }});
    c.add({.id = ids::PreferencesTextFiles, .text = u"Te&xt Files..."_s, .handler = [this] {
               TextFiles1Click();
           }});
}

void DocumentCommands::addMenuEntries()
{
    CommandMenu &file = m_commands.menu(SharedMenu::File);
    // The function given here does its work on the menu it is handed, so m_recentMenu may still be
    // null when the recent list is first read; that is why the builder fills the submenu itself.
    file.add(MenuGroup::FileDocuments, [this](QMenu &menu) {
        QMenu *newMenu = menu.addMenu(u"&New"_s);
        newMenu->setObjectName(u"New1"_s);
        m_commands.place(newMenu,
                         {ids::FileNewBlank, ids::FileNewFramework, ids::FileNewFromTemplate});
        QMenu *openMenu = menu.addMenu(u"&Open"_s);
        openMenu->setObjectName(u"Open1"_s);
        m_commands.place(openMenu, {ids::FileOpenFile, ids::FileOpenTemplate});
        m_recentMenu = menu.addMenu(u"Reopen"_s);
        m_recentMenu->setObjectName(u"Reopen1"_s);
        rebuildRecentMenu();
    });
    file.add(MenuGroup::FileDocuments,
             {ids::FileSave, ids::FileSaveAs, ids::FileSaveAsTemplate, ids::FileSaveAsFramework});
    file.add(MenuGroup::FileClose, {ids::FileClose, ids::FileCloseAll});

    CommandMenu &preferences = m_commands.menu(SharedMenu::Preferences);
    constexpr MenuGroup group = MenuGroup::PreferencesDocuments;
    preferences.add(group, [this](QMenu &menu) {
        m_autosaveMenu = menu.addMenu(u"&Autosave"_s);
        m_autosaveMenu->setObjectName(u"Autosave1"_s);
        for (const AutosaveItem &item : autosaveItems)
            m_autosaveMenu->addAction(m_commands.action(item.id));
        // The entry that opens the submenu carries a check mark of its own, showing whether
        // autosave is on without opening it. setAutosaveMinutes keeps it up to date later.
        m_autosaveMenu->menuAction()->setCheckable(true);
        m_autosaveMenu->menuAction()->setChecked(m_autosaveMinutes > 0);
    });
    preferences.add(group, {ids::PreferencesMaxPageSize});
    preferences.add(group, [this](QMenu &menu) {
        QMenu *setUp = menu.addMenu(u"&Set up"_s);
        setUp->setObjectName(u"Setup1"_s);
        m_commands.place(setUp, {ids::PreferencesDefaultExtension, ids::PreferencesTemplateFolder});
    });
    preferences.add(group, {ids::PreferencesTextFiles});
}

// Builds the submenu anew from m_recent. Until the menu exists there is nothing to fill, and the
// call returns at once.
void DocumentCommands::rebuildRecentMenu()
{
    if (!m_recentMenu)
        return;
    m_recentMenu->clear();
    int n = 0;
    for (const QString &path : m_recent.items()) {
        ++n;
        QString label = QDir::toNativeSeparators(path);
        // A single ampersand in a menu text marks the shortcut letter and is not shown; doubled,
        // it appears as one, so a folder named A&B reads correctly.
        label.replace(u'&', QLatin1String("&&"));
        QAction *a =
            m_recentMenu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(label) : label);
        connect(a, &QAction::triggered, this,
                [this, path] { runGuarded([this, path] { MRUMRUItemClick(path); }); });
    }
    m_recentMenu->setEnabled(!m_recent.items().isEmpty());
}

void DocumentCommands::addRecent(const QString &path)
{
    const QStringList before = m_recent.items();
    m_recent.add(path);
    if (m_recent.items() == before)
        return; // already at the top: nothing to store
    m_recent.write();
    rebuildRecentMenu();
}

QString DocumentCommands::currentFolder() const
{
    // The file panel keeps the process's current folder at its own.
    return QDir::currentPath();
}

// The place SaveAsFrameworkDocument1Click writes to. Reading, in BasicButtonClick, goes through
// findDataFile instead.
QString DocumentCommands::frameworkPath() const
{
    return common::userDataFile(QString::fromLatin1(FrameworkFileName));
}

QString DocumentCommands::indentText() const
{
    return settings::read(keys::AutoInsertTab) ? QStringLiteral("\t") : QString();
}

// Gives the number of a free slot, or a negative number after telling the user that none is left.
// It does not mark the slot as used; showSlot does that later, so a caller that gives up leaves
// the slot free. m_allSlotsFull lets the loops over several files stop after one message instead
// of repeating it for the rest.
int DocumentCommands::chooseSlot(bool fromOpen)
{
    const int slot = chooseFreeSlot(m_slots->use());
    if (slot < 0) {
        showMessage(slotsFullMessage(fromOpen), MessageIcon::Error);
        m_allSlotsFull = true;
    }
    return slot;
}

void DocumentCommands::clearModifiedPanel()
{
    // Index 4 is the panel that reads "Modified"; the size test allows for a window that passed
    // fewer panels.
    if (m_panels.size() > 4)
        m_panels[4]->clear();
}

// ---- New documents -------------------------------------------------------------------------

void DocumentCommands::FileNewButtonClick()
{
    const int slot = chooseSlot(false);
    if (slot < 0)
        return;
    TDocumentEditor *editor = m_slots->editorOf(slot);
    editor->applySettings(readEditorSettings());
    // Counted up only after a slot was found, so a refused attempt uses up no number.
    ++m_untitledCounter;
    const QString caption = untitledCaption(m_untitledCounter);
    m_slots->setCaption(slot, caption);
    // The caption also serves as path, so the document has no file of its own yet; SaveDocument
    // asks ownFilePath to tell the two cases apart.
    m_slots->setFilePath(slot, storedPath(caption));
    m_slots->showSlot(slot);
    // A slot's editor is used again and again, so the text of the document that had it before has
    // to go.
    editor->clearDocument();
    editor->setWordWrap(settings::read(keys::WordWrap));
    clearModifiedPanel();
    refreshStatusBar();
    editor->setFocus();
    updateCommandStates();
    Q_EMIT documentLoaded();
}

void DocumentCommands::BasicButtonClick()
{
    // Stays without a value when the framework file cannot be read, and frameworkParts is told so;
    // the command goes on in either case.
    std::optional<QString> fileText;
    if (const auto head = readFileHead(common::findDataFile(QString::fromLatin1(FrameworkFileName)),
                                       FrameworkReadLimit))
        fileText = common::decodeTextPrefix(*head).text;
    const FrameworkParts parts = frameworkParts(fileText, indentText());
    // FileNewButtonClick returns nothing, so the count of open documents shows whether it worked.
    // With the slots full, GetEditor would give the document that was active before, and the
    // framework would be inserted into that one.
    const int before = m_slots->openCount();
    FileNewButtonClick();
    TDocumentEditor *editor = m_slots->GetEditor();
    if (!editor || m_slots->openCount() == before)
        return;
    // The head and the tail go in around the caret as one edit, the caret between them.
    const DesignSelection sel = editor->selection();
    // Converted before it is measured: the caret position has to count the breaks as they are
    // inserted. With the caret at 0 and a converted head of 40 characters the caret ends at 40,
    // just before the tail.
    const QString head = common::withCrLfBreaksFromAny(parts.head);
    workspace::DocumentEdit edit;
    edit.replacements.append(
        {sel.start, sel.length, head + common::withCrLfBreaksFromAny(parts.tail)});
    edit.selectionStart = sel.start + int(head.size());
    editor->applyEdit(edit);
}

void DocumentCommands::Template1Click()
{
    // The last argument is false: the template's text becomes a new untitled document, so saving
    // asks for a name and does not overwrite the template.
    OpenDocument(QString(), true, false, false);
}

void DocumentCommands::OpenTemplateClick()
{
    // Here the last argument is true: the template itself is opened under its own name, and Save
    // writes back to it.
    OpenDocument(QString(), true, false, true);
}

// ---- Opening -------------------------------------------------------------------------------

bool DocumentCommands::OpenDocument(const QString &requestedPath, bool askTemplate, bool forceText,
                                    bool named)
{
    // askTemplate puts up the template dialog and replaces the requested path; forceText skips the
    // test of the extension; named ties the document to the file, while without it the text comes
    // in as an untitled document. The result is true when the document is open at the end,
    // including one that was open already.
    QString path = requestedPath;
    if (askTemplate) {
        FileDialogRequest request;
        request.caption = QStringLiteral("Open");
        request.folder = m_templateFolder;
        request.filters = common::qtFileFilters(templateFilter);
        const auto answer = userInteraction().openFileDialog(request);
        if (!answer)
            return false;
        path = answer->paths.value(0);
        // A file named in the dialog is wanted whatever its extension (the name can be typed
        // past the dialog's filter): it is read as text, or refused with the reader's message.
        forceText = true;
    }
    // An empty path, as from an answer that holds no paths, ends here without a message.
    path = storedPath(path);
    if (path.isEmpty())
        return false;

    // A file already open is brought to the front (even with every slot in use).
    int slot = -1;
    // An untitled copy skips this search: opening the same template twice is meant to give two
    // documents.
    if (named) {
        for (int i = 0; i < SlotCount; ++i) {
            if (m_slots->SlotInUse(i) && samePath(m_slots->filePath(i), path)) {
                m_slots->activate(i);
                // An unmodified document is just brought forward and not read again. A modified
                // one is read again into its own slot after a Yes; with No the user's changes
                // stay.
                if (!m_slots->isModified(i))
                    return true;
                if (ask(QString::fromLatin1(RevertQuestion),
                        MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
                    return true;
                slot = i;
                break;
            }
        }
    }
    if (slot < 0) {
        slot = chooseSlot(true);
        if (slot < 0)
            return false;
    }
    const bool autosaveFile = isAutosaveFile(path);
    // A refused extension gives no message here; callers that want one test isTextFile themselves
    // first.
    if (!autosaveFile && !forceText && !isTextFile(path, m_textFileTypes))
        return false;

    // The file is read before the editor is touched, so a failed read leaves a document being
    // reverted as it was.
    Result<EditorDocument> loaded = readEditorDocument(path);
    if (!loaded) {
        showMessage(QStringLiteral("Vellumark could not open this file:\n") +
                        errorText(loaded.error()),
                    MessageIcon::Error);
        // A path is dropped from the recent list when its file is gone; one that exists but cannot
        // be read stays there for another try.
        if (!askTemplate && !autosaveFile && !QFileInfo::exists(path)) {
            m_recent.remove(path);
            m_recent.write();
            rebuildRecentMenu();
        }
        return false;
    }

    TDocumentEditor *editor = m_slots->editorOf(slot);
    const EditorSettings settings = readEditorSettings();
    editor->applySettings(settings);
    editor->loadBytes(loaded->editorBytes());
    // The format and the bytes as read stay with the editor, because writeDocument needs both: the
    // format to encode changed text as before, the bytes to write an unchanged file back exactly.
    editor->fileFormat = loaded->format;
    editor->originalBytes = loaded->originalBytes;
    // A document being reverted is already shown; only a newly chosen slot needs it.
    if (!m_slots->SlotInUse(slot))
        m_slots->showSlot(slot);
    m_slots->activate(slot);
    // Loading puts text into the editor, so the modified mark is cleared after it, not before.
    editor->setModified(false);
    clearModifiedPanel();

    if (named) {
        // An autosave copy shows the name autosaveDocumentName gives it instead of the name of its
        // file on disk.
        m_slots->setCaption(slot, autosaveFile ? autosaveDocumentName(path) : fileNameOf(path));
        m_slots->setFilePath(slot, path);
    } else {
        ++m_untitledCounter;
        m_slots->setCaption(slot, untitledCaption(m_untitledCounter));
        // A fixed path that names no file of the user's, so the first save of such a document goes
        // through the dialog.
        m_slots->setFilePath(slot, QString::fromLatin1(UntitledPath));
    }
    // Files chosen in the template dialog and autosave copies stay off the list.
    if (!askTemplate && !autosaveFile)
        addRecent(path);

    // The limit holds for typing and pasting, not for loading: with a limit of 1000 a file of 1500
    // characters is kept whole and the user is told, while one of exactly 1000 opens without a
    // message. Without a limit there is nothing to compare.
    if (settings.typingLimit && editor->length() > *settings.typingLimit) {
        showMessage(QStringLiteral("%1 holds %2 characters, more than the Max. Page Size of %3.\n"
                                   "It has been opened whole; typing and pasting cannot make it "
                                   "longer.")
                        .arg(fileNameOf(path))
                        .arg(editor->length())
                        .arg(*settings.typingLimit),
                    MessageIcon::Warning);
    }
    updateCommandStates();
    refreshStatusBar();
    Q_EMIT documentLoaded();
    return true;
}

bool DocumentCommands::reloadDocument(int slot)
{
    // A negative number stands for the active slot.
    if (slot < 0)
        slot = m_slots->activeSlot();
    TDocumentEditor *editor = m_slots->GetEditor(slot);
    if (!editor)
        return false;
    // Read in full before anything changes: if it fails, the text in the editor, its modified mark
    // and its autosave copy remain.
    Result<EditorDocument> loaded = readEditorDocument(m_slots->filePath(slot));
    if (!loaded) {
        showMessage(QStringLiteral("Vellumark could not open this file:\n") +
                        errorText(loaded.error()),
                    MessageIcon::Error);
        return false;
    }
    editor->loadBytes(loaded->editorBytes());
    editor->fileFormat = loaded->format;
    editor->originalBytes = loaded->originalBytes;
    editor->setModified(false);
    deleteAutosaveFile(slot); // the file holds the document now
    m_slots->activate(slot);
    clearModifiedPanel();
    updateCommandStates();
    refreshStatusBar();
    Q_EMIT documentLoaded();
    return true;
}

void DocumentCommands::FileOpenClick()
{
    // Cleared at the start of a new request, since it may still be set from an earlier one;
    // otherwise the loop would stop before its first file.
    m_allSlotsFull = false;
    FileDialogRequest request;
    request.caption = QStringLiteral("Open");
    request.folder = currentFolder();
    request.filters = common::qtFileFilters(openFilter);
    request.defaultSuffix = QStringLiteral("htm");
    request.multiple = true;
    const auto answer = userInteraction().openFileDialog(request);
    if (!answer)
        return;
    // The files named in the dialog are wanted whatever their extension (a name can be typed
    // past the dialog's filter): each is read as text, or refused with the reader's message.
    for (const QString &path : answer->paths) {
        if (m_allSlotsFull)
            break;
        OpenDocument(path, false, true, true);
    }
}

void DocumentCommands::MRUMRUItemClick(const QString &path)
{
    m_allSlotsFull = false;
    OpenDocument(path, false, false, true);
}

void DocumentCommands::openDroppedFiles(const QStringList &paths)
{
    m_allSlotsFull = false;
    for (const QString &path : paths) {
        if (m_allSlotsFull)
            break;
        // The first file that is not a text file ends the whole drop: of a.htm, b.zip and c.htm,
        // the first is opened, the second refused and the third not reached.
        if (!isTextFile(path, m_textFileTypes)) {
            showMessage(QString::fromLatin1(DropRefusedMessage));
            return;
        }
        OpenDocument(path, false, false, true);
    }
}

void DocumentCommands::openFromFileList(const QStringList &paths)
{
    m_allSlotsFull = false;
    static const QStringList pictures = {QStringLiteral(".gif"), QStringLiteral(".jpg"),
                                         QStringLiteral(".bmp"), QStringLiteral(".png")};
    // No more paths are looked at than there are slots, which also limits the number of questions
    // a large selection can cause.
    for (const QString &entry : paths.mid(0, SlotCount)) {
        const QString path = storedPath(entry);
        if (m_allSlotsFull)
            break;
        if (isTextFile(path, m_textFileTypes)) {
            OpenDocument(path, false, false, true);
            continue;
        }
        const QString name = fileNameOf(path).toLower();
        const qsizetype dot = name.lastIndexOf(u'.');
        // The name is in lower case by now, so Photo.JPG gives .jpg and is skipped. A name without
        // a dot gives -1 and goes on to the question.
        if (dot >= 0 && pictures.contains(name.mid(dot)))
            continue; // pictures are shown, not edited
        const MessageButton answer =
            ask(QString::fromLatin1(TreatAsTextQuestion),
                MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageIcon::Error);
        // Cancel ends the run through the list, while No passes over this one file.
        if (answer == MessageButton::Cancel)
            return;
        if (answer == MessageButton::Yes)
            OpenDocument(path, false, true, true);
    }
}

// ---- Saving --------------------------------------------------------------------------------

bool DocumentCommands::writeDocument(int slot, const QString &path)
{
    TDocumentEditor *editor = m_slots->editorOf(slot);
    QByteArray bytes;
    // A file with mixed line ends saved unchanged stays the same file.
    const bool unchanged = !editor->isModified() && !editor->originalBytes.isEmpty() &&
                           samePath(path, m_slots->filePath(slot));
    if (unchanged) {
        bytes = editor->originalBytes;
    } else {
        std::optional<SaveBytes> encoded =
            encodeForSaving(editor->lineFeedText(), path, editor->fileFormat);
        if (!encoded)
            return false;
        // Encoding can settle on a different format than the document came with; it is kept so
        // that the next save starts from it.
        editor->fileFormat = encoded->format;
        bytes = std::move(encoded->bytes);
    }
    if (!writeSavedFile(path, bytes, QStringLiteral("\n\nThe document is still open and unsaved.")))
        return false;
    // The kept bytes no longer match what is on disk, so later saves have to encode the text. A
    // write that failed returns above and leaves them in place.
    if (!unchanged)
        editor->originalBytes.clear();
    return true;
}

// Removes the slot's copy from disk if there is one, and forgets its path in either case, so that
// calling it for a slot without a copy does no harm.
void DocumentCommands::deleteAutosaveFile(int slot)
{
    const QString autosave = m_slots->autosavePath(slot);
    if (!autosave.isEmpty() && QFileInfo::exists(autosave))
        QFile::remove(autosave);
    m_slots->setAutosavePath(slot, QString());
}

bool DocumentCommands::SaveDocument(int slot, bool saveAs, bool asTemplate)
{
    if (slot < 0)
        slot = m_slots->activeSlot();
    TDocumentEditor *editor = m_slots->GetEditor(slot);
    if (!editor)
        return false;
    const QString caption = m_slots->caption(slot);
    // A document recovered without its path has a caption but no file: the dialog asks where.
    const QString ownFile = ownFilePath(caption, m_slots->filePath(slot));
    bool saved = false;
    if (!ownFile.isEmpty() && !saveAs) {
        const QString path = ownFile;
        // The write comes first. If it fails, the modified mark and the autosave copy both remain,
        // so the text is still protected; they go only when the file holds it.
        if (!writeDocument(slot, path))
            return false;
        deleteAutosaveFile(slot);
        editor->setModified(false);
        clearModifiedPanel();
        m_slots->setCaption(slot, fileNameOf(path));
        saved = true;
    } else {
        FileDialogRequest request;
        request.caption =
            asTemplate ? QStringLiteral("Save As Template") : QStringLiteral("Save As");
        request.filters = common::qtFileFilters(saveFilter);
        request.fileName = suggestedSaveName(caption, m_defaultExtension, asTemplate);
        request.folder = asTemplate ? m_templateFolder : currentFolder();
        // These are positions in saveFilter: 1 is the template entry and 0 the HTML entry.
        request.filterIndex = asTemplate ? 1 : 0;
        if (asTemplate)
            request.defaultSuffix = QStringLiteral("htt");
        const auto answer = userInteraction().saveFileDialog(request);
        if (!answer || answer->paths.isEmpty())
            return false;
        QString path = answer->paths.first();
        // A bare name is taken to lie in the folder the dialog was opened in, not in the process's
        // current one: page.htm with the folder /docs becomes /docs/page.htm.
        if (QFileInfo(path).isRelative())
            path = QDir(request.folder).filePath(path);
        path = storedPath(withDefaultExtension(path, m_defaultExtension));
        if (!writeDocument(slot, path))
            return false;
        deleteAutosaveFile(slot);
        editor->setModified(false);
        m_slots->setCaption(slot, fileNameOf(path));
        // The new path is set after writeDocument, which compares the target with the slot's
        // former path to decide whether the kept bytes may be used.
        m_slots->setFilePath(slot, path);
        Q_EMIT savedWithDialog(path);
        if (belongsOnRecentList(path))
            addRecent(path);
        clearModifiedPanel();
        saved = true;
    }
    refreshStatusBar();
    return saved;
}

void DocumentCommands::Save1Click()
{
    SaveDocument(m_slots->activeSlot(), false, false);
    if (TDocumentEditor *editor = m_slots->GetEditor())
        editor->setFocus();
}

void DocumentCommands::SaveAs1Click()
{
    SaveDocument(m_slots->activeSlot(), true, false);
}

void DocumentCommands::SaveAsTemplateClick()
{
    SaveDocument(m_slots->activeSlot(), true, true);
}

// Writes the text as the user's framework file and leaves the document itself alone: its path,
// modified mark and format do not change, which is why the format is copied before it is altered.
void DocumentCommands::SaveAsFrameworkDocument1Click(TDocumentEditor *editor)
{
    const QString path = frameworkPath();
    if (ask(frameworkSaveQuestion(QDir::toNativeSeparators(path)),
            MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    FileFormat format = editor->fileFormat;
    format.lineEnding = LineEnding::CrLf;
    std::optional<QByteArray> bytes = encodeDocument(editor->lineFeedText(), format);
    // The document's own encoding may have no place for some character in the text; the file is
    // then written as UTF-8.
    if (!bytes) {
        format.encoding = common::TextEncoding::Utf8;
        bytes = encodeDocument(editor->lineFeedText(), format);
    }
    writeSavedFile(path, bytes.value_or(QByteArray()));
}

// ---- Closing -------------------------------------------------------------------------------

void DocumentCommands::freeSlot(int slot)
{
    // The modified mark is cleared and the autosave copy deleted along with the text, so nothing
    // of this document reaches the next one in the slot. Callers have to settle the question of
    // saving before they come here.
    TDocumentEditor *editor = m_slots->editorOf(slot);
    editor->clearDocument();
    editor->setModified(false);
    deleteAutosaveFile(slot);
    m_slots->hideSlot(slot);
    m_slots->setFilePath(slot, QString());
    // A negative result means that there is no other document to bring forward.
    const int next = slotAfterClose(slot, m_slots->use());
    if (next >= 0)
        m_slots->activate(next);
}

// True means the document may go: it was saved, or the user answered No. A Yes whose save does not
// come off, because the dialog was cancelled or the write failed, counts as a refusal, so the text
// is not thrown away.
bool DocumentCommands::offerToSave(int slot)
{
    const MessageButton answer =
        ask(savePrompt(m_slots->caption(slot)),
            MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    if (answer == MessageButton::Cancel ||
        (answer == MessageButton::Yes && !SaveDocument(slot, false, false)))
        return false;
    return true;
}

void DocumentCommands::Close1Click()
{
    (void)closeActiveDocument();
}

void DocumentCommands::CloseAll1Click()
{
    (void)closeAllDocuments();
}

CloseOutcome DocumentCommands::closeActiveDocument()
{
    const int slot = m_slots->activeSlot();
    // With no document in the active slot there is nothing to refuse, and the outcome is Closed.
    if (!m_slots->SlotInUse(slot))
        return CloseOutcome::Closed;
    // The question comes for a modified document that has a caption; one without a caption is
    // closed unasked.
    if (m_slots->isModified(slot) && !m_slots->caption(slot).isEmpty() && !offerToSave(slot))
        return CloseOutcome::Refused;
    freeSlot(slot);
    updateCommandStates();
    refreshStatusBar();
    return CloseOutcome::Closed;
}

CloseOutcome DocumentCommands::closeAllDocuments()
{
    CloseOutcome outcome = CloseOutcome::Closed;
    // A refusal does not end the loop. If the second of three documents is refused, the first and
    // the third are still closed, the second stays open and the outcome is Refused.
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!m_slots->SlotInUse(slot))
            continue;
        // closeActiveDocument works on the active slot. Activating also shows the user which
        // document the question is about.
        m_slots->activate(slot);
        if (closeActiveDocument() == CloseOutcome::Refused)
            outcome = CloseOutcome::Refused;
    }
    return outcome;
}

CloseOutcome DocumentCommands::runExitPrompts()
{
    // Unlike closeAllDocuments this stops at the first refusal, and it asks about modified
    // documents without closing the others. Those already answered are hidden by then, and
    // unmarked so that a later close does not ask about them again.
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!m_slots->SlotInUse(slot) || !m_slots->isModified(slot) ||
            m_slots->caption(slot).isEmpty())
            continue;
        m_slots->activate(slot);
        if (!offerToSave(slot))
            return CloseOutcome::Refused;
        m_slots->setModified(false, slot);
        m_slots->hideSlot(slot);
        m_slots->setFilePath(slot, QString());
    }
    // Reached once no question was refused. Until then the autosave copies stay, so a refused exit
    // leaves the open documents their copies.
    for (int slot = 0; slot < SlotCount; ++slot)
        deleteAutosaveFile(slot);
    return CloseOutcome::Closed;
}

// ---- Autosave and recovery -----------------------------------------------------------------

void DocumentCommands::setAutosaveMinutes(int minutes)
{
    m_autosaveMinutes = minutes;
    settings::write(keys::Autosave, minutes);
    // Starting a running timer begins its interval again, so a change from 2 to 10 minutes gives a
    // full 10 minutes from now.
    if (minutes > 0)
        m_autosaveTimer.start(minutes * 60000);
    else
        m_autosaveTimer.stop();
    for (const AutosaveItem &item : autosaveItems)
        m_commands.action(item.id)->setChecked(item.minutes == minutes);
    if (m_autosaveMenu)
        m_autosaveMenu->menuAction()->setChecked(minutes > 0);
}

// Writes a copy of each modified open document under a new name, then the index naming them, and
// removes the former copies last. A failure with one document does not hold up the others;
// failures are collected and told in one message. The result is true when there were none.
bool DocumentCommands::autosaveTick()
{
    // Stopped for the length of the run and started again near the end, so the next interval
    // counts from when the writing was done.
    const bool running = m_autosaveTimer.isActive();
    m_autosaveTimer.stop();
    QLabel *panel = m_panels.value(1);
    const QString panelText = panel ? panel->text() : QString();
    // The copies are private and outlive a reboot: a folder of the user's own, made on first use.
    const QString folder = common::autosaveFolder();
    const Status folderMade = common::makePrivateFolder(folder);
    QStringList index;
    QStringList placeholders;
    QStringList failures;
    QStringList replaced;
    if (!folderMade)
        failures.append(errorText(folderMade.error()));
    for (int slot = 0; folderMade && slot < SlotCount; ++slot) {
        if (!m_slots->SlotInUse(slot) || !m_slots->isModified(slot))
            continue;
        const QString previous = m_slots->autosavePath(slot);
        // A new unique name; the empty placeholder the name came with goes at the end.
        QTemporaryFile unique(folder + QStringLiteral("/ht~XXXXXX.tmp"));
        // The placeholder has to outlive this object: its presence keeps the name taken while
        // later slots get theirs. With automatic removal it would go at the end of this pass.
        unique.setAutoRemove(false);
        if (!unique.open()) {
            failures.append(unique.errorString());
            continue;
        }
        const QString placeholder = unique.fileName();
        unique.close();
        placeholders.append(placeholder);
        // Cuts the four characters of ".tmp" and puts the autosave extension in their place, so
        // ht~a1b2c3.tmp leads to a copy whose name starts with ht~a1b2c3.
        const QString autosave = placeholder.chopped(4) + QString::fromLatin1(AutosaveExtension);
        index.append(
            autosaveIndexLine(autosave, m_slots->caption(slot),
                              ownFilePath(m_slots->caption(slot), m_slots->filePath(slot))));
        if (panel)
            panel->setText(QStringLiteral("Autosaving ") + autosave +
                           QStringLiteral(" *****************"));
        TDocumentEditor *editor = m_slots->editorOf(slot);
        const QString text = editor->lineFeedText();
        FileFormat format = editor->fileFormat;
        std::optional<QByteArray> bytes = encodeDocument(text, format);
        // Text the document's encoding cannot hold is kept as UTF-8 in the copy. format is a local
        // copy, so the document still has its own encoding when it is saved.
        if (!bytes) {
            format.encoding = common::TextEncoding::Utf8;
            bytes = encodeDocument(text, format);
        }
        const Status written = common::writeFileAtomically(autosave, bytes.value_or(QByteArray()),
                                                           common::PrivateFilePermissions);
        if (!written) {
            failures.append(errorText(written.error()));
            continue;
        }
        // The slot is pointed at the new copy only after it was written; on a failure above, it
        // keeps the path of the former one.
        m_slots->setAutosavePath(slot, autosave);
        if (!previous.isEmpty() && previous != autosave)
            replaced.append(previous);
    }
    if (panel)
        panel->setText(panelText);
    QByteArray indexBytes;
    for (const QString &line : index)
        indexBytes += line.toUtf8() + "\r\n";
    const QString indexPath = folder + u'/' + QString::fromLatin1(AutosaveIndexName);
    // With no folder, its own failure is passed on as the index status, so the former copies are
    // kept, and the failure is not listed a second time below.
    const Status indexWritten =
        folderMade
            ? common::writeFileAtomically(indexPath, indexBytes, common::PrivateFilePermissions)
            : folderMade;
    if (folderMade && !indexWritten)
        failures.append(errorText(indexWritten.error()));
    // The former copies go only once the new copies and the index naming them are safe: a
    // crash at any moment leaves every document recoverable under its caption.
    if (indexWritten) {
        for (const QString &previous : replaced)
            QFile::remove(previous);
    }
    for (const QString &placeholder : placeholders)
        QFile::remove(placeholder);
    // The chosen interval has priority, and starts the timer even if it was idle before the call.
    // With autosave off, a timer that was running goes on at its old interval and one that was
    // stopped stays stopped.
    if (running || m_autosaveMinutes > 0)
        m_autosaveTimer.start(m_autosaveMinutes > 0 ? m_autosaveMinutes * 60000
                                                    : m_autosaveTimer.interval());
    if (!failures.isEmpty())
        showMessage(QStringLiteral("Autosave could not write its copies:\n") + failures.join(u'\n'),
                    MessageIcon::Warning);
    return failures.isEmpty();
}

void DocumentCommands::recoverAutosavedDocuments()
{
    // The private folder's copies, then those an earlier version left in the shared temporary
    // folder: offered in the same one question, and removed like the others whatever the
    // answer, so that they are offered once.
    const QString folder = common::autosaveFolder();
    const QString oldFolder = QDir::cleanPath(common::temporaryFolder());
    QList<AutosaveCopies> sets{autosaveCopies(folder, false)};
    // When both names lead to the same folder a second search would list its copies twice.
    if (!samePath(oldFolder, folder))
        sets.append(autosaveCopies(oldFolder, true));
    if (std::all_of(sets.cbegin(), sets.cend(),
                    [](const AutosaveCopies &set) { return set.copies.isEmpty(); }))
        return;
    const bool load = ask(autosaveRecoveryQuestion(), MessageButton::Yes | MessageButton::No,
                          MessageIcon::Information) == MessageButton::Yes;
    bool recovered = false;
    for (const AutosaveCopies &set : std::as_const(sets)) {
        if (set.copies.isEmpty())
            continue;
        for (const QString &path : set.copies) {
            // Opened as untitled, which skips the search for an open document with that path; the
            // caption and the path follow from the index below. OpenDocument leaves the new
            // document active, so activeSlot gives its slot.
            if (load && OpenDocument(path, false, false, false)) {
                const int slot = m_slots->activeSlot();
                // The text is in no file of the user's yet: the mark makes closing ask about it,
                // and autosaveTick passes over documents without it.
                m_slots->setModified(true, slot);
                // The copy stays the document's autosave copy until a fresh one replaces it,
                // so that a second crash before then loses nothing.
                m_slots->setAutosavePath(slot, path);
                recovered = true;
                const auto found = set.entries.constFind(storedPath(fileNameOf(path)));
                if (found != set.entries.constEnd()) {
                    // The document's own file comes back with it; without one (an untitled
                    // document, an index without paths) the first save asks where.
                    if (!found->caption.isEmpty())
                        m_slots->setCaption(slot, found->caption);
                    m_slots->setFilePath(slot, found->path.isEmpty()
                                                   ? QString::fromLatin1(UntitledPath)
                                                   : storedPath(found->path));
                }
                continue;
            }
            QFile::remove(path);
        }
    }
    // Fresh copies of the recovered documents, and the index naming them with their captions
    // and paths, take the place of the copies they came from at once. Until that has worked,
    // the copies and their index stay as they are, to be offered again.
    const bool copiesWritten = recovered && autosaveTick();
    // With nothing recovered, the indexes of both folders go. After a successful tick the second
    // folder's goes and the first stays, being the new one. After a failed tick neither is
    // touched.
    if (!recovered || copiesWritten) {
        for (qsizetype i = 0; i < sets.size(); ++i) {
            // The private folder's index (the first set's) was just written afresh.
            if (!sets[i].index.isEmpty() && !(copiesWritten && i == 0))
                QFile::remove(sets[i].index);
        }
    }
    refreshStatusBar();
}

void DocumentCommands::recoverLeftovers()
{
    const QDir here(currentFolder());
    const QStringList leftovers =
        here.entryList({QStringLiteral("~~*.*")}, QDir::Files | QDir::Hidden, QDir::Name);
    if (!leftovers.isEmpty()) {
        // Of the files starting with two tildes just the first by name is offered. Nothing here
        // deletes these files, so one that stays in the folder is offered again at the next start
        // from there.
        const QString name = leftovers.first();
        if (ask(crashLeftoverQuestion(name), MessageButton::Yes | MessageButton::No,
                MessageIcon::Information) == MessageButton::Yes &&
            OpenDocument(here.filePath(name), false, true, true))
            m_slots->setModified(true);
    }
    const QStringList copies =
        here.entryList({QStringLiteral("ht~*.*")}, QDir::Files | QDir::Hidden, QDir::Name);
    bool first = true;
    // These are asked about one by one, and first tells the question's wording whether it opens
    // the series. Marking an opened copy as modified makes closing it ask whether to save.
    for (const QString &name : copies) {
        const bool yes =
            ask(autosavedCopyQuestion(name, first), MessageButton::Yes | MessageButton::No,
                MessageIcon::Information) == MessageButton::Yes;
        first = false;
        if (yes && OpenDocument(here.filePath(name), false, true, true))
            m_slots->setModified(true);
    }
}

// ---- Preferences ---------------------------------------------------------------------------

void DocumentCommands::MaxPageSize1Click()
{
    // With nothing stored, the box shows the text for the editor's own limit instead of an empty
    // line.
    const QString stored = settings::exists(keys::MaxEditSize)
                               ? settings::read(keys::MaxEditSize)
                               : QString::fromLatin1(keys::MaxEditSizeOwnLimit);
    const auto typed =
        userInteraction().inputLine({version::productName(), QStringLiteral("Max. edit size"),
                                     QStringLiteral("(-1 for default)"), stored});
    if (!typed)
        return;
    settings::write(keys::MaxEditSize, *typed);
    // The text is stored as typed and turned into a number here for the open editors; no value
    // means no limit. The editors of free slots get it too.
    const std::optional<int> limit = typingLimit(*typed);
    for (int i = 0; i < SlotCount; ++i)
        m_slots->editorOf(i)->setTypingLimit(limit);
}

void DocumentCommands::DefaultExtension1Click()
{
    const auto typed = userInteraction().inputLine(
        {version::productName(), QStringLiteral("Default extension (e.g. htm)"),
         QStringLiteral("(e.g. html)"), m_defaultExtension});
    if (!typed)
        return;
    // An entry that cannot be made into an extension changes nothing: the member and the setting
    // keep the former one.
    if (const auto extension = normalisedDefaultExtension(*typed)) {
        m_defaultExtension = *extension;
        settings::write(keys::DefaultExtension, m_defaultExtension);
    }
}

void DocumentCommands::TemplateFolder1Click()
{
    const auto folder =
        userInteraction().chooseFolder(QStringLiteral("Select Template Folder"), m_templateFolder);
    if (!folder)
        return;
    m_templateFolder = *folder;
    settings::write(keys::TemplateFolder, m_templateFolder);
}

void DocumentCommands::TextFiles1Click()
{
    TTextFilesForm form(readTextFileTypes(), m_window);
    if (form.exec() != QDialog::Accepted)
        return;
    const QStringList entries = form.entries();
    writeTextFileTypes(entries);
    // The cached text is what the tests in OpenDocument and the file lists use, so the new types
    // count at once, without a restart.
    m_textFileTypes = textFileTypesText(entries);
}

// ---- Command states and the status bar -----------------------------------------------------

void DocumentCommands::updateCommandStates()
{
    // The commands that need a document are enabled as long as at least one slot is in use.
    m_commands.setDocumentCommandsEnabled(m_slots->openCount() > 0);
}

void DocumentCommands::refreshStatusBar()
{
    // The panels are addressed by fixed index: position, folder, file, insert or overwrite,
    // modified, counts. With fewer than six nothing is written.
    if (m_panels.size() < 6)
        return;
    const TDocumentEditor *editor = m_slots->GetEditor();
    if (!editor) {
        m_panels[0]->setText(m_showLineNumbers ? QStringLiteral("Line:") : QStringLiteral("Char:"));
        m_panels[1]->setText(QStringLiteral("Folder:"));
        m_panels[2]->setText(QStringLiteral("File:"));
        m_panels[3]->clear();
        m_panels[4]->clear();
        m_panels[5]->setText(countsPanelText(0, 0));
        return;
    }
    // The first panel shows line and column or the position in the file, depending on a setting
    // read at construction.
    if (m_showLineNumbers) {
        const TDocumentEditor::Place place = editor->selectionEndPlace();
        m_panels[0]->setText(linePanelText(place.line, place.column));
    } else {
        m_panels[0]->setText(charPanelText(editor->caretFilePosition()));
    }
    const QString path = m_slots->filePath();
    m_panels[1]->setText(QStringLiteral("Folder: ") + folderOf(path));
    m_panels[2]->setText(QStringLiteral("File: ") + fileNameOf(path));
    m_panels[3]->setText(editor->overwriting() ? QStringLiteral("OW") : QStringLiteral("INS"));
    m_panels[4]->setText(editor->isModified() ? QStringLiteral("Modified") : QString());
    m_panels[5]->setText(countsPanelText(m_slots->openCount(), m_slots->modifiedCount()));
}

} // namespace vm::app
