// What each command of vellumark-cli costs as a whole process run (start, read, decode, work,
// output written to /dev/null or read from a pipe), next to peer programs doing the same job on
// the same files in the same run:
// - `check FILE` and `map FILE` on pages of 5 and 50 MB of five kinds (the benchmarks' page,
//   one with a comment every 15 lines or so, one with lines of 1 to 4 KB, one minified to a single
//   line, one with LF and CR LF mixed), next to HTML Tidy (`tidy -e -q FILE`) and libxml2's
//   HTML parser (`xmllint --html --noout FILE`);
// - `imagesize FILE...` on 300 pictures of the four formats it reads, next to ImageMagick's
//   `identify -ping -format "%w %h\n" FILE...`, each one process with every file.
// The run ends with the seconds of each program per command and page kind, how the time grows
// from 5 to 50 MB and vellumark-cli's speed as a multiple of each peer's.
#include "PageFiles.h"
#include "PageWriter.h"
#include "PeerRun.h"
#include "PictureFiles.h"
#include "TimingReporter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using bench::PageLayout;
using bench::PageSize;
constexpr qint64 Megabyte = 1024 * 1024;
constexpr std::array PageSizes{PageSize{"5MB", 5 * Megabyte}, PageSize{"50MB", 50 * Megabyte}};

struct PageKind {
    const char *label;
    PageLayout layout;
};
const std::array PageKinds{
    PageKind{"plain", PageLayout{}},
    PageKind{"commented", PageLayout::commented()},
    PageKind{"long-lines", PageLayout::longLines()},
    PageKind{"minified", PageLayout::minified()},
    PageKind{"mixed-breaks", PageLayout::mixedBreaks()},
};

// The runs on the 5 MB pages are repeated for at least this long; each run on a 50 MB page
// takes a second or more, and is made this many times.
constexpr double SmallPageMinSeconds = 1.0;
constexpr int BigPageRuns = 2;

// A program as the benchmarks run it: its path, the arguments before the files, and the
// highest exit status of a run that did its job.
struct Program {
    const char *name;
    QString path;
    QStringList options;
    int highestGoodStatus = 0;
    const char *commandLine; // as the summary shows it
};

using bench::Convert;
using bench::Identify;

// ---- The files ----------------------------------------------------------------------------

struct PageFile {
    QString path;
    qint64 bytes = 0;
};

// Writes every kind of page at every size; false, with a message, on failure.
bool writePages(const QTemporaryDir &folder, std::vector<std::vector<PageFile>> &pages)
{
    std::printf("%-13s %-5s %11s %10s\n", "page", "size", "bytes", "lines");
    for (const PageKind &kind : PageKinds) {
        std::vector<PageFile> &files = pages.emplace_back();
        for (const PageSize &size : PageSizes) {
            const QByteArray bytes = bench::PageWriter(kind.layout).page(size.bytes);
            const QString path =
                bench::writePageFile(folder,
                                     QStringLiteral("%1-%2.html")
                                         .arg(QLatin1String(kind.label), QLatin1String(size.label)),
                                     bytes);
            if (path.isEmpty())
                return false;
            const qsizetype lines = bytes.count('\n') + (bytes.endsWith('\n') ? 0 : 1);
            std::printf("%-13s %-5s %11lld %10lld\n", kind.label, size.label, qint64(bytes.size()),
                        qint64(lines));
            files.push_back(PageFile{path, bytes.size()});
        }
    }
    return true;
}

using bench::exifBlock;
using bench::ExifTextBytes;
using bench::PictureSet;
using bench::runConvert;

// The pictures of every set, and how many of each size: the lines the programs must print.
struct Pictures {
    QStringList paths;
    std::vector<std::pair<QByteArray, int>> cliLines;      // "\tWxH\n" and its count
    std::vector<std::pair<QByteArray, int>> identifyLines; // "W H\n" and its count
};

