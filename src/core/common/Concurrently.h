#pragma once

#include <QtGlobal>

#include <functional>
#include <future>
#include <span>
#include <vector>

// Work on a big text shared out over threads, for the scans that read a whole page: each task
// only reads what they share and writes what is its own, and the caller joins the results.
namespace vm::common {

// How many pieces a whole-page scan is cut into: the processors there are, at most four (more
// buys little against the memory's speed), at least one.
int pieceCount();

// Runs each task on a thread of its own while the caller goes on. `wait`, or the destructor,
// waits for them all; `wait` passes on the first exception a task threw.
class Concurrently {
public:
    explicit Concurrently(std::span<const std::function<void()>> tasks);
    ~Concurrently();
    Concurrently(const Concurrently &) = delete;
    Concurrently &operator=(const Concurrently &) = delete;

    void wait();

private:
    std::vector<std::future<void>> m_running;
};

// Calls `piece(k)` for every k below `count`, the first on the calling thread and the others
// each on a thread of its own, and returns when all have returned (passing on the first
// exception one threw).
void forEachPiece(std::size_t count, const std::function<void(std::size_t)> &piece);

} // namespace vm::common
