#pragma once

#include "core/common/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vm::common {

// Writes many whole files, each as writeFileAtomically does: its bytes go to a file without a
// name beside it and are synced to the disk before the file takes its name, so that a program
// killed at any moment leaves every file whole, its old bytes or its new ones. The disk is not
// waited for one file after another: a small pool of threads writes and syncs several files at
// once while the caller goes on preparing the next ones. Each folder written to is synced once,
// after its last file (at finish). Memory stays flat: only a bounded number of files (and of
// bytes) is on its way at any time, and handing over one more waits when that bound is reached.
class DurableWrites {
public:
    struct File {
        QString path;
        QByteArray bytes;
        std::optional<QDateTime> modified; // the file gets this modification time
    };
    // How a file went, told on the caller's thread in the order the files were handed over. A
    // failed file left the old one (if any) untouched.
    using Done = std::function<void(const QString &path, const Status &written)>;

    DurableWrites();
    ~DurableWrites(); // finishes
    DurableWrites(const DurableWrites &) = delete;
    DurableWrites &operator=(const DurableWrites &) = delete;

    // Hands a file over and returns, unless the bound is reached or an earlier file of the same
    // path is still on its way: then it waits for the oldest ones. The `done` of the files that
    // ended meanwhile are called before it returns.
    void write(File file, Done done = {});
    // Waits for the files of `path` that are on their way (telling them and the files before
    // them), so that the file read next is the one written; returns at once when there is none.
    void waitFor(const QString &path);
    // Waits for every file handed over and calls their `done`; the folders wait for finish.
    void wait();
    // Waits for every file handed over, calls their `done`, then syncs each folder that a file
    // was written to, once. More files may be handed over afterwards.
    void finish();

private:
    struct State;
    void tellEnded();
    std::unique_ptr<State> d;
};

} // namespace vm::common
