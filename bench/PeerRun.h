#pragma once

// What the benchmarks that run a peer program share: one timed run of the peer, and the cells
// of the summaries they print after the runs.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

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

// One child's end: its exit status (-1 when it did not start or was killed), the seconds from
// its start to its exit, and its largest resident size in kilobytes.
struct Waited {
    int status = -1;
    double seconds = 0;
    long peakKb = 0;
};

// Starts `words` (a path and its arguments) with its standard output into `outputPath` and its
// standard error thrown away, and waits for it.
inline Waited spawnAndWait(const std::vector<std::string> &words, const std::string &outputPath)
{
    std::vector<char *> argv;
    for (const std::string &word : words)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Waited waited;
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return waited;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return waited;
    waited.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    waited.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    waited.peakKb = usage.ru_maxrss; // kilobytes on Linux
    return waited;
}

// The peak resident size that wait4 gives for a child counts what its parent had resident when
// it started it (the memory the child shares until it runs the program), so a peer is started
// from a fresh and small process: the benchmark itself with `--peer-run OUT PROGRAM ARGS...`,
// which runs PROGRAM with its output into OUT and prints its exit status, seconds and peak
// resident size in kilobytes. A benchmark's main hands that option to `peerRunner`.
constexpr char PeerRunOption[] = "--peer-run";

inline int peerRunner(int argc, char **argv)
{
    const std::vector<std::string> words(argv + 3, argv + argc);
    const Waited waited = spawnAndWait(words, argv[2]);
    std::printf("%d %.9f %ld\n", waited.status, waited.seconds, waited.peakKb);
    return 0;
}

// Runs `program` with `arguments` through a fresh copy of the benchmark (see `PeerRunOption`),
// its standard output into `outputPath` and the runner's report into `reportPath`. The child's
// end, or nothing when the runner failed or the child was killed or exited above
// `highestGoodStatus` (then `status` tells the status seen, -1 for none).
inline std::optional<Waited> runFromFreshCopy(const QString &program, const QStringList &arguments,
                                              int highestGoodStatus, const QString &outputPath,
                                              const QString &reportPath, int *status = nullptr)
{
    std::vector<std::string> words{
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString(), PeerRunOption,
        QFile::encodeName(outputPath).toStdString(), QFile::encodeName(program).toStdString()};
    for (const QString &argument : arguments)
        words.push_back(QFile::encodeName(argument).toStdString());
    const Waited runner = spawnAndWait(words, QFile::encodeName(reportPath).toStdString());
    QFile reportFile(reportPath);
    const QList<QByteArray> report = reportFile.open(QIODevice::ReadOnly)
                                         ? reportFile.readAll().trimmed().split(' ')
                                         : QList<QByteArray>{};
    Waited child;
    child.status = report.size() == 3 ? report[0].toInt() : -1;
    if (status)
        *status = child.status;
    if (runner.status != 0 || child.status < 0 || child.status > highestGoodStatus)
        return std::nullopt;
    child.seconds = report[1].toDouble();
    child.peakKb = report[2].toLong();
    return child;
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
