// One page of practice text (100 lines of ten five-character groups, 5000 accepted characters) for a wide
// selection and for a narrow one, where almost every draw is rejected. Besides Google Benchmark's own
// table, prints each figure as "figure: value unit".
#include "generation/Generator.h"
#include "FigureReporter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using generation::CharacterSelection;
using generation::CustomBox;

// Letters, digits, complete punctuation and complete prosigns: about 80 of 255 values are admitted.
CharacterSelection Wide()
{
    CharacterSelection s;
    s.PunctuationMode = 'C';
    s.Prosigns = true;
    s.CompleteProsigns = true;
    return s;
}

// A custom set of two letters: about 127 draws per accepted character.
CharacterSelection Narrow()
{
    CharacterSelection s;
    s.SetCustomBox(CustomBox::K, true);
    s.SetCustomBox(CustomBox::M, true);
    s.ConfirmCustomSelection();
    return s;
}

void GeneratePage(benchmark::State& state, const CharacterSelection& selection)
{
    std::uint32_t seed = 1;
    for (auto _ : state) {
        const generation::GenerationResult result =
            generation::GeneratePracticeText(selection, "Courier New", seed++);
        benchmark::DoNotOptimize(result.Generated);
        benchmark::DoNotOptimize(result.Lines.back().data());
    }
}

void BM_GeneratePageWide(benchmark::State& state)
{
    GeneratePage(state, Wide());
}
void BM_GeneratePageNarrow(benchmark::State& state)
{
    GeneratePage(state, Narrow());
}

BENCHMARK(BM_GeneratePageWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratePageNarrow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithFigures(
        argc, argv,
        [](const std::string& name) {
            return name == "BM_GeneratePageWide" ? "generator_page_wide" : "generator_page_narrow";
        },
        4);
}
