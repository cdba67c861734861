// Global replace and the analysis as whole vellumark-cli runs over a site of 2,000 pages (5 to
// 50 KB, CR LF and LF pages side by side, the text replaced in every tenth), next to peers
// doing the same job on the same files in the same run:
// - replace: `vellumark-cli replace` beside `sed -i` and `sd -s`, each on a fresh copy of the
//   site; the run checks that vellumark-cli left the pages without a match untouched (their
//   modification times); and a run where every page matches, beside `sed -i` followed by `sync`
//   (vellumark-cli makes each page it writes durable);
// - Find All: `vellumark-cli replace --find-only` beside `rg --count-matches -F` and `rg -j1`;
// - analyse: `vellumark-cli analyse` of every page beside `linkchecker` over the site's pages
//   from its index (local files, no external checks), which must find every page and link;
//   linkchecker takes minutes over the site, so it runs once;
// - linear: the MB/s of analyse and of replace on single pages of 5 and 50 MB with 200,000
//   links and anchors, and on one of 50 MB with 2,000,000.
// Each is timed as the fastest of three runs. A peer that is not installed, or that fails,
// shows a dash. The site's folder can be read by every user: linkchecker run by root reads the
// pages as another user. The peak memory of the replace in every page is shown for 500 pages
// and for all of them.
//
//   bench_replace [--quick]   (--quick: one run each, a site of 400 pages)
#include "PeerRun.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

constexpr char Find[] = "<font>old</font>";
constexpr char With[] = "<span>new</span>";

QString cli()
{
    const QString beside = QCoreApplication::applicationDirPath() + u"/vellumark-cli"_s;
    return QFileInfo::exists(beside) ? beside : QStringLiteral(VELLUMARK_CLI_PATH);
}

