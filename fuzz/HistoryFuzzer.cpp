// Any bytes as a practice history: the reader keeps to its number of records, and every record it takes
// is written back as a line that reads as the same record.

#include "fuzz/FuzzFolder.h"
#include "practice/History.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// Puts the input into a file that each run overwrites, reads it back under two record limits, and
// checks the records along with the daily and per-character figures computed from them. A broken
// rule ends in abort, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = fuzz::Folder() + "/practice-history.txt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // A short write counts as a failure too, since the checks below would then judge other bytes
    // than the input.
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size) || ::close(fd) != 0)
        std::abort();
    // The limit of 2 lets even a tiny input of three valid records reach the cap.
    for (const std::size_t most : {std::size_t{2}, practice::kMostHistoryRecords}) {
        const practice::HistoryReadResult read = practice::ReadHistory(path, most);
        if (read.Records.size() > most)
            std::abort();
        for (const practice::HistoryRecord& record : read.Records) {
            const auto again = practice::ParseHistoryLine(practice::FormatHistoryLine(record));
            if (!again || !(*again == record))
                std::abort();
        }
        for (const practice::CancelledCopies cancelled :
             {practice::CancelledCopies::LeftOut, practice::CancelledCopies::Included}) {
            for (const practice::DayAccuracy& day : practice::AccuracyByDay(read.Records, cancelled))
                if (day.AccuracyPercent < 0.0 || day.AccuracyPercent > 100.0)
                    std::abort();
            // A listed character was sent at least once, and its outcomes may fall short of Sent
            // but not exceed it: with 5 sent, 3 + 1 + 1 passes and 3 + 2 + 1 aborts.
            for (const auto& [code, counts] : practice::CountsByCharacter(read.Records, cancelled))
                if (counts.Sent <= 0 || counts.Correct + counts.Missed + counts.Wrong > counts.Sent)
                    std::abort();
        }
    }
    return 0;
}
