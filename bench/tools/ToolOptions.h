#pragma once

// What the benchmark tools share: reading their "--name value" options, the speeds they send at, and
// the CPU time they report.

#include "engine/CodeAttributes.h"
#include "engine/TimingModel.h"

#include <sys/resource.h>

#include <charconv>
#include <cstdio>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace bench {

/// One option of a tool and where its value goes: "--name value" into an int, a double or a string, or
/// the switch "--name" (no value) into a bool.
struct Option
{
    std::string_view name;
    std::variant<int*, double*, std::string*, bool*> into;
};

/// Reads argv[1] on against the options, in any order. False for an unknown option, a missing value,
/// or a number that does not read whole.
[[nodiscard]] inline bool ParseOptions(int argc, char** argv, std::initializer_list<Option> options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const Option* option = nullptr;
        for (const Option& candidate : options) {
            if (candidate.name == arg)
                option = &candidate;
        }
        if (option == nullptr)
            return false;
        if (bool* const* flag = std::get_if<bool*>(&option->into)) {
            **flag = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string_view value = argv[++i];
        const bool read = std::visit(
            [value](auto* into) {
                using Value = std::remove_pointer_t<decltype(into)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    *into = value;
                    return true;
                } else if constexpr (std::is_same_v<Value, bool>) {
                    return false; // a switch, taken above
                } else {
                    const char* end = value.data() + value.size();
                    const auto [stop, error] = std::from_chars(value.data(), end, *into);
                    return error == std::errc() && stop == end;
                }
            },
            option->into);
        if (!read)
            return false;
    }
    return true;
}

/// Code attributes for sending at these speeds (words per minute), with the durations derived from them
/// as the Code Attributes dialog derives them; nothing when the dialog would refuse the speeds.
[[nodiscard]] inline std::optional<engine::CodeAttributes> AttributesForSpeeds(int codeSpeed, int charSpeed)
{
    if (!std::in_range<std::int16_t>(codeSpeed) || !std::in_range<std::int16_t>(charSpeed))
        return std::nullopt;
    engine::CodeAttributes attributes;
    attributes.CodeSpeed = static_cast<std::int16_t>(codeSpeed);
    attributes.CharSpeed = static_cast<std::int16_t>(charSpeed);
    // The dialog's own range checks; the other fields still hold their valid defaults.
    if (engine::FirstRangeFailure(attributes))
        return std::nullopt;
    engine::Update_Code_Attributes(attributes, attributes.CodeSpeed, attributes.CharSpeed);
    return attributes;
}

/// CPU seconds of the whole process (RUSAGE_SELF) or of the calling thread alone (RUSAGE_THREAD).
[[nodiscard]] inline double CpuSeconds(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1.0e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// Seconds drawn between least and most, as a tool's "MIN,MAX" option gives them.
struct SecondsRange
{
    double least = 0.0;
    double most = 0.0;
};

/// Reads "MIN,MAX" (0 < MIN <= MAX); nothing when it does not read so.
[[nodiscard]] inline std::optional<SecondsRange> ParseSecondsRange(const std::string& text)
{
    SecondsRange range;
    if (std::sscanf(text.c_str(), "%lf,%lf", &range.least, &range.most) != 2 || range.least <= 0.0 ||
        range.most < range.least)
        return std::nullopt;
    return range;
}

} // namespace bench
