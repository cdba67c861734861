// What the editing commands cost on big pages, each next to a plain pass over the same text:
// Replace All of a short word next to QString::replace on a copy of the text, and Extend
// selection across a whole page whose body ends in 10,000 nested elements next to counting the
// page's '<' characters. The run ends with the ratio of each command to its baseline, per size.
#include "core/workspace/editor/EditingText.h"

#include "PageWriter.h"
#include "TimingReporter.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vm::workspace;

struct PageSize {
    const char *label;
    qint64 bytes;
};
constexpr qint64 Megabyte = 1024 * 1024;
constexpr std::array PageSizes{PageSize{"0.5MB", Megabyte / 2}, PageSize{"5MB", 5 * Megabyte},
                               PageSize{"50MB", 50 * Megabyte}};
constexpr int NestingDepth = 10000;

// ---- The pages ----------------------------------------------------------------------------

// The benchmarks' page (PageWriter.h) with CR LF line breaks, whose wrapper element ends in
// 10,000 nested elements of the same name. The same text on every run.
QString nestedPage(qint64 size)
{
    QByteArray nested;
    for (int level = 0; level < NestingDepth; ++level)
        nested += "<div class=\"level\">\r\n";
    nested += "<p>Le fond de la page.</p>\r\n";
    for (int level = 0; level < NestingDepth; ++level)
        nested += "</div>\r\n";
    return QString::fromUtf8(bench::PageWriter().page(size, nested));
}

struct Page {
    QString text;
    qint64 bytes = 0;      // its size as a UTF-8 file
    int wrapperStart = 0;  // the '<' of the wrapper element
    int wrapperEndTag = 0; // the '<' of its end tag, the last "</div>" of the page
    int wrapperLength = 0; // the wrapper element, end tag included
};

Page makePage(qint64 size)
{
    Page page;
    page.text = nestedPage(size);
    page.bytes = page.text.toUtf8().size();
    page.wrapperStart = int(page.text.indexOf(u"<div id=\"page\""));
    page.wrapperEndTag = int(page.text.lastIndexOf(u"</div>"));
    page.wrapperLength = page.wrapperEndTag + 6 - page.wrapperStart;
    return page;
}

// ---- The benchmarks -----------------------------------------------------------------------

const QString Needle = QStringLiteral("sit");
const QString Replacement = QStringLiteral("per");

void replaceAll(benchmark::State &state, const Page &page)
{
    for (auto _ : state) {
        const ReplaceAllResult result = replaceAllOccurrences(page.text, Needle, Replacement, {});
        benchmark::DoNotOptimize(result.text.constData());
        if (result.count == 0) {
            state.SkipWithError("the word is not on the page");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * page.bytes);
}

void qstringReplace(benchmark::State &state, const Page &page)
{
    for (auto _ : state) {
        QString copy = page.text;
        copy.replace(Needle, Replacement, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(copy.constData());
    }
    state.SetBytesProcessed(state.iterations() * page.bytes);
}

void elementAroundAt(benchmark::State &state, const Page &page, int caret)
{
    const TextRange expected{page.wrapperStart, page.wrapperLength};
    for (auto _ : state) {
        const auto range = elementAround(page.text, caret);
        if (!range.ok() || *range != expected) {
            state.SkipWithError("the element found is not the wrapper");
            break;
        }
        benchmark::DoNotOptimize(range->length);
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

struct Comparison {
    const char *command;
    const char *baseline;
};
constexpr std::array Comparisons{
    Comparison{"ReplaceAll", "Baseline_QStringReplace"},
    Comparison{"ExtendSelection_FromEndTag", "Baseline_CountBrackets"},
    Comparison{"ExtendSelection_FromStartTag", "Baseline_CountBrackets"},
};

std::string benchmarkName(const char *name, const PageSize &size)
{
    return std::string(name) + '/' + size.label;
}

void printRatios(const TimingReporter &reporter)
{
    std::printf("\n%-30s %-7s %12s %12s %8s\n", "command", "size", "command ms", "baseline ms",
                "ratio");
    bool any = false;
    for (const Comparison &comparison : Comparisons) {
        for (const PageSize &size : PageSizes) {
            const auto command = reporter.milliseconds(benchmarkName(comparison.command, size));
            const auto baseline = reporter.milliseconds(benchmarkName(comparison.baseline, size));
            if (!command || !baseline)
                continue;
            any = true;
            std::printf("%-30s %-7s %12.3f %12.3f %8.2f\n", comparison.command, size.label,
                        *command, *baseline, *command / *baseline);
        }
    }
    if (!any)
        std::printf("(a ratio needs a command and its baseline of the same size in the run)\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);

    std::vector<Page> pages;
    pages.reserve(PageSizes.size());
    for (const PageSize &size : PageSizes)
        pages.push_back(makePage(size.bytes));

    for (std::size_t i = 0; i < PageSizes.size(); ++i) {
        const PageSize &size = PageSizes[i];
        const Page &page = pages[i];
        benchmark::RegisterBenchmark(benchmarkName("ReplaceAll", size).c_str(),
                                     [&page](benchmark::State &state) { replaceAll(state, page); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            benchmarkName("Baseline_QStringReplace", size).c_str(),
            [&page](benchmark::State &state) { qstringReplace(state, page); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            benchmarkName("ExtendSelection_FromEndTag", size).c_str(),
            [&page](benchmark::State &state) { elementAroundAt(state, page, page.wrapperEndTag); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            benchmarkName("ExtendSelection_FromStartTag", size).c_str(),
            [&page](benchmark::State &state) { elementAroundAt(state, page, page.wrapperStart); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            benchmarkName("Baseline_CountBrackets", size).c_str(),
            [&page](benchmark::State &state) { countBrackets(state, page); })
            ->Unit(benchmark::kMillisecond);
    }

    return bench::runWithSummary(argc, argv,
                                 [&](const TimingReporter &reporter) { printRatios(reporter); });
}
