/*
 * Runs functions side by side through std::async and joins them, holding back the first exception
 * until every task has ended. forEachPiece builds on Concurrently and keeps piece 0 for the
 * calling thread.
 */
#include "core/common/Concurrently.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace vm::common {

int pieceCount()
{
    // The library may answer 0 when it cannot tell; the clamp turns that into 1.
    const unsigned processors = std::thread::hardware_concurrency();
    return int(std::clamp(processors, 1U, 4U));
}

Concurrently::Concurrently(std::span<const std::function<void()>> tasks)
{
    m_running.reserve(tasks.size());
    for (const std::function<void()> &task : tasks)
        m_running.push_back(std::async(std::launch::async, task));
}

Concurrently::~Concurrently()
{
    for (std::future<void> &task : m_running) {
        if (task.valid())
            task.wait();
    }
}

void Concurrently::wait()
{
    std::exception_ptr first;
    for (std::future<void> &task : m_running) {
        try {
            task.get();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    m_running.clear();
    if (first)
        std::rethrow_exception(first);
}

void forEachPiece(std::size_t count, const std::function<void(std::size_t)> &piece)
{
    // Without this return, `count - 1` would wrap round to a huge size.
    if (count == 0)
        return;
    std::vector<std::function<void()>> others;
    others.reserve(count - 1);
    for (std::size_t k = 1; k < count; ++k)
        others.emplace_back([&piece, k] { piece(k); });
    Concurrently running(others);
    std::exception_ptr failed;
    try {
        piece(0);
    } catch (...) {
        failed = std::current_exception();
    }
    // Joined even after piece 0 failed. An exception from another piece leaves here first and so
    // wins over `failed`.
    running.wait();
    if (failed)
        std::rethrow_exception(failed);
}

} // namespace vm::common
