/*
 * Checks which Morse pattern belongs to each character code and how characters are then keyed. The
 * table tests build the expected entries from written pattern lists and compare them with the
 * engine's lookup over the codes 0 to 255 in both tables. The sending tests run a real engine on a
 * virtual clock with a recording output, turn the recorded events into a string of tone and
 * silence lengths, and compare that. Their common thread is WordGapDue, a flag in the engine that
 * outlives a single character and decides whether a space makes a silence.
 */
#include "engine/CodeTables.h"

#include "platform/core/VirtualClock.h"
#include "platform/testing/FakeEventPump.h"
#include "platform/testing/RecordingToneOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

namespace {

using engine::CodeAction;
using engine::CodeTable;

// The defaults describe a code without an entry, so a code missing from the expected map can be
// compared with a default-made value.
struct Expected
{
    CodeAction action = CodeAction::None;
    std::string elements;
};

// Parses "X pattern X pattern ..." into code -> pattern.
std::map<int, std::string> Parse(const std::string& list)
{
    // Takes words in pairs and uses the first byte of the key: "a .- b -..." gives 97 to ".-" and
    // 98 to "-...". The cast keeps bytes above 127 from becoming negative codes.
    std::map<int, std::string> result;
    std::istringstream in(list);
    std::string key, pattern;
    while (in >> key >> pattern)
        result[static_cast<unsigned char>(key[0])] = pattern;
    return result;
}

// Lower case only; ExpectedTable derives the capitals from it for the Standard table.
const std::string kItuLetters =
    "a .- b -... c -.-. d -.. e . f ..-. g --. h .... i .. j .--- k -.- l .-.. m -- "
    "n -. o --- p .--. q --.- r .-. s ... t - u ..- v ...- w .-- x -..- y -.-- z --..";
const std::string kItuDigits =
    "0 ----- 1 .---- 2 ..--- 3 ...-- 4 ....- 5 ..... 6 -.... 7 --... 8 ---.. 9 ----.";
const std::string kPunctuation = "\" .-..-. $ ...-..- ' .----. ( -.--. ) -.--.- + .-.-. , --..-- - -....- "
                                 ". .-.-.- / -..-. : ---... ; -.-.-. = -...- ? ..--.. _ ..--.-";
const std::string kBarred = "A .-.- B -...- C -.-.. D .--.. E ..-.. F ..-.- G --.-. H ---- J -.--- K -.-.- "
                            "L .-..- M ..--. N --.-- O ---. P .--.- Q ---.- U ..-- W .---. X -..-- "
                            "Y -.--. Z --..-";

// Builds the whole expected table as code to entry. Lower-case letters, digits, punctuation, the
// space and the codes 20 and 182 are common to both tables; capitals and accented letters are
// where they part.
std::map<int, Expected> ExpectedTable(CodeTable table)
{
    std::map<int, Expected> t;
    auto play = [&](const std::map<int, std::string>& entries) {
        for (const auto& [code, pattern] : entries)
            t[code] = {CodeAction::Elements, pattern};
    };
    play(Parse(kItuLetters));
    play(Parse(kItuDigits));
    play(Parse(kPunctuation));
    t[20] = {CodeAction::Elements, ".-.-.."};
    t[182] = {CodeAction::Elements, ".-.-.."};
    t[' '] = {CodeAction::Space, ""};
    if (table == CodeTable::Standard) {
        // Shifts each letter to its capital: 'a' is 97, so 97 - 97 + 65 gives 'A' with the same
        // pattern.
        for (const auto& [code, pattern] : Parse(kItuLetters))
            t[code - 'a' + 'A'] = {CodeAction::Elements, pattern};
        // Grouped by pattern because several codes share one; the loop below turns it round into
        // one entry per code. The other table has none of these codes.
        const std::map<std::string, std::vector<int>> accented = {
            {".--.-", {192, 193, 194, 197, 224, 225, 226, 229}},
            {".-.-", {196, 228}},
            {"-.-..", {199, 231}},
            {"..-..", {200, 201, 232, 233}},
            {"--.--", {209, 241}},
            {"---.", {211, 214, 243, 246}},
            {"..--", {219, 220, 251, 252}}};
        for (const auto& [pattern, codes] : accented)
            for (int code : codes)
                t[code] = {CodeAction::Elements, pattern};
    } else {
        play(Parse(kBarred));
        // The table entry only marks these as variants and carries no elements; the pattern
        // depends on the character options at sending time.
        for (int code : {'R', 'S', 'V'})
            t[code] = {CodeAction::Variant, ""};
    }
    return t;
}

TEST(CodeTables, EveryCodeOfBothTables)
{
    for (CodeTable table : {CodeTable::Standard, CodeTable::BarChrUpperCase}) {
        const std::map<int, Expected> expected = ExpectedTable(table);
        // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop
        // would not end.
        for (int code = 0; code <= 255; ++code) {
            SCOPED_TRACE(testing::Message() << (table == CodeTable::Standard ? "Standard" : "BarChrUpperCase")
                                            << " code " << code);
            const auto it = expected.find(code);
            const Expected want = it == expected.end() ? Expected{} : it->second;
            const engine::CodeEntry got = engine::LookUpCode(table, static_cast<unsigned char>(code));
            EXPECT_EQ(got.Action, want.action);
            EXPECT_EQ(std::string(got.Elements), want.elements);
        }
    }
}

// States chosen results literally, so a slip in the way ExpectedTable is put together can't hide
// here. The pairs show where the tables differ: 'A' is ".-" in one and ".-.-" in the other, and
// 196 and 220 have an entry only in Standard.
TEST(CodeTables, EdgeCases)
{
    struct Case
    {
        CodeTable table;
        int code;
        const char* elements; // nullptr: no entry
    };
    const Case kCases[] = {
        {CodeTable::Standard, 'A', ".-"},           {CodeTable::Standard, 'a', ".-"},
        {CodeTable::BarChrUpperCase, 'a', ".-"},    {CodeTable::BarChrUpperCase, 'A', ".-.-"},
        {CodeTable::Standard, 196, ".-.-"},         {CodeTable::Standard, 220, "..--"},
        {CodeTable::Standard, 252, "..--"},         {CodeTable::BarChrUpperCase, 220, nullptr},
        {CodeTable::BarChrUpperCase, 196, nullptr}, {CodeTable::Standard, 219, "..--"},
        {CodeTable::Standard, 20, ".-.-.."},        {CodeTable::Standard, 182, ".-.-.."},
        {CodeTable::BarChrUpperCase, 20, ".-.-.."}, {CodeTable::BarChrUpperCase, 182, ".-.-.."},
        {CodeTable::BarChrUpperCase, 'I', nullptr}, {CodeTable::BarChrUpperCase, 'T', nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        const engine::CodeEntry got = engine::LookUpCode(c.table, static_cast<unsigned char>(c.code));
        if (c.elements == nullptr) {
            EXPECT_EQ(got.Action, CodeAction::None);
        } else {
            EXPECT_EQ(got.Action, CodeAction::Elements);
            EXPECT_EQ(got.Elements, c.elements);
        }
    }
}

// The name must match exactly: another case or an empty name gives no table rather than a default
// one.
TEST(CodeTables, CodeSetChoosesTheTable)
{
    EXPECT_EQ(engine::CodeTableForCodeSet("Standard"), CodeTable::Standard);
    EXPECT_EQ(engine::CodeTableForCodeSet("BarChrUpperCase"), CodeTable::BarChrUpperCase);
    EXPECT_EQ(engine::CodeTableForCodeSet("standard"), std::nullopt);
    EXPECT_EQ(engine::CodeTableForCodeSet(""), std::nullopt);
}

// The engine on a virtual clock with the default attributes: dot 79, dash 237, pause after 79, word 4103.
// Each rig starts with its clock away from 0 (times are read from its start) and its engine's WordGapDue
// clear.
struct Rig
{
    // Sends byte by byte through the same engine, so WordGapDue carries over from one character to
    // the next and from one Send to the next.
    void Send(const std::string& text, CodeTable table = CodeTable::Standard, bool cancelled = false)
    {
        for (char c : text)
            engine::SendCharacter(codeEngine, static_cast<unsigned char>(c), table, cancelled, options);
    }

    // Rounded, because the clock counts in fractional seconds and sums of them need not land on
    // whole milliseconds.
    [[nodiscard]] long NowMs() const { return std::lround((clock.NowSeconds() - start) * 1000.0); }

    // The keying as "+ms" for a tone and "-ms" for a silence, silences merged, up to the clock's present.
    [[nodiscard]] std::string Keying() const
    {
        std::ostringstream out;
        double since = start;
        bool on = false;
        // Writes the stretch since the last change and starts the next one. A stretch that rounds
        // to 0 ms is left out, so a tone starting at once has no "-0" before it.
        auto segment = [&](double until) {
            const long ms = std::lround((until - since) * 1000.0);
            if (ms > 0)
                out << (out.tellp() > 0 ? " " : "") << (on ? "+" : "-") << ms;
            since = until;
        };
        for (const platform::KeyingEvent& e : output.Events()) {
            // An event that repeats the present state doesn't end a stretch; this is what merges
            // neighbouring silences.
            if (e.on == on)
                continue;
            segment(e.atSeconds);
            on = e.on;
        }
        // Adds the stretch after the last event, which is how a final pause or a gap still shows.
        segment(clock.NowSeconds());
        return out.str();
    }

    // The order of these members matters: they are initialised from top to bottom, and the engine
    // is built from the four objects above it. The start time also needs the clock to exist first.
    platform::VirtualClock clock;
    platform::FakeEventPump pump{clock};
    platform::RecordingToneOutput output{&clock};
    engine::CodeAttributes attributes;
    engine::CodeEngine codeEngine{clock, pump, output, attributes};
    engine::CharacterOptions options;
    const double start = clock.NowSeconds();
};

// With NoPause on, the first space uses up the due gap and the second adds nothing: 79 + 4103 =
// 4182. With it off, each space makes a gap: 79 + 2 * 4103 = 8285. Afterwards the "b" leaves a gap
// due only with NoPause on.
TEST(SendCharacter, SpacesBetweenWords)
{
    struct Case
    {
        bool noPause;
        const char* keying;
    };
    // a = .-, b = -...; the silence after a's dash is its pause after plus one or two word gaps.
    const Case kCases[] = {
        {true, "+79 -79 +237 -4182 +237 -79 +79 -79 +79 -79 +79 -79"},
        {false, "+79 -79 +237 -8285 +237 -79 +79 -79 +79 -79 +79 -79"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.noPause ? "NoPause on" : "NoPause off");
        Rig rig;
        rig.options.NoPause = c.noPause;
        rig.Send("a  b");
        EXPECT_EQ(rig.Keying(), c.keying);
        EXPECT_EQ(rig.codeEngine.WordGapDue, c.noPause);
    }
}

TEST(SendCharacter, LeadingSpacesWithNoPause)
{
    Rig rig;
    rig.options.NoPause = true;
    rig.Send("  e");
    EXPECT_EQ(rig.Keying(), "+79 -79");

    // The "e" left WordGapDue set: the next text's leading spaces give one word gap.
    const long start = rig.NowMs();
    // Drops the events of the "e", so the check below sees only what the spaces add.
    rig.output.Clear();
    rig.Send("  ");
    EXPECT_TRUE(rig.output.Events().empty());
    EXPECT_EQ(rig.NowMs() - start, 4103);
    EXPECT_FALSE(rig.codeEngine.WordGapDue);
}

// '#' has no entry in the Standard table. It takes no time, as the total of exactly one word gap
// shows, yet it counts as a character before the space.
TEST(SendCharacter, UnsoundedCharacterStillMakesAWordGapDue)
{
    Rig rig;
    rig.options.NoPause = true;
    rig.Send("#");
    EXPECT_TRUE(rig.output.Events().empty());
    EXPECT_TRUE(rig.codeEngine.WordGapDue);
    rig.Send(" ");
    EXPECT_EQ(rig.NowMs(), 4103);
}

// The text mixes letters, a digit and spaces because a sounded character would set the flag and a
// space would clear it; starting from both states shows that neither happens.
TEST(SendCharacter, CancelledPlaysNothingAndKeepsWordGapDue)
{
    for (bool due : {false, true}) {
        SCOPED_TRACE(due ? "due" : "not due");
        Rig rig;
        rig.options.NoPause = true;
        rig.codeEngine.WordGapDue = due;
        rig.Send("ab 1 ", CodeTable::Standard, true);
        EXPECT_TRUE(rig.output.Events().empty());
        EXPECT_EQ(rig.NowMs(), 0);
        EXPECT_EQ(rig.codeEngine.WordGapDue, due);
    }
}

TEST(SendCharacter, BarredVariants)
{
    struct Case
    {
        char letter;
        std::optional<int> variant;
        const char* keying;
    };
    const Case kCases[] = {
        {'R', 2, "+79 -79 +237 -79 +79 -79 +79 -79 +79 -79 +237 -79"}, // .-...-
        {'R', std::nullopt, ""},
        {'S', 3, "+79 -79 +237 -79 +79 -79 +237 -79 +237 -79"},               // .-.--
        {'V', 2, "+79 -79 +79 -79 +79 -79 +237 -79 +79 -79 +79 -79 +79 -79"}, // ...-...
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.letter << c.variant.value_or(0));
        Rig rig;
        // Sets all three options alike, so a case needs to name only the letter and its variant.
        // Without a variant the expected keying is empty, which means that no time passes either,
        // since a pause would show as a silence.
        rig.options.VariantR = rig.options.VariantS = rig.options.VariantV = c.variant;
        rig.Send(std::string(1, c.letter), CodeTable::BarChrUpperCase);
        EXPECT_EQ(rig.Keying(), c.keying);
    }
}

} // namespace
