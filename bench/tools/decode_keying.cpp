// How well the decoder copies made-up keying: 10 000 characters of random groups at each speed, keyed
// exactly from 5 to 50 wpm and with every mark and gap jittered by up to 20 % at 10, 20 and 30 wpm.
// Prints "figure: value unit" lines; the exit status is 1 when a figure misses its mark.
#include "keying/KeyDecoder.h"
#include "keying/SendingScore.h"
#include "keying/testing/SyntheticKeying.h"

#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int kCharacters = 10'000;

// Groups of five drawn from letters, digits, some punctuation and prosigns, ten to a line's worth.
std::string Groups(std::uint32_t seed)
{
    static const char* const kSigns[] = {"A", "B", "C", "D", "E", "F", "G", "H",    "I",    "J",    "K",
                                         "L", "M", "N", "O", "P", "Q", "R", "S",    "T",    "U",    "V",
                                         "W", "X", "Y", "Z", "0", "1", "2", "3",    "4",    "5",    "6",
                                         "7", "8", "9", ".", ",", "?", "/", "<AR>", "<SK>", "<BT>", "<KN>"};
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kSigns) - 1);
    std::string text;
    for (int i = 0; i < kCharacters; ++i) {
        if (i > 0 && i % 5 == 0)
            text += ' ';
        text += kSigns[pick(random)];
    }
    return text;
}

double Accuracy(const std::string& text, const keying::testing::SyntheticFist& fist)
{
    keying::KeyDecoder decoder(fist.StartWordsPerMinute);
    decoder.PreferText(text);
    std::string decoded;
    const std::vector<keying::KeyEdge> edges = keying::testing::KeyText(text, fist, keying::AtSeconds(1000));
    for (const keying::KeyEdge& e : edges) {
        decoder.Poll(e.At);
        e.Down ? decoder.KeyDown(e.At) : decoder.KeyUp(e.At);
    }
    decoder.Finish();
    decoded = decoder.TakeText();
    return keying::ScoreSending({text}, decoded).AccuracyPercent();
}

} // namespace

int main()
{
    int status = 0;
    double worstExact = 100;
    for (int wpm = 5; wpm <= 50; ++wpm)
        worstExact = std::min(worstExact,
                              Accuracy(Groups(static_cast<std::uint32_t>(wpm)), {double(wpm), double(wpm)}));
    std::printf("decoder accuracy, exact keying 5-50 wpm (worst speed): %.2f %%\n", worstExact);
    status |= worstExact < 100.0;
    for (const double wpm : {10.0, 20.0, 30.0}) {
        const double accuracy = Accuracy(Groups(7), {wpm, wpm, 0.2, 11});
        std::printf("decoder accuracy, 20 %% jitter at %.0f wpm: %.2f %%\n", wpm, accuracy);
        status |= accuracy < 99.0;
    }
    const double drift = Accuracy(Groups(8), {10, 30, 0.2, 12});
    std::printf("decoder accuracy, 20 %% jitter drifting 10 to 30 wpm: %.2f %%\n", drift);
    status |= drift < 99.0;
    return status;
}
