// vntlw-render's band conditions and timing options, on the files it writes.

#include "conditions/Fft.h"
#include "documents/TempDirectory.h"
#include "platform/core/WavFile.h"
#include "platform/testing/MarkSpaceAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using documents_test::ReadBytes;
using TempFolder = documents_test::TempDirectory;

/// Runs vntlw-render with arguments in folder; its exit status.
int Render(const TempFolder& folder, const std::string& arguments)
{
    // The cd makes the relative names in arguments land in folder, and stderr goes to err.txt
    // there, which the tests read back. The shell splits arguments into words, so a file name with
    // a space needs its own quotes.
    const std::string line = "cd '" + folder.Path().string() + "' && '" VNTL_BINARY_DIR "/vntlw-render' " +
                             arguments + " </dev/null >/dev/null 2>'" + folder.File("err.txt") + "'";
    const int raw = std::system(line.c_str());
    // std::system gives a wait status, not an exit code. A shell that did not exit normally
    // becomes -1, which matches neither the 0 nor the 2 that the tests expect.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// An unreadable file fails the test but does not stop it: the caller gets an empty vector and
// carries on.
std::vector<std::int16_t> SamplesOf(const std::string& path)
{
    const platform::WavReadResult read = platform::ReadWav(path);
    EXPECT_TRUE(read.audio) << path << ": " << read.error;
    return read.audio ? read.audio->samples : std::vector<std::int16_t>{};
}

TEST(RenderConditions, WithEveryConditionOffTheSamplesAreThoseOfTheCleanSignal)
{
    // The fixture was rendered before the band conditions existed: "PARIS" at 50 wpm, 700 Hz.
    const std::vector<std::int16_t> before = SamplesOf(VNTL_TEST_DATA "/rendering/paris-50wpm.wav");
    // Without this, a fixture with no samples would match an equally empty output below.
    ASSERT_FALSE(before.empty());
    TempFolder folder;
    folder.Write("paris.txt", "PARIS\n");
    // The first entry leaves the options out, the second sets each one to the value that must
    // change nothing. For --weight that is 3, not 0, and --qrn keeps its second number while the
    // first is 0.
    constexpr const char* kOff[] = {
        "",
        "--qsb 0 --qrm 0 --qrn 0,20 --hum 0 --jitter 0 --weight 3 --chirp 0 --bandwidth 2700",
    };
    for (const char* off : kOff) {
        SCOPED_TRACE(off);
        // Both passes write out.wav, so the status has to be checked first: after a failed second
        // run the file of the first would still be there to compare.
        ASSERT_EQ(Render(folder, std::string("--wpm 50 --tone 700 ") + off + " -o out.wav paris.txt"), 0)
            << ReadBytes(folder.File("err.txt"));
        EXPECT_TRUE(SamplesOf(folder.File("out.wav")) == before) << "not the clean signal's samples";
    }
}

TEST(RenderConditions, TheSameSeedGivesTheSameFileAndAnotherSeedAnother)
{
    TempFolder folder;
    folder.Write("text.txt", "CQ CQ DE VNTL VNTL K\n");
    // Every condition is on at once, so the one difference between the runs is the seed and the
    // output name.
    const std::string all = "--wpm 25 --cwpm 25 --snr 6 --bandwidth 800 --qsb 12,fast --qrm 3,-3 --qrn 40,0 "
                            "--hum 10 --jitter 8 --weight 3.4 --chirp 20 ";
    ASSERT_EQ(Render(folder, all + "--seed 5 -o a.flac text.txt"), 0) << ReadBytes(folder.File("err.txt"));
    ASSERT_EQ(Render(folder, all + "--seed 5 -o b.flac text.txt"), 0);
    ASSERT_EQ(Render(folder, all + "--seed 6 -o c.flac text.txt"), 0);
    const std::string a = ReadBytes(folder.File("a.flac"));
    // Two empty files would also compare equal.
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == ReadBytes(folder.File("b.flac"))) << "the same export twice differs";
    EXPECT_FALSE(a == ReadBytes(folder.File("c.flac")));
}