// Writes each set's picture with ImageMagick and copies it; none, with a message, on failure.
template <typename Sets>
std::optional<Pictures> writePictures(const QTemporaryDir &folder, const Sets &sets)
{
    Pictures pictures;
    for (const PictureSet &set : sets) {
        const std::optional<QStringList> copies = bench::writePictureSet(folder, set);
        if (!copies)
            return std::nullopt;
        pictures.paths += *copies;
        const QByteArray width = QByteArray::number(set.width);
        const QByteArray height = QByteArray::number(set.height);
        pictures.cliLines.emplace_back('\t' + width + 'x' + height + '\n', set.copies);
        pictures.identifyLines.emplace_back(width + ' ' + height + '\n', set.copies);
        std::printf("%-9s %3d copies of a %s picture of %lld bytes\n", set.label, set.copies,
                    set.size, copies->isEmpty() ? 0LL : QFileInfo(copies->first()).size());
    }
    return pictures;
}

// ---- The benchmarks -----------------------------------------------------------------------

// One run of `program` on `files` per iteration, timed from its start to its exit. With
// `lines`, its output is read from a pipe and must hold each line as many times as given;
// without, it goes to /dev/null.
void processRun(benchmark::State &state, const Program &program, const QStringList &files,
                qint64 bytes, const std::vector<std::pair<QByteArray, int>> *lines = nullptr)
{
    const QStringList arguments = program.options + files;
    for (auto _ : state) {
        QProcess process;
        if (!lines)
            process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        const std::optional<double> seconds =
            bench::timedRun(process, program.path, arguments, program.highestGoodStatus);
        if (!seconds) {
            state.SkipWithError((std::string(program.name) + " failed").c_str());
            break;
        }
        if (lines) {
            const QByteArray output = process.readAllStandardOutput();
            for (const auto &[line, count] : *lines) {
                if (output.count(line) != count) {
                    state.SkipWithError((std::string(program.name) + ": wrong sizes").c_str());
                    return;
                }
            }
        }
        state.SetIterationTime(*seconds);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * files.size());
}

std::string pageBenchmarkName(const char *program, const PageKind &kind, const PageSize &size)
{
    return std::string(program) + '/' + kind.label + '/' + size.label;
}

std::string startupName(const char *program)
{
    return std::string("Startup/") + program;
}

// ---- The summary --------------------------------------------------------------------------

using bench::printCell;
using bench::ratio;
using bench::TimingReporter;

void printPageSummary(const TimingReporter &reporter, const Program &cli,
                      const std::vector<const Program *> &peers)
{
    std::printf("\n%s", cli.commandLine);
    for (std::size_t i = 0; i < peers.size(); ++i)
        std::printf("%s%s", i == 0 ? " beside " : " and ", peers[i]->commandLine);
    std::printf("; seconds per process run\n");
    std::printf("%-13s %-14s %10s %10s %8s %10s\n", "page", "program", "5 MB", "50 MB", "50/5",
                "x peer");
    for (std::size_t k = 0; k < PageKinds.size(); ++k) {
        const PageKind &kind = PageKinds[k];
        const auto seconds = [&](const Program &program, std::size_t size) {
            return reporter.seconds(pageBenchmarkName(program.name, kind, PageSizes[size]));
        };
        const std::optional<double> cliBig = seconds(cli, 1);
        std::vector<const Program *> programs{&cli};
        programs.insert(programs.end(), peers.begin(), peers.end());
        for (const Program *program : programs) {
            const std::optional<double> small = seconds(*program, 0);
            const std::optional<double> big = seconds(*program, 1);
            std::printf("%-13s %-14s", program == &cli ? kind.label : "",
                        program == &cli ? "vellumark-cli" : program->name);
            printCell(small, 3, 10);
            printCell(big, 3, 10);
            printCell(ratio(big, small), 1, 8);
            if (program != &cli)
                printCell(ratio(big, cliBig), 1, 10);
            std::printf("\n");
        }
    }
}

