// What the batch commands cost on a site of 2,000 pages of 4 to 32 KB, as whole processes,
// next to their peers in the same run:
// - the batch publish, `vellumark-cli publish` with compaction, comment removal, a minor
//   revision (every source re-stamped) and the log, into two folders, beside
//   html-minifier-terser (npm; --collapse-whitespace --remove-comments) writing the same two
//   folders, one process per folder;
// - the batch copy, `vellumark-cli copy` into two folders, beside `rsync -rt --fsync` into
//   the same two, one process per folder.
// Each is run a few times on the same files; the best wall time counts. The run ends with
// wall times, pages per second and the ratios, and the peak memory of the batch publish of the
// first 500 pages and of all 2,000 (flat: about the same).
#include "PageWriter.h"
#include "PeerRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace {

// The program writes a set of HTML pages into a temporary folder, then times external commands
// that process them. The main function fills one Setup, which the functions reach through a global
// pointer, and registers four benchmarks. Each benchmark builds a command line with freshly
// emptied target folders and hands it to runAll, and record keeps the fastest time under a name.
// The summary looks these names up again, so it has to come after the benchmarks have run; it then
// starts two more publishes to measure memory.
constexpr int SitePages = 2000;

// Sizes go in whole kilobytes from 4 to 32. As 37 and 29 share no factor, any 29 pages in a row
// take each size once, in scattered order: index 0 gives 4 KB, index 1 gives 37 % 29 = 8, so 12
// KB, and index 2 gives 16, so 20 KB. The same index gives the same size in every run.
qint64 sitePageSize(int index)
{
    return 4 * 1024 + qint64((index * 37) % 29) * 1024;
}