QString peer(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Page `index` of `pages`: 5 to 50 KB, linking to its neighbours and a picture, with anchors.
QByteArray sitePage(int index, int pages, bool everyOneMatches)
{
    const QByteArray lineBreak = index % 2 ? "\r\n" : "\n";
    const qsizetype size = (5 + (index * 37) % 46) * 1024;
    const bool match = everyOneMatches || index % 10 == 0;
    QByteArray page = "<html>" + lineBreak + "<body>" + lineBreak + "<a name=\"top\"></a>" +
                      "<img src=\"pic.gif\">" + lineBreak;
    for (int line = 0; page.size() < size; ++line) {
        const int to = (index + line + 1) % pages;
        page += "<p><a href=\"page-" + QByteArray::number(to) + ".htm\">page " +
                QByteArray::number(to) + "</a> and <a href=\"#top\">top</a> " +
                (match && line % 20 == 0 ? Find : "plain words of a paragraph") + "</p>" +
                lineBreak;
    }
    return page + "</body>" + lineBreak + "</html>" + lineBreak;
}

QStringList makeSite(const QString &folder, int pages, bool everyOneMatches)
{
    QDir().mkpath(folder);
    QStringList files;
    writeFile(folder + u"/pic.gif"_s, "GIF89a");
    for (int i = 0; i < pages; ++i) {
        files.append(folder + u"/page-"_s + QString::number(i) + u".htm"_s);
        writeFile(files.last(), sitePage(i, pages, everyOneMatches));
    }
    writeFile(folder + u"/index.htm"_s,
              "<html><body><a href=\"page-0.htm\">start</a></body></html>");
    return files;
}

// A copy of `from` at `to`, made before the run that is timed.
QStringList copySite(const QString &from, const QString &to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    QStringList files;
    for (const QString &name : QDir(from).entryList(QDir::Files)) {
        QFile::copy(from + u'/' + name, to + u'/' + name);
        if (name.startsWith(u"page-"_s))
            files.append(to + u'/' + name);
    }
    return files;
}

// The fastest of `runs` runs of `program`, each after `prepare` (not timed), its output to
// /dev/null.
std::optional<double> fastest(int runs, const QString &program,
                              const std::function<QStringList()> &prepare, int goodStatus = 0)
{
    if (program.isEmpty())
        return std::nullopt;
    std::optional<double> best;
    for (int i = 0; i < runs; ++i) {
        const QStringList args = prepare();
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        const std::optional<double> seconds = bench::timedRun(process, program, args, goodStatus);
        if (!seconds)
            return std::nullopt;
        best = best ? std::min(*best, *seconds) : *seconds;
    }
    return best;
}

void row(const char *label, std::optional<double> ours, std::optional<double> peerSeconds)
{
    std::printf("  %-44s", label);
    bench::printCell(ours, 3);
    bench::printCell(peerSeconds, 3);
    bench::printCell(bench::ratio(peerSeconds, ours), 2);
    std::printf("\n");
}

// A single page of about `bytes` bytes with `pairs` anchors and a link to each, one pair to a
// line, the lines made up to the size with plain words.
QByteArray bigPage(int pairs, qsizetype bytes)
{
    static const QByteArray words = "plain words of a paragraph, ";
    QByteArray page = "<html><body>\r\n";
    page.reserve(bytes + 4096);
    for (int i = 0; i < pairs; ++i) {
        page += "<a name=\"a" + QByteArray::number(i) + "\"></a><a href=\"#a" +
                QByteArray::number(i) + "\">" + (i % 50 ? "x" : Find) + "</a>";
        const qsizetype lineEnd = qsizetype(double(bytes - 32) * (i + 1) / pairs);
        while (page.size() + words.size() <= lineEnd)
            page += words;
        page += "\r\n";
    }
    return page + "</body></html>\r\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    const int pages = quick ? 400 : 2000;
    const int runs = quick ? 1 : 3;
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
    const QString site = dir.filePath(QStringLiteral("site"));
    const QString all = dir.filePath(QStringLiteral("all"));
    const QString work = dir.filePath(QStringLiteral("work"));
    const QStringList files = makeSite(site, pages, false);
    makeSite(all, pages, true);
    const QStringList replaceArgs{QStringLiteral("replace"), QStringLiteral("--find"),
                                  QString::fromLatin1(Find), QStringLiteral("--with"),
                                  QString::fromLatin1(With), QStringLiteral("--match-case")};
    const QString sedScript =
        QStringLiteral("s|%1|%2|g").arg(QString::fromLatin1(Find), QString::fromLatin1(With));

    std::printf("%d pages; seconds (fastest of %d) and the peer's time as a multiple of "
                "vellumark-cli's\n",
                pages, runs);
    std::printf("  %-44s %12s %12s %12s\n", "", "vellumark", "peer", "speed-up");

    // Replace in every tenth page.
    bool timesKept = true;
    const auto ours = fastest(runs, cli(), [&] {
        const QStringList copied = copySite(site, work);
        for (const QString &f : copied) {
            QFile file(f);
            file.open(QIODevice::ReadWrite);
            file.setFileTime(QDateTime::currentDateTime().addDays(-1),
                             QFileDevice::FileModificationTime);
        }
        return replaceArgs + copied;
    });
    for (int i = 0; i < pages; ++i) {
        const QString f = work + u"/page-"_s + QString::number(i) + u".htm"_s;
        const bool touched =
            QFileInfo(f).lastModified() > QDateTime::currentDateTime().addSecs(-3600);
        if (touched != (i % 10 == 0))
            timesKept = false;
    }
    row("replace, 10% match: sed -i", ours, fastest(runs, peer("sed"), [&] {
            return QStringList{QStringLiteral("-i"), sedScript} + copySite(site, work);
        }));
    row("replace, 10% match: sd -s", ours, fastest(runs, peer("sd"), [&] {
            return QStringList{QStringLiteral("-s"), QString::fromLatin1(Find),
                               QString::fromLatin1(With)} +
                   copySite(site, work);
        }));
    std::printf("  unmatched pages kept their modification times: %s\n", timesKept ? "yes" : "NO");

    // Replace in every page, made durable.
    const auto oursAll = fastest(runs, cli(), [&] { return replaceArgs + copySite(all, work); });
    const QString sedSync = QStringLiteral("sed -i \"$0\" \"$@\" && sync");
    row("replace, every page: sed -i && sync", oursAll, fastest(runs, peer("sh"), [&] {
            return QStringList{QStringLiteral("-c"), sedSync, sedScript} + copySite(all, work);
        }));

    // Memory stays flat: the peak of a replace in every page, over 500 pages and over all.
    std::printf("  peak memory of replace, every page (MB):");
    for (const int count : {std::min(500, pages), pages}) {
        const QStringList copied = copySite(all, work);
        const std::optional<long> peak = bench::peakMemoryOfRun(
            cli(), replaceArgs + copied.mid(0, count), QProcessEnvironment::systemEnvironment());
        std::printf(" %d pages", count);
        bench::printCell(peak ? std::optional<double>(*peak / 1024.0) : std::nullopt, 1, 6);
    }
    std::printf("\n");

    // Find All.
    const QStringList findArgs{QStringLiteral("replace"), QStringLiteral("--find"),
                               QString::fromLatin1(Find), QStringLiteral("--match-case"),
                               QStringLiteral("--find-only")};
    const auto oursFind = fastest(runs, cli(), [&] { return findArgs + files; });
    const QStringList rgArgs{QStringLiteral("--count-matches"), QStringLiteral("-F"),
                             QString::fromLatin1(Find)};
    row("find all: rg --count-matches -F", oursFind,
        fastest(
            runs, peer("rg"), [&] { return rgArgs + files; }, 1));
    row("find all: rg -j1", oursFind,
        fastest(
            runs, peer("rg"), [&] { return QStringList{QStringLiteral("-j1")} + rgArgs + files; },
            1));

    // Analyse.
    const auto oursAnalyse =
        fastest(runs, cli(), [&] { return QStringList{QStringLiteral("analyse")} + files; });
    // linkchecker exits with 1 when it finds a fault, and every page and link of the site is
    // there: a fault means it could not do the job.
    row("analyse: linkchecker (one run)", oursAnalyse, fastest(1, peer("linkchecker"), [&] {
            return QStringList{QStringLiteral("--no-status"), QStringLiteral("--no-warnings"),
                               QStringLiteral("-o"), QStringLiteral("none"),
                               site + QStringLiteral("/index.htm")};
        }));

    // Linear: MB/s on single big pages.
    std::printf("\n  %-44s %12s %12s\n", "one page", "analyse MB/s", "replace MB/s");
    constexpr qsizetype Megabyte = 1024 * 1024;
    const struct {
        int pairs;
        qsizetype bytes;
    } bigPages[] = {{100000, 5 * Megabyte}, {100000, 50 * Megabyte}, {1000000, 50 * Megabyte}};
    for (const auto &[pairs, size] : bigPages) {
        const QString big = dir.filePath(QStringLiteral("big.htm"));
        const QByteArray bytes = bigPage(pairs, size);
        writeFile(big, bytes);
        const double megabytes = double(bytes.size()) / (1024 * 1024);
        const auto analysed = fastest(
            runs, cli(),
            [&] {
                return QStringList{QStringLiteral("analyse"), big};
            },
            1);
        const auto replaced = fastest(runs, cli(), [&] {
            writeFile(big, bytes);
            return replaceArgs + QStringList{big};
        });
        char label[64];
        std::snprintf(label, sizeof label, "%.0f MB, %d links and anchors", megabytes, 2 * pairs);
        std::printf("  %-44s", label);
        bench::printCell(analysed ? std::optional(megabytes / *analysed) : std::nullopt, 1);
        bench::printCell(replaced ? std::optional(megabytes / *replaced) : std::nullopt, 1);
        std::printf("\n");
    }
    return 0;
}
