// What the meta dialog's two passes over a page cost on a 5 MB page, next to one plain scan of
// the same text: reading the META tags it holds (the whole page is searched, comments and
// scripts skipped), and the keyword list of the page's words without its tags. No other program
// does this work, so the peer is the plain scan: counting the page's '<' characters. The run
// ends with the ratio of each pass to the scan.
#include "core/tags/MetaTags.h"

#include "PageWriter.h"
#include "TimingReporter.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

using namespace vm::tags;

constexpr qint64 PageBytes = 5 * 1024 * 1024;
constexpr char SizeLabel[] = "5MB";

// The benchmarks' page (PageWriter.h) with a head that holds a set of META tags, one of them in
// a comment, and the words of a few of them repeated down the page.
QString metaPage()
{
    QString text = QString::fromUtf8(bench::PageWriter().page(PageBytes));
    const QString head = QStringLiteral(
        "<META NAME=\"keywords\" CONTENT=\"carnets,voyage,Zürich\">\r\n"
        "<META NAME=\"description\" CONTENT=\"Carnets de voyage &quot;été&quot;\">\r\n"
        "<META NAME=\"robots\" CONTENT=\"NOINDEX,FOLLOW\">\r\n"
        "<META HTTP-EQUIV=\"refresh\" CONTENT=\"5; URL=suite.htm\">\r\n"
        "<!-- <META NAME=\"rating\" CONTENT=\"Mature\"> -->\r\n"
        "<meta name=\"author\" content=\"Anne\">\r\n");
    const qsizetype at = text.indexOf(u"<head>") + 6;
    text.insert(at, QStringLiteral("\r\n") + head);
    return text;
}

struct Page {
    QString text;
    QString withoutTaken; // the text the keyword list reads
    qint64 bytes = 0;
};

void readMeta(benchmark::State &state, const Page &page)
{
    const MetaFields defaults;
    for (auto _ : state) {
        const MetaReading reading = readMetaTags(page.text, defaults);
        if (reading.taken.size() != 4) {
            state.SkipWithError("the META tags read are not the four of the head");
            break;
        }
        benchmark::DoNotOptimize(reading.fields.keywords.constData());
    }
    state.SetBytesProcessed(state.iterations() * page.bytes);
}

void keywordList(benchmark::State &state, const Page &page)
{
    const QStringList exclusions = {QStringLiteral("the"), QStringLiteral("les"),
                                    QStringLiteral("des"), QStringLiteral("une")};
    for (auto _ : state) {
        const QList<KeywordCount> counts = keywordCounts(page.withoutTaken, exclusions);
        if (counts.isEmpty()) {
            state.SkipWithError("the page has no words");
            break;
        }
        benchmark::DoNotOptimize(counts.constData());
    }
    state.SetBytesProcessed(state.iterations() * page.bytes);
}

void countBrackets(benchmark::State &state, const Page &page)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QStringView(page.text).count(u'<'));
    state.SetBytesProcessed(state.iterations() * page.bytes);
}

using bench::TimingReporter;

constexpr std::array Passes{"ReadMetaTags", "KeywordList"};
constexpr char Baseline[] = "Baseline_CountBrackets";

std::string benchmarkName(const char *name)
{
    return std::string(name) + '/' + SizeLabel;
}

void printRatios(const TimingReporter &reporter)
{
    std::printf("\n%-16s %-7s %12s %12s %8s\n", "pass", "size", "pass ms", "scan ms", "ratio");
    const auto scan = reporter.milliseconds(benchmarkName(Baseline));
    bool any = false;
    for (const char *pass : Passes) {
        const auto ms = reporter.milliseconds(benchmarkName(pass));
        if (!ms || !scan)
            continue;
        any = true;
        std::printf("%-16s %-7s %12.3f %12.3f %8.2f\n", pass, SizeLabel, *ms, *scan, *ms / *scan);
    }
    if (!any)
        std::printf("(a ratio needs a pass and the scan in the run)\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    Page page;
    page.text = metaPage();
    page.bytes = page.text.toUtf8().size();
    const MetaReading reading = readMetaTags(page.text, MetaFields{});
    page.withoutTaken = page.text;
    for (qsizetype i = reading.taken.size() - 1; i >= 0; --i)
        page.withoutTaken.remove(reading.taken[i].first, reading.taken[i].second);

    benchmark::RegisterBenchmark(benchmarkName("ReadMetaTags").c_str(),
                                 [&page](benchmark::State &state) { readMeta(state, page); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(benchmarkName("KeywordList").c_str(),
                                 [&page](benchmark::State &state) { keywordList(state, page); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(benchmarkName(Baseline).c_str(), [&page](benchmark::State &state) {
        countBrackets(state, page);
    })->Unit(benchmark::kMillisecond);

    return bench::runWithSummary(argc, argv,
                                 [&](const TimingReporter &reporter) { printRatios(reporter); });
}
