/*
 * Registers five report commands, places them in the menus and runs them. The handlers take their
 * input from the panel (current file or folder) or from the document slots, hand it to the
 * workspace functions for the calculation, and show the result in a modal form or, for the image
 * index, in new documents. The constructor has to run before placeInMenus and the two menu pop-up
 * methods, since those look up the actions it adds.
 */
#include "app/workspace/filepanel/FileReportCommands.h"

#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/DocumentSave.h"
#include "app/common/UserInteraction.h"
#include "app/common/WaitCursor.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/filepanel/FileListBox.h"
#include "app/workspace/filepanel/FilePanel.h"
#include "app/workspace/filepanel/FilePanelCommandIds.h"
#include "app/workspace/filepanel/HTMLDetailsForm.h"
#include "app/workspace/filepanel/HTMLDownload.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentFile.h"
#include "core/workspace/documents/DocumentRules.h"
#include "core/workspace/filepanel/FilePanelRules.h"
#include "core/workspace/filepanel/FileReports.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

constexpr char selectFileFirst[] = "Please select a file first";
// The image index picks its pictures with this mask, whatever mask the file list has in force at
// the time.
constexpr char pictureMask[] = "*.gif;*.jpg;*.png;*.bmp;*.webp;*.svg";

} // namespace

// The panel becomes the QObject parent and so deletes this object. The registry, the documents and
// the window are only referred to, and must outlive it.
FileReportCommands::FileReportCommands(FilePanelCommands &panel, CommandRegistry &commands,
                                       DocumentCommands &documents, QWidget *window)
    : QObject(&panel), m_panel(panel), m_commands(commands), m_documents(documents),
      m_window(window)
{
    CommandRegistry &c = m_commands;
    c.add({.id = ids::FilePanelProperties, .text = u"Pr&operties"_s, .handler = [this] {
               Details1Click();
           }});
    // The shortcut is given to this one of the two Properties commands; Qt treats a key sequence
    // shared by two active actions as ambiguous and triggers neither.
    c.add({.id = ids::FileProperties,
           .text = u"Pr&operties"_s,
           .shortcuts = {QKeySequence(Qt::ALT | Qt::Key_F8)},
           .handler = [this] { Details1Click(); }});
    c.add({.id = ids::FilePanelDownloadTime, .text = u"Check &Download Time"_s, .handler = [this] {
               CheckDownloadTime1Click();
           }});
    c.addEditorCommand({.id = ids::EditorDownloadSpeed,
                        .text = u"Check &Download Time..."_s,
                        .needsDocument = true},
                       [this](TDocumentEditor *editor) { CheckDownloadSpeed1Click(editor); });
    c.add({.id = ids::FileCreateImageIndex, .text = u"Create &Image Index"_s, .handler = [this] {
               CreateImageIndex1Click();
           }});
}

// Needs the pop-up to exist and to hold the Change Filename Case entry already, because the new
// entries are positioned by it.
void FileReportCommands::placeInMenus()
{
    QMenu *popup = m_panel.FileListBoxMenu;
    // After the file commands, before the filters.
    QAction *before = nullptr;
    const QList<QAction *> entries = popup->actions();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i] == m_commands.action(ids::FilePanelChangeCase)) {
            // QList::value gives null past the end, and insertAction with null appends. With the
            // anchor at index 5 of 6 entries, value(6) is null and the reports go last; the same
            // happens if the anchor is not found.
            before = entries.value(i + 1);
            break;
        }
    }
    // Both entries go before the same action, so they end up in the order of these calls:
    // Properties, then download time.
    popup->insertAction(before, m_commands.action(ids::FilePanelProperties));
    popup->insertAction(before, m_commands.action(ids::FilePanelDownloadTime));

    m_commands.menu(SharedMenu::File)
        .add(MenuGroup::FileFilePanel, {ids::FileProperties, ids::FileCreateImageIndex});
    m_commands.menu(SharedMenu::EditorPopup)
        .add(MenuGroup::PopupFileReports, {ids::EditorDownloadSpeed});
}

// Only Properties is greyed out here; the download time entry stays as it is, and its handler
// answers an empty choice with a message.
void FileReportCommands::FileListBoxMenuPopup(bool anySelected)
{
    m_commands.action(ids::FilePanelProperties)->setEnabled(anySelected);
}

void FileReportCommands::FileMenuPopup()
{
    // A row can be current without being selected. The entry is then enabled, but currentFile is
    // empty and Details1Click asks for a file.
    m_commands.action(ids::FileProperties)->setEnabled(m_panel.FileListBox1->currentRow() >= 0);
}

