// What reading the size of many pictures costs: the engine's header readers over a folder of
// photographs (4000 by 3000 JPEGs with some 60 KB of Exif data before the frame header) and of
// big PNGs, next to a peer doing the same job, ImageMagick's `identify -ping -format "%w %h"`,
// run once over the same files. The peer is timed as a whole process run, and once more on a
// single tiny picture so that its start-up can be told apart. The run ends with the time per
// picture of each and the engine's speed as a multiple of the peer's.
#include "core/imagemap/ImageSize.h"

#include "PeerRun.h"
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

// ImageMagick's own programs: /usr/local/bin may hold a stand-in of another kind.
const QString Convert = QStringLiteral("/usr/bin/convert");
const QString Identify = QStringLiteral("/usr/bin/identify");

struct PictureSet {
    const char *label;
    const char *fileName; // the picture, copied `copies` times
    const char *size;     // WIDTHxHEIGHT
    qint64 width;
    qint64 height;
    int copies;
    QStringList extraOptions; // for convert, before the output file
};

constexpr qint64 ExifTextBytes = 60000;

// The engine's runs: long enough to be timed over many passes.
constexpr double EngineMinSeconds = 2.0;

// An Exif block as a camera writes one into its APP1 segment, its bulk a picture description.
QByteArray exifBlock(qint64 textBytes)
{
    QByteArray text;
    while (text.size() < textBytes)
        text += "A photograph taken in the evening light, with a long description. ";
    text.truncate(textBytes);
    text.append('\0');
    QByteArray block("Exif\0\0II*\0", 10);
    const auto little = [&block](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            block.append(char(value >> (8 * i)));
    };
    little(8, 4); // the first directory
    little(1, 2); // of one entry: the description, ASCII, its text after the directory
    little(0x010E, 2);
    little(2, 2);
    little(quint32(text.size()), 4);
    little(26, 4);
    little(0, 4); // no further directory
    return block + text;
}

bool runConvert(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(Convert, arguments);
    return process.waitForStarted(-1) && process.waitForFinished(-1) &&
           process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

struct Files {
    QStringList paths;
    qint64 width = 0;
    qint64 height = 0;
    qint64 bytes = 0; // of one picture
};

// Writes the set's picture with ImageMagick and copies it; none, with a message, on failure.
std::optional<Files> writeFiles(const QTemporaryDir &folder, const PictureSet &set)
{
    const QString original = folder.filePath(QString::fromLatin1(set.fileName));
    QStringList arguments{QStringLiteral("-size"), QString::fromLatin1(set.size),
                          QStringLiteral("gradient:red-blue")};
    arguments << set.extraOptions << original;
    if (!runConvert(arguments)) {
        std::fprintf(stderr, "convert could not write %s\n", qPrintable(original));
        return std::nullopt;
    }
    Files files;
    files.width = set.width;
    files.height = set.height;
    files.bytes = QFileInfo(original).size();
    const QFileInfo info(original);
    for (int i = 0; i < set.copies; ++i) {
        const QString copy = folder.filePath(QStringLiteral("%1-%2.%3")
                                                 .arg(QLatin1String(set.label))
                                                 .arg(i, 3, 10, QLatin1Char('0'))
                                                 .arg(info.suffix()));
        if (!QFile::copy(original, copy)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(original));
            return std::nullopt;
        }
        files.paths.append(copy);
    }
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

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimingReporter reporter(isatty(STDOUT_FILENO) ? TimingReporter::OO_ColorTabular
                                                  : TimingReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::cout.flush();
    printSummary(reporter, sets, files);
    benchmark::Shutdown();
    return 0;
}
