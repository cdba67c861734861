/*
 * Connects the batch publish, batch copy and dates commands to the file list, the open documents
 * and the core batch functions. Both batches take the same path: the selection is read and cut to
 * the limit, a modal window supplies the folders, and a core call does the work while callbacks
 * ask questions, report trouble and keep windows painted. The running flag is shared by both, so
 * one refuses to start while the other works. Publishing also copies its options to the publisher
 * window, and ends by offering to reload affected tabs and writing the log.
 */
#include "app/publish/PublishBatchCommands.h"

#include "app/common/ButtonPageHost.h"
#include "app/common/CommandRegistry.h"
#include "app/common/DocumentSave.h"
#include "app/common/UserInteraction.h"
#include "app/common/WaitCursor.h"
#include "app/common/WindowPlacement.h"
#include "app/publish/AnimPubForm.h"
#include "app/publish/HTMLFolderSelect.h"
#include "app/publish/PublishCommandIds.h"
#include "app/publish/Sendwell95Main.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "core/publish/BatchPublish.h"
#include "core/publish/PublishRecords.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QToolButton>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

const QString publisherCaption = u"Sendwell 95"_s;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Pending events are handled, but no key or mouse input reaches a window meanwhile: nothing
// closes, edits or starts a second batch under a running one.
void keepWindowsPainted()
{
    // Input is held back rather than dropped: Qt delivers it once events are next processed
    // without this flag.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The slot whose file is `path`, or -1.
int slotOfFile(const DocumentSlots &open, const QString &path)
{
    for (int slot = 0; slot < workspace::SlotCount; ++slot) {
        if (open.GetEditor(slot) == nullptr)
            continue;
        // An empty result means the tab has no file of its own to compare, so it is passed over.
        // With files in slots 0 and 2, a path matching the second gives 2.
        const QString own = workspace::ownFilePath(open.caption(slot), open.filePath(slot));
        if (!own.isEmpty() && workspace::samePath(own, path))
            return slot;
    }
    return -1;
}

} // namespace

// The two batch commands are each registered twice, under a menu id and a file list id, with the
// same handler. They are separate actions, so their enabled states must be kept in step, which
// Publish1Click does.
PublishBatchCommands::PublishBatchCommands(QWidget *window, CommandRegistry &commands,
                                           DocumentCommands &documents,
                                           std::function<TSendwell95Form &()> publisher)
    : QObject(window), m_window(window), m_commands(commands), m_documents(documents),
      m_publisher(std::move(publisher))
{
    m_commands.add({.id = ids::PublishMultiPublish, .text = u"M&ultiPublish"_s, .handler = [this] {
                        MultiPublish1Click();
                    }});
    m_commands.add({.id = ids::PublishMultiCopy, .text = u"Mult&iCopy"_s, .handler = [this] {
                        MultiCopy1Click();
                    }});
    m_commands.add({.id = ids::FileListMultiPublish, .text = u"Multi&Publish"_s, .handler = [this] {
                        MultiPublish1Click();
                    }});
    m_commands.add({.id = ids::FileListMultiCopy, .text = u"&MultiCopy..."_s, .handler = [this] {
                        MultiCopy1Click();
                    }});
    m_commands.add({.id = ids::PublishShowDates,
                    .text = u"Show Dates Published..."_s,
                    .handler = [this] { ShowDatesPublished1Click(); },
                    .needsDocument = true});
}

TAnimPub &PublishBatchCommands::progress()
{
    // Made once and kept, so later batches reuse the same window.
    if (!m_progress)
        m_progress = new TAnimPub(m_window);
    return *m_progress;
}

