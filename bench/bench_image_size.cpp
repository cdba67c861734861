// What reading the size of many pictures costs: the engine's header readers over a folder of
// photographs (4000 by 3000 JPEGs with some 60 KB of Exif data before the frame header) and of
// big PNGs, next to a peer doing the same job, ImageMagick's `identify -ping -format "%w %h"`,
// run once over the same files. The peer is timed as a whole process run, and once more on a
// single tiny picture so that its start-up can be told apart. The run ends with the time per
// picture of each and the engine's speed as a multiple of the peer's.
#include "core/imagemap/ImageSize.h"

#include "PeerRun.h"
#include "PictureFiles.h"
#include "TimingReporter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vm::imagemap;

using bench::Convert;
using bench::Identify;

using bench::exifBlock;
using bench::ExifTextBytes;
using bench::PictureSet;
using bench::runConvert;

// The engine's runs: long enough to be timed over many passes.
constexpr double EngineMinSeconds = 2.0;

struct Files {
    QStringList paths;
    qint64 width = 0;
    qint64 height = 0;
    qint64 bytes = 0; // of one picture
};

// Writes the set's picture with ImageMagick and copies it; none, with a message, on failure.
std::optional<Files> writeFiles(const QTemporaryDir &folder, const PictureSet &set)
{
    const std::optional<QStringList> copies = bench::writePictureSet(folder, set);
    if (!copies)
        return std::nullopt;
    Files files;
    files.width = set.width;
    files.height = set.height;
    files.bytes = copies->isEmpty() ? 0 : QFileInfo(copies->first()).size();
    files.paths = *copies;
    return files;
}

// ---- The benchmarks -----------------------------------------------------------------------

// The size of every picture of the set, each file opened, its header read and closed.
void engine(benchmark::State &state, const Files &files)
{
    for (auto _ : state) {
        for (const QString &path : files.paths) {
            const std::optional<ImageFormat> format = formatForPath(path);
            const vm::Result<ImageDimensions> size = readImageSize(path, *format);
            if (!size || size->width != files.width || size->height != files.height) {
                state.SkipWithError("a wrong size");
                return;
            }
            benchmark::DoNotOptimize(size->width);
        }
    }
    state.SetItemsProcessed(state.iterations() * files.paths.size());
}

// One run of identify over `paths`, timed from start to exit; its lines are checked.
void peerRun(benchmark::State &state, const QStringList &paths, const QByteArray &line)
{
    QStringList arguments{QStringLiteral("-ping"), QStringLiteral("-format"),
                          QStringLiteral("%w %h\n")};
    arguments << paths;
    for (auto _ : state) {
        QProcess process;
        process.setStandardErrorFile(QProcess::nullDevice());
        const std::optional<double> seconds = bench::timedRun(process, Identify, arguments);
        if (!seconds || process.readAllStandardOutput().count(line) != paths.size()) {
            state.SkipWithError("identify failed");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    state.SetItemsProcessed(state.iterations() * paths.size());
}

using bench::ratio;
using bench::TimingReporter;

std::string benchmarkName(const char *name, const PictureSet &set)
{
    return std::string(name) + '/' + set.label;
}

void printCell(std::optional<double> value, int decimals)
{
    bench::printCell(value, decimals, 14);
}

template <typename Sets>
void printSummary(const TimingReporter &reporter, const Sets &sets, const std::vector<Files> &files)
{
    const std::optional<double> startup = reporter.seconds("Peer_Startup");
    std::printf("\nTime per picture in microseconds");
    if (startup)
        std::printf("; identify's start-up on one tiny picture: %.1f ms", *startup * 1000.0);
    std::printf("\n%-10s %6s %14s %14s %14s %14s %14s\n", "set", "files", "engine", "identify",
                "identify-start", "x identify", "x id.-start");
    for (std::size_t i = 0; i < std::size(sets); ++i) {
        const double count = double(files[i].paths.size());
        const auto perFile = [count](std::optional<double> seconds) -> std::optional<double> {
            if (!seconds || *seconds <= 0)
                return std::nullopt;
            return *seconds * 1e6 / count;
        };
        const auto engineTime = perFile(reporter.seconds(benchmarkName("Engine", sets[i])));
        const auto peerSeconds = reporter.seconds(benchmarkName("Peer_Identify", sets[i]));
        const auto peerTime = perFile(peerSeconds);
        std::optional<double> peerWithoutStartup;
        if (peerSeconds && startup)
            peerWithoutStartup = perFile(*peerSeconds - *startup);
        std::printf("%-10s %6d", sets[i].label, int(count));
        printCell(engineTime, 2);
        printCell(peerTime, 2);
        printCell(peerWithoutStartup, 2);
        printCell(ratio(peerTime, engineTime), 1);
        printCell(ratio(peerWithoutStartup, engineTime), 1);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    if (!QFileInfo(Convert).isExecutable() || !QFileInfo(Identify).isExecutable()) {
        std::printf("ImageMagick (%s, %s; Debian package imagemagick) is not installed: it "
                    "writes the pictures and is the peer, so nothing is measured\n",
                    qPrintable(Convert), qPrintable(Identify));
        return 0;
    }
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const QString exifPath = folder.filePath(QStringLiteral("exif.app1"));
    {
        QFile exif(exifPath);
        if (!exif.open(QIODevice::WriteOnly) || exif.write(exifBlock(ExifTextBytes)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(exifPath));
            return 1;
        }
    }
    const std::array sets{
        PictureSet{"exif-jpeg", "photo.jpg", "4000x3000", 4000, 3000, 300,
                   QStringList{QStringLiteral("-profile"), QStringLiteral("APP1:") + exifPath,
                               QStringLiteral("-quality"), QStringLiteral("85")}},
        PictureSet{"png", "wide.png", "3000x2000", 3000, 2000, 100,
                   QStringList{QStringLiteral("-depth"), QStringLiteral("8")}},
    };
    std::vector<Files> files;
    for (const PictureSet &set : sets) {
        std::optional<Files> written = writeFiles(folder, set);
        if (!written)
            return 1;
        std::printf("%s: %d copies of a %s picture of %lld bytes\n", set.label,
                    int(written->paths.size()), set.size, written->bytes);
        files.push_back(std::move(*written));
    }
    const QString tiny = folder.filePath(QStringLiteral("tiny.gif"));
    if (!runConvert(
            {QStringLiteral("-size"), QStringLiteral("1x1"), QStringLiteral("xc:white"), tiny}))
        return 1;

    benchmark::RegisterBenchmark(
        "Peer_Startup",
        [&tiny](benchmark::State &state) { peerRun(state, {tiny}, QByteArrayLiteral("1 1\n")); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const Files &set = files[i];
        benchmark::RegisterBenchmark(benchmarkName("Engine", sets[i]).c_str(),
                                     [&set](benchmark::State &state) { engine(state, set); })
            ->MinTime(EngineMinSeconds)
            ->Unit(benchmark::kMillisecond);
        const QByteArray line =
            QByteArray::number(set.width) + ' ' + QByteArray::number(set.height) + '\n';
        benchmark::RegisterBenchmark(
            benchmarkName("Peer_Identify", sets[i]).c_str(),
            [&set, line](benchmark::State &state) { peerRun(state, set.paths, line); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }

    return bench::runWithSummary(
        argc, argv, [&](const TimingReporter &reporter) { printSummary(reporter, sets, files); });
}
