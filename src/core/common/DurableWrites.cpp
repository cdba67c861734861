#include "core/common/DurableWrites.h"

#include "core/common/AtomicWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace vm::common {

namespace {

// The disk syncs many files at once about as fast as one, so several are kept going; more
// threads than this buy little and cost memory.
constexpr int Workers = 8;
// At most this many files, and about this many bytes, on their way at once.
constexpr std::size_t MaxFiles = 64;
constexpr qsizetype MaxBytes = 64 * 1024 * 1024;

struct Job {
    QString path;
    QString key; // the absolute, clean path: a later file of the same path waits for this one
    QString folder;
    QByteArray bytes;
    std::optional<QDateTime> modified;
    DurableWrites::Done done;
    qsizetype size = 0;
    Status status;
    bool ended = false;
};

} // namespace

struct DurableWrites::State {
    std::mutex mutex;
    std::condition_variable waiting;        // a job was queued, or the workers are to stop
    std::condition_variable ended;          // a job ended
    std::deque<std::shared_ptr<Job>> queue; // not yet taken by a worker
    std::deque<std::shared_ptr<Job>> order; // handed over and not yet told, oldest first
    qsizetype bytesOnTheirWay = 0;
    bool stopping = false;
    std::vector<std::thread> workers;
    QStringList folders; // written to since the last finish, first-seen order
    QSet<QString> knownFolders;

    void work()
    {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex);
                waiting.wait(lock, [this] { return stopping || !queue.empty(); });
                if (queue.empty())
                    return;
                job = std::move(queue.front());
                queue.pop_front();
            }
            Status status = writeFileAtomicallyInFolder(job->path, job->bytes, job->modified);
            job->bytes = QByteArray();
            {
                std::lock_guard lock(mutex);
                job->status = std::move(status);
                job->ended = true;
                bytesOnTheirWay -= job->size;
            }
            ended.notify_all();
        }
    }

    // Whether a file of `key` is on its way (the caller holds the mutex).
    bool onItsWay(const QString &key) const
    {
        for (const std::shared_ptr<Job> &earlier : order) {
            if (earlier->key == key)
                return true;
        }
        return false;
    }

    // Whether `job` must wait before it is queued (the caller holds the mutex).
    bool mustWait(const Job &job) const
    {
        if (order.empty())
            return false;
        return order.size() >= MaxFiles || bytesOnTheirWay + job.size > MaxBytes ||
               onItsWay(job.key);
    }
};

DurableWrites::DurableWrites() : d(std::make_unique<State>()) {}

DurableWrites::~DurableWrites()
{
    finish();
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->waiting.notify_all();
    for (std::thread &worker : d->workers)
        worker.join();
}

void DurableWrites::tellEnded()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::lock_guard lock(d->mutex);
            if (d->order.empty() || !d->order.front()->ended)
                return;
            job = std::move(d->order.front());
            d->order.pop_front();
        }
        if (job->status && !d->knownFolders.contains(job->folder)) {
            d->knownFolders.insert(job->folder);
            d->folders.append(job->folder);
        }
        if (job->done)
            job->done(job->path, job->status);
    }
}

namespace {

QString keyOf(const QFileInfo &info)
{
    return QDir::cleanPath(info.absoluteFilePath());
}

} // namespace

void DurableWrites::write(File file, Done done)
{
    auto job = std::make_shared<Job>();
    const QFileInfo info(file.path);
    job->key = keyOf(info);
    job->folder = QDir::cleanPath(info.absolutePath());
    job->path = std::move(file.path);
    job->bytes = std::move(file.bytes);
    job->size = job->bytes.size();
    job->modified = std::move(file.modified);
    job->done = std::move(done);
    for (;;) {
        tellEnded();
        std::unique_lock lock(d->mutex);
        if (!d->mustWait(*job))
            break;
        d->ended.wait(lock, [this] { return d->order.front()->ended; });
    }
    {
        std::lock_guard lock(d->mutex);
        d->bytesOnTheirWay += job->size;
        d->order.push_back(job);
        d->queue.push_back(std::move(job));
        if (d->workers.size() < std::size_t(Workers) && d->workers.size() < d->order.size())
            d->workers.emplace_back([this] { d->work(); });
    }
    d->waiting.notify_one();
    tellEnded();
}

void DurableWrites::waitFor(const QString &path)
{
    const QString key = keyOf(QFileInfo(path));
    for (;;) {
        tellEnded();
        std::unique_lock lock(d->mutex);
        if (!d->onItsWay(key))
            return;
        d->ended.wait(lock, [this] { return d->order.front()->ended; });
    }
}

void DurableWrites::wait()
{
    for (;;) {
        tellEnded();
        std::unique_lock lock(d->mutex);
        if (d->order.empty())
            return;
        d->ended.wait(lock, [this] { return d->order.front()->ended; });
    }
}

void DurableWrites::finish()
{
    wait();
    for (const QString &folder : std::as_const(d->folders))
        syncFolder(folder);
    d->folders.clear();
    d->knownFolders.clear();
}

} // namespace vm::common
