// The text commands of the Edit menu and the "Scripts" page (Change Case, Tag Case, Remove
// Linespaces, Remove Comments, Remove Indents, the Perl marks, Text Only) on pages of 5 and
// 50 MB, next to peers doing the closest job on the same file in the same run:
// - the engine's function on the page's text in memory (its peak heap allocation kept), and
//   `vellumark-cli transform` as a whole process (reading, the work, writing to a pipe);
// - GNU sed for the case and the Perl marks, and for the line commands beside `cat -s`;
//   html-minifier-terser (npm) --remove-comments and --collapse-whitespace; tidy with upper-case
//   tags and attributes; html2text for Text Only. Their output goes to /dev/null.
// Then the engine alone on inputs that stress its single pass: 100,000 comments and no
// script, 100,000 unclosed "<", 100,000 "{{" and a page of 10 MB on one line.
// Each is timed as the fastest of a few runs; a peer that is not installed shows a dash.
//
//   bench_text_transforms [--quick]   (--quick: the 5 MB page only, one run each)
#include "AllocationPeak.h"
#include "PageWriter.h"
#include "PeerRun.h"

#include "core/tags/TextTransforms.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using namespace vm;

// A double, so that dividing byte counts by it keeps the fraction.
constexpr double MB = 1024.0 * 1024.0;

// One page in the two forms the runs need: `text` for the engine in memory and `path` for the
// programs that read a file. The stress inputs leave `path` empty, as only the engine runs on
// them.
struct Input {
    QString label;
    QString text; // CR LF line breaks
    // Length as UTF-8, not the count of UTF-16 units in `text`. Engine and peer rates are both
    // worked out from it, so they can be compared.
    qint64 bytes = 0;
    QString path;
};

// `name` does more than label a row: peersOf() compares it with its own strings and hands it to
// vellumark-cli as the action, so a renamed entry must be changed there too. `run` returns the
// length of what was produced.
struct Transform {
    const char *name;
    const char *action; // of vellumark-cli transform
    std::function<qsizetype(const QString &text)> run;
};

std::vector<Transform> transforms()
{
    using namespace vm::tags;
    // An absent edit means there was nothing to change and counts as 0, so a length is never
    // negative.
    const auto size = [](const std::optional<workspace::TextEdit> &edit) {
        return edit ? edit->inserted.size() : qsizetype(0);
    };
    // The two case commands work on a selection, so they are given the whole text, from 0 to its
    // size. Positions are cast to int, which the largest page here (50 MB) fits with ample room.
    return {
        {"upper", "upper",
         [size](const QString &t) {
             return size(changeSelectionCase(t, 0, int(t.size()), CaseMode::Upper));
         }},
        {"sentence", "sentence",
         [size](const QString &t) {
             return size(changeSelectionCase(t, 0, int(t.size()), CaseMode::Sentence));
         }},
        {"tags-upper", "tags-upper",
         [size](const QString &t) { return size(setTagCase(t, true, 0, 0)); }},
        {"remove-linespaces", "remove-linespaces",
         [size](const QString &t) { return size(removeLinespaces(t, 0, 0)); }},
        {"remove-comments", "remove-comments",
         [size](const QString &t) { return size(removeComments(t, 0, 0)); }},
        {"remove-indents", "remove-indents",
         [size](const QString &t) { return size(removeIndents(t, 0, 0)); }},
        {"perl-comment", "perl-comment",
         [size](const QString &t) { return size(perlCommentLines(t, 0, lineCount(t) - 1, 0, 0)); }},
        {"text-only", "text-only", [](const QString &t) { return textOnly(t).size(); }},
    };
}

// ---- Process runs -------------------------------------------------------------------------------

struct Timing {
    // Wall time of one run, or of the fastest of several.
    double seconds = 0;
    // Heap allocation for the engine but resident size of the whole process for a peer, so the two
    // kinds of figure do not measure the same thing.
    double peakMb = 0;
};

std::optional<Timing> runPeer(const QString &program, const QStringList &arguments,
                              int highestGoodStatus, const QString &folder)
{
    // Output goes to /dev/null, so no peer pays for writing a result to disk. An exit status up to
    // `highestGoodStatus` is accepted.
    const std::optional<bench::Waited> child = bench::runFromFreshCopy(
        program, arguments, highestGoodStatus, u"/dev/null"_s, folder + u"/peer.run"_s);
    if (!child)
        return std::nullopt;
    // The peak arrives in KB: 51200 becomes 50.0 MB.
    return Timing{child->seconds, double(child->peakKb) / 1024.0};
}

