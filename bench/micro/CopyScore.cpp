// Scoring the copy of a whole page (100 lines of ten five-character groups) with about one character in
// ten missed or wrong and now and then a group cut short, as at the end of a sending with the Keyboard
// Copy window; and against a copy that matches nothing. Besides Google Benchmark's own table, prints each
// figure as "figure: value unit".
#include "practice/CopyScore.h"
#include "FigureReporter.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Page
{
    std::vector<std::string> sent;
    std::vector<std::string> copy;
};

Page PageWithErrors()
{
    std::mt19937 random(1);
    constexpr std::string_view kCharacters = "KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X";
    Page page;
    for (int line = 0; line < 100; ++line) {
        std::string sent;
        std::string copy;
        for (int group = 0; group < 10; ++group) {
            if (group > 0) {
                sent += ' ';
                copy += ' ';
            }
            for (int k = 0; k < 5; ++k) {
                const char c = kCharacters[random() % kCharacters.size()];
                sent += c;
                const unsigned roll = random() % 100;
                if (roll < 5)
                    continue; // missed
                copy += roll < 10 ? kCharacters[random() % kCharacters.size()] : c;
            }
            if (random() % 50 == 0)
                copy.resize(copy.size() > 3 ? copy.size() - 3 : 0);
        }
        page.sent.push_back(sent);
        page.copy.push_back(copy);
    }
    return page;
}

Page PageAgainstNothing()
{
    Page page;
    page.sent.assign(100, "KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU KMRSU");
    page.copy.assign(100, "AAAAA AAAAA AAAAA AAAAA AAAAA AAAAA AAAAA AAAAA AAAAA AAAAA");
    return page;
}

void Score(benchmark::State& state, const Page& page)
{
    for (auto _ : state) {
        const practice::CopyScore score =
            practice::ScoreCopy(page.sent, page.copy, engine::CodeTable::Standard);
        benchmark::DoNotOptimize(score.Correct);
    }
}

void BM_ScorePageWithErrors(benchmark::State& state)
{
    Score(state, PageWithErrors());
}
void BM_ScorePageAgainstNothing(benchmark::State& state)
{
    Score(state, PageAgainstNothing());
}

BENCHMARK(BM_ScorePageWithErrors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScorePageAgainstNothing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithFigures(
        argc, argv,
        [](const std::string& name) {
            return name == "BM_ScorePageWithErrors" ? "score_page_with_errors" : "score_page_against_nothing";
        },
        2);
}
