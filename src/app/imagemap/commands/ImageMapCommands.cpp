/*
 * Registers the image map command and carries out its whole run. The selection decides the mode at
 * the start: a map that can be read back is edited again, anything else leads to a new map. The
 * picture dialog runs first and opens the editor window through its runEditor callback; the
 * finished code is taken from that window after the dialog has been accepted. Only then is the
 * document changed, through the tag commands.
 */
#include "app/imagemap/commands/ImageMapCommands.h"

#include "app/common/ButtonPageHost.h"
#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/UserInteraction.h"
#include "app/common/WaitCursor.h"
#include "app/common/WindowPlacement.h"
#include "app/imagemap/IMSelectImage.h"
#include "app/imagemap/IMSelectImageMain.h"
#include "app/imagemap/ImageMapCommandIds.h"
#include "app/tags/TagCommands.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "core/imagemap/ImageMap.h"
#include "core/imagemap/ImageSize.h"
#include "core/imagemap/maps/MapReadBack.h"
#include "core/shell/RelativeReference.h"

#include <QDir>
#include <QLineEdit>

#include <climits>
#include <memory>
#include <new>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

inline constexpr char NotEnoughMemoryMessage[] =
    "Not enough memory to show this form.\r\nClose some windows and try again";

// The size the markup gives the picture at `path`: its header's, or none when no reader knows
// the file or the header holds none.
QSize markupSize(const QString &path)
{
    const std::optional<imagemap::ImageFormat> format = imagemap::formatForPath(path);
    if (!format)
        return {};
    const Result<imagemap::ImageDimensions> size = imagemap::readImageSize(path, *format);
    if (!size) {
        showMessage(size.error().message, MessageIcon::Error);
        return {};
    }
    // Tested before the casts below, so a size that does not fit an int is never narrowed: a width
    // of 3000000000 is above INT_MAX (2147483647) and gives the invalid default QSize, as zero
    // does.
    if (size->width <= 0 || size->height <= 0 || size->width > INT_MAX || size->height > INT_MAX)
        return {};
    return {int(size->width), int(size->height)};
}

} // namespace

ImageMapCommands::ImageMapCommands(ButtonPageHost &window, CommandRegistry &commands,
                                   DocumentCommands &documents, TagCommands &tags)
    : QObject(window.hostWindow()), m_window(window), m_commands(commands), m_documents(documents),
      m_tags(tags)
{
    m_commands.add({.id = ids::ToolsImageMapButtonClick,
                    .text = u"&Image Map..."_s,
                    .handler = [this] { ImageMapButtonClick(); },
                    .needsDocument = true});
    m_commands.menu(SharedMenu::Tools)
        .add(MenuGroup::ToolsWizards, {ids::ToolsImageMapButtonClick});
}

void ImageMapCommands::ImageMapButtonClick()
{
    DocumentSlots &documentSlots = m_documents.documentSlots();
    TDocumentEditor *editor = documentSlots.GetEditor();
    if (!editor)
        return;
    // The document is only read until OK: a selected map stays where it is.
    const DesignSelection selection = editor->selection();
    const std::optional<imagemap::ReadMap> map = imagemap::readSelectedMap(editor->selectedText());
    std::optional<QString> source;
    if (map) {
        // The picture is looked up in the whole document's text, since the selection need only
        // hold the map itself.
        source = imagemap::mapImageSource(documentSlots.text(), map->name);
        if (!source) {
            showMessage(u"Cannot find related image tag"_s);
            return;
        }
    }

    QWidget *host = m_window.hostWindow();
    // Declared outside the try block so that both windows outlive it, while the wait cursor ends
    // with it, before a dialog is shown.
    std::unique_ptr<TImageSelectForm> imageDialog;
    std::unique_ptr<TIMMainForm> editorWindow;
    try {
        const WaitCursor wait;
        imageDialog = std::make_unique<TImageSelectForm>(
            shell::documentFolder(documentSlots.filePath(), QDir::currentPath()),
            QDir::currentPath(), host);
        editorWindow = std::make_unique<TIMMainForm>(host);
    } catch (const std::bad_alloc &) {
        showMessage(QString::fromLatin1(NotEnoughMemoryMessage), MessageIcon::Error);
        return;
    }
    if (map) {
        imageDialog->ImageEdit->setText(*source);
        imageDialog->MapNameEdit->setText(map->name);
    }
    TImageSelectForm &dialog = *imageDialog;
    TIMMainForm &window = *editorWindow;
    // The callback refers to locals of this function, so it must not be called once the function
    // has returned.
    dialog.runEditor = [&, host](const QImage &picture, const QString &path) {
        if (map) {
            // Here the dialog supplies only the picture; the name comes with the map that was
            // read.
            window.startFromMap(picture, *map);
        } else {
            const QString name = dialog.MapNameEdit->text();
            window.startNewMap(
                picture, name,
                imagemap::imageTag(dialog.ImageEdit->text().trimmed(), name, markupSize(path)));
        }
        centreOnWorkArea(&window, host);
        return window.exec() == QDialog::Accepted;
    };
    centreOnWorkArea(&dialog, host);
    // The dialogs run their own event loop, so the active document is compared again: the recorded
    // selection and the code belong to the editor the command began with.
    if (dialog.exec() != QDialog::Accepted || documentSlots.GetEditor() != editor)
        return;
    const QString code = window.codeText();
    if (map) {
        // Selects the old map again from the recorded start and length, so that the replacement
        // covers exactly the text that was read.
        editor->select(selection.start, selection.length);
        m_tags.ReplaceSelection(code);
        return;
    }
    // The code goes in whole, before the selection, whatever keys the last click recorded.
    const tags::ClickModifiers recorded = m_tags.LastClickShift;
    // Cleared just for this insertion and put back after it, so the shared field ends as it was.
    m_tags.LastClickShift = {};
    m_tags.InsertTag(code, QString(), 0);
    m_tags.LastClickShift = recorded;
}

} // namespace vm::app
