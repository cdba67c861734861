// What publishing costs with every pass on (comments removed, tags in upper case, blank lines
// removed, compaction with wrapping at 80, replace codes, the folder's name changes): a 5 MB
// page, a 50 MB page and a site of 2,000 pages, each read, published and written by the engine
// (`publishFiles`), next to two peers on the same files in the same run, each on its closest
// passes:
// - minify-html (the npm package @minify-html/node), run by bench/minify_html_run.js, which
//   times inside node what the engine's run does: reading each page, the work and writing it;
// - HTML Tidy, upper-case tags, comments hidden, vertical space squeezed, wrapping at 80, as a
//   whole process run.
// It also measures the memory each needs: the engine's peak heap allocation during its run, the
// peers' peak resident size as processes (getrusage of each child) less that of a run on an
// empty page. The run ends with the throughput and memory of each and the ratios.
#include "core/publish/PublishFiles.h"

#include "AllocationPeak.h"
#include "PageFiles.h"
#include "PageWriter.h"
#include "PeerRun.h"
#include "TimingReporter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vm::publish;
using bench::printCell;
using bench::ratio;
using bench::TimingReporter;

constexpr qint64 Megabyte = 1024 * 1024;
constexpr int SitePages = 2000;

// The runs on the 5 MB page are repeated for at least this long; those on the 50 MB page and
// the site are made this many times.
constexpr double SmallMinSeconds = 1.0;
constexpr int BigRuns = 2;

// ---- The input --------------------------------------------------------------------------------

// One thing to publish: a page or the pages of a site, as files.
struct Input {
    const char *label;
    QStringList files;
    qint64 bytes = 0;           // of all its files
    qint64 largestFile = 0;     // the memory is set beside this
    std::vector<QString> texts; // the pages decoded, with CR LF line breaks, for the passes alone
};

// The benchmarks' page with a comment every 15 lines or so, whose author and date are replace
// codes: "{{author}}" once a chapter and "{{mmmm yyyy}}" once a chapter.
QByteArray pageWithCodes(qint64 size)
{
    QByteArray page = bench::PageWriter(bench::PageLayout::commented()).page(size);
    page.replace("Zoë Müller", "{{author}}");
    page.replace(" août 2024</p>", " {{mmmm yyyy}}</p>");
    return page;
}

// The pages of the site: 2,000 of 4 to 32 KB, in a folder of their own.
qint64 sitePageSize(int index)
{
    return 4 * 1024 + qint64((index * 37) % 29) * 1024;
}

bool addFile(Input &input, const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    input.files.append(path);
    input.bytes += bytes.size();
    input.largestFile = std::max(input.largestFile, qint64(bytes.size()));
    // The pages have CR LF line breaks already, as the engine holds a page.
    input.texts.push_back(QString::fromUtf8(bytes));
    return true;
}

// ---- The engine -------------------------------------------------------------------------------

// Every pass on: comments, upper-case tags, blank lines, compaction with wrapping at 80, two
// replace codes (a user code and a date) and the name changes of the publish folder, which turn
// every ".html" into ".htm".
PublishOptions everyPass(const QString &publishTo)
{
    PublishOptions options;
    options.publishTo = publishTo;
    options.matchFolder = QStringLiteral("/srv/www/site");
    options.removeComments = true;
    options.tagCase = TagCase::Upper;
    options.removeBlankLines = true;
    options.compact = true;
    options.wrap = true;
    options.lineLength = 80;
    options.codes = {{QStringLiteral("author"), QStringLiteral("Zoë Müller")},
                     {QString::fromLatin1(NameChangeRules), QStringLiteral("[[site]]*htm")}};
    options.now = QDateTime(QDate(2024, 8, 12), QTime(9, 30));
    options.locale = QLocale(QLocale::French, QLocale::France);
    return options;
}

// The most memory a benchmark's runs needed, in bytes, by benchmark name.
std::map<std::string, double> g_memory;
// The whole process time of a peer whose benchmark is timed inside it, by benchmark name.
std::map<std::string, double> g_processSeconds;

void recordMemory(const std::string &name, double bytes)
{
    double &most = g_memory[name];
    most = std::max(most, bytes);
}

// publishFiles over the input's files into `folder`, timed as a whole; its peak allocation kept.
void publishRun(benchmark::State &state, const std::string &name, const Input &input,
                const QString &folder)
{
    const PublishOptions options = everyPass(folder);
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        bench::allocation::startPeak();
        const PublishOutcome outcome = publishFiles(input.files, options);
        const double peak = double(bench::allocation::peakSinceStart());
        const auto ended = std::chrono::steady_clock::now();
        if (!outcome.failures.isEmpty() || outcome.published.size() != input.files.size()) {
            state.SkipWithError(outcome.failures.isEmpty()
                                    ? "not every page was published"
                                    : qPrintable(outcome.failures.first().message));
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(ended - started).count());
        recordMemory(name, peak);
    }
    state.SetBytesProcessed(state.iterations() * input.bytes);
}

