// Filling the Table Constructor's grid with a table of 10,000 rows by 8 cells (about 2 MB): the
// time `THTMLTableForm::setModel` takes and the most heap memory it has in use at once, and the
// same for taking the model back out (`model()`), as OK does.
#include "app/tags/HTMLTable.h"
#include "core/tags/TableModel.h"

#include "AllocationPeak.h"
#include "PeerRun.h"
#include "TableData.h"
#include "TimingReporter.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Peak heap use in bytes under each benchmark's name. It outlives the runs because the summary in
// `main` reads it after they end.
std::map<std::string, double> g_peak;

// Both benchmarks share this body. `readBack` false measures `setModel` on an empty form; true
// fills the form first, untimed, and measures only `model()`. `name` must be the registered name,
// since the summary looks the peak up by it.
void fillRun(benchmark::State &state, const std::string &name, const vm::tags::TableModel &model,
             bool readBack)
{
    for (auto _ : state) {
        vm::app::THTMLTableForm form;
        if (readBack)
            form.setModel(model);
        // Making the form, and filling it for the read-back, stays before this point and so out of
        // the time.
        const auto started = std::chrono::steady_clock::now();
        bench::allocation::startPeak();
        if (readBack) {
            const vm::tags::TableModel back = form.model();
            benchmark::DoNotOptimize(back.rows.constData());
        } else {
            form.setModel(model);
        }
        // The copy `back` is already gone here, but its memory still counts, as this is the
        // highest point reached and not what is in use now.
        const double peak = double(bench::allocation::peakSinceStart());
        const auto ended = std::chrono::steady_clock::now();
        // The benchmarks are registered with `UseManualTime`, so this value in seconds is the time
        // reported. The form's destruction comes later and is left out.
        state.SetIterationTime(std::chrono::duration<double>(ended - started).count());
        // A new name starts at 0, and the largest peak of all iterations stays.
        g_peak[name] = std::max(g_peak[name], peak);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before `QApplication` is built, which picks its platform then. A platform
    // already set is kept; unset or empty gives offscreen.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QByteArray markup = bench::tableMarkup();
    const auto parse = vm::tags::parseTableMarkup(QString::fromUtf8(markup));
    if (!parse) {
        std::fprintf(stderr, "the table was not read\n");
        return 1;
    }
    // The benchmarks hold this by reference and run inside `runWithSummary`, so it has to live
    // until `main` returns.
    const vm::tags::TableModel model = parse->model;
    benchmark::RegisterBenchmark(
        "FillGrid", [&model](benchmark::State &state) { fillRun(state, "FillGrid", model, false); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark(
        "ModelFromGrid",
        [&model](benchmark::State &state) { fillRun(state, "ModelFromGrid", model, true); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    return bench::runWithSummary(argc, argv, [&](const bench::TimingReporter &reporter) {
        std::printf("\n%-14s %12s %14s  (table of %lld bytes)\n", "step", "ms", "peak heap MB",
                    qint64(markup.size()));
        // These names have to match the registered ones, which are also the keys of `g_peak`. A
        // step that did not run shows a peak of 0.
        for (const char *step : {"FillGrid", "ModelFromGrid"}) {
            std::printf("%-14s", step);
            bench::printCell(reporter.milliseconds(std::string(step)), 0);
            bench::printCell(g_peak[std::string(step)] / (1024.0 * 1024.0), 1, 14);
            std::printf("\n");
        }
    });
}