std::optional<Timing> fastestPeer(int runs, const QString &program, const QStringList &arguments,
                                  int highestGoodStatus, const QString &folder)
{
    std::optional<Timing> best;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Timing> t = runPeer(program, arguments, highestGoodStatus, folder);
        // One failed run discards the earlier good ones too, and the caller then prints dashes
        // instead of a time from a partial set.
        if (!t)
            return std::nullopt;
        if (!best || t->seconds < best->seconds)
            best = Timing{t->seconds, std::max(best ? best->peakMb : 0, t->peakMb)};
    }
    return best;
}

Timing fastestEngine(int runs, const Transform &transform, const QString &text)
{
    // The huge starting time makes the first run replace it; `runs` must therefore be at least 1.
    Timing best{1e30, 0};
    for (int i = 0; i < runs; ++i) {
        // The peak is reset before the clock starts and read after it stops, so that neither adds
        // to the time. The edit or text produced is destroyed inside `run`, so freeing it is part
        // of the time.
        bench::allocation::startPeak();
        const auto started = std::chrono::steady_clock::now();
        const qsizetype produced = transform.run(text);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double peak = double(bench::allocation::peakSinceStart()) / MB;
        // A length is never negative, so this prints nothing; it makes use of the result, so that
        // the work has a visible purpose.
        if (produced < 0)
            std::printf("?");
        // Time and peak are kept independently: runs of 0.20 s with 100 MB and 0.18 s with 90 MB
        // give 0.18 s and 100 MB.
        best.seconds = std::min(best.seconds, seconds);
        best.peakMb = std::max(best.peakMb, peak);
    }
    return best;
}

// ---- Peers --------------------------------------------------------------------------------------

QString cli()
{
    // The program next to this one wins over the path fixed at build time, which is returned
    // without a check that it exists.
    const QString beside = QCoreApplication::applicationDirPath() + u"/vellumark-cli"_s;
    return QFileInfo::exists(beside) ? beside : QStringLiteral(VELLUMARK_CLI_PATH);
}

QString htmlMinifier()
{
    // The variable names the folder that holds node_modules. When set, it is final: no other place
    // is tried, even if the program is not there.
    if (const QByteArray set = qgetenv("VELLUMARK_HTML_MINIFIER"); !set.isEmpty())
        return QString::fromLocal8Bit(set) + u"/node_modules/.bin/html-minifier-terser"_s;
    // Unset and empty are treated alike, and both fall back to .cache in the home folder.
    QString cache = QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"));
    if (cache.isEmpty())
        cache = QDir::homePath() + u"/.cache"_s;
    const QString installed =
        cache + u"/vellumark/html-minifier-terser/node_modules/.bin/html-minifier-terser"_s;
    if (QFileInfo(installed).isExecutable())
        return installed;
    // Empty when nothing is found on the PATH either, which main() shows as a row of dashes.
    return QStandardPaths::findExecutable(u"html-minifier-terser"_s);
}

// An empty `program` means not installed. The arguments are a function because the page's path is
// only known when the row is run.
struct Peer {
    QString name;
    QString program;
    std::function<QStringList(const Input &)> arguments;
    int highestGoodStatus = 0;
};

