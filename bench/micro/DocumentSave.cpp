// What Save spends on finding the lines the user left unchanged, so that it can write back their bytes:
// a 300-line file with lines of 261 characters saved unchanged, saved after an edit of its first and last
// lines (every line between them found by the alignment table), and saved after 13 000 new lines were
// pasted over it (the largest table, where nothing matches). Besides Google Benchmark's own table, prints
// each figure as "figure: value unit".
#include "FigureReporter.h"
#include "documents/DocumentBytes.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using documents::DocumentBytes;
using documents::FileBytes;
using documents::FileLine;

constexpr int kFileLines = 300;

std::string Shown(int i)
{
    return std::to_string(1000 + i) + std::string(251, 'x');
}

DocumentBytes File()
{
    FileBytes bytes;
    bytes.whole = true;
    std::vector<FileLine> lines;
    for (int i = 0; i < kFileLines; ++i) {
        const std::string text = Shown(i) + "tail!!";
        bytes.lines.push_back(text + "\r\n");
        lines.push_back({{Shown(i)}, text + "\r\n", true});
    }
    return {bytes, std::move(lines), documents::TextEncoding::Cp1252};
}

std::vector<std::string> Window()
{
    std::vector<std::string> window;
    for (int i = 0; i < kFileLines; ++i)
        window.push_back(Shown(i));
    return window;
}

void Plan(benchmark::State& state, const std::vector<std::string>& window)
{
    const DocumentBytes file = File();
    for (auto _ : state) {
        const documents::SavePlan plan = file.PlanSave(window);
        benchmark::DoNotOptimize(plan.data.data());
    }
}

void BM_SaveUnchanged(benchmark::State& state)
{
    Plan(state, Window());
}

void BM_SaveEditedFirstAndLast(benchmark::State& state)
{
    std::vector<std::string> window = Window();
    window.front() += "+";
    window.back() += "+";
    Plan(state, window);
}

void BM_SavePastedOver(benchmark::State& state)
{
    Plan(state, std::vector<std::string>(13'000, "CQ CQ DE VNTL"));
}

BENCHMARK(BM_SaveUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEditedFirstAndLast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePastedOver)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithFigures(
        argc, argv,
        [](const std::string& name) {
            return name == "BM_SaveUnchanged"            ? "document_save_plan_unchanged"
                   : name == "BM_SaveEditedFirstAndLast" ? "document_save_plan_edited_first_and_last"
                                                         : "document_save_plan_pasted_over";
        },
        3);
}