void printSummary(const TimingReporter &reporter, const Program &check, const Program &map,
                  const std::vector<const Program *> &pagePeers,
                  const std::vector<std::vector<PageFile>> &pages, const Program &imageSize,
                  const Program *identify, const Pictures *pictures)
{
    std::printf("\nStart-up, one run on an empty page or a 1 by 1 picture, in ms:");
    for (const char *name : {"vellumark-cli", "tidy", "xmllint", "identify"}) {
        if (const auto seconds = reporter.seconds(startupName(name)))
            std::printf(" %s %.1f", name, *seconds * 1000.0);
    }
    std::printf("\n");
    double pageRatio = 0;
    for (const std::vector<PageFile> &files : pages)
        pageRatio = std::max(pageRatio, double(files[1].bytes) / double(files[0].bytes));
    std::printf("50/5: the time on the 50 MB page as a multiple of that on the 5 MB page, which "
                "is %.1f times as long (about %.0f for work in proportion to the page);\n"
                "x peer: the peer's time on the 50 MB page as a multiple of vellumark-cli's "
                "(its speed as a multiple of the peer's)\n",
                pageRatio, pageRatio);
    printPageSummary(reporter, check, pagePeers);
    printPageSummary(reporter, map, pagePeers);

    if (!pictures)
        return;
    const double count = double(pictures->paths.size());
    std::printf("\n%s beside %s; %d pictures in one process run\n", imageSize.commandLine,
                identify->commandLine, int(count));
    std::printf("%-14s %10s %12s %10s\n", "program", "seconds", "us/picture", "x peer");
    const std::optional<double> cliSeconds = reporter.seconds("imagesize/pictures");
    for (const Program *program : {&imageSize, identify}) {
        const std::optional<double> seconds =
            reporter.seconds(std::string(program->name) + "/pictures");
        std::printf("%-14s", program == &imageSize ? "vellumark-cli" : program->name);
        printCell(seconds, 3, 10);
        printCell(ratio(seconds, count / 1e6), 1, 12);
        if (program != &imageSize)
            printCell(ratio(seconds, cliSeconds), 1, 10);
        std::printf("\n");
    }
}

