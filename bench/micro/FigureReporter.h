#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Keeps the console table and collects each benchmark's mean time for the figure lines.
class FigureReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_figures.emplace_back(run.benchmark_name(), run.GetAdjustedRealTime());
    }
    [[nodiscard]] const std::vector<std::pair<std::string, double>>& Figures() const { return m_figures; }

private:
    std::vector<std::pair<std::string, double>> m_figures;
};

/// The main of a micro benchmark: runs the benchmarks with Google Benchmark's table, then prints
/// "figure: value ms" for each, named by figureOf(benchmark name), with the given number of decimals.
template <typename FigureOf> int RunWithFigures(int argc, char** argv, FigureOf figureOf, int decimals)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& [name, ms] : reporter.Figures())
        std::printf("%s: %.*f ms\n", std::string(figureOf(name)).c_str(), decimals, ms);
    return 0;
}

} // namespace bench