// The clean render tells where the marks lie, and the noisy one is filtered and measured at those
// same times. The spaces give the noise power, the marks the power of signal and noise together.
TEST(RenderConditions, TheNoiseOfARenderedFileIsAtTheRatioSetInTheBandwidth)
{
    TempFolder folder;
    // Dashes with long gaps: plenty of both to measure.
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "T ";
    folder.Write("t.txt", text + "\n");
    ASSERT_EQ(Render(folder, "--wpm 15 --cwpm 15 --tone 650 -o clean.wav t.txt"), 0);
    ASSERT_EQ(Render(folder, "--wpm 15 --cwpm 15 --tone 650 --snr 3 --bandwidth 400 -o noisy.wav t.txt"), 0);
    const std::vector<std::int16_t> clean = SamplesOf(folder.File("clean.wav"));
    const std::vector<std::int16_t> noisy = SamplesOf(folder.File("noisy.wav"));
    // Mark times found in clean are used as sample indexes into noisy, which holds only if both
    // have the same length.
    ASSERT_EQ(clean.size(), noisy.size());
    const std::vector<platform::Mark> marks = platform::FindMarks(clean, 48000.0);
    ASSERT_GT(marks.size(), 30u);

    // The receiver's filter: 450 to 850 Hz.
    std::size_t n = 1;
    // n becomes the smallest power of two that holds every sample, so 100000 samples give 131072.
    // The entries past the last sample stay zero.
    while (n < noisy.size())
        n <<= 1;
    std::vector<std::complex<double>> data(n);
    std::copy(noisy.begin(), noisy.end(), data.begin());
    conditions::Fft(data);
    for (std::size_t k = 0; k < n; ++k) {
        // Bins above n / 2 are the negative frequencies, so k and n - k must be kept or cleared
        // together for the filtered signal to stay real. With n = 131072, bins 1 and 131071 both
        // stand for about 0.37 Hz.
        const double hz = static_cast<double>(std::min(k, n - k)) * 48000.0 / static_cast<double>(n);
        if (hz < 450.0 || hz > 850.0)
            data[k] = 0.0;
    }
    conditions::Fft(data, true);
    // The power inside the marks and inside the spaces between them, 20 ms away from every edge.
    double markSum = 0.0, spaceSum = 0.0;
    std::size_t markCount = 0, spaceCount = 0;
    // The last mark is left out because no later mark closes the space after it.
    for (std::size_t m = 0; m + 1 < marks.size(); ++m) {
        const auto sum = [&](double from, double to, double& into, std::size_t& count) {
            // A dash at 15 wpm lasts 3 x 80 = 240 ms, so about 200 ms of it is counted. An
            // interval of 40 ms or less adds nothing.
            for (auto i = static_cast<std::size_t>((from + 0.02) * 48000.0); i < (to - 0.02) * 48000.0;
                 ++i, ++count)
                into += data[i].real() * data[i].real();
        };
        sum(marks[m].startSeconds, marks[m].endSeconds, markSum, markCount);
        sum(marks[m].endSeconds, marks[m + 1].startSeconds, spaceSum, spaceCount);
    }
    const double noise = spaceSum / static_cast<double>(spaceCount);
    // Noise runs through the marks too, so it is taken off first. A mark power of 3 over a space
    // power of 1 leaves a signal of 2, and 10 log10(2) is about 3 dB.
    const double signal = markSum / static_cast<double>(markCount) - noise;
    EXPECT_NEAR(10.0 * std::log10(signal / noise), 3.0, 0.5);
}

TEST(RenderConditions, StandardTimingSendsAWordInSixtySecondsOverTheCodeSpeed)
{
    TempFolder folder;
    folder.Write("paris.txt", "PARIS\n");
    struct Case
    {
        const char* speeds;
        double wordSeconds;
    };
    // PARIS and its word gap: 60 / code speed seconds, whatever the character speed.
    constexpr Case kCases[] = {{"--wpm 20 --cwpm 20", 3.0}, {"--wpm 12 --cwpm 30", 5.0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.speeds);
        // The length must be exact: 3.05 s gives 146400 samples and 5.05 s gives 242400. The
        // product is rounded because a binary fraction just below the whole number would otherwise
        // lose a sample.
        ASSERT_EQ(Render(folder, std::string(c.speeds) + " --standard-timing -o out.wav paris.txt"), 0)
            << ReadBytes(folder.File("err.txt"));
        // The lead-in of 50 ms before the first mark.
        EXPECT_EQ(SamplesOf(folder.File("out.wav")).size(),
                  static_cast<std::size_t>(std::lround((0.05 + c.wordSeconds) * 48000.0)));
    }
}

TEST(RenderConditions, BadValuesAreRefusedWithWhatIsWrong)
{
    TempFolder folder;
    folder.Write("text.txt", "PARIS\n");
    struct Case
    {
        const char* arguments;
        // Looked for anywhere in err.txt, so other text may stand around it.
        const char* message;
    };
    constexpr Case kCases[] = {
        {"--snr 50", "--snr must be between -10 and 40"},
        {"--snr loud", "option '--snr' needs a number, not 'loud'"},
        {"--bandwidth 100", "--bandwidth must be between 250 and 2700"},
        {"--qsb 10,medium", "option '--qsb' takes DEPTH, DEPTH,slow or DEPTH,fast"},
        {"--qrm 4", "--qrm must be between 0 and 3"},
        {"--qrm 1.5", "--qrm needs a whole number of stations"},
        {"--qrm 2,20", "--qrm must be between -30 and 10"},
        {"--qrn 200", "--qrn must be between 0 and 120"},
        {"--jitter 60", "--jitter must be between 0 and 50"},
        {"--weight 1", "--weight must be between 2 and 5"},
        {"--chirp 80", "--chirp must be between 0 and 50"},
        {"--seed -1", "option '--seed' needs a whole number"},
        // A seed with nothing random to start means nothing.
        {"--seed 3 --qrm 0", "--seed needs --words, --calls, --qso or --koch, or a band condition"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(Render(folder, std::string(c.arguments) + " -o a.wav text.txt"), 2);
        const std::string err = ReadBytes(folder.File("err.txt"));
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // A refused run must leave no output behind. The cases share a.wav and nothing deletes it,
        // so one stray file also fails the cases after it.
        EXPECT_FALSE(std::filesystem::exists(folder.File("a.wav")));
    }
}

} // namespace