// The peers of each transform, by its name.
std::vector<Peer> peersOf(const std::string &transform, int lines)
{
    const QString sed = QStandardPaths::findExecutable(u"sed"_s);
    const QString cat = QStandardPaths::findExecutable(u"cat"_s);
    const QString tidy = QStandardPaths::findExecutable(u"tidy"_s);
    const QString html2text = QStandardPaths::findExecutable(u"html2text"_s);
    const QString minifier = htmlMinifier();
    // The options are captured by value, since the returned function is called after peersOf() has
    // returned. The page's path goes last.
    const auto with = [](QStringList before) {
        return [before](const Input &in) { return before + QStringList{in.path}; };
    };
    std::vector<Peer> peers;
    const auto add = [&peers](const QString &name, const QString &program,
                              std::function<QStringList(const Input &)> arguments,
                              int highest = 0) {
        peers.push_back({name, program, std::move(arguments), highest});
    };
    if (transform == "upper")
        add(u"sed \\U"_s, sed, with({u"s/.*/\\U&/"_s}));
    if (transform == "sentence")
        add(u"sed \\L\\u"_s, sed, with({u"1s/^\\(.\\)\\(.*\\)/\\u\\1\\L\\2/;2,$s/.*/\\L&/"_s}));
    // Status 2 is accepted because tidy exits with 1 for warnings and 2 for errors in the page,
    // which do not count as a failed run here.
    if (transform == "tags-upper")
        add(u"tidy upper"_s, tidy,
            with({u"-q"_s, u"--uppercase-tags"_s, u"yes"_s, u"--uppercase-attributes"_s, u"yes"_s,
                  u"--show-warnings"_s, u"no"_s, u"--show-errors"_s, u"0"_s}),
            2);
    if (transform == "remove-linespaces") {
        add(u"cat -s"_s, cat, with({u"-s"_s}));
        // The pages end lines with CR LF and sed strips only the LF, so a blank line still holds a
        // CR; without the optional \r the pattern would miss it.
        add(u"sed /^$/d"_s, sed, with({u"/^\\r\\?$/d"_s}));
        add(u"minifier collapse"_s, minifier, with({u"--collapse-whitespace"_s}));
    }
    if (transform == "remove-comments")
        add(u"minifier comments"_s, minifier, with({u"--remove-comments"_s}));
    if (transform == "remove-indents") {
        add(u"sed s/^[ \\t]*//"_s, sed, with({u"s/^[ \\t]*//"_s}));
        add(u"minifier collapse"_s, minifier, with({u"--collapse-whitespace"_s}));
    }
    if (transform == "perl-comment")
        add(u"sed s/^/#/"_s, sed, with({u"s/^/#/"_s}));
    if (transform == "text-only")
        add(u"html2text"_s, html2text, with({u"-utf8"_s}));
    const QString action = QString::fromStdString(transform);
    // Added for every transform, so each has at least this row. `action` and `lines` are captured
    // by value because the function outlives this call.
    add(
        u"vellumark-cli"_s, cli(),
        [action, lines](const Input &in) {
            QStringList a{u"transform"_s, action};
            // The command line counts lines from 1 while the engine call counts from 0: for 1200
            // lines "1-1200" here covers the same lines as 0 to 1199 there.
            if (action.startsWith(u"perl"))
                a += {u"--lines"_s, u"1-%1"_s.arg(lines)};
            return a + QStringList{in.path};
        },
        1); // 1: nothing to change
    return peers;
}

// ---- Inputs -------------------------------------------------------------------------------------

bool writeInput(const QTemporaryDir &dir, Input &input, const QByteArray &bytes)
{
    // Decoded from the very bytes written below, so engine and peers work on the same page.
    input.text = QString::fromUtf8(bytes);
    input.bytes = bytes.size();
    input.path = dir.filePath(input.label + u".html"_s);
    QFile file(input.path);
    // A short write counts as failure. The file is closed when `file` goes out of scope, so the
    // page is complete on disk before any peer opens it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// `count` copies of `piece` inside a body, lines of CR LF.
QByteArray repeated(const QByteArray &piece, int count)
{
    QByteArray page = "<html>\r\n<body>\r\n";
    // The opening and closing lines take 34 bytes, within the 64 spare, so adding the pieces never
    // reallocates.
    page.reserve(piece.size() * count + 64);
    for (int i = 0; i < count; ++i)
        page += piece;
    return page + "</body>\r\n</html>\r\n";
}

// Writes one space and then `width` characters, so widths passed here have to match those in the
// heading lines.
void printCell(std::optional<double> value, int decimals, int width)
{
    if (value)
        std::printf(" %*.*f", width, decimals, *value);
    else
        std::printf(" %*s", width, "-");
}

} // namespace