void PublishBatchCommands::placeButton(ButtonPageHost &window, int page)
{
    QAction *action = m_commands.action(ids::PublishMultiPublish);
    auto *b = new QToolButton;
    b->setObjectName(u"MultiPublishButton"_s);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setText(u"MultiPublish"_s);
    b->setToolTip(u"Publish selected files"_s);
    b->setFocusPolicy(Qt::NoFocus);
    connect(action, &QAction::enabledChanged, b, &QWidget::setEnabled);
    connect(b, &QToolButton::clicked, action, &QAction::trigger);
    // A refused button has been given no parent and would leak, so it is deleted here; Qt drops
    // its two connections along with it.
    if (!window.addToButtonPage(page, b)) {
        delete b;
        return;
    }
    // enabledChanged is sent only when the state changes, so the button would miss a state set
    // before the connection was made. The actions are brought up to date first, then the result is
    // copied by hand.
    Publish1Click();
    b->setEnabled(action->isEnabled());
}

void PublishBatchCommands::Publish1Click()
{
    // The callback is tested before it is called because calling an empty std::function throws;
    // until one is set, the batch items are simply disabled.
    const bool selected = fileListSelection && !fileListSelection().isEmpty();
    for (const char *id : {ids::PublishMultiPublish, ids::PublishMultiCopy,
                           ids::FileListMultiPublish, ids::FileListMultiCopy})
        m_commands.action(id)->setEnabled(selected);
}

QStringList PublishBatchCommands::takeSelection(bool copying)
{
    if (!fileListSelection)
        return {};
    const QStringList files = fileListSelection();
    // The list of paths may already be cut short by the file list, so its size can understate the
    // selection. The separate count is preferred, and the size serves only when no counter is set.
    const int count = fileListSelectedCount ? fileListSelectedCount() : int(files.size());
    // The message does not end the batch. With three files more than the limit selected, the user
    // is told, and the files up to the limit go on in list order. A shorter list passes through
    // mid() whole.
    if (count > publish::BatchFilesMax)
        userInteraction().message({publish::tooManyFilesMessage(copying),
                                   QString::fromLatin1(publish::TooManyFilesCaption),
                                   MessageIcon::Error, MessageButton::Ok, MessageButton::NoButton});
    return files.mid(0, publish::BatchFilesMax);
}

