// What the file commands cost next to the system's own tools, in one run: a copy of 500 pages
// of 20 KB and of one 1 GB file beside `cp --preserve=timestamps`, a move of both to another
// file system (the tmpfs of /dev/shm) beside `mv` (ours reads the copy back and compares it
// before the source goes), 500 files to the trash beside `gio trash`, and the image index of
// 2,000 pictures (every size read and the pages written) beside ImageMagick's `identify -ping`
// reading the same sizes. The run ends with each time and ours as a multiple of the peer's.
#include "core/common/FileOperations.h"
#include "core/workspace/filepanel/FileReports.h"

#include "PeerRun.h"
#include "TimingReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Pages is also the number of files trashed in one iteration of trashTimed. At PageBytes each, the
// 500 pages come to 10,240,000 bytes, so in the move benchmarks, which take the pages and the big
// file together, nearly all the data is the big file's.
constexpr int Pages = 500;
constexpr qint64 PageBytes = 20 * 1024;
constexpr qint64 BigBytes = qint64(1024) * 1024 * 1024;
constexpr int Pictures = 2000;

// Fills the file with one repeated character and replaces what was there. A size of 0 leaves an
// empty file, since the loop then never runs. The result is false when the file cannot be opened
// or a write reports an error.
bool writeBytes(const QString &path, qint64 size, char seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The block is never larger than 1 MiB, so the 1 GB file is written in 1,024 pieces without
    // being held in memory. A 20 KB page gets a block of just 20,480 bytes and a single write.
    QByteArray block(int(std::min<qint64>(size, 1 << 20)), seed);
    for (qint64 done = 0; done < size; done += block.size())
        if (file.write(block.constData(), std::min<qint64>(block.size(), size - done)) < 0)
            return false;
    return true;
}

// The source files, made once for the whole run.
struct Sources {
    // The copies, the trashed files and the trash itself are also put under this folder, so they
    // are removed together with the sources when the object is destroyed.
    QTemporaryDir dir;
    QStringList pages;
    QString big;
    // These are bare file names, while pages and big hold full paths: readIndexPictures takes the
    // folder as a separate argument, and indexPeer joins the two itself.
    QStringList pictures;
    std::unique_ptr<QTemporaryDir> away; // on another file system, or nothing
    Sources()
    {
        QDir().mkpath(dir.filePath(QStringLiteral("pages")));
        for (int i = 0; i < Pages; ++i) {
            pages.append(
                dir.filePath(QStringLiteral("pages/page%1.html").arg(i, 3, 10, QChar(u'0'))));
            // The filling letter goes round the alphabet: page 0 is all 'a', page 25 all 'z', and
            // page 26 starts again at 'a'.
            writeBytes(pages.last(), PageBytes, char('a' + i % 26));
        }
        big = dir.filePath(QStringLiteral("big.bin"));
        writeBytes(big, BigBytes, 'b');
        // A valid one-pixel GIF, the same for every picture.
        static const unsigned char gif[] = {
            'G',  'I', 'F', '8', '9',  'a',  1, 0, 1, 0,    0x80, 0, 0,    0xff, 0xff,
            0xff, 0,   0,   0,   0x21, 0xf9, 4, 1, 0, 0,    0,    0, 0x2c, 0,    0,
            0,    0,   1,   0,   1,    0,    0, 2, 2, 0x44, 1,    0, 0x3b};
        QDir().mkpath(dir.filePath(QStringLiteral("pictures")));
        for (int i = 0; i < Pictures; ++i) {
            pictures.append(QStringLiteral("p%1.gif").arg(i, 4, 10, QChar(u'0')));
            QFile f(dir.filePath(QStringLiteral("pictures/") + pictures.last()));
            if (f.open(QIODevice::WriteOnly))
                f.write(reinterpret_cast<const char *>(gif), sizeof gif);
        }
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
            away = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/vm-bench-XXXXXX"));
            // A move within one file system can be a plain rename that copies no data, which would
            // measure something else. When both folders are on the same device, or the folder
            // could not be made, the pointer is therefore reset, and moveTimed skips its run on
            // finding it null.
            if (!away->isValid() ||
                QStorageInfo(away->path()).device() == QStorageInfo(dir.path()).device())
                away.reset();
        }
    }
    QString picturesFolder() const { return dir.filePath(QStringLiteral("pictures")); }
};

Sources &sources()
{
    // The files are made on the first call, whichever benchmark makes it. Each benchmark calls
    // this before its loop, and only times handed to SetIterationTime count, so making them is in
    // no result.
    static Sources s;
    return s;
}

