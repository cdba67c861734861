// The table builder on a table of 10,000 rows by 8 cells (about 2 MB), next to pandoc in the
// same run:
// - read back and written again: the markup decoded, read into the table model
//   (`parseTableMarkup`), written by the generator (`buildTableMarkup`) and encoded, beside
//   `pandoc -f html -t html` on the same markup;
// - Text to Table: the same cells as lines separated by commas, through the text conversion, the
//   importer and the generator, beside `pandoc -f csv -t html` on the same lines.
// pandoc runs as a whole process on a file; its start-up alone (an empty input) is measured too.
// The same passes on a table four times as long show that each is linear. The run ends with the
// throughput of each and the ratios.
#include "core/tags/TableModel.h"
#include "core/tags/TextToTable.h"

#include "PeerRun.h"
#include "TableData.h"
#include "TimingReporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using bench::printCell;
using bench::ratio;
using bench::TimingReporter;
using namespace vm::tags;

constexpr double Megabyte = 1024.0 * 1024.0;

// One table in its two forms, as markup and as comma-separated lines. The engine benchmarks keep
// references to these members, so a `Data` must outlive the run.
struct Data {
    QByteArray markup;
    QByteArray lines;
};

// Times the whole way from UTF-8 bytes through the model and back to UTF-8 bytes, so both
// conversions count, as they do for a peer that reads and writes bytes.
void readBackRun(benchmark::State &state, const QByteArray &markup)
{
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const QString text = QString::fromUtf8(markup);
        const auto parse = parseTableMarkup(text);
        if (!parse) {
            state.SkipWithError("the table was not read");
            return;
        }
        const QByteArray written = buildTableMarkup(parse->model, false, u"\t").toUtf8();
        benchmark::DoNotOptimize(written.constData());
        // Read before the scope closes, so freeing the text, the model and the result is not
        // timed.
        const auto ended = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ended - started).count());
    }
    // The throughput counts the bytes read, not those written, which keeps it comparable with
    // `pandocRun` on the same input.
    state.SetBytesProcessed(state.iterations() * markup.size());
}

// The lines are first turned into markup, that markup is parsed into the model, and the generator
// writes the final markup from it. All three steps are timed.
void textToTableRun(benchmark::State &state, const QByteArray &lines)
{
    TextToTableOptions options;
    // Has to match the separator in `lines`, which is also what pandoc's csv reader splits at.
    options.left = u',';
    options.header = true;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const QString text = QString::fromUtf8(lines);
        const auto markup = textToTableMarkup(text, options, false, u"\t");
        // The conversion returns a variant. When it holds something other than markup the pointer
        // is null and `parse` stays empty, so a failed conversion and a failed parse both end at
        // the check below.
        const auto *intermediate = std::get_if<QString>(&markup);
        const auto parse = intermediate ? parseTableMarkup(*intermediate) : std::nullopt;
        if (!parse) {
            state.SkipWithError("the lines gave no table");
            return;
        }
        const QByteArray written = buildTableMarkup(parse->model, true, u"\t").toUtf8();
        benchmark::DoNotOptimize(written.constData());
        const auto ended = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ended - started).count());
    }
    state.SetBytesProcessed(state.iterations() * lines.size());
}