// The vellumark-cli beside this program, else the one it was built with.
QString findCli()
{
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/vellumark-cli");
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString built = QString::fromUtf8(VELLUMARK_CLI_PATH);
    if (QFileInfo(built).isExecutable())
        return built;
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    const QString cliPath = findCli();
    if (cliPath.isEmpty()) {
        std::fprintf(stderr, "vellumark-cli is neither beside this program nor at %s\n",
                     VELLUMARK_CLI_PATH);
        return 1;
    }
    // check: 1 when the page has tag faults.
    const Program check{"check", cliPath, {QStringLiteral("check")}, 1, "vellumark-cli check FILE"};
    const Program map{"map", cliPath, {QStringLiteral("map")}, 0, "vellumark-cli map FILE"};
    const Program imageSize{
        "imagesize", cliPath, {QStringLiteral("imagesize")}, 0, "vellumark-cli imagesize FILE..."};
    // tidy: 1 and 2 when the page has warnings or errors.
    const Program tidy{"tidy",
                       QStandardPaths::findExecutable(QStringLiteral("tidy")),
                       {QStringLiteral("-e"), QStringLiteral("-q")},
                       2,
                       "tidy -e -q FILE"};
    // xmllint: 1 for a page it cannot parse.
    const Program xmllint{"xmllint",
                          QStandardPaths::findExecutable(QStringLiteral("xmllint")),
                          {QStringLiteral("--html"), QStringLiteral("--noout")},
                          1,
                          "xmllint --html --noout FILE"};
    const Program identify{
        "identify",
        Identify,
        {QStringLiteral("-ping"), QStringLiteral("-format"), QStringLiteral("%w %h\n")},
        0,
        "identify -ping -format \"%w %h\\n\" FILE..."};

    std::vector<const Program *> pagePeers;
    if (tidy.path.isEmpty())
        std::printf("tidy is not installed (Debian package tidy): that peer is not measured\n");
    else
        pagePeers.push_back(&tidy);
    if (xmllint.path.isEmpty())
        std::printf("xmllint is not installed (Debian package libxml2-utils): that peer is not "
                    "measured\n");
    else
        pagePeers.push_back(&xmllint);
    const bool imageMagick =
        QFileInfo(Convert).isExecutable() && QFileInfo(Identify).isExecutable();
    if (!imageMagick)
        std::printf("ImageMagick (%s, %s; Debian package imagemagick) is not installed: it "
                    "writes the pictures and is the peer, so imagesize is not measured\n",
                    qPrintable(Convert), qPrintable(Identify));

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    std::vector<std::vector<PageFile>> pages;
    if (!writePages(folder, pages))
        return 1;
    const QString empty = bench::writePageFile(folder, QStringLiteral("empty.html"), {});
    if (empty.isEmpty())
        return 1;

    std::optional<Pictures> pictures;
    QString tiny;
    if (imageMagick) {
        const QString exifPath = folder.filePath(QStringLiteral("exif.app1"));
        if (bench::writePageFile(folder, QStringLiteral("exif.app1"), exifBlock(ExifTextBytes))
                .isEmpty())
            return 1;
        // 300 pictures of the four formats imagesize reads; the JPEGs hold 60 KB of Exif data
        // before their frame header, as photographs do.
        const std::array sets{
            PictureSet{"exif-jpeg", "photo.jpg", "4000x3000", 4000, 3000, 150,
                       QStringList{QStringLiteral("-profile"), QStringLiteral("APP1:") + exifPath,
                                   QStringLiteral("-quality"), QStringLiteral("85")}},
            PictureSet{"png", "wide.png", "3000x2000", 3000, 2000, 75,
                       QStringList{QStringLiteral("-depth"), QStringLiteral("8")}},
            PictureSet{"gif", "banner.gif", "1200x300", 1200, 300, 40, QStringList{}},
            PictureSet{"bmp", "scan.bmp", "1024x768", 1024, 768, 35, QStringList{}},
        };
        pictures = writePictures(folder, sets);
        if (!pictures)
            return 1;
        tiny = folder.filePath(QStringLiteral("tiny.gif"));
        if (!runConvert(
                {QStringLiteral("-size"), QStringLiteral("1x1"), QStringLiteral("xc:white"), tiny}))
            return 1;
    }

    const auto registerRun = [](const std::string &name, const Program &program,
                                const QStringList &files, qint64 bytes,
                                const std::vector<std::pair<QByteArray, int>> *lines = nullptr) {
        return benchmark::RegisterBenchmark(
                   name.c_str(),
                   [&program, files, bytes, lines](benchmark::State &state) {
                       processRun(state, program, files, bytes, lines);
                   })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    const std::vector<std::pair<QByteArray, int>> oneTinyIdentify{{"1 1\n", 1}};
    registerRun(startupName("vellumark-cli"), check, {empty}, 0);
    for (const Program *peer : pagePeers)
        registerRun(startupName(peer->name), *peer, {empty}, 0);
    if (pictures)
        registerRun(startupName(identify.name), identify, {tiny}, 0, &oneTinyIdentify);

    for (std::size_t k = 0; k < PageKinds.size(); ++k) {
        for (std::size_t s = 0; s < PageSizes.size(); ++s) {
            const PageFile &page = pages[k][s];
            std::vector<const Program *> programs{&check, &map};
            programs.insert(programs.end(), pagePeers.begin(), pagePeers.end());
            for (const Program *program : programs) {
                auto *run =
                    registerRun(pageBenchmarkName(program->name, PageKinds[k], PageSizes[s]),
                                *program, {page.path}, page.bytes);
                if (s == 0)
                    run->MinTime(SmallPageMinSeconds);
                else
                    run->Iterations(BigPageRuns);
            }
        }
    }
    if (pictures) {
        qint64 bytes = 0;
        for (const QString &path : pictures->paths)
            bytes += QFileInfo(path).size();
        registerRun("imagesize/pictures", imageSize, pictures->paths, bytes, &pictures->cliLines)
            ->MinTime(SmallPageMinSeconds);
        registerRun("identify/pictures", identify, pictures->paths, bytes, &pictures->identifyLines)
            ->MinTime(SmallPageMinSeconds);
    }

    return bench::runWithSummary(argc, argv, [&](const TimingReporter &reporter) {
        printSummary(reporter, check, map, pagePeers, pages, imageSize,
                     pictures ? &identify : nullptr, pictures ? &*pictures : nullptr);
    });
}