// The passes alone (publishText) on the decoded pages: no reading, decoding or writing.
void passesRun(benchmark::State &state, const std::string &name, const Input &input)
{
    const PublishOptions options = everyPass(QStringLiteral("/srv/www/site"));
    const QString fileName = QStringLiteral("page.html");
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        bench::allocation::startPeak();
        for (const QString &text : input.texts) {
            const PublishedText page = publishText(text, fileName, options.publishTo, options);
            benchmark::DoNotOptimize(page.text.constData());
            if (page.codeError) {
                state.SkipWithError(qPrintable(*page.codeError));
                return;
            }
        }
        const double peak = double(bench::allocation::peakSinceStart());
        const auto ended = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(ended - started).count());
        recordMemory(name, peak);
    }
    state.SetBytesProcessed(state.iterations() * input.bytes);
}

// ---- The peers --------------------------------------------------------------------------------

// One process run, as wait4 tells it.
struct ChildRun {
    double seconds = 0;   // from its start to its exit
    double peakBytes = 0; // its largest resident size
    QByteArray output;    // its standard output
};

// Runs `program` with `arguments` from a fresh copy of this program, its standard output into
// `outputPath` (then read back). None, with a message, when it cannot start, is killed or exits
// above `highestGoodStatus`.
std::optional<ChildRun> runChild(const QString &program, const QStringList &arguments,
                                 int highestGoodStatus, const QString &outputPath)
{
    int status = -1;
    const std::optional<bench::Waited> child =
        bench::runFromFreshCopy(program, arguments, highestGoodStatus, outputPath,
                                outputPath + QStringLiteral(".run"), &status);
    if (!child) {
        std::fprintf(stderr, "%s failed (status %d)\n", qPrintable(program), status);
        return std::nullopt;
    }
    ChildRun run;
    run.seconds = child->seconds;
    run.peakBytes = double(child->peakKb) * 1024.0;
    QFile out(outputPath);
    if (out.open(QIODevice::ReadOnly))
        run.output = out.readAll();
    return run;
}

// A peer as the benchmark runs it.
struct Peer {
    const char *name;
    const char *commandLine; // as the summary shows it
    QString program;
    // The arguments of a run on `files` writing into `folder`; its standard output goes to
    // `outputPath`.
    std::function<QStringList(const QStringList &files, const QString &folder)> arguments;
    int highestGoodStatus = 0;
    bool timesItself = false; // its output's first word is the time of its work, in seconds
};

void peerRun(benchmark::State &state, const std::string &name, const Peer &peer, const Input &input,
             const QString &folder)
{
    const QStringList arguments = peer.arguments(input.files, folder);
    const QString outputPath = folder + QStringLiteral("/stdout.txt");
    for (auto _ : state) {
        const std::optional<ChildRun> run =
            runChild(peer.program, arguments, peer.highestGoodStatus, outputPath);
        if (!run) {
            state.SkipWithError((std::string(peer.name) + " failed").c_str());
            return;
        }
        double seconds = run->seconds;
        if (peer.timesItself) {
            bool number = false;
            seconds = run->output.split(' ').value(0).toDouble(&number);
            if (!number) {
                state.SkipWithError((std::string(peer.name) + " printed no time").c_str());
                return;
            }
            double &process = g_processSeconds[name];
            process = process == 0 ? run->seconds : std::min(process, run->seconds);
        }
        state.SetIterationTime(seconds);
        recordMemory(name, run->peakBytes);
    }
    state.SetBytesProcessed(state.iterations() * input.bytes);
}

// The folder npm installed @minify-html/node into: $VELLUMARK_MINIFY_HTML, else the user's
// cache folder, where tools/install-deps.sh --bench puts it.
QString minifyHtmlFolder()
{
    if (const QByteArray set = qgetenv("VELLUMARK_MINIFY_HTML"); !set.isEmpty())
        return QString::fromLocal8Bit(set);
    QString cache = QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"));
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/vellumark/minify-html");
}

// The node script beside this program, else in the source tree it was built from.
QString minifyHtmlScript()
{
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/minify_html_run.js");
    if (QFileInfo::exists(beside))
        return beside;
    return QString::fromUtf8(VELLUMARK_BENCH_SOURCE_DIR) + QStringLiteral("/minify_html_run.js");
}

// ---- The summary ------------------------------------------------------------------------------

std::string benchmarkName(const char *program, const Input &input)
{
    return std::string(program) + '/' + input.label;
}

std::optional<double> memoryOf(const std::string &name)
{
    if (const auto found = g_memory.find(name); found != g_memory.end())
        return found->second;
    return std::nullopt;
}

