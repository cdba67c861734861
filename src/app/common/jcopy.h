#pragma once

#include "core/common/Result.h"

#include <QList>
#include <QObject>
#include <QString>

namespace vm::app {

// The operation one call of TJCopy::Execute runs.
enum class JCopyCommand { Copy, Move, Delete, Rename };

// What one call of Execute came to.
enum class JCopyOutcome {
    Done,      // the file was copied, moved, deleted or renamed
    Skipped,   // the user kept the existing destination
    Failed,    // an error, reported (or kept for the end of the run) unless ShowErrors is off
    Cancelled, // the user stopped the transfer or the run
};

// The file-operation component: one copy, move, delete or rename per call of Execute, over the
// engine's file operations. Its properties keep their values between calls; every command sets
// the ones it uses. Questions and messages go through userInteraction().
class TJCopy : public QObject {
    Q_OBJECT
public:
    explicit TJCopy(QObject *parent = nullptr) : QObject(parent) {}

    JCopyCommand FileCommand = JCopyCommand::Copy;
    QString FileMaskFrom; // the source path
    QString FileMaskTo;   // the destination path (not used to delete)
    bool RecurseDirs = false;
    // Ask before an existing destination is replaced ("File ... already exists. Overwrite it?").
    bool ConfirmFiles = true;
    bool ConfirmDirs = true;
    // An existing destination may be replaced; otherwise the copy gets a new name beside it.
    bool FileOverwrite = true;
    // A progress window with Cancel for a transfer that takes a while.
    bool ShowProgress = true;
    // A deleted file goes to the trash; otherwise it is deleted for good.
    bool AllowUndo = true;
    bool ShowErrors = true;

    JCopyOutcome Execute();
    // The error of the last call that failed.
    const Error &lastError() const { return m_lastError; }

    // A run of `count` calls: the overwrite question offers "Yes to All" and "No to All" when
    // more than one file is handled, the answers hold for the rest of the run, and the errors
    // are shown in one message when the run ends. A cancelled run stays cancelled to its end.
    void beginRun(int count);
    void endRun();
    bool runCancelled() const { return m_cancelled; }

private:
    JCopyOutcome transfer();
    JCopyOutcome fail(const Error &error);
    // Whether an existing destination may be replaced: asked, or already answered for the run.
    JCopyOutcome askOverwrite(const QString &destination);

    bool m_inRun = false;
    int m_runCount = 0;
    bool m_cancelled = false;
    enum class Standing { None, YesToAll, NoToAll } m_standing = Standing::None;
    QList<Error> m_runErrors;
    Error m_lastError;
};

// Runs one TJCopy run for the lifetime of the guard.
class JCopyRun {
public:
    JCopyRun(TJCopy &copy, int count) : m_copy(copy) { m_copy.beginRun(count); }
    ~JCopyRun() { m_copy.endRun(); }
    JCopyRun(const JCopyRun &) = delete;
    JCopyRun &operator=(const JCopyRun &) = delete;

private:
    TJCopy &m_copy;
};

} // namespace vm::app
