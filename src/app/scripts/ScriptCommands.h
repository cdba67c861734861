#pragma once

#include "core/scripts/ScriptPlacement.h"

#include <QObject>
#include <QString>

#include <functional>

class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace vm::app {

class CommandRegistry;
class DocumentCommands;
class FilePanelCommands;
class TDocumentEditor;

// The script generators: the "Scripts" tool button with its menu (also Tools > "S&cripts"),
// and the commands that write a script with its markup into the active document. Each command
// is one edit of the document (one undo step); a dialog cancelled changes nothing.
class ScriptCommands : public QObject {
    Q_OBJECT
public:
    ScriptCommands(QWidget *window, CommandRegistry &commands, DocumentCommands &documents,
                   FilePanelCommands &filePanel);

    // Puts the "Scripts" button on `toolbar`.
    void placeButton(QToolBar *toolbar);

    void Newimage1Click(TDocumentEditor *editor);
    void LastModifiedDate1Click(TDocumentEditor *editor);

    QMenu *ScriptsMenu = nullptr;
    QToolButton *ScriptsButton = nullptr;

private:
    // The folder references are written relative to.
    QString documentFolder() const;
    bool untitled() const;
    // The reference to `path` in the markup: relative to the document folder, the bare name in
    // a document never saved; the file's case is kept.
    QString imageReference(const QString &path) const;
    // Shows the plan's message and makes its edit.
    void apply(TDocumentEditor *editor, const scripts::ScriptPlan &plan);

    QWidget *m_window;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    FilePanelCommands &m_filePanel;
};

} // namespace vm::app
