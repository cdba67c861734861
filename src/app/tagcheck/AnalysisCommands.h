#pragma once

#include <QObject>

class QWidget;

namespace vm::app {

class CommandRegistry;
class FileSelectionHost;
class TReportPanel;

// "Anal&yse (selected files)": the images and links of the pages selected in the file list,
// written into the report view, or, for one page, the trace of its local links.
class AnalysisCommands : public QObject {
    Q_OBJECT
public:
    // A run takes at most this many of the selected files.
    static constexpr int SelectionMax = 500;

    AnalysisCommands(QWidget *window, CommandRegistry &commands, TReportPanel &report,
                     FileSelectionHost &files);

    // The command: the questions, the run with its progress and abort, the report.
    void Analyse1Click();

private:
    void trace(const QString &path);
    void updateEnabled();

    QWidget *m_window;
    CommandRegistry &m_commands;
    TReportPanel &m_report;
    FileSelectionHost &m_files;
};

} // namespace vm::app
