#pragma once

#include <benchmark/benchmark.h>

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

} // namespace bench