// Works in stages: check the flag, take the files, run the window, copy its options to the
// publisher, build the request, publish, then report, reload and log. Leaving at any point before
// the running flag is set needs no cleanup; after that, the scope guard does it.
void PublishBatchCommands::MultiPublish1Click()
{
    // Messages shown during a batch run their own event loop, so a command can arrive while an
    // earlier call is still on the stack. It gets a beep instead of a second batch.
    if (m_running) {
        userInteraction().beep();
        return;
    }
    const QStringList files = takeSelection(false);
    if (files.isEmpty())
        return;

    TFolderSelectForm window(TFolderSelectForm::Purpose::Publish, m_window);
    window.setFolder(settings::read(keys::LastMultiDir));
    // Every batch starts with no revision chosen, so stamping a major or minor one takes a
    // deliberate choice each time.
    window.NoneRadio->setChecked(true);
    window.loadGroups();
    window.ensurePolished();
    window.adjustSize();
    centreOnWorkArea(&window, m_window);
    if (window.exec() != QDialog::Accepted)
        return;

    const publish::Revision revision = window.MajorRadio->isChecked()   ? publish::Revision::Major
                                       : window.MinorRadio->isChecked() ? publish::Revision::Minor
                                                                        : publish::Revision::None;
    // Only the folders of the tab in front are used. An empty group ends the command quietly,
    // before the publisher window is touched.
    const QStringList folders = window.activeGroup();
    if (folders.isEmpty())
        return;
    const bool logging = window.LogCheck->isChecked();

    // The window's options go to the publisher as well, which shows them from now on.
    TSendwell95Form &publisher = m_publisher();
    publisher.CompactCheck->setChecked(window.CompactCheck->isChecked());
    publisher.WrapTextCheck->setChecked(window.WrapTextCheck->isChecked());
    publisher.LineLengthEdit->setValue(window.LineLengthEdit->value());
    // Where radio buttons exclude each other, Qt ignores unchecking the one that is checked. The
    // old choice is therefore cleared by whichever of these three calls passes true, not by those
    // passing false.
    publisher.UpperCaseRadio->setChecked(window.UpperCaseRadio->isChecked());
    publisher.LowerCaseRadio->setChecked(window.LowerCaseRadio->isChecked());
    publisher.NoChangeRadio->setChecked(window.NoChangeRadio->isChecked());
    publisher.BlankLinesCheck->setChecked(window.BlankLinesCheck->isChecked());
    publisher.RemoveCommentsCheck->setChecked(window.RemoveCommentsCheck->isChecked());

    publish::BatchRequest request;
    request.files = files;
    request.folders = folders;
    request.revision = revision;
    // Starting from the stored options keeps their values for anything this window does not offer;
    // the lines below replace the rest.
    request.options = publish::storedPublishOptions();
    request.options.compact = window.CompactCheck->isChecked();
    // Wrapping counts only together with compacting: with wrap ticked and compact not, the request
    // gets false, although the publisher's own box is still ticked.
    request.options.wrap = request.options.compact && window.WrapTextCheck->isChecked();
    request.options.lineLength = window.LineLengthEdit->value();
    request.options.tagCase = window.UpperCaseRadio->isChecked()   ? publish::TagCase::Upper
                              : window.LowerCaseRadio->isChecked() ? publish::TagCase::Lower
                                                                   : publish::TagCase::Keep;
    request.options.removeBlankLines = window.BlankLinesCheck->isChecked();
    request.options.removeComments = window.RemoveCommentsCheck->isChecked();
    // The extra copy folders come from the publisher's edit boxes, as this window has none. Blank
    // boxes are dropped, so "A", "" and "B" give a list of two.
    request.options.copyTo.clear();
    for (QLineEdit *copy : publisher.CopyTo) {
        if (!copy->text().isEmpty())
            request.options.copyTo.append(copy->text());
    }

    // From here every way out hides the progress window and gives the flags and cursor back.
    m_running = true;
    publisher.StopMessages = false;
    publisher.ShowMessages = true;
    WaitCursor wait;
    TAnimPub &animation = progress();
    // Runs on an early return or an exception as well as at the normal end. It is declared after
    // the wait cursor and so runs first: the progress window goes before the cursor is given back.
    const auto restore = qScopeGuard([this, &animation, &publisher] {
        animation.hide();
        publisher.StopMessages = false;
        m_running = false;
    });
    animation.Label1->clear();
    animation.showCentred();
    // The batch runs on this thread without returning to the main event loop, so the progress
    // window has to be painted now.
    keepWindowsPainted();

    // A message shows above the progress window, with the normal pointer.
    const auto say = [&animation](const QString &text, const QString &caption, MessageIcon icon,
                                  MessageButtons buttons = MessageButton::Ok) {
        // This is also used after the batch, when the progress window has been hidden for good;
        // remembering the state stops a closing message from bringing it back.
        const bool shownBefore = animation.isVisible();
        animation.hide();
        // Override cursors form a stack: the arrow goes on top of the wait cursor, and the restore
        // after the answer removes only the arrow. The two calls must stay paired.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const MessageButton answer =
            userInteraction().message({text, caption, icon, buttons, MessageButton::NoButton});
        QApplication::restoreOverrideCursor();
        if (shownBefore)
            animation.show();
        return answer;
    };

    DocumentSlots &documentSlots = m_documents.documentSlots();
    publish::BatchEvents events;
    // Returning true lets the batch go on with the file; false refuses it and passes back the
    // reason. A file open in no tab, or in an unmodified one, is let through without a question.
    // Answering No also returns true and leaves the edits unsaved in the tab, so only a failed
    // save refuses.
    events.beforeFile = [&](const QString &file, QString &reason) {
        keepWindowsPainted();
        const int slot = slotOfFile(documentSlots, file);
        if (slot < 0 || !documentSlots.isModified(slot))
            return true;
        if (say(shown(file) + u" has been modified.\r\nSave before publishing?"_s, messageCaption(),
                MessageIcon::Question,
                MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
            return true;
        if (m_documents.SaveDocument(slot, false, false))
            return true;
        reason = shown(file) + u": the document could not be saved"_s;
        return false;
    };
    QStringList stamped;
    // Stamped files are gathered apart from the written ones, because a file can be stamped and
    // then not be published.
    events.stamped = [&stamped](const QString &file, double) { stamped.append(file); };
    events.folderMissing = [&](const QString &folder) {
        say(shown(folder) + QLatin1String(publish::DoesNotExistSkipping), messageCaption(),
            MessageIcon::Warning);
    };
    events.publishing = [&](const QString &file, const QString &folder) {
        animation.Label1->setText(u"Publishing\r\n"_s + shown(file) + u"\r\nto\r\n"_s +
                                  shown(folder));
        keepWindowsPainted();
    };
    events.run.failed = [&](const publish::PublishFailure &failure) {
        // The first three kinds carry a message that is shown as it stands and differ only in
        // caption and icon. Any other kind is put through errorText together with its path.
        switch (failure.kind) {
        case publish::FailureKind::CodeError:
            say(failure.message, publisherCaption, MessageIcon::Error);
            break;
        case publish::FailureKind::UnclosedCondition:
            say(failure.message, u"Publish Document"_s, MessageIcon::Error);
            break;
        case publish::FailureKind::IsSource:
            say(failure.message, publisherCaption, MessageIcon::Warning);
            break;
        default:
            say(errorText({failure.message, failure.path}), publisherCaption, MessageIcon::Error);
            break;
        }
    };
    // Any answer but Yes declines the copy to that folder.
    events.run.confirmCopy = [&](const QString &folder) {
        return say(u"Copy to "_s + shown(folder), publisherCaption, MessageIcon::Question,
                   MessageButton::Yes | MessageButton::No) == MessageButton::Yes;
    };

    // The callbacks hold references to locals of this method, so the events object must not be
    // kept beyond this call.
    const publish::BatchOutcome outcome = publish::publishBatch(request, events);
    animation.hide();

    // The tabs of published files are offered a reload; one still modified is left out.
    QList<int> reloadable;
    for (const QString &file : outcome.writtenFiles) {
        const int slot = slotOfFile(documentSlots, file);
        if (slot >= 0 && !documentSlots.isModified(slot) && !reloadable.contains(slot))
            reloadable.append(slot);
    }
    // Stamping changed the sources of every file stamped, published or not.
    for (const QString &file : stamped) {
        const int slot = slotOfFile(documentSlots, file);
        // A file can be in both lists. The contains() test gives its slot one entry, so the tab is
        // not reloaded twice. Modified tabs are skipped because a reload would replace their
        // edits.
        if (slot >= 0 && !documentSlots.isModified(slot) && !reloadable.contains(slot))
            reloadable.append(slot);
    }
    // An incomplete batch is reported first, and a reload may still be offered after it. After a
    // complete one, the reload question takes the place of the completion message, which appears
    // only when there is nothing to reload.
    if (!outcome.complete()) {
        say(publish::completionMessage(outcome), messageCaption(), MessageIcon::Warning);
    }
    if (!reloadable.isEmpty()) {
        if (say(u"Reload displayed files?"_s, messageCaption(), MessageIcon::Question,
                MessageButton::Yes | MessageButton::No) == MessageButton::Yes) {
            for (int slot : reloadable)
                m_documents.reloadDocument(slot);
        }
    } else if (outcome.complete()) {
        say(publish::completionMessage(outcome), messageCaption(), MessageIcon::Information);
    }

    // The log, of what was written.
    if (logging && outcome.written > 0) {
        const QString log = publish::logFilePath();
        // Consent is asked only when the log would have to be created; an existing one is added to
        // without a question.
        bool write = true;
        if (!QFileInfo::exists(log))
            write = say(u"No log file exists. OK to create\r\n"_s + shown(log) + u"?"_s,
                        messageCaption(), MessageIcon::Question,
                        MessageButton::Yes | MessageButton::No) == MessageButton::Yes;
        if (write) {
            const QString block =
                publish::logBlock(QDateTime::currentDateTime(), outcome.writtenFiles,
                                  outcome.writtenFolders, outcome.stopReason);
            // A failed append is only reported, as the files have been published by then.
            if (const Status appended = publish::appendToLog(log, block); !appended)
                say(errorText(appended.error()), messageCaption(), MessageIcon::Error);
        }
    }
}

// Follows the same opening steps as the publish command but shows no progress window and leaves
// the publisher alone, so its cleanup is just the flag and the cursor.
void PublishBatchCommands::MultiCopy1Click()
{
    if (m_running) {
        userInteraction().beep();
        return;
    }
    const QStringList files = takeSelection(true);
    if (files.isEmpty())
        return;
    TFolderSelectForm window(TFolderSelectForm::Purpose::Copy, m_window);
    window.setFolder(settings::read(keys::LastMultiDir));
    window.loadGroups();
    window.ensurePolished();
    window.adjustSize();
    centreOnWorkArea(&window, m_window);
    if (window.exec() != QDialog::Accepted)
        return;
    const QStringList folders = window.activeGroup();
    if (folders.isEmpty())
        return;

    m_running = true;
    const auto restore = qScopeGuard([this] { m_running = false; });
    WaitCursor wait;
    // Nothing has to be hidden or shown again here; the arrow is laid over the wait cursor for the
    // length of the message and then taken off.
    const auto say = [](const QString &text, MessageIcon icon, MessageButtons buttons) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const MessageButton answer = userInteraction().message(
            {text, messageCaption(), icon, buttons, MessageButton::NoButton});
        QApplication::restoreOverrideCursor();
        return answer;
    };
    publish::CopyEvents events;
    // The targets are put in one question, so a single answer covers every one listed.
    events.replaceNewer = [&](const QStringList &targets) {
        QStringList listed;
        for (const QString &target : targets)
            listed.append(shown(target));
        const MessageButton answer = say(
            publish::listedLines(listed) + u"\r\n\r\n"_s + QLatin1String(publish::NewerQuestion),
            MessageIcon::Question, MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
        // Whatever is neither Yes nor No counts as Cancel, so an unexpected answer does not
        // replace newer files.
        return answer == MessageButton::Yes  ? publish::NewerAnswer::Replace
               : answer == MessageButton::No ? publish::NewerAnswer::Skip
                                             : publish::NewerAnswer::Cancel;
    };
    // The paths are not needed; the callback is there to keep the windows painted during a long
    // copy.
    events.copying = [](const QString &, const QString &) { keepWindowsPainted(); };
    const publish::CopyOutcome outcome = publish::copyBatch(files, folders, events);
    // Failures are collected and listed in one message at the end, unlike publishing, which
    // reports each as it happens. A copy without failures ends silently.
    if (!outcome.failures.isEmpty()) {
        QStringList lines;
        for (const publish::PublishFailure &failure : outcome.failures)
            lines.append(shown(failure.path) + u": "_s + failure.message);
        say(publish::listedLines(lines), MessageIcon::Warning, MessageButton::Ok);
    }
}

void PublishBatchCommands::ShowDatesPublished1Click()
{
    DocumentSlots &documentSlots = m_documents.documentSlots();
    if (documentSlots.GetEditor() == nullptr)
        return;
    // The dates are read from the text held by the document slots, not from the file on disk.
    const publish::RevisionDates dates = publish::readRevisionDates(documentSlots.text());
    userInteraction().message({publish::datesReport(dates), messageCaption(),
                               MessageIcon::Information, MessageButton::Ok,
                               MessageButton::NoButton});
}

} // namespace vm::app
