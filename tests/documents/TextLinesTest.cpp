#include "documents/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using documents::TextLines;

// Filling the store with a generated page replaces everything that was there.
TEST(TextLines, FillStoresTheLinesFromLineOneAndEmptiesTheRest)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> expected; // lines 1.. of the store; every later line is empty
    };
    // The store's sizes as the README gives them: 300 lines of 100 characters.
    const Case kCases[] = {
        {"a short page", {"abc", "de"}, {"abc", "de"}},
        {"nothing", {}, {}},
        {"a line longer than a store line", {std::string(107, 'x')}, {std::string(100, 'x')}},
        {"more lines than the store holds", std::vector<std::string>(303, "m"),
         std::vector<std::string>(300, "m")},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TextLines store;
        for (int n = 1; n <= TextLines::kLines; ++n)
            store.SetLine(n, "old " + std::to_string(n));
        store.Fill(c.lines);
        for (int n = 1; n <= TextLines::kLines; ++n) {
            const std::size_t i = static_cast<std::size_t>(n - 1);
            EXPECT_EQ(store.Line(n), i < c.expected.size() ? c.expected[i] : "") << "line " << n;
        }
    }
}

} // namespace
