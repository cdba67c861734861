#pragma once

// Room app/imagemap/commands: the image map editor's command, which reads the active document
// and puts the map into it through the tag commands (the table: cmake/Rooms.txt).

#include <QObject>

namespace vm::app {

class ButtonPageHost;
class CommandRegistry;
class DocumentCommands;
class TagCommands;

// The entry to the image map editor: Tools > "&Image Map..." and the button beside the image
// button of the "Common" page.
class ImageMapCommands : public QObject {
    Q_OBJECT
public:
    ImageMapCommands(ButtonPageHost &window, CommandRegistry &commands, DocumentCommands &documents,
                     TagCommands &tags);

    // Runs the editor on the active document. A selected map is edited again, its picture the
    // one whose USEMAP names it; otherwise a new map with its IMG goes in before the selection.
    // Nothing in the document changes until the editor's OK, which puts the code in as one undo
    // step.
    void ImageMapButtonClick();

private:
    ButtonPageHost &m_window;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    TagCommands &m_tags;
};

} // namespace vm::app
