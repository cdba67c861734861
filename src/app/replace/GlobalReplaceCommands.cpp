/*
 * Runs the global replace command from the input dialog to the reload of open documents. The
 * dialog's answers become a ReplaceRequest, which the engine's globalReplace() carries out on the
 * files selected in the file list while a progress window follows it. The FileResults that come
 * back are used three times: for the rows of the result window, for the optional context lines in
 * the report panel, and for finding which open documents had their files rewritten. The last texts
 * and choices stay in the Last... members, so the next run starts from them.
 */
#include "app/replace/GlobalReplaceCommands.h"

#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/FileSelectionHost.h"
#include "app/common/ReportPanel.h"
#include "app/common/UserInteraction.h"
#include "app/common/WaitCursor.h"
#include "app/common/WindowPlacement.h"
#include "app/replace/GlobalReplaceCommandIds.h"
#include "app/replace/HTMLFindReplaceForm.h"
#include "app/replace/HTMLGlobalProgress.h"
#include "app/replace/HTMLGlobalReport.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "core/replace/GlobalReplace.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QScopeGuard>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

// Adds a slash only where the folder has none at its end: "C:/" and "a.htm" give "C:/a.htm",
// "C:/site" gives "C:/site/a.htm".
QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The same file, whatever way its path is written.
bool samePath(const QString &a, const QString &b)
{
    // Qt gives an empty canonical path for a file that does not exist. The absolute paths are
    // compared then, as they need no file on disk.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty()
               ? canonicalA == QFileInfo(b).canonicalFilePath()
               : QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

// The window is the QObject parent and so deletes this object. The other arguments are kept as
// references and must outlive it, since the registered handler uses them at each run.
GlobalReplaceCommands::GlobalReplaceCommands(QWidget *window, CommandRegistry &commands,
                                             DocumentCommands &documents, TReportPanel &report,
                                             FileSelectionHost &files)
    : QObject(window), m_window(window), m_commands(commands), m_documents(documents),
      m_report(report), m_files(files)
{
    m_commands.add({.id = QString::fromLatin1(ids::EditGlobalReplace),
                    .text = u"&Global Replace..."_s,
                    .handler = [this] { GlobalReplaceClick(); }});
    m_commands.menu(SharedMenu::Edit).add(MenuGroup::EditGlobalReplace, {ids::EditGlobalReplace});
}

void GlobalReplaceCommands::GlobalReplaceClick()
{
    // The dialogs below run event loops of their own, so the command can be triggered again before
    // this call has returned. Such a second call ends here.
    if (m_running)
        return;
    m_running = true;
    // Clears the flag on every way out, the early returns after Cancel and No included; a flag
    // left set would block the command from then on.
    const auto done = qScopeGuard([this] { m_running = false; });

    DocumentSlots &docs = m_documents.documentSlots();
    TFindReplaceForm input(m_window);
    const QString selected = docs.SlotInUse() ? docs.selectedText() : QString();
    // A selection in the open document goes before the last searched text. Its line breaks become
    // '\n', the form the dialog's memo gives back: "a\r\nb" is put in as "a\nb".
    input.setFindText(selected.isEmpty() ? LastFind
                                         : QString(selected).replace(u"\r\n"_s, u"\n"_s));
    input.setReplaceText(LastReplace);
    input.CaseCheck->setChecked(LastCase);
    input.adjustSize();
    centreOnWorkArea(&input, m_window);
    input.exec();
    if (input.choice() == TFindReplaceForm::Choice::Cancel)
        return;
    const bool findOnly = input.choice() == TFindReplaceForm::Choice::FindAll;
    // Only Replace All asks first, as Find All is a search without replacement. Any answer but Yes
    // ends the run.
    if (!findOnly &&
        userInteraction().message({u"The requested text will be replaced\r\nin all the selected "
                                   u"documents. Continue?"_s,
                                   u"Global Replace"_s, MessageIcon::Question,
                                   MessageButton::Yes | MessageButton::No}) != MessageButton::Yes)
        return;
    // Stored only once the run is certain, so Cancel or No leaves the values of the run before in
    // place.
    LastFind = input.findText();
    LastReplace = input.replaceText();
    LastCase = input.CaseCheck->isChecked();
    LastFindOnly = findOnly;

    replace::ReplaceRequest request;
    request.find = LastFind;
    request.replacement = LastReplace;
    request.matchCase = LastCase;
    request.findOnly = findOnly;
    request.showLines = input.ShowLinesCheck->isChecked();

    const QString folder = m_files.selectionFolder();
    QStringList paths;
    // Files past SelectionMax are left out: with 620 names selected, the first 500 are taken.
    for (const QString &name : m_files.selectedNames().mid(0, SelectionMax))
        paths.append(joined(folder, name));

    QList<replace::FileResult> results;
    {
        // The block ends the wait cursor and the progress window before the result window opens.
        // The callbacks hold a reference to the progress window, so the engine has to be called
        // inside it.
        WaitCursor wait;
        TGlobalProgressForm progress(m_window);
        progress.setWindowTitle(findOnly ? u"Global Find"_s : u"Global Replace"_s);
        progress.adjustSize();
        centreOnWorkArea(&progress, m_window);
        progress.show();
        replace::ReplaceEvents events;
        events.fileStarted = [&progress](const QString &path) {
            progress.showFile(QFileInfo(path).fileName());
        };
        events.counted = [&progress](int count) { progress.showCount(count); };
        results = replace::globalReplace(paths, request, events);
    }

    QList<replace::ResultRow> rows;
    QStringList written;
    for (const replace::FileResult &file : results) {
        const QString name = QFileInfo(file.path).fileName();
        switch (file.outcome) {
        case replace::FileOutcome::Skipped:
            // This continues the for loop, not just the switch: a skipped file gets no row and is
            // not looked at for the written list.
            continue;
        case replace::FileOutcome::Searched:
            rows.append({name, replace::countText(file.count, findOnly), file.count});
            break;
        case replace::FileOutcome::ReadFailed:
        case replace::FileOutcome::WriteFailed:
            // The count of -1 marks a failure and keeps the file out of "Select in file list",
            // which takes counts above 0.
            rows.append({name, replace::failedText(file.failure), -1});
            break;
        }
        if (file.written)
            written.append(file.path);
    }
    if (request.showLines) {
        m_report.showReport();
        m_report.clearReport();
        m_report.setAbortVisible(false);
        m_report.setPrintTitle(u"Global Replace"_s);
        for (const replace::FileResult &file : results) {
            for (const QString &line :
                 replace::contextReport(QFileInfo(file.path).fileName(), file.contexts))
                m_report.appendLine(tagcheck::LineKind::Plain, line);
        }
    }

    // The open documents whose files were rewritten.
    QList<int> rewritten;
    // Slots are compared by file, as a document's path may be spelt differently from the one built
    // from the selection. The break lists a slot once at most.
    for (int slot = 0; slot < workspace::SlotCount; ++slot) {
        if (!docs.SlotInUse(slot))
            continue;
        for (const QString &path : written) {
            if (samePath(docs.filePath(slot), path)) {
                rewritten.append(slot);
                break;
            }
        }
    }
    TGlobalReplaceForm result(rows, !rewritten.isEmpty(), m_files, m_window);
    centreOnWorkArea(&result, m_window);
    result.exec();
    // Without a rewritten open document the window has no Yes button, so the run ends here in that
    // case too.
    if (!result.reloadChosen())
        return;
    for (int slot : rewritten) {
        // Reloading drops the edits in the slot, so a modified document is asked about by itself,
        // with No as the default. No skips this document only; the loop goes on to the next.
        if (docs.isModified(slot)) {
            const QString name = QFileInfo(docs.filePath(slot)).fileName();
            if (userInteraction().message(
                    {name + u" has unsaved changes, and Global Replace changed its file. Reload "
                            u"it and lose your changes?"_s,
                     u"Global Replace"_s, MessageIcon::Question,
                     MessageButton::Yes | MessageButton::No, MessageButton::No}) !=
                MessageButton::Yes)
                continue;
        }
        m_documents.reloadDocument(slot);
    }
}

} // namespace vm::app
