#pragma once

// The reporter the benchmarks share for the summaries they print after the runs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// The console output, plus the mean time per iteration of every benchmark for the ratios: from
// the runs themselves, or from the "mean" aggregates when only those are reported.
class TimingReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const std::string &name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                Total &total = m_totals[name];
                total.seconds += run.real_accumulated_time;
                total.iterations += run.iterations;
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean") {
                m_means[name] = run.GetAdjustedRealTime() * 1000.0 /
                                benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }

    std::optional<double> milliseconds(const std::string &name) const
    {
        if (const auto found = m_totals.find(name); found != m_totals.end())
            return found->second.seconds * 1000.0 / double(found->second.iterations);
        if (const auto found = m_means.find(name); found != m_means.end())
            return found->second;
        return std::nullopt;
    }
    std::optional<double> seconds(const std::string &name) const
    {
        if (const auto ms = milliseconds(name))
            return *ms / 1000.0;
        return std::nullopt;
    }

private:
    struct Total {
        double seconds = 0;
        benchmark::IterationCount iterations = 0;
    };
    std::map<std::string, Total> m_totals;
    std::map<std::string, double> m_means;
};

// Runs the benchmarks the command line selects with a TimingReporter (coloured on a terminal),
// then hands it to `summary`, which prints what the program makes of the times. The program's
// exit status: 1 for an argument the library does not know.
template <typename Summary> int runWithSummary(int &argc, char **argv, Summary summary)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimingReporter reporter(isatty(STDOUT_FILENO) ? TimingReporter::OO_ColorTabular
                                                  : TimingReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::cout.flush();
    summary(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
