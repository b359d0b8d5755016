/*
 * Makes calls with CallsignMaker, from the full character set and from restricted ones, and checks
 * each against the prefix table and the pattern for the rest of a call. The random source has a
 * fixed seed, so the counts do not vary from run to run.
 */
#include "sources/Callsigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>

namespace {

using sources::CallsignMaker;
using sources::SourceRandom;

// What follows the prefix in a real call: one digit, one to three letters, perhaps a portable suffix.
const std::regex kAfterPrefix("[0-9][A-Z]{1,3}(/(P|M|MM|QRP))?");

// The whole rest of the call must match, so a prefix that merely begins the call is not enough: W
// leaves "A1A" of WA1A, which fails, and the loop tries the next prefix.
bool HasTablePrefix(const std::string& call)
{
    for (const sources::CallPrefix& p : sources::CallPrefixes())
        if (call.starts_with(p.Prefix) && std::regex_match(call.substr(p.Prefix.size()), kAfterPrefix))
            return true;
    return false;
}

TEST(Callsigns, EveryCallIsAPrefixOfTheTableADigitAndASuffix)
{
    const CallsignMaker maker;
    ASSERT_TRUE(maker.CanMake());
    SourceRandom random(7);
    int portable = 0;
    std::set<std::string> prefixesSeen;
    // With 5000 calls the bounds below mean more than 100 and fewer than 1000 portable ones.
    constexpr int kCalls = 5000;
    for (int i = 0; i < kCalls; ++i) {
        const std::string call = maker.Make(random);
        ASSERT_TRUE(HasTablePrefix(call)) << call;
        portable += call.find('/') != std::string::npos ? 1 : 0;
        prefixesSeen.insert(call.substr(0, 2));
    }
    // "Now and then": some calls are portable, most are not.
    EXPECT_GT(portable, kCalls / 50);
    EXPECT_LT(portable, kCalls / 5);
    EXPECT_GT(prefixesSeen.size(), 50u) << "calls should come from many countries";
}

TEST(Callsigns, TheTableHoldsOnlyPrefixesThatAreFollowedByADigit)
{
    for (const sources::CallPrefix& p : sources::CallPrefixes()) {
        SCOPED_TRACE(std::string(p.Prefix));
        // One letter, a digit or letter before a letter, or a letter before a digit; a lone digit
        // or two digits fail.
        EXPECT_TRUE(std::regex_match(std::string(p.Prefix), std::regex("[A-Z0-9]?[A-Z]|[A-Z][0-9]")));
        EXPECT_GT(p.Weight, 0);
        EXPECT_FALSE(p.Country.empty());
    }
}

TEST(Callsigns, RestrictedCallsUseOnlyTheAllowedCharacters)
{
    struct Case
    {
        std::string_view allowed;
        bool canMake;
    };
    // A call needs a prefix, a digit and a letter of the set; "/" and P are needed for "/P".
    constexpr Case kCases[] = {
        {"KMRSUAPTLOWI.NJEF0", true},
        {"KMRSUAPTLOWI.NJEF", false},
        {"KMRSUAPTLOWI.NJEF0Y,VG5/", true},
        {"0123456789", false},
        {"W1A", true},
        {"Q1", false},
    };
    // Make is called just for sets that pass CanMake. Q1 has a letter and a digit and still fails,
    // so these alone are not enough without a prefix.
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.allowed));
        const CallsignMaker maker(c.allowed);
        ASSERT_EQ(maker.CanMake(), c.canMake);
        if (!c.canMake)
            continue;
        SourceRandom random(3);
        for (int i = 0; i < 500; ++i) {
            const std::string call = maker.Make(random);
            ASSERT_TRUE(HasTablePrefix(call)) << call;
            ASSERT_TRUE(std::all_of(call.begin(), call.end(), [&c](char ch) {
                return c.allowed.find(ch) != std::string_view::npos;
            })) << call;
        }
    }
}

} // namespace
