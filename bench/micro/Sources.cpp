// A page of each practice-text source (words, callsigns, ragchew and contest QSOs, words of a Koch lesson)
// and the callsign sprint's work between the Enter of an answer and the next call being ready to sound
// (scoring the answer, drawing the next call and keying it ahead), and the weak-character weights from a
// long history. Besides Google Benchmark's own table,
// prints each figure as "figure: value unit".
#include "FigureReporter.h"
#include "engine/CodeAttributes.h"
#include "engine/CodeEngine.h"
#include "engine/CodeTables.h"
#include "engine/TimingModel.h"
#include "generation/CharacterSelection.h"
#include "practice/History.h"
#include "practice/KochCourse.h"
#include "sources/CallsignSprint.h"
#include "sources/PracticePage.h"
#include "sources/WeakCharacters.h"
#include "sources/WordLists.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// The word list, the selection and the request are set up before the loop, so the time measured is
// that of MakePage and the seed step alone. A lesson of std::nullopt hands the request no lesson
// characters.
void Page(benchmark::State& state, sources::SourceKind kind, sources::QsoStyle style,
          std::optional<std::string_view> lesson)
{
    // Built on the first call and then shared by the page benchmarks, however often the library
    // calls them to settle its iteration count.
    static const std::vector<std::string> words = [] {
        std::vector<std::string> w = sources::CommonWords();
        // begin() and end() come from two separate calls, so both must refer to the same lasting
        // container.
        w.insert(w.end(), sources::CwAbbreviations().begin(), sources::CwAbbreviations().end());
        return w;
    }();
    const generation::CharacterSelection selection;
    sources::PageRequest request;
    request.Kind = kind;
    request.Style = style;
    // The request holds only pointers to the words and the selection, so both must outlive the
    // loop.
    request.Words = &words;
    request.Selection = &selection;
    request.LessonCharacters = lesson;
    for (auto _ : state) {
        // A new seed for each page averages the time over different pages instead of repeating
        // one.
        ++request.Seed;
        const sources::PageResult page = sources::MakePage(request);
        benchmark::DoNotOptimize(page.Lines.back().data());
    }
}

void BM_PageWords(benchmark::State& state)
{
    Page(state, sources::SourceKind::Words, {}, std::nullopt);
}
void BM_PageLessonWords(benchmark::State& state)
{
    // These eighteen characters are written out rather than taken from practice::LessonCharacters,
    // so a change to the course does not alter what is measured here.
    Page(state, sources::SourceKind::Words, {}, "KMRSUAPTLOWI.NJEF0");
}
void BM_PageCallsigns(benchmark::State& state)
{
    Page(state, sources::SourceKind::Callsigns, {}, std::nullopt);
}
void BM_PageRagchews(benchmark::State& state)
{
    Page(state, sources::SourceKind::Qsos, sources::QsoStyle::Ragchew, std::nullopt);
}
void BM_PageContest(benchmark::State& state)
{
    Page(state, sources::SourceKind::Qsos, sources::QsoStyle::Contest, std::nullopt);
}

// Every answer is the call itself, so only the scoring of correct copy is measured. The clock is
// simulated: now moves on one second per answer, without waiting.
void BM_SprintAnswerToNextCall(benchmark::State& state)
{
    engine::CodeAttributes attributes;
    sources::CallsignSprint sprint(sources::SprintSettings{}, 1);
    double now = 1000.0;
    for (auto _ : state) {
        // A finished sprint is replaced inside the timed loop, so that cost is part of the mean.
        // The clock seeds the new one: at 1050.0 the seed is 1050.
        if (sprint.Finished())
            sprint = sources::CallsignSprint(sources::SprintSettings{}, static_cast<std::uint64_t>(now));
        const sources::SprintAnswer answer = sprint.Answer(sprint.CurrentCall(), now += 1.0);
        benchmark::DoNotOptimize(answer.Points);
        // Wpm is read after Answer, so the next call is keyed at the speed the sprint has by then.
        // It serves as both code and character speed.
        engine::Update_Code_Attributes(attributes, static_cast<std::int16_t>(sprint.Wpm()),
                                       static_cast<std::int16_t>(sprint.Wpm()));
        const std::string call = sprint.CurrentCall();
        const engine::Piece piece = engine::PlanPiece(attributes, [&call](engine::CodeEngine& code) {
            for (const char c : call) {
                engine::SendCharacter(code, static_cast<unsigned char>(c), engine::CodeTable::Standard, false,
                                      {});
                code.CharacterGap();
            }
        });
        benchmark::DoNotOptimize(piece.lengthSeconds);
    }
}

// The weak-character table as File > New reads it with the option on, from a history of 100 000 copies
// (years of practice): only the newest lines are parsed.
void BM_WeightsFromALongHistory(benchmark::State& state)
{
    // The process id keeps two runs at the same time from writing to one file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vntl-bench-history-" + std::to_string(::getpid())))
            .string();
    {
        practice::HistoryRecord record;
        record.Date = {2026, 5, 1};
        record.Practice = "Koch lesson 20";
        record.CodeSpeed = 20;
        record.CharSpeed = 25;
        for (const char c : practice::LessonCharacters(20)) {
            // The counts must agree with the totals below: 8 correct, 1 missed and 1 wrong make up
            // the 10, and n characters give 8n correct.
            record.PerCharacter.push_back({static_cast<unsigned char>(c), {10, 8, 1, 1}});
            record.Correct += 8;
            record.Missed += 1;
            record.Wrong += 1;
        }
        // Puts the pairs in order of character code: K, M, R, S, U, A would become A, K, M, R, S,
        // U.
        std::sort(record.PerCharacter.begin(), record.PerCharacter.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // The stream closes at the end of this block, which flushes the last lines before
        // ReadHistory opens the file.
        std::ofstream file(path, std::ios::binary);
        const std::string line = practice::FormatHistoryLine(record) + "\r\n";
        for (int i = 0; i < 100'000; ++i)
            file << line;
    }
    for (auto _ : state) {
        const practice::HistoryReadResult history =
            practice::ReadHistory(path, sources::kWeightedHistoryLines);
        const auto weights = sources::WeakCharacterWeights(history.Records, practice::kKochOrder);
        benchmark::DoNotOptimize(weights.data());
    }
    std::remove(path.c_str());
}

// The unit matters: FigureReporter takes the time in the benchmark's own unit and RunWithFigures
// prints it as ms, so without kMillisecond a figure would be in nanoseconds but labelled ms.
BENCHMARK(BM_PageWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageLessonWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageCallsigns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRagchews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageContest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SprintAnswerToNextCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeightsFromALongHistory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Keys must equal the registered names exactly, since at() throws for an unknown one. Adding
    // Iterations(3) to a benchmark, for example, appends "/iterations:3" to its name. Being
    // static, the map can be used in the lambda without a capture.
    static const std::map<std::string, std::string> kFigures = {
        {"BM_PageWords", "sources_page_words"},
        {"BM_PageLessonWords", "sources_page_words_koch_lesson_17"},
        {"BM_PageCallsigns", "sources_page_callsigns"},
        {"BM_PageRagchews", "sources_page_qso_ragchew"},
        {"BM_PageContest", "sources_page_qso_contest"},
        {"BM_SprintAnswerToNextCall", "sprint_answer_to_next_call_keyed"},
        {"BM_WeightsFromALongHistory", "weak_character_weights_from_100000_copies"},
    };
    return bench::RunWithFigures(
        argc, argv, [](const std::string& name) { return kFigures.at(name); }, 4);
}
