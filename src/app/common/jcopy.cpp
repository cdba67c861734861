/*
 * Runs one copy, move, delete or rename per Execute() call and turns what came of it into an
 * outcome. Copies and moves go through transfer(), which settles an existing destination before it
 * starts the engine. Between beginRun() and endRun() the calls share the standing overwrite
 * answer, the cancel flag and the collected errors, which endRun() shows in one message; outside a
 * run fail() shows each error at once.
 */
#include "app/common/jcopy.h"

#include "app/common/DocumentSave.h"
#include "app/common/UserInteraction.h"
#include "core/common/FileOperations.h"
#include "core/workspace/filepanel/FileManagementRules.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>

#include <memory>

namespace vm::app {

namespace {

// A progress window that appears only when a transfer lasts, with Cancel.
class TransferProgress {
public:
    TransferProgress(bool show, const QString &file) : m_show(show), m_file(file)
    {
        m_clock.start();
    }

    // Returns false once Cancel was pressed, which the progress callback hands to the transfer.
    // The window is made by the first report that comes 300 ms or more after construction.
    bool update(qint64 done, qint64 total)
    {
        // A quick transfer makes no window at all.
        if (!m_show || (!m_dialog && m_clock.elapsed() < 300))
            return true;
        if (!m_dialog) {
            m_dialog = std::make_unique<QProgressDialog>(
                QStringLiteral("Copying ") + QFileInfo(m_file).fileName(), QStringLiteral("Cancel"),
                0, 1000, QApplication::activeWindow());
            m_dialog->setWindowTitle(messageCaption());
            m_dialog->setWindowModality(Qt::WindowModal);
            m_dialog->setMinimumDuration(400);
            // An automatic reset at the maximum would also clear the cancelled state, which
            // cancelled() still reads after the transfer.
            m_dialog->setAutoClose(false);
            m_dialog->setAutoReset(false);
        }
        // The bar runs from 0 to 1000: 50 of 200 bytes gives 250. A total of zero shows a full bar
        // instead of dividing by it.
        m_dialog->setValue(total > 0 ? int(done * 1000 / total) : 1000);
        // Lets a click on Cancel arrive before the next line asks for it.
        QApplication::processEvents();
        return !m_dialog->wasCanceled();
    }
    bool cancelled() const { return m_dialog && m_dialog->wasCanceled(); }

private:
    bool m_show;
    QString m_file;
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_clock;
};

} // namespace

void TJCopy::beginRun(int count)
{
    m_inRun = true;
    m_runCount = count;
    m_cancelled = false;
    m_standing = Standing::None;
    m_runErrors.clear();
}

void TJCopy::endRun()
{
    m_inRun = false;
    m_standing = Standing::None;
    // The list is emptied before the message opens, so the errors belong to this run alone.
    const QList<Error> errors = std::exchange(m_runErrors, {});
    if (errors.isEmpty())
        return;
    QString text;
    if (errors.size() == 1) {
        text = errorText(errors.first());
    } else {
        text = QStringLiteral("%1 files could not be handled:").arg(errors.size());
        for (const Error &e : errors)
            text += QStringLiteral("\n\n") + errorText(e);
    }
    showMessage(text, MessageIcon::Error);
}

// Keeps the error for lastError() even when ShowErrors is off, and returns Failed so that callers
// can pass the result straight on.
JCopyOutcome TJCopy::fail(const Error &error)
{
    m_lastError = error;
    if (ShowErrors) {
        if (m_inRun)
            m_runErrors.append(error);
        else
            showMessage(errorText(error), MessageIcon::Error);
    }
    return JCopyOutcome::Failed;
}

// Done here means "go ahead and replace", not that a file was handled. A standing answer from
// earlier in the run skips the question.
JCopyOutcome TJCopy::askOverwrite(const QString &destination)
{
    if (m_standing == Standing::YesToAll)
        return JCopyOutcome::Done;
    if (m_standing == Standing::NoToAll)
        return JCopyOutcome::Skipped;
    MessageButtons buttons = MessageButton::Yes | MessageButton::No;
    if (m_inRun && m_runCount > 1)
        buttons |= MessageButton::YesToAll | MessageButton::NoToAll | MessageButton::Cancel;
    const MessageButton answer = ask(workspace::overwriteQuestion(destination), buttons,
                                     MessageIcon::Question, MessageButton::No);
    switch (answer) {
    case MessageButton::Yes:
        return JCopyOutcome::Done;
    case MessageButton::YesToAll:
        m_standing = Standing::YesToAll;
        return JCopyOutcome::Done;
    case MessageButton::NoToAll:
        m_standing = Standing::NoToAll;
        return JCopyOutcome::Skipped;
    case MessageButton::Cancel:
        // Makes the remaining Execute() calls of the run return Cancelled at once.
        m_cancelled = true;
        return JCopyOutcome::Cancelled;
    default:
        return JCopyOutcome::Skipped;
    }
}

JCopyOutcome TJCopy::transfer()
{
    QString destination = FileMaskTo;
    // A destination that is the source itself does not count as existing, so it raises no question
    // and gets no new name.
    const bool exists =
        common::entryExists(destination) && !common::sameFile(FileMaskFrom, destination);
    bool replace = false;
    if (exists) {
        if (!FileOverwrite) {
            destination = workspace::unusedCopyName(
                destination, [](const QString &p) { return common::entryExists(p); });
        } else if (ConfirmFiles) {
            const JCopyOutcome asked = askOverwrite(destination);
            if (asked != JCopyOutcome::Done)
                return asked;
            replace = true;
        } else {
            replace = true;
        }
    }
    TransferProgress progress(ShowProgress, FileMaskFrom);
    common::TransferOptions options;
    options.overwrite = replace;
    options.progress = [&progress](qint64 done, qint64 total) {
        return progress.update(done, total);
    };
    const Status status = FileCommand == JCopyCommand::Copy
                              ? common::copyFile(FileMaskFrom, destination, options)
                              : common::moveFile(FileMaskFrom, destination, options);
    // Checked before the status, so a transfer the user stopped is not reported as an error.
    if (progress.cancelled()) {
        // Outside a run the flag stays false, or the next single call would be refused.
        m_cancelled = m_inRun;
        return JCopyOutcome::Cancelled;
    }
    if (!status)
        return fail(status.error());
    // Tells the caller the name really used, which differs from the one asked for when
    // unusedCopyName() chose it.
    FileMaskTo = destination;
    return JCopyOutcome::Done;
}

JCopyOutcome TJCopy::Execute()
{
    if (m_cancelled)
        return JCopyOutcome::Cancelled;
    switch (FileCommand) {
    case JCopyCommand::Copy:
    case JCopyCommand::Move:
        return transfer();
    case JCopyCommand::Delete: {
        const Status status =
            AllowUndo ? common::moveToTrash(FileMaskFrom) : common::removeFile(FileMaskFrom);
        return status ? JCopyOutcome::Done : fail(status.error());
    }
    case JCopyCommand::Rename: {
        // Paths that sameFile() matches are no conflict, so such a rename goes ahead without a
        // question.
        const bool other =
            common::entryExists(FileMaskTo) && !common::sameFile(FileMaskFrom, FileMaskTo);
        if (other && !FileOverwrite)
            return fail({QStringLiteral("Another file already has this name"), FileMaskTo});
        if (other && ConfirmFiles) {
            const JCopyOutcome asked = askOverwrite(FileMaskTo);
            if (asked != JCopyOutcome::Done)
                return asked;
        }
        const Status status = common::renameFile(FileMaskFrom, FileMaskTo, FileOverwrite);
        return status ? JCopyOutcome::Done : fail(status.error());
    }
    }
    return JCopyOutcome::Failed;
}

} // namespace vm::app