void FileReportCommands::Details1Click()
{
    const QString file = m_panel.currentFile();
    if (file.isEmpty()) {
        showMessage(QString::fromLatin1(selectFileFirst), MessageIcon::Error);
        return;
    }
    const std::optional<workspace::FileFacts> facts = workspace::readFileFacts(file);
    if (!facts) {
        showMessage(errorText({u"The file cannot be read."_s, QDir::toNativeSeparators(file)}),
                    MessageIcon::Error);
        return;
    }
    TDetailsForm::show(workspace::propertyLines(*facts), m_window->window());
}

void FileReportCommands::CheckDownloadTime1Click()
{
    const QString file = m_panel.currentFile();
    if (file.isEmpty()) {
        showMessage(QString::fromLatin1(selectFileFirst), MessageIcon::Error);
        return;
    }
    const Result<workspace::LoadedText> loaded = workspace::readDocumentFile(file);
    if (!loaded) {
        showMessage(errorText(loaded.error()), MessageIcon::Error);
        return;
    }
    // The size is that of the file on disk, not the length of the decoded text, which differs as
    // soon as a character takes more than one byte.
    const workspace::DownloadEstimate estimate = workspace::estimateDownload(
        loaded->text, QFileInfo(file).size(), QFileInfo(file).absolutePath());
    THTMLDownloadForm::show(file, estimate, m_window->window());
}

// Works on the active editor from the document slots and ignores the one passed in; without an
// active editor it does nothing.
void FileReportCommands::CheckDownloadSpeed1Click(TDocumentEditor *editor)
{
    Q_UNUSED(editor)
    const DocumentSlots &ds = m_documents.documentSlots();
    const TDocumentEditor *active = ds.GetEditor();
    if (!active)
        return;
    // The text as it would be saved, measured where it is: no file is written.
    const QString text = ds.lineFeedText();
    // The byte count depends on the document's own format. If the text cannot be encoded in it,
    // the UTF-8 size stands in: ten characters of which one is é count as 11 bytes.
    const std::optional<QByteArray> bytes = workspace::encodeDocument(text, active->fileFormat);
    const qint64 size = bytes ? bytes->size() : text.toUtf8().size();
    const QString path = ds.filePath();
    // An untitled document is recognised by its caption. It has no folder of its own, so the
    // process's current directory is used, and the form gets the caption in place of a path.
    const bool saved = !ds.caption().startsWith(u"[untitled"_s);
    const QString folder = saved ? QFileInfo(path).absolutePath() : QDir::currentPath();
    const workspace::DownloadEstimate estimate = workspace::estimateDownload(text, size, folder);
    THTMLDownloadForm::show(saved ? path : ds.caption(), estimate, m_window->window());
}

void FileReportCommands::CreateImageIndex1Click()
{
    const QString folder = m_panel.currentFolder();
    if (folder.isEmpty())
        return;
    // An absent key leaves this empty, so imageIndexLimit can tell a missing setting from a stored
    // one.
    std::optional<QString> stored;
    if (settings::exists(keys::MaxEditSize))
        stored = settings::read(keys::MaxEditSize);
    const int limit = workspace::imageIndexLimit(stored);
    const QScreen *screen = m_window->screen();
    const int screenWidth = screen ? screen->geometry().width() : 800;
    QStringList pages;
    {
        // The block limits the wait cursor to reading the pictures and building the pages; it is
        // gone before new documents are opened and a refusal may show its message.
        const WaitCursor wait;
        // The names as the file list lists them under the pictures' mask, in its order.
        const workspace::FileMask mask{QString::fromLatin1(pictureMask)};
        QStringList names;
        const QStringList all = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System,
                                                       QDir::Name | QDir::IgnoreCase);
        for (const QString &name : all) {
            if (mask.matches(name))
                names.append(name);
        }
        pages = workspace::imageIndexPages(workspace::readIndexPictures(folder, names),
                                           QDir::toNativeSeparators(folder), screenWidth, limit,
                                           QDateTime::currentDateTime());
    }
    DocumentSlots &ds = m_documents.documentSlots();
    for (const QString &page : pages) {
        // FileNewButtonClick returns nothing that is looked at here, so an unchanged count is the
        // sign that no document was opened. Without the check, setText would put the page into
        // whichever document was active before.
        const int before = ds.openCount();
        // A new blank document for each page; with every slot in use the refusal's message
        // ends the index, and the pages made so far stay.
        m_documents.FileNewButtonClick();
        if (ds.openCount() == before)
            return;
        ds.setText(page);
    }
}

} // namespace vm::app
