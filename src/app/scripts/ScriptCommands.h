#pragma once

#include "core/scripts/ScriptPlacement.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace vm::app {

class CommandRegistry;
class DocumentCommands;
class FilePanelCommands;
class TDocumentEditor;
class TMouseOverForm;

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

    void DropLinkButtonClick(TDocumentEditor *editor);
    void Newimage1Click(TDocumentEditor *editor);
    void LastModifiedDate1Click(TDocumentEditor *editor);
    void MouseOverButton1Click(TDocumentEditor *editor);
    ~ScriptCommands() override;

    // The mouse-over dialog kept after an aborted insertion; null otherwise.
    TMouseOverForm *keptMouseOverForm() const { return m_mouseOverForm.get(); }

    QMenu *ScriptsMenu = nullptr;
    QToolButton *ScriptsButton = nullptr;

private:
    // The folder references are written relative to.
    QString documentFolder() const;
    bool untitled() const;
    // The reference to `path` in the markup: relative to the document folder, the bare name in
    // a document never saved; the file's case is kept.
    QString imageReference(const QString &path) const;
    // Copies the missing preset pictures of set `k` into `folder`, after asking; false when
    // the user declines or a copy fails (the run's copies are removed again).
    bool makePresetsAvailable(int k, const QString &folder);
    // Shows the plan's message and makes its edit.
    void apply(TDocumentEditor *editor, const scripts::ScriptPlan &plan);

    QWidget *m_window;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    FilePanelCommands &m_filePanel;
    std::unique_ptr<TMouseOverForm> m_mouseOverForm;
};

} // namespace vm::app
