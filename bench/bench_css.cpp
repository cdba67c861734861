// Reading a style sheet into its parts and writing it back, on sheets of 5 MB and 50 MB (rules
// with many declarations, @media blocks, @font-face rules, browser hacks, strings and url()s
// holding ";" and "}", comments), next to two peers in the same run, each run by
// bench/css_peers_run.js and timed inside node after a warm-up:
// - postcss (Debian node-postcss): parse, then toString;
// - css-tree (Debian node-css-tree): parse, then generate (which drops comments and blanks, so
//   its text is not the sheet's). Its parse takes time that grows with the square of the sheet's
//   size on sheets with "filter: progid:..." hacks; a peer still running after 100 seconds is
//   stopped and its row says so, and a third sheet of 5 MB without those hacks ("5MB-np")
//   gives all three a figure.
// Ours is `parseStyleSheet` then `writeStyleSheet`, checked to give the text back byte for
// byte, timed as the median of runs over at least a second; its memory is the peak heap
// allocation of one run. The table gives MB/s, the peak memory, whether the text came back
// exactly and how many times longer than ours each peer took.
//
//   bench_css
#include "core/css/StyleSheet.h"

#include "AllocationPeak.h"
#include "PeerRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr qint64 Megabyte = 1024 * 1024;
// How long a peer may take on one sheet, its warm-up and timed runs together.
constexpr int PeerLimitSeconds = 100;

// A sheet of at least `bytes` bytes, the same every run; `progid` puts a "filter: progid:..."
// hack into every rule.
QString makeSheet(qint64 bytes, bool progid)
{
    const QString rule =
        QStringLiteral("/* section %1 */\n"
                       ".nav-%1 > li a:hover, #main-%1 .item[data-x=\"a;b}\"]::before {\n"
                       "\tcolor: #a0b1c2;\n"
                       "\tbackground: url(img/bg-%1.png) no-repeat 0 0;\n"
                       "\tfont-family: \"Helvetica Neue\", Arial, sans-serif;\n"
                       "\t*zoom: 1;\n"
                       "\t_height: 1px;\n"
                       "\twidth: 100px\\9;\n"
                       "%2"
                       "\tcontent: \"a ; b } c\";\n"
                       "\tmargin: 0 auto !important;\n"
                       "\t-webkit-transition: opacity .3s ease-in-out;\n"
                       "}\n"
                       "@media screen and (max-width: 600px) {\n"
                       "\t.col-%1 { float: none; width: 100%; }\n"
                       "\thtml>/**/body .hack-%1 { color: red }\n"
                       "}\n");
    const QString fontFace =
        QStringLiteral("@font-face {\n"
                       "\tfont-family: \"Font %1\";\n"
                       "\tsrc: url(\"fonts/f-%1.woff2\") format(\"woff2\"), url(fonts/f-%1.woff) "
                       "format(\"woff\");\n"
                       "}\n");
    const QString filter =
        QStringLiteral("\tfilter: progid:DXImageTransform.Microsoft.gradient(startColorstr="
                       "'#80000000', endColorstr='#80000000');\n");
    QString sheet;
    sheet.reserve(bytes + 4096);
    for (int n = 0; sheet.size() < bytes; ++n) {
        sheet += rule.arg(QString::number(n), progid ? filter : QString());
        if (n % 10 == 0)
            sheet += fontFace.arg(n);
    }
    return sheet;
}

struct Result {
    std::optional<double> seconds;
    std::optional<double> peakMb;
    bool exact = false;
    bool timedOut = false;
};

Result ours(const QString &sheet)
{
    Result r;
    bench::allocation::startPeak();
    {
        const vm::css::StyleSheet parsed = vm::css::parseStyleSheet(sheet);
        r.exact = vm::css::writeStyleSheet(parsed) == sheet;
    }
    r.peakMb = double(bench::allocation::peakSinceStart()) / Megabyte;
    std::vector<double> times;
    const auto begun = std::chrono::steady_clock::now();
    while (times.size() < 3 ||
           std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count() < 1.0) {
        const auto started = std::chrono::steady_clock::now();
        const QString written = vm::css::writeStyleSheet(vm::css::parseStyleSheet(sheet));
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (written.size() != sheet.size())
            r.exact = false;
    }
    std::sort(times.begin(), times.end());
    r.seconds = times[times.size() / 2];
    return r;
}

Result peer(const QString &node, const QString &script, const char *name, const QString &file)
{
    Result r;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NODE_PATH"), QStringLiteral("/usr/share/nodejs"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A peer that takes too long is stopped: its row says so.
    process.start(node, {script, QString::fromLatin1(name), file});
    if (!process.waitForStarted(-1))
        return r;
    if (!process.waitForFinished(PeerLimitSeconds * 1000)) {
        process.kill();
        process.waitForFinished(-1);
        r.timedOut = true;
        return r;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return r;
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 3)
        return r;
    r.seconds = fields[0].toDouble();
    r.exact = fields[1] == "1";
    r.peakMb = fields[2].toDouble();
    return r;
}

// The node script beside this program, else in the source tree it was built from.
QString peerScript()
{
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/css_peers_run.js");
    if (QFileInfo::exists(beside))
        return beside;
    return QStringLiteral(VELLUMARK_BENCH_SOURCE_DIR "/css_peers_run.js");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const bool havePostcss = QFileInfo::exists(QStringLiteral("/usr/share/nodejs/postcss"));
    const bool haveCssTree = QFileInfo::exists(QStringLiteral("/usr/share/nodejs/css-tree"));
    if (node.isEmpty())
        std::printf("node is not installed (Debian package nodejs): the peers are not measured\n");
    if (!havePostcss)
        std::printf("postcss is not installed (Debian package node-postcss): not measured\n");
    if (!haveCssTree)
        std::printf("css-tree is not installed (Debian package node-css-tree): not measured\n");
    QTemporaryDir dir;
    std::printf("%-6s %-10s %10s %9s %10s %6s %10s\n", "sheet", "program", "s/run", "MB/s",
                "peak MB", "exact", "x ours");
    const struct {
        const char *label;
        qint64 size;
        bool progid;
    } sheets[] = {{"5MB", 5 * Megabyte, true},
                  {"50MB", 50 * Megabyte, true},
                  {"5MB-np", 5 * Megabyte, false}};
    for (const auto &[label, size, progid] : sheets) {
        const QString sheet = makeSheet(size, progid);
        const QString file = dir.filePath(QStringLiteral("sheet.css"));
        {
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly) || f.write(sheet.toUtf8()) < 0)
                return 1;
        }
        const double mb = double(sheet.toUtf8().size()) / Megabyte;
        const Result mine = ours(sheet);
        const auto row = [&](const char *name, const Result &r) {
            std::printf("%-6s %-10s", label, name);
            if (r.timedOut) {
                std::printf("   stopped after %d s\n", PeerLimitSeconds);
                return;
            }
            bench::printCell(r.seconds, 4, 10);
            bench::printCell(bench::ratio(mb, r.seconds), 1, 9);
            bench::printCell(r.peakMb, 1, 10);
            std::printf(" %6s", r.seconds ? (r.exact ? "yes" : "no") : "-");
            bench::printCell(bench::ratio(r.seconds, mine.seconds), 2, 10);
            std::printf("\n");
        };
        row("vellumark", mine);
        if (!node.isEmpty() && havePostcss)
            row("postcss", peer(node, peerScript(), "postcss", file));
        if (!node.isEmpty() && haveCssTree)
            row("css-tree", peer(node, peerScript(), "csstree", file));
    }
    return 0;
}