// Starts a new pandoc process for each iteration, so its start-up is part of each time. `from` is
// pandoc's input format, and `bytes` is the input's size, used only for the throughput.
void pandocRun(benchmark::State &state, const QString &pandoc, const char *from,
               const QString &file, qint64 bytes)
{
    for (auto _ : state) {
        QProcess process;
        // The output is discarded by the system, so this process spends no time reading it from a
        // pipe.
        process.setStandardOutputFile(QProcess::nullDevice());
        const auto seconds = bench::timedRun(process, pandoc,
                                             {QStringLiteral("-f"), QString::fromLatin1(from),
                                              QStringLiteral("-t"), QStringLiteral("html"), file});
        if (!seconds) {
            state.SkipWithError("pandoc failed");
            return;
        }
        state.SetIterationTime(*seconds);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// False when the file cannot be opened or fewer bytes are taken than given. Empty `bytes` still
// succeed, as 0 equals 0, and leave an empty file behind.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Empty when the benchmark has no time or a time of zero, so there is no division by zero. For
// example, 2,097,152 bytes in 0.05 s are 2 MB / 0.05 = 40 MB/s.
std::optional<double> megabytesPerSecond(const TimingReporter &reporter, const std::string &name,
                                         qint64 bytes)
{
    const auto seconds = reporter.seconds(name);
    if (!seconds || *seconds <= 0)
        return std::nullopt;
    return double(bytes) / Megabyte / *seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Empty when pandoc is not on the search path. The engine's benchmarks then still run, and
    // only the peer ones are not registered.
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (pandoc.isEmpty())
        std::printf("pandoc is not installed (Debian package pandoc): that peer is not "
                    "measured\n");

    const Data table{bench::tableMarkup(), bench::tableLines()};
    // Four times the rows, for the "4x" passes. Only the engine gets this table, so it is never
    // written to a file.
    const Data longTable{bench::tableMarkup(4 * bench::TableRows),
                         bench::tableLines(4 * bench::TableRows)};
    // The folder and its files are deleted when this goes out of scope, so it has to stay in
    // `main` until the pandoc runs are over.
    QTemporaryDir folder;
    const QString markupFile = folder.filePath(QStringLiteral("table.html"));
    const QString linesFile = folder.filePath(QStringLiteral("table.csv"));
    const QString emptyFile = folder.filePath(QStringLiteral("empty.html"));
    if (!folder.isValid() || !writeFile(markupFile, table.markup) ||
        !writeFile(linesFile, table.lines) || !writeFile(emptyFile, {})) {
        std::fprintf(stderr, "cannot write the tables\n");
        return 1;
    }
    std::printf("table: %d rows of %d cells, markup %lld bytes, lines %lld bytes\n",
                bench::TableRows, bench::TableColumns, qint64(table.markup.size()),
                qint64(table.lines.size()));

    // `run` is copied into the benchmark but `bytes` is kept by reference, so pass only data that
    // lives as long as `main`, never a temporary.
    const auto engine = [](const char *name, auto run, const QByteArray &bytes) {
        benchmark::RegisterBenchmark(name,
                                     [run, &bytes](benchmark::State &state) { run(state, bytes); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    };
    engine("ReadBack/engine", readBackRun, table.markup);
    engine("ReadBack/engine-4x", readBackRun, longTable.markup);
    engine("TextToTable/engine", textToTableRun, table.lines);
    engine("TextToTable/engine-4x", textToTableRun, longTable.lines);
    if (!pandoc.isEmpty()) {
        // The inner lambda copies all it uses, as it runs long after this call has returned. Three
        // fixed iterations keep the slow process runs short.
        const auto peer = [&](const char *name, const char *from, const QString &file,
                              qint64 bytes) {
            benchmark::RegisterBenchmark(
                name, [=](benchmark::State &state) { pandocRun(state, pandoc, from, file, bytes); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        };
        // With 0 bytes this run has no throughput; the summary prints only its milliseconds.
        peer("Startup/pandoc", "html", emptyFile, 0);
        peer("ReadBack/pandoc", "html", markupFile, table.markup.size());
        peer("TextToTable/pandoc", "csv", linesFile, table.lines.size());
    }

    return bench::runWithSummary(argc, argv, [&](const TimingReporter &reporter) {
        std::printf("\n%-12s %12s %12s %12s %12s %12s\n", "pass", "engine MB/s", "pandoc MB/s",
                    "ratio", "4x time", "pandoc ms");
        // Each `pass` is the first part of the registered names: "ReadBack" finds
        // "ReadBack/engine", "ReadBack/engine-4x" and "ReadBack/pandoc". A renamed benchmark must
        // be renamed here too.
        const struct {
            const char *pass;
            qint64 bytes;
        } passes[] = {{"ReadBack", table.markup.size()}, {"TextToTable", table.lines.size()}};
        for (const auto &p : passes) {
            const std::string name = p.pass;
            const auto ours = megabytesPerSecond(reporter, name + "/engine", p.bytes);
            const auto theirs = megabytesPerSecond(reporter, name + "/pandoc", p.bytes);
            std::printf("%-12s", p.pass);
            printCell(ours, 1);
            printCell(theirs, 2);
            // Engine over pandoc, so above 1 the engine is faster: 40 MB/s against 2 MB/s gives
            // 20.
            printCell(ratio(ours, theirs), 1);
            // How much longer four times the table takes: 4 for a linear pass.
            printCell(
                ratio(reporter.seconds(name + "/engine-4x"), reporter.seconds(name + "/engine")),
                2);
            // The whole process time, start-up included; the line after the table gives the
            // start-up to set against it.
            printCell(reporter.milliseconds(name + "/pandoc"), 0);
            std::printf("\n");
        }
        std::printf("pandoc start-up alone: ");
        printCell(reporter.milliseconds("Startup/pandoc"), 0);
        std::printf(" ms\n");
    });
}