int main(int argc, char **argv)
{
    // Must come first: a process started with this option only serves as the peer runner, and
    // should not build the pages or start the benchmark itself.
    if (argc >= 4 && std::string(argv[1]) == bench::PeerRunOption)
        return bench::peerRunner(argc, argv);
    QCoreApplication app(argc, argv);
    const bool quick = app.arguments().contains(u"--quick"_s);
    // Removed with its contents when main() returns, so it has to outlive all the peer runs that
    // read pages from it.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }

    std::vector<Input> pages;
    for (const auto &[label, size] : std::vector<std::pair<QString, qint64>>{
             {u"5MB"_s, 5 * 1024 * 1024}, {u"50MB"_s, 50 * 1024 * 1024}}) {
        if (quick && label == u"50MB")
            continue;
        Input input;
        input.label = label;
        if (!writeInput(dir, input, bench::PageWriter(bench::PageLayout::commented()).page(size)))
            return 1;
        pages.push_back(std::move(input));
    }

    std::printf("Fastest of %s runs. MB/s of the page as a UTF-8 file (1 MB = 2^20 bytes); "
                "memory: the engine's peak heap allocation, a process's peak resident size; "
                "x engine: the peer's time as a multiple of the engine's.\n",
                quick ? "1" : "3 (2 at 50 MB)");
    std::printf("%-6s %-18s %-20s %9s %9s %10s %9s\n", "page", "transform", "program", "s", "MB/s",
                "memory MB", "x engine");
    const std::vector<Transform> all = transforms();
    for (const Input &page : pages) {
        // 20 MB merely separates the two sizes: 3 runs at 5 MB, 2 at 50 MB. The heading above
        // states these counts, so change them together.
        const int runs = quick ? 1 : (page.bytes > 20 * MB ? 2 : 3);
        const int lines = tags::lineCount(page.text);
        for (const Transform &t : all) {
            // Measured before the peers, because each peer's row divides its time by this one.
            const Timing engine = fastestEngine(runs, t, page.text);
            // Without a timing every figure is a dash. The engine's own row has no multiple; a
            // peer taking 2.0 s against the engine's 0.5 s shows 4.0.
            const auto row = [&](const QString &program, std::optional<Timing> timing, bool peer) {
                std::printf("%-6s %-18s %-20s", qPrintable(page.label), t.name,
                            qPrintable(program));
                printCell(timing ? std::optional<double>(timing->seconds) : std::nullopt, 3, 9);
                printCell(timing ? std::optional<double>(double(page.bytes) / MB / timing->seconds)
                                 : std::nullopt,
                          1, 9);
                printCell(timing ? std::optional<double>(timing->peakMb) : std::nullopt, 1, 10);
                printCell(peer && timing ? std::optional<double>(timing->seconds / engine.seconds)
                                         : std::nullopt,
                          1, 9);
                std::printf("\n");
                // Peers can take long, so each finished row is pushed out at once, even into a
                // pipe.
                std::fflush(stdout);
            };
            row(u"engine"_s, engine, false);
            for (const Peer &peer : peersOf(t.name, lines)) {
                if (peer.program.isEmpty()) {
                    row(peer.name, std::nullopt, true);
                    continue;
                }
                // A peer that fails gives the same dashes as one that is not installed, and the
                // remaining rows still run.
                row(peer.name,
                    fastestPeer(runs, peer.program, peer.arguments(page), peer.highestGoodStatus,
                                dir.path()),
                    true);
            }
        }
    }

    // The single pass on inputs that would make a rescanning walk quadratic.
    std::vector<Input> stress;
    const auto addStress = [&](const QString &label, const QByteArray &bytes) {
        Input input;
        input.label = label;
        input.text = QString::fromUtf8(bytes);
        input.bytes = bytes.size();
        stress.push_back(std::move(input));
    };
    addStress(u"100,000 comments, no script"_s,
              repeated("<p>a paragraph of text</p><!-- a comment of some length -->\r\n", 100000));
    // Each line is 24 bytes, 2.4 MB in all. Searching to the end of the page from every "<" would
    // read about 1.2 MB each time, some 120 billion characters in total, so a rescan would show as
    // a collapse in MB/s.
    addStress(u"100,000 unclosed \"<\""_s, repeated("if a < b then c, and d\r\n", 100000));
    addStress(u"100,000 unclosed \"{{\""_s, repeated("{{ a code that never ends\r\n", 100000));
    addStress(u"10 MB on one line"_s,
              bench::PageWriter(bench::PageLayout::minified()).page(10 * 1024 * 1024));
    std::printf("\nThe engine on inputs that stress its single pass (MB/s; compare with the "
                "pages above):\n%-30s",
                "input");
    for (const Transform &t : all)
        std::printf(" %11s", t.name);
    std::printf("\n");
    for (const Input &input : stress) {
        std::printf("%-30s", qPrintable(input.label));
        for (const Transform &t : all) {
            // The time is turned into a rate because the inputs differ in length; a walk that
            // stays linear keeps it in the range of the ordinary pages.
            const Timing engine = fastestEngine(quick ? 1 : 3, t, input.text);
            printCell(double(input.bytes) / MB / engine.seconds, 1, 11);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    // Failed or absent peers do not affect the exit status; only a missing folder or an unwritten
    // page ends the run with 1.
    return 0;
}
