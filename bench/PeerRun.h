#pragma once

// What the benchmarks that run a peer program share: one timed run of the peer, and the cells
// of the summaries they print after the runs.
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <optional>

namespace bench {

// Runs `program` once on `process` (its channels set up by the caller) and waits for its exit.
// The seconds from its start to its exit, or nothing when it could not start, crashed or exited
// with a status above `highestGoodStatus`.
inline std::optional<double> timedRun(QProcess &process, const QString &program,
                                      const QStringList &arguments, int highestGoodStatus = 0)
{
    const auto started = std::chrono::steady_clock::now();
    process.start(program, arguments);
    const bool finished = process.waitForStarted(-1) && process.waitForFinished(-1);
    const auto ended = std::chrono::steady_clock::now();
    if (!finished || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() > highestGoodStatus)
        return std::nullopt;
    return std::chrono::duration<double>(ended - started).count();
}

// One column of a summary: the value with `decimals` decimals, or a dash for none.
inline void printCell(std::optional<double> value, int decimals, int width = 12)
{
    if (value)
        std::printf(" %*.*f", width, decimals, *value);
    else
        std::printf(" %*s", width, "-");
}

// a / b, when both are known and b is above 0.
inline std::optional<double> ratio(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b || *b <= 0)
        return std::nullopt;
    return *a / *b;
}

} // namespace bench