// An empty folder, with the disk done with the writes before it (so that no run pays for the
// one before it).
QString freshFolder(const QString &under, const char *name)
{
    const QString folder = under + u'/' + QString::fromLatin1(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ::sync();
    return folder;
}

// Returns seconds, the unit SetIterationTime expects. The steady clock keeps a change of the
// system time out of the result.
double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Discards both output streams, so that printing costs the peer as little as possible. An empty
// result means that the run failed, and the callers then skip the benchmark.
std::optional<double> runPeer(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return bench::timedRun(process, program, arguments);
}

// cp and mv take the target folder as the last argument, after all the sources. The folder must
// already exist, which freshFolder sees to: with the big file as the only source, a missing
// folder's name would be taken as the name of the new file.
QStringList withFolder(const QStringList &files, const QString &folder)
{
    QStringList arguments = files;
    arguments.append(folder);
    return arguments;
}

// ---- Copies -------------------------------------------------------------------------------

void copyEngine(benchmark::State &state, bool big)
{
    Sources &s = sources();
    const QStringList files = big ? QStringList{s.big} : s.pages;
    for (auto _ : state) {
        const QString to = freshFolder(s.dir.path(), "copies");
        // The clock starts after freshFolder, so neither deleting the last iteration's copies nor
        // the sync is timed.
        const auto start = Clock::now();
        for (const QString &file : files) {
            if (!vm::common::copyFile(file, to + u'/' + QFileInfo(file).fileName())) {
                state.SkipWithError("a copy failed");
                return;
            }
        }
        state.SetIterationTime(since(start));
    }
}

void copyPeer(benchmark::State &state, bool big)
{
    Sources &s = sources();
    const QStringList files = big ? QStringList{s.big} : s.pages;
    for (auto _ : state) {
        const QString to = freshFolder(s.dir.path(), "copies");
        QStringList arguments{QStringLiteral("--preserve=timestamps")};
        arguments += withFolder(files, to);
        // One cp process gets the whole list, so 500 pages cost the peer one program start, not
        // 500. The engine is called once per file inside this process.
        const std::optional<double> seconds = runPeer(QStringLiteral("cp"), arguments);
        if (!seconds) {
            state.SkipWithError("cp failed");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

// ---- Moves to another file system ---------------------------------------------------------

// Moves the pages and the big file away and back; only the way out is timed.
void moveTimed(benchmark::State &state, bool peer)
{
    Sources &s = sources();
    if (!s.away) {
        state.SkipWithError("no other file system at /dev/shm");
        return;
    }
    QStringList files = s.pages;
    files.append(s.big);
    for (auto _ : state) {
        // The other file system needs room for both sources at once: 1,073,741,824 bytes and
        // 10,240,000 more.
        const QString to = freshFolder(s.away->path(), "moved");
        double seconds = 0;
        if (peer) {
            const std::optional<double> run = runPeer(QStringLiteral("mv"), withFolder(files, to));
            if (!run) {
                state.SkipWithError("mv failed");
                return;
            }
            seconds = *run;
        } else {
            const auto start = Clock::now();
            for (const QString &file : files) {
                if (!vm::common::moveFile(file, to + u'/' + QFileInfo(file).fileName())) {
                    state.SkipWithError("a move failed");
                    return;
                }
            }
            seconds = since(start);
        }
        state.SetIterationTime(seconds);
        // The sources are shared by all benchmarks and made only once, so they must be back at
        // their old paths before the next iteration or benchmark reads them. Our own moveFile
        // brings them back after the peer's run too, and the time is already recorded by then.
        for (const QString &file : files) {
            if (!vm::common::moveFile(to + u'/' + QFileInfo(file).fileName(), file)) {
                state.SkipWithError("moving back failed");
                return;
            }
        }
    }
}

// ---- The trash ------------------------------------------------------------------------------

void trashTimed(benchmark::State &state, bool peer)
{
    Sources &s = sources();
    const QString data = s.dir.filePath(QStringLiteral("data"));
    // The freedesktop.org trash lies in the Trash folder under XDG_DATA_HOME. Setting the variable
    // here keeps the test files out of the user's own trash, and gio inherits it as a child
    // process. It stays set for the rest of the run.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    for (auto _ : state) {
        // Every iteration trashes files with the same names, t0.html to t499.html. Emptying the
        // trash first means that none of them meets a namesake from the iteration before.
        QDir(data + QStringLiteral("/Trash")).removeRecursively();
        QDir().mkpath(data);
        const QString folder = freshFolder(s.dir.path(), "trashed");
        QStringList files;
        for (int i = 0; i < Pages; ++i) {
            files.append(folder + QStringLiteral("/t%1.html").arg(i));
            writeBytes(files.last(), 100, 't');
        }
        double seconds = 0;
        if (peer) {
            QStringList arguments{QStringLiteral("trash")};
            arguments += files;
            const std::optional<double> run = runPeer(QStringLiteral("gio"), arguments);
            if (!run) {
                state.SkipWithError("gio trash failed");
                return;
            }
            seconds = *run;
        } else {
            const auto start = Clock::now();
            for (const QString &file : files) {
                if (!vm::common::moveToTrash(file)) {
                    state.SkipWithError("the trash refused a file");
                    return;
                }
            }
            seconds = since(start);
        }
        state.SetIterationTime(seconds);
    }
}

// ---- The image index --------------------------------------------------------------------------

void indexEngine(benchmark::State &state)
{
    Sources &s = sources();
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto pictures = vm::workspace::readIndexPictures(s.picturesFolder(), s.pictures);
        // The count is compared first, so first() is not reached with an empty list. The width
        // must be 1 because every picture is the one-pixel GIF.
        if (pictures.size() != Pictures || pictures.first().width != 1) {
            state.SkipWithError("a wrong size");
            return;
        }
        // Building the pages belongs to the timed work, so the clock is read only after it.
        // DoNotOptimize keeps the otherwise unused result from being optimised away.
        benchmark::DoNotOptimize(
            vm::workspace::imageIndexPages(pictures, s.picturesFolder(), 1920, 64000, {}));
        state.SetIterationTime(since(start));
    }
}

void indexPeer(benchmark::State &state)
{
    Sources &s = sources();
    QStringList arguments{QStringLiteral("-ping"), QStringLiteral("-format"),
                          QStringLiteral("%w %h\n")};
    for (const QString &name : s.pictures)
        arguments.append(s.picturesFolder() + u'/' + name);
    for (auto _ : state) {
        // runPeer would throw away the standard output, which is needed below to check the sizes,
        // so the process is set up here and only its error stream is discarded.
        QProcess process;
        process.setStandardErrorFile(QProcess::nullDevice());
        const std::optional<double> seconds =
            bench::timedRun(process, QStringLiteral("identify"), arguments);
        // The format prints one line per picture, "1 1" for a one-pixel image, so a complete run
        // has exactly 2,000 of them. The count is taken after the time was measured and adds
        // nothing to it.
        if (!seconds || process.readAllStandardOutput().count("1 1\n") != Pictures) {
            state.SkipWithError("identify failed");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

void summary(const bench::TimingReporter &r)
{
    // The names in ours and peer must be spelled as main registers them, because the reporter is
    // asked for the times by name.
    const struct {
        const char *job;
        const char *ours;
        const char *peer;
        const char *peerName;
    } rows[] = {
        {"copy 500 pages of 20 KB", "Copy500/engine", "Copy500/cp", "cp"},
        {"copy one 1 GB file", "Copy1GB/engine", "Copy1GB/cp", "cp"},
        {"move both to a tmpfs", "MoveAway/engine", "MoveAway/mv", "mv"},
        {"500 files to the trash", "Trash500/engine", "Trash500/gio", "gio trash"},
        {"image index of 2,000 pictures", "ImageIndex2000/engine", "ImageIndex2000/identify",
         "identify -ping"},
    };
    std::printf("\n%-32s %12s %12s  %-16s %10s\n", "job", "ours (ms)", "peer (ms)", "peer",
                "ours/peer");
    for (const auto &row : rows) {
        const auto ours = r.milliseconds(row.ours);
        const auto peer = r.milliseconds(row.peer);
        // The widths of 32 and 16 here repeat those of the header line, so a change to one needs
        // the same change in the other.
        std::printf("%-32s", row.job);
        bench::printCell(ours, 1);
        bench::printCell(peer, 1);
        std::printf("  %-16s", row.peerName);
        // Below 1 the engine is the faster one: 50 ms beside the peer's 100 ms gives 0.5.
        bench::printCell(bench::ratio(ours, peer), 2, 10);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Manual time is needed because the iterations also clear folders, sync the disk and move
    // files back. The fixed counts keep the library from choosing its own, which matters when one
    // iteration handles a gigabyte.
    const auto add = [](const char *name, auto fn, int iterations) {
        benchmark::RegisterBenchmark(name, fn)
            ->UseManualTime()
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
    };
    add(
        "Copy500/engine", [](benchmark::State &st) { copyEngine(st, false); }, 5);
    add(
        "Copy500/cp", [](benchmark::State &st) { copyPeer(st, false); }, 5);
    add(
        "Copy1GB/engine", [](benchmark::State &st) { copyEngine(st, true); }, 2);
    add(
        "Copy1GB/cp", [](benchmark::State &st) { copyPeer(st, true); }, 2);
    add(
        "MoveAway/engine", [](benchmark::State &st) { moveTimed(st, false); }, 2);
    add(
        "MoveAway/mv", [](benchmark::State &st) { moveTimed(st, true); }, 2);
    add(
        "Trash500/engine", [](benchmark::State &st) { trashTimed(st, false); }, 3);
    add(
        "Trash500/gio", [](benchmark::State &st) { trashTimed(st, true); }, 3);
    // The counts of a pair may differ, 10 here and 3 for identify, since the times compared are
    // per iteration.
    add(
        "ImageIndex2000/engine", [](benchmark::State &st) { indexEngine(st); }, 10);
    add(
        "ImageIndex2000/identify", [](benchmark::State &st) { indexPeer(st); }, 3);
    return bench::runWithSummary(argc, argv, summary);
}