struct Setup {
    // Holds the pages, every target folder and the command's settings; it is deleted with its
    // contents when the Setup in main goes out of scope.
    QTemporaryDir dir;
    QString cli;
    QString minifier; // html-minifier-terser's command, or empty
    QString rsync;
    // The same pages as in the source folder, in page order. vellumark-cli is given this list
    // while the peers are given the folder, so a stray file in the folder would make the two do
    // different work.
    QStringList files;
    QString source;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

Setup *setup = nullptr;
// Keyed by the names given to record, which the summary must spell the same way. A name is missing
// if its benchmark was skipped or had no successful run.
std::map<std::string, double> best; // seconds

// Empties the folder if it is there, so a run never meets the output of the one before. Callers
// use it while they build the arguments, before the clock starts, so the deleting isn't timed.
QString folder(const QString &name)
{
    const QString path = setup->dir.filePath(name);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

// A failed run marks the benchmark as skipped and leaves an earlier best time as it was.
void record(benchmark::State &state, const std::string &name, std::optional<double> seconds)
{
    if (!seconds) {
        state.SkipWithError("the program failed");
        return;
    }
    state.SetIterationTime(*seconds);
    // If the name is already there, emplace changes nothing and returns the existing entry, which
    // is then lowered if the new time is smaller: 2.4, 2.1 and 2.3 seconds leave 2.1.
    auto [at, inserted] = best.emplace(name, *seconds);
    if (!inserted)
        at->second = std::min(at->second, *seconds);
}

// Runs the programs one after another and returns the sum of their times. The first failure gives
// up the whole set, as a partial sum would make that side look faster.
std::optional<double> runAll(const QList<std::pair<QString, QStringList>> &runs)
{
    double total = 0;
    for (const auto &[program, arguments] : runs) {
        QProcess process;
        process.setProcessEnvironment(setup->environment);
        // Output goes straight to the null device, so this process spends no time reading and
        // buffering it.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        const std::optional<double> seconds = bench::timedRun(process, program, arguments);
        if (!seconds)
            return std::nullopt;
        total += *seconds;
    }
    return total;
}

QStringList publishArguments(const QString &one, const QString &two, const QStringList &files)
{
    return QStringList{QStringLiteral("publish"),
                       QStringLiteral("--to"),
                       one,
                       QStringLiteral("--to"),
                       two,
                       QStringLiteral("--compact"),
                       QStringLiteral("--remove-comments"),
                       QStringLiteral("--tags"),
                       QStringLiteral("keep"),
                       QStringLiteral("--revision"),
                       QStringLiteral("minor"),
                       QStringLiteral("--log")} +
           files;
}

void publishEngine(benchmark::State &state)
{
    for (auto _ : state) {
        const QString one = folder(QStringLiteral("pub-one"));
        const QString two = folder(QStringLiteral("pub-two"));
        record(state, "publish", runAll({{setup->cli, publishArguments(one, two, setup->files)}}));
    }
}

// The peak resident memory of the batch publish of the first `pages` pages, in KB.
std::optional<long> publishPeak(int pages)
{
    const QString one = folder(QStringLiteral("mem-one"));
    const QString two = folder(QStringLiteral("mem-two"));
    return bench::peakMemoryOfRun(
        setup->cli, publishArguments(one, two, setup->files.mid(0, pages)), setup->environment);
}

void publishPeer(benchmark::State &state)
{
    // Leaving here means no time is recorded, so the summary finds none for this peer.
    if (setup->minifier.isEmpty()) {
        state.SkipWithError(
            "html-minifier-terser is not installed (tools/install-deps.sh --bench)");
        return;
    }
    for (auto _ : state) {
        QList<std::pair<QString, QStringList>> runs;
        for (const QString &name : {QStringLiteral("peer-one"), QStringLiteral("peer-two")})
            runs.append(
                {setup->minifier,
                 {QStringLiteral("--collapse-whitespace"), QStringLiteral("--remove-comments"),
                  QStringLiteral("--input-dir"), setup->source, QStringLiteral("--output-dir"),
                  folder(name), QStringLiteral("--file-ext"), QStringLiteral("html")}});
        record(state, "html-minifier-terser", runAll(runs));
    }
}

void copyEngine(benchmark::State &state)
{
    for (auto _ : state) {
        const QStringList arguments =
            QStringList{QStringLiteral("copy"), QStringLiteral("--replace-newer"),
                        QStringLiteral("--to"), folder(QStringLiteral("copy-one")),
                        QStringLiteral("--to"), folder(QStringLiteral("copy-two"))} +
            setup->files;
        record(state, "copy", runAll({{setup->cli, arguments}}));
    }
}

void copyPeer(benchmark::State &state)
{
    if (setup->rsync.isEmpty()) {
        state.SkipWithError("rsync is not installed (tools/install-deps.sh --bench)");
        return;
    }
    // The trailing slash on the source makes rsync copy the folder's contents, not the folder
    // itself: pages land in rsync-one/ and not in rsync-one/site/.
    for (auto _ : state) {
        QList<std::pair<QString, QStringList>> runs;
        for (const QString &name : {QStringLiteral("rsync-one"), QStringLiteral("rsync-two")})
            runs.append({setup->rsync,
                         {QStringLiteral("-rt"), QStringLiteral("--fsync"), setup->source + u'/',
                          folder(name) + u'/'}});
        record(state, "rsync", runAll(runs));
    }
}

std::optional<double> seconds(const char *name)
{
    // A lookup with find, since the [] operator would add a missing name with a time of 0.
    const auto at = best.find(name);
    return at == best.end() ? std::nullopt : std::optional<double>(at->second);
}

void printSummary()
{
    std::printf("\nThe site: %d pages of 4 to 32 KB, into two folders; best of the runs.\n",
                SitePages);
    std::printf("%-24s %12s %12s %10s\n", "", "seconds", "pages/s", "ratio");
    const auto row = [](const char *label, const char *name, const char *peer) {
        const std::optional<double> s = seconds(name);
        std::printf("%-24s", label);
        bench::printCell(s, 3);
        // Each page is written to two folders and counts twice: 2.5 seconds for the site gives
        // 4000 / 2.5 = 1600 pages per second.
        bench::printCell(s ? std::optional<double>(2.0 * SitePages / *s) : std::nullopt, 0);
        if (peer)
            bench::printCell(bench::ratio(seconds(peer), s), 1, 10);
        std::printf("\n");
    };
    row("vellumark-cli publish", "publish", "html-minifier-terser");
    row("html-minifier-terser", "html-minifier-terser", nullptr);
    row("vellumark-cli copy", "copy", "rsync");
    row("rsync -rt --fsync", "rsync", nullptr);
    std::printf("(ratio: the peer's time over ours; above 1, ours is faster)\n");
    // These are extra, untimed publishes into folders of their own. The peaks come back in KB and
    // are divided by 1024 for the table.
    const std::optional<long> few = publishPeak(500);
    const std::optional<long> all = publishPeak(SitePages);
    std::printf("\nPeak memory of vellumark-cli publish (MB):\n");
    std::printf("%-24s", "500 pages");
    bench::printCell(few ? std::optional<double>(*few / 1024.0) : std::nullopt, 1);
    std::printf("\n%-24s", "2000 pages");
    bench::printCell(all ? std::optional<double>(*all / 1024.0) : std::nullopt, 1);
    std::printf("\n");
}

// Prefers an executable next to the running benchmark to the path fixed at build time, which is
// returned unchecked. Needs the QCoreApplication to exist.
QString findCli()
{
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/vellumark-cli");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QString::fromUtf8(VELLUMARK_CLI_PATH);
}

QString findMinifier()
{
    // The variable names the folder that holds node_modules, not the command itself. If there is
    // no executable in it, the search path is tried, and an empty result makes publishPeer skip.
    const QString cache = qEnvironmentVariable(
        "VELLUMARK_HTML_MINIFIER",
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
            QStringLiteral("/vellumark/html-minifier-terser"));
    const QString installed = cache + QStringLiteral("/node_modules/.bin/html-minifier-terser");
    if (QFileInfo(installed).isExecutable())
        return installed;
    return QStandardPaths::findExecutable(QStringLiteral("html-minifier-terser"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Setup s;
    // Must be set before the first call of folder, which reads the temporary directory through it.
    setup = &s;
    s.cli = findCli();
    s.minifier = findMinifier();
    s.rsync = QStandardPaths::findExecutable(QStringLiteral("rsync"));
    // The command line's settings and log in a folder of their own.
    s.environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                         s.dir.filePath(QStringLiteral("config")));
    s.environment.insert(QStringLiteral("VELLUMARK_HOME"), s.dir.filePath(QStringLiteral("home")));
    s.source = folder(QStringLiteral("site"));
    bench::PageWriter writer(bench::PageLayout::commented());
    for (int i = 0; i < SitePages; ++i) {
        // The number is padded to four digits, as in page-0007.html, so that order by name is also
        // order by index.
        const QString path =
            s.source + QStringLiteral("/page-%1.html").arg(i, 4, 10, QLatin1Char('0'));
        QFile file(path);
        const QByteArray bytes = writer.page(sitePageSize(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        s.files.append(path);
    }

    // With manual time the figure reported is the one given to SetIterationTime, not the loop's
    // own. One iteration and three repetitions call each function three times, and the best is
    // kept across those calls.
    for (const auto &[name, function] :
         {std::pair{"publish/vellumark-cli", &publishEngine},
          std::pair{"publish/html-minifier-terser", &publishPeer},
          std::pair{"copy/vellumark-cli", &copyEngine}, std::pair{"copy/rsync", &copyPeer}})
        benchmark::RegisterBenchmark(name, function)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