void printSummary(const TimingReporter &reporter, const std::vector<Input> &inputs,
                  const std::vector<const Peer *> &peers)
{
    constexpr double MB = double(Megabyte);
    std::printf("\nStart-up, one run on an empty page:");
    for (const Peer *peer : peers) {
        const std::string name = std::string("Startup/") + peer->name;
        const std::optional<double> seconds = reporter.seconds(name);
        const std::optional<double> memory = memoryOf(name);
        if (seconds && memory)
            std::printf(" %s %.1f ms and %.1f MB resident;", peer->name, *seconds * 1000.0,
                        *memory / MB);
        if (const auto found = g_processSeconds.find(name); found != g_processSeconds.end())
            std::printf(" (the whole node process %.1f ms);", found->second * 1000.0);
    }
    std::printf(
        "\nMB/s: of the input's files (1 MB = 2^20 bytes). memory MB: the engine's peak heap "
        "allocation during a run, a peer's peak resident size less that of its run on an empty "
        "page. x input: that memory as a multiple of the input's largest file. x peer: the "
        "engine's speed as a multiple of the peer's, and the peer's memory as a multiple of the "
        "engine's.\n");
    std::printf("%-6s %-20s %9s %9s %10s %8s %12s %10s\n", "input", "program", "s/run", "MB/s",
                "memory MB", "x input", "speed x peer", "mem x peer");
    for (const Input &input : inputs) {
        const std::optional<double> ours = reporter.seconds(benchmarkName("publish", input));
        const std::optional<double> ourMemory = memoryOf(benchmarkName("publish", input));
        const auto row = [&](const char *label, const std::string &name,
                             std::optional<double> seconds, std::optional<double> memory,
                             bool peer) {
            std::printf("%-6s %-20s", label, name.c_str());
            printCell(seconds, 3, 9);
            printCell(ratio(double(input.bytes) / MB, seconds), 1, 9);
            printCell(memory ? std::optional<double>(*memory / MB) : std::nullopt, 1, 10);
            printCell(ratio(memory, double(input.largestFile)), 2, 8);
            if (peer) {
                printCell(ratio(seconds, ours), 1, 12);
                printCell(ratio(memory, ourMemory), 2, 10);
            }
            std::printf("\n");
        };
        row(input.label, "vellumark publish", ours, ourMemory, false);
        row("", "  passes alone", reporter.seconds(benchmarkName("Passes", input)),
            memoryOf(benchmarkName("Passes", input)), false);
        for (const Peer *peer : peers) {
            std::optional<double> memory = memoryOf(benchmarkName(peer->name, input));
            const std::optional<double> baseline = memoryOf(std::string("Startup/") + peer->name);
            if (memory && baseline)
                memory = std::max(0.0, *memory - *baseline);
            row("", peer->name, reporter.seconds(benchmarkName(peer->name, input)), memory, true);
        }
    }
    std::printf("The site's %d pages are of 4 to 32 KB; its memory is set beside its largest "
                "page.\n",
                SitePages);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 3 && std::strcmp(argv[1], bench::PeerRunOption) == 0)
        return bench::peerRunner(argc, argv);
    QCoreApplication app(argc, argv);

    // The peers.
    const QString tidyPath = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    const QString nodePath = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString minifyHtml = minifyHtmlFolder();
    const QString script = minifyHtmlScript();
    // Its standard output is the published page (one after the other for the site); exit
    // status 1 and 2 are warnings and errors in the page, and it writes its page all the same.
    const Peer tidy{"tidy",
                    "tidy -q --hide-comments yes --uppercase-tags yes --uppercase-attributes yes "
                    "--indent no --vertical-space auto --wrap 80 --newline CRLF --tidy-mark no "
                    "--show-warnings no --show-info no --force-output yes --char-encoding utf8 "
                    "FILE... >OUT",
                    tidyPath,
                    [](const QStringList &files, const QString &) {
                        return QStringList{
                                   QStringLiteral("-q"),   QStringLiteral("--hide-comments"),
                                   QStringLiteral("yes"),  QStringLiteral("--uppercase-tags"),
                                   QStringLiteral("yes"),  QStringLiteral("--uppercase-attributes"),
                                   QStringLiteral("yes"),  QStringLiteral("--indent"),
                                   QStringLiteral("no"),   QStringLiteral("--vertical-space"),
                                   QStringLiteral("auto"), QStringLiteral("--wrap"),
                                   QStringLiteral("80"),   QStringLiteral("--newline"),
                                   QStringLiteral("CRLF"), QStringLiteral("--tidy-mark"),
                                   QStringLiteral("no"),   QStringLiteral("--show-warnings"),
                                   QStringLiteral("no"),   QStringLiteral("--show-info"),
                                   QStringLiteral("no"),   QStringLiteral("--force-output"),
                                   QStringLiteral("yes"),  QStringLiteral("--char-encoding"),
                                   QStringLiteral("utf8")} +
                               files;
                    },
                    2,
                    false};
    const Peer minify{"minify-html",
                      "node bench/minify_html_run.js DIR OUT FILE... (minify-html with "
                      "keep_closing_tags, keep_html_and_head_opening_tags, keep_ssi_comments, "
                      "preserve_brace_template_syntax)",
                      nodePath,
                      [&](const QStringList &files, const QString &folder) {
                          return QStringList{script, minifyHtml, folder} + files;
                      },
                      0,
                      true};
    std::vector<const Peer *> peers;
    if (nodePath.isEmpty())
        std::printf("node is not installed (Debian package nodejs): minify-html is not "
                    "measured\n");
    else if (!QFileInfo::exists(minifyHtml +
                                QStringLiteral("/node_modules/@minify-html/node/package.json")))
        std::printf("minify-html is not installed in %s (tools/install-deps.sh --bench installs it "
                    "with npm install --prefix %s @minify-html/node): that peer is not measured\n",
                    qPrintable(minifyHtml), qPrintable(minifyHtml));
    else if (!QFileInfo::exists(script))
        std::printf("%s is missing: minify-html is not measured\n", qPrintable(script));
    else
        peers.push_back(&minify);
    if (tidyPath.isEmpty())
        std::printf("tidy is not installed (Debian package tidy): that peer is not measured\n");
    else
        peers.push_back(&tidy);

    // The files.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const auto subfolder = [&folder](const QString &name) {
        const QString path = folder.filePath(name);
        QDir().mkpath(path);
        return path;
    };
    std::vector<Input> inputs(3);
    inputs[0].label = "5MB";
    inputs[1].label = "50MB";
    inputs[2].label = "site";
    const QString pages = subfolder(QStringLiteral("pages"));
    if (!addFile(inputs[0], pages + QStringLiteral("/page-5MB.html"),
                 pageWithCodes(5 * Megabyte)) ||
        !addFile(inputs[1], pages + QStringLiteral("/page-50MB.html"),
                 pageWithCodes(50 * Megabyte)))
        return 1;
    const QString site = subfolder(QStringLiteral("site"));
    for (int i = 0; i < SitePages; ++i)
        if (!addFile(inputs[2],
                     site + QStringLiteral("/page-%1.html").arg(i, 4, 10, QLatin1Char('0')),
                     pageWithCodes(sitePageSize(i))))
            return 1;
    Input empty;
    empty.label = "empty";
    if (!addFile(empty, pages + QStringLiteral("/empty.html"), {}))
        return 1;
    for (const Input &input : inputs)
        std::printf("%-5s %5lld file(s) %11lld bytes\n", input.label, qint64(input.files.size()),
                    input.bytes);

    // The benchmarks: each program writes into a folder of its own.
    const auto registered = [](benchmark::internal::Benchmark *run, std::size_t index) {
        run->UseManualTime()->Unit(benchmark::kMillisecond);
        if (index == 0)
            run->MinTime(SmallMinSeconds);
        else
            run->Iterations(BigRuns);
    };
    for (const Peer *peer : peers) {
        const QString out =
            subfolder(QStringLiteral("out-startup-%1").arg(QLatin1String(peer->name)));
        const std::string name = std::string("Startup/") + peer->name;
        benchmark::RegisterBenchmark(name.c_str(),
                                     [name, peer, &empty, out](benchmark::State &state) {
                                         peerRun(state, name, *peer, empty, out);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const Input &input = inputs[i];
        const QString out =
            subfolder(QStringLiteral("out-publish-%1").arg(QLatin1String(input.label)));
        const std::string publishName = benchmarkName("publish", input);
        registered(
            benchmark::RegisterBenchmark(publishName.c_str(),
                                         [publishName, &input, out](benchmark::State &state) {
                                             publishRun(state, publishName, input, out);
                                         }),
            i);
        const std::string passesName = benchmarkName("Passes", input);
        registered(benchmark::RegisterBenchmark(passesName.c_str(),
                                                [passesName, &input](benchmark::State &state) {
                                                    passesRun(state, passesName, input);
                                                }),
                   i);
        for (const Peer *peer : peers) {
            const QString peerOut =
                subfolder(QStringLiteral("out-%1-%2")
                              .arg(QLatin1String(peer->name), QLatin1String(input.label)));
            const std::string peerName = benchmarkName(peer->name, input);
            registered(benchmark::RegisterBenchmark(
                           peerName.c_str(),
                           [peerName, peer, &input, peerOut](benchmark::State &state) {
                               peerRun(state, peerName, *peer, input, peerOut);
                           }),
                       i);
        }
    }

    return bench::runWithSummary(
        argc, argv, [&](const TimingReporter &reporter) { printSummary(reporter, inputs, peers); });
}
