// What opening the Progress window does with the practice history: read the file, then sum the accuracy
// by day and by character. Histories of 1 000 copies (a few weeks of practice), 100 000 and 1 200 000
// (more than the reader takes: the newest win). Each copy is 50 characters of a Koch lesson with a few
// errors, one in ten of them cancelled. Besides Google Benchmark's own table, prints each figure as
// "figure: value unit".
#include "practice/History.h"
#include "FigureReporter.h"
#include "practice/KochCourse.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/// A history file of the given number of copies, written once per run and removed at exit.
class HistoryFile
{
public:
    explicit HistoryFile(int copies)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vntl-history-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_folder = pattern;
        m_path = (m_folder / "practice-history.txt").string();
        std::ofstream out(m_path, std::ios::binary);
        std::mt19937 random(1);
        for (int n = 0; n < copies; ++n) {
            const int lesson = 1 + n % practice::kLastKochLesson;
            const std::string_view characters = practice::LessonCharacters(lesson);
            std::string sent;
            std::string copy;
            for (int k = 0; k < 50; ++k) {
                if (k % 5 == 0 && k > 0) {
                    sent += ' ';
                    copy += ' ';
                }
                const char c = characters[random() % characters.size()];
                sent += c;
                const unsigned roll = random() % 100;
                if (roll >= 5)
                    copy += roll < 10 ? characters[random() % characters.size()] : c;
            }
            const practice::CopyScore score =
                practice::ScoreCopy({sent}, {copy}, engine::CodeTable::Standard);
            const int day = n / 20;
            const practice::HistoryRecord record =
                practice::RecordOf(score, {2000 + day / 336, 1 + day / 28 % 12, 1 + day % 28}, 9, 5,
                                   "Koch lesson " + std::to_string(lesson), 20, 25, n % 10 == 9);
            out << practice::FormatHistoryLine(record) << "\r\n";
        }
    }
    HistoryFile(const HistoryFile&) = delete;
    HistoryFile& operator=(const HistoryFile&) = delete;
    ~HistoryFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    [[nodiscard]] const std::string& Path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    std::string m_path;
};

void OpenProgress(benchmark::State& state, int copies)
{
    const HistoryFile file(copies);
    for (auto _ : state) {
        const practice::HistoryReadResult read = practice::ReadHistory(file.Path());
        const std::vector<practice::DayAccuracy> days = practice::AccuracyByDay(read.Records);
        const std::map<unsigned char, practice::CharacterCounts> counts =
            practice::CountsByCharacter(read.Records);
        benchmark::DoNotOptimize(days.data());
        benchmark::DoNotOptimize(counts.size());
    }
}

void BM_ReadHistory1k(benchmark::State& state)
{
    OpenProgress(state, 1'000);
}
void BM_ReadHistory100k(benchmark::State& state)
{
    OpenProgress(state, 100'000);
}
void BM_ReadHistory1200k(benchmark::State& state)
{
    OpenProgress(state, 1'200'000);
}

BENCHMARK(BM_ReadHistory1k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHistory100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHistory1200k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWithFigures(
        argc, argv,
        [](const std::string& name) {
            if (name.find("1200k") != std::string::npos)
                return "open_progress_1200000_copies";
            return name.find("100k") != std::string::npos ? "open_progress_100000_copies"
                                                          : "open_progress_1000_copies";
        },
        1);
}
