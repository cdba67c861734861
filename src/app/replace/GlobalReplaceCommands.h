#pragma once

// Room app/replace: global replace (GlobalReplaceCommands) and its windows TFindReplaceForm,
// TGlobalProgressForm and TGlobalReplaceForm. It may include app/workspace/documents,
// app/imagemap, app/common and the engine (the table: cmake/Rooms.txt).

#include <QObject>
#include <QString>

class QWidget;

namespace vm::app {

class CommandRegistry;
class DocumentCommands;
class FileSelectionHost;
class TReportPanel;

// "&Global Replace...": finds a text in the pages selected in the file list, or replaces it and
// writes the changed ones, then shows the counts and offers to reload the open documents whose
// files it rewrote.
class GlobalReplaceCommands : public QObject {
    Q_OBJECT
public:
    // A run takes at most this many of the selected files.
    static constexpr int SelectionMax = 500;

    GlobalReplaceCommands(QWidget *window, CommandRegistry &commands, DocumentCommands &documents,
                          TReportPanel &report, FileSelectionHost &files);

    void GlobalReplaceClick();
    // While the command runs, from its input dialog to its end.
    bool inGlobalReplace() const { return m_running; }

    // What the command remembers for the run of the program.
    QString LastFind;
    QString LastReplace;
    bool LastCase = false;
    bool LastFindOnly = false;

private:
    QWidget *m_window;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    TReportPanel &m_report;
    FileSelectionHost &m_files;
    bool m_running = false;
};

} // namespace vm::app
