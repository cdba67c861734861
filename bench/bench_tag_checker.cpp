// What the tag checker costs on pages of 5 and 50 MB: the check (its report of four sections)
// and the map at every depth, next to a peer, HTML Tidy reporting the same page's errors and
// warnings (`tidy -e -q`), run on it as a file. The peer is timed as a whole process run, and
// once more on an empty file so that its start-up can be told apart. The run ends with the
// throughput of each, the engine's speed as a multiple of the peer's, and how the engine's time
// grows from the 5 MB page to the 50 MB one (ten times as much text).
#include "core/tagcheck/TagChecker.h"

#include "PageFiles.h"
#include "PageWriter.h"
#include "PeerRun.h"
#include "TimingReporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vm::tagcheck;

using bench::PageSize;
constexpr qint64 Megabyte = 1024 * 1024;
constexpr std::array PageSizes{PageSize{"5MB", 5 * Megabyte}, PageSize{"50MB", 50 * Megabyte}};

const QString PeerProgram = QStringLiteral("tidy");

// Long enough for several runs on the 50 MB page too, so that both sizes are timed alike (the
// first run of a size meets memory the process has not touched yet).
constexpr double EngineMinSeconds = 3.0;

using bench::Page;

// ---- The benchmarks -----------------------------------------------------------------------

void check(benchmark::State &state, const Page &page)
{
    for (auto _ : state) {
        const CheckReport report = checkTags(page.text);
        benchmark::DoNotOptimize(report.lines.constData());
        if (report.lines.size() < 2) {
            state.SkipWithError("the report is empty");
            break;
        }
        state.counters["lines"] = double(report.lines.size());
    }
    state.SetBytesProcessed(state.iterations() * page.bytes);
}

void map(benchmark::State &state, const Page &page)
{
    for (auto _ : state) {
        const QList<MapLine> lines = mapTags(page.text, 0);
        benchmark::DoNotOptimize(lines.constData());
        if (lines.size() < 2) {
            state.SkipWithError("the map is empty");
            break;
        }
        state.counters["lines"] = double(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * page.bytes);
}

// One run of the peer on `path`, its output thrown away, timed from start to exit.
void peerRun(benchmark::State &state, const QString &peer, const QString &path, qint64 bytes)
{
    const QStringList arguments{QStringLiteral("-e"), QStringLiteral("-q"), path};
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        // 1 and 2: the page has warnings or errors.
        const std::optional<double> seconds = bench::timedRun(process, peer, arguments, 2);
        if (!seconds) {
            state.SkipWithError("tidy failed");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

using bench::printCell;
using bench::ratio;
using bench::TimingReporter;

std::string benchmarkName(const char *name, const PageSize &size)
{
    return std::string(name) + '/' + size.label;
}

void printSummary(const TimingReporter &reporter, const std::vector<Page> &pages)
{
    const std::optional<double> startup = reporter.seconds("Peer_Startup");
    std::printf("\nThroughput in MB/s (1 MB = 2^20 bytes of the page as a UTF-8 file)");
    if (startup)
        std::printf("; tidy's start-up on an empty file: %.1f ms", *startup * 1000.0);
    std::printf("\n%-6s %12s %12s %12s %12s %12s %12s\n", "size", "check", "map", "tidy",
                "tidy-start", "check/tidy", "map/tidy");
    for (std::size_t i = 0; i < PageSizes.size(); ++i) {
        const PageSize &size = PageSizes[i];
        const double megabytes = double(pages[i].bytes) / double(Megabyte);
        const auto rate = [megabytes](std::optional<double> seconds) -> std::optional<double> {
            if (!seconds || *seconds <= 0)
                return std::nullopt;
            return megabytes / *seconds;
        };
        const auto checkRate = rate(reporter.seconds(benchmarkName("Check", size)));
        const auto mapRate = rate(reporter.seconds(benchmarkName("Map", size)));
        const auto peerSeconds = reporter.seconds(benchmarkName("Peer_Tidy", size));
        const auto peer = rate(peerSeconds);
        std::optional<double> peerWithoutStartup;
        if (peerSeconds && startup)
            peerWithoutStartup = rate(*peerSeconds - *startup);
        std::printf("%-6s", size.label);
        printCell(checkRate, 1);
        printCell(mapRate, 1);
        printCell(peer, 2);
        printCell(peerWithoutStartup, 2);
        printCell(ratio(checkRate, peer), 1);
        printCell(ratio(mapRate, peer), 1);
        std::printf("\n");
    }

    // Ten times the text should take ten times as long.
    const auto growth = [&reporter](const char *name) {
        return ratio(reporter.seconds(benchmarkName(name, PageSizes[1])),
                     reporter.seconds(benchmarkName(name, PageSizes[0])));
    };
    const double pageRatio = double(pages[1].bytes) / double(pages[0].bytes);
    std::printf("\nTime on the 50 MB page as a multiple of the time on the 5 MB page (the page is "
                "%.1f times as long):\n",
                pageRatio);
    std::printf("%-6s %12s %12s %12s\n", "", "check", "map", "tidy");
    std::printf("%-6s", "50/5");
    printCell(growth("Check"), 1);
    printCell(growth("Map"), 1);
    printCell(growth("Peer_Tidy"), 1);
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    std::vector<Page> pages;
    QString emptyPath;
    if (!bench::writePageFiles(folder, PageSizes, pages, emptyPath))
        return 1;

    const QString peer = QStandardPaths::findExecutable(PeerProgram);
    if (peer.isEmpty()) {
        std::printf("%s is not installed (Debian package tidy): the peer is not measured\n",
                    qPrintable(PeerProgram));
    } else {
        benchmark::RegisterBenchmark(
            "Peer_Startup",
            [&peer, &emptyPath](benchmark::State &state) { peerRun(state, peer, emptyPath, 0); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (std::size_t i = 0; i < PageSizes.size(); ++i) {
        const PageSize &size = PageSizes[i];
        const Page &page = pages[i];
        benchmark::RegisterBenchmark(benchmarkName("Check", size).c_str(),
                                     [&page](benchmark::State &state) { check(state, page); })
            ->MinTime(EngineMinSeconds)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(benchmarkName("Map", size).c_str(),
                                     [&page](benchmark::State &state) { map(state, page); })
            ->MinTime(EngineMinSeconds)
            ->Unit(benchmark::kMillisecond);
        if (!peer.isEmpty()) {
            benchmark::RegisterBenchmark(benchmarkName("Peer_Tidy", size).c_str(),
                                         [&peer, &page](benchmark::State &state) {
                                             peerRun(state, peer, page.path, page.bytes);
                                         })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }

    return bench::runWithSummary(
        argc, argv, [&](const TimingReporter &reporter) { printSummary(reporter, pages); });
}
