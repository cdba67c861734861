// What classifying a whole page for tag colouring costs, on pages of 5 and 50 MB: the
// whole-document scan, the same scan over the page's UTF-8 bytes with a class per byte (a
// megabyte at a time, as an editor that keeps bytes styles them, with and without the state at
// each line end), next to a plain pass over the same text (counting its '<' characters) and to
// a peer, KSyntaxHighlighting's command-line highlighter with its HTML definition, run
// on the same page as a file. The peer is timed as a whole process run, and once more on an
// empty file so that its start-up can be told apart. The run ends with the throughput of each
// and the engine's speed as a multiple of the peer's and of the plain pass's, and the byte
// scan's as a multiple of the engine's, per size.
#include "core/colouring/TagColouring.h"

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

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vm::colouring;

using bench::PageSize;
constexpr qint64 Megabyte = 1024 * 1024;
constexpr std::array PageSizes{PageSize{"5MB", 5 * Megabyte}, PageSize{"50MB", 50 * Megabyte}};

const QString PeerProgram = QStringLiteral("kate-syntax-highlighter");

using bench::Page;

// ---- The benchmarks -----------------------------------------------------------------------

void documentScan(benchmark::State &state, const Page &page)
{
    for (auto _ : state) {
        const QList<ClassRun> runs = documentClasses(page.text);
        benchmark::DoNotOptimize(runs.constData());
        if (runs.size() < 2) {
            state.SkipWithError("the page has no tags");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * page.bytes);
}

// The page's bytes a megabyte at a time into one buffer of a megabyte, the state handed on;
// with `lines`, the state at each line end kept in a list made once, as an editor keeps one
// per line.
void byteScan(benchmark::State &state, const QByteArray &utf8, bool lines)
{
    constexpr qsizetype Chunk = Megabyte;
    std::vector<quint8> classes(static_cast<std::size_t>(Chunk));
    std::vector<int> lineStates;
    if (lines)
        lineStates.reserve(std::size_t(utf8.count('\n')) + 1);
    for (auto _ : state) {
        ScanState scan;
        lineStates.clear();
        quint8 first = 0;
        for (qsizetype from = 0; from < utf8.size(); from += Chunk) {
            const qsizetype to = std::min(from + Chunk, utf8.size());
            if (lines) {
                scanClassByteLines(utf8, from, to, scan, classes.data(),
                                   [&lineStates](qsizetype, const ScanState &atEnd) {
                                       lineStates.push_back(atEnd.toInt());
                                   });
            } else {
                scanClassBytes(utf8, from, to, scan, classes.data());
            }
            if (from == 0)
                first = classes[0];
            benchmark::DoNotOptimize(classes.data());
            benchmark::ClobberMemory();
        }
        if (first != quint8(ColourClass::Tag)) {
            state.SkipWithError("the page does not start with a tag");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * utf8.size());
}

void countLessThan(benchmark::State &state, const Page &page)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(std::count(page.text.cbegin(), page.text.cend(), QChar(u'<')));
    state.SetBytesProcessed(state.iterations() * page.bytes);
}

// One run of the peer on `path`, its output thrown away, timed from start to exit.
void peerRun(benchmark::State &state, const QString &peer, const QString &path, qint64 bytes)
{
    const QStringList arguments{QStringLiteral("--syntax"),
                                QStringLiteral("HTML"),
                                QStringLiteral("--output-format"),
                                QStringLiteral("ansi"),
                                QStringLiteral("--output"),
                                QStringLiteral("/dev/null"),
                                path};
    for (auto _ : state) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const std::optional<double> seconds = bench::timedRun(process, peer, arguments);
        if (!seconds) {
            state.SkipWithError("the highlighter failed");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

using bench::printCell;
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
        std::printf("; the peer's start-up on an empty file: %.1f ms", *startup * 1000.0);
    std::printf("\n%-6s %12s %12s %12s %12s %12s %12s %12s %12s %12s %12s\n", "size", "engine",
                "UTF-8", "UTF-8 lines", "count '<'", "peer", "peer-start", "eng/peer",
                "eng/peer-st", "eng/count", "UTF-8/eng");
    for (std::size_t i = 0; i < PageSizes.size(); ++i) {
        const PageSize &size = PageSizes[i];
        const double megabytes = double(pages[i].bytes) / double(Megabyte);
        const auto rate = [megabytes](std::optional<double> seconds) -> std::optional<double> {
            if (!seconds || *seconds <= 0)
                return std::nullopt;
            return megabytes / *seconds;
        };
        const auto ratio = [](std::optional<double> a,
                              std::optional<double> b) -> std::optional<double> {
            if (!a || !b)
                return std::nullopt;
            return *a / *b;
        };
        const auto engine = rate(reporter.seconds(benchmarkName("DocumentClasses", size)));
        const auto utf8 = rate(reporter.seconds(benchmarkName("ByteClasses", size)));
        const auto utf8Lines = rate(reporter.seconds(benchmarkName("ByteClassLines", size)));
        const auto bytes = rate(reporter.seconds(benchmarkName("Baseline_CountLessThan", size)));
        const auto peerSeconds = reporter.seconds(benchmarkName("Peer_Highlighter", size));
        const auto peer = rate(peerSeconds);
        std::optional<double> peerWithoutStartup;
        if (peerSeconds && startup)
            peerWithoutStartup = rate(*peerSeconds - *startup);
        std::printf("%-6s", size.label);
        printCell(engine, 1);
        printCell(utf8, 1);
        printCell(utf8Lines, 1);
        printCell(bytes, 1);
        printCell(peer, 2);
        printCell(peerWithoutStartup, 2);
        printCell(ratio(engine, peer), 1);
        printCell(ratio(engine, peerWithoutStartup), 1);
        printCell(ratio(engine, bytes), 2);
        printCell(ratio(utf8, engine), 1);
        std::printf("\n");
    }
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
        std::printf("%s is not installed (Debian package libkf5syntaxhighlighting-tools): the "
                    "peer is not measured\n",
                    qPrintable(PeerProgram));
    } else {
        benchmark::RegisterBenchmark(
            "Peer_Startup",
            [&peer, &emptyPath](benchmark::State &state) { peerRun(state, peer, emptyPath, 0); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // The pages as UTF-8 bytes, as an editor that keeps bytes holds them.
    std::vector<QByteArray> utf8Pages;
    for (const Page &page : pages)
        utf8Pages.push_back(page.text.toUtf8());
    for (std::size_t i = 0; i < PageSizes.size(); ++i) {
        const PageSize &size = PageSizes[i];
        const Page &page = pages[i];
        const QByteArray &utf8 = utf8Pages[i];
        benchmark::RegisterBenchmark(
            benchmarkName("DocumentClasses", size).c_str(),
            [&page](benchmark::State &state) { documentScan(state, page); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            benchmarkName("ByteClasses", size).c_str(),
            [&utf8](benchmark::State &state) { byteScan(state, utf8, false); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            benchmarkName("ByteClassLines", size).c_str(),
            [&utf8](benchmark::State &state) { byteScan(state, utf8, true); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            benchmarkName("Baseline_CountLessThan", size).c_str(),
            [&page](benchmark::State &state) { countLessThan(state, page); })
            ->Unit(benchmark::kMillisecond);
        if (!peer.isEmpty()) {
            benchmark::RegisterBenchmark(benchmarkName("Peer_Highlighter", size).c_str(),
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
