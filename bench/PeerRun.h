#pragma once

// What the benchmarks that run a peer program share: one timed run of the peer, and the cells
// of the summaries they print after the runs.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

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

// Runs `program` once, its output to /dev/null, and gives the peak of its resident memory in
// KB (the most it held at one time), or nothing when it could not start or did not exit with
// a status up to `highestGoodStatus`.
inline std::optional<long> peakMemoryOfRun(const QString &program, const QStringList &arguments,
                                           const QProcessEnvironment &environment,
                                           int highestGoodStatus = 0)
{
    std::vector<QByteArray> owned{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        owned.push_back(argument.toLocal8Bit());
    std::vector<QByteArray> variables;
    for (const QString &variable : environment.toStringList())
        variables.push_back(variable.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (QByteArray &v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) > highestGoodStatus)
        return std::nullopt;
    return usage.ru_maxrss;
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
