/*
 * Runs the file list's analysis command and puts its result into the report panel. One selected
 * page can be traced through its local links instead; otherwise the selection, cut to the limit,
 * goes to tagcheck::analyseFiles(). The core code knows nothing of the widgets: it asks questions,
 * reports progress and polls for an abort through the callbacks in AnalysisEvents. Report lines
 * are appended after a run has finished, so an aborted run adds none and closes the report.
 */
#include "app/tagcheck/AnalysisCommands.h"

#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/FileSelectionHost.h"
#include "app/common/ReportPanel.h"
#include "app/common/UserInteraction.h"
#include "app/common/WaitCursor.h"
#include "app/tagcheck/TagCheckCommandIds.h"
#include "core/tagcheck/SiteAnalysis.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

MessageButton ask(const QString &text, const QString &caption)
{
    return userInteraction().message(
        {text, caption, MessageIcon::Question, MessageButton::Yes | MessageButton::No});
}

// A root folder such as "C:/" already ends with a slash, so none is added there: "C:/" and "a.htm"
// give "C:/a.htm".
QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

AnalysisCommands::AnalysisCommands(QWidget *window, CommandRegistry &commands, TReportPanel &report,
                                   FileSelectionHost &files)
    : QObject(window), m_window(window), m_commands(commands), m_report(report), m_files(files)
{
    // The command has to be registered before updateEnabled() runs, because that looks the action
    // up by its id.
    m_commands.add({.id = QString::fromLatin1(ids::FileAnalyse),
                    .text = u"Anal&yse (selected files)"_s,
                    .handler = [this] { Analyse1Click(); }});
    m_commands.menu(SharedMenu::File).add(MenuGroup::FileAnalysis, {ids::FileAnalyse});
    m_files.watchSelection([this] { updateEnabled(); });
    updateEnabled();
}

void AnalysisCommands::updateEnabled()
{
    // This tests the list's current entry, not the selected names, so Analyse1Click() still has to
    // deal with an empty selection.
    m_commands.action(ids::FileAnalyse)->setEnabled(!m_files.currentEntry().isEmpty());
}

void AnalysisCommands::Analyse1Click()
{
    QStringList names = m_files.selectedNames();
    if (names.isEmpty()) {
        userInteraction().message({u"You must first select a file (or files) in the file list."_s,
                                   u"Analyse Files"_s, MessageIcon::Error, MessageButton::Ok});
        return;
    }
    const QString folder = m_files.selectionFolder();
    // Both the trace and the analysis poll abortRequested(), so the request is cleared before
    // either can start.
    m_report.resetAbort();
    m_report.setPrintTitle(u"Web Page Analysis"_s);
    m_report.showReport();
    m_report.setAbortVisible(true);
    m_report.ProgressBar->setValue(0);

    // Answering No to the trace falls through to the ordinary analysis of the same page.
    if (names.size() == 1) {
        m_report.clearReport();
        if (ask(u"Trace into local links?"_s, u"Vellumark Analyser"_s) == MessageButton::Yes) {
            trace(joined(folder, names.first()));
            return;
        }
    }

    m_report.LinksLabel->setText(u"Links: 0"_s);
    m_report.ImagesLabel->setText(u"Images: 0"_s);
    WaitCursor wait;
    m_report.clearReport();
    if (names.size() > SelectionMax) {
        userInteraction().message({u"Cannot analyse more than 500 files at one time.\r\n"
                                   u"Only the first 500 will be analysed."_s,
                                   u"Vellumark"_s, MessageIcon::Warning, MessageButton::Ok});
        // The cut comes before the progress maximum and the paths are worked out, so both use the
        // reduced list. With 620 names the first 500 remain, in the list's order.
        names = names.mid(0, SelectionMax);
    }
    // A single file counts as separate without asking, since the question is not evaluated for it.
    const bool separate =
        names.size() == 1 || ask(u"Do you want a separate report for each file?"_s,
                                 u"HTML Report"_s) == MessageButton::Yes;
    m_report.ProgressBar->setMaximum(tagcheck::progressSteps(int(names.size()), separate));

    QStringList paths;
    for (const QString &name : names)
        paths.append(joined(folder, name));
    tagcheck::AnalysisEvents events;
    events.analyseAnyway = [](const QString &path) {
        return ask(u"'"_s + QFileInfo(path).fileName() +
                       u"' does not appear to be an HTML file. Do you still want to analyse it?"_s,
                   u"Vellumark"_s) == MessageButton::Yes;
    };
    events.fileStarted = [this](const QString &path) {
        m_report.FilenamePanel->setText(path);
        m_report.FileLabel->setText(QFileInfo(path).fileName());
    };
    events.advanced = [this](int steps) {
        // QProgressBar ignores a value above its maximum, so the sum is capped: at 98 of 100, an
        // advance of 5 gives 100 instead of leaving the bar at 98.
        m_report.ProgressBar->setValue(
            std::min(m_report.ProgressBar->maximum(), m_report.ProgressBar->value() + steps));
    };
    events.status = [this](const QString &text) { m_report.FileLabel->setText(text); };
    events.counted = [this](qsizetype images, qsizetype links) {
        m_report.ImagesLabel->setText(u"Images: "_s + QString::number(images));
        m_report.LinksLabel->setText(u"Links: "_s + QString::number(links));
    };
    events.aborted = [this] {
        // The run blocks the event loop, so pending events are handled at each poll; otherwise a
        // click on the abort control could not arrive before the end.
        QCoreApplication::processEvents();
        return m_report.abortRequested();
    };
    const tagcheck::AnalysisResult result = tagcheck::analyseFiles(paths, separate, events);

    m_report.ProgressBar->setValue(0);
    m_report.FileLabel->clear();
    m_report.FilenamePanel->clear();
    m_report.setAbortVisible(false);
    if (result.aborted) {
        m_report.closeReport();
        return;
    }
    m_report.appendLines(result.lines);
    m_report.focusReport();
}

void AnalysisCommands::trace(const QString &path)
{
    // Only the abort callback is set here, so a trace moves neither the progress bar nor the file
    // labels.
    tagcheck::AnalysisEvents events;
    events.aborted = [this] {
        QCoreApplication::processEvents();
        return m_report.abortRequested();
    };
    tagcheck::TraceResult result;
    {
        // The inner block ends the wait cursor before the report is shown and the question is
        // asked.
        WaitCursor wait;
        result = tagcheck::traceLinks(path, events);
    }
    if (result.aborted) {
        m_report.closeReport();
        return;
    }
    m_report.appendLines(result.lines);
    m_report.setAbortVisible(false);
    m_report.focusReport();
    if (ask(u"Select the links in the file list?"_s, u"Vellumark"_s) == MessageButton::Yes)
        m_files.selectOnly(result.found);
}

} // namespace vm::app
