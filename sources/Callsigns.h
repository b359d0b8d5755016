#pragma once

#include "sources/SourceRandom.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sources {

/// A callsign prefix from the ITU allocations, with how often calls of it are heard (a relative weight).
struct CallPrefix
{
    std::string_view Prefix; ///< one or two characters; a digit follows it in a call
    std::string_view Country;
    int Weight = 1;
};

/// The prefixes that calls are made from.
[[nodiscard]] std::span<const CallPrefix> CallPrefixes();

/// The suffixes that a portable, mobile, maritime mobile or low-power station adds after a "/".
[[nodiscard]] std::span<const std::string_view> PortableSuffixes();

/// Makes plausible callsigns: a prefix of the table (common ones more often), one digit, a suffix of one
/// to three letters and, now and then, "/P", "/M", "/MM" or "/QRP". Restricted to a set of characters,
/// only prefixes, digits and letters of the set are used.
class CallsignMaker
{
public:
    /// allowed empty: every character.
    explicit CallsignMaker(std::string_view allowed = {});

    /// Whether any call can be made from the allowed characters (a prefix, a digit and a letter).
    [[nodiscard]] bool CanMake() const { return m_canMake; }

    /// One call; CanMake must be true.
    [[nodiscard]] std::string Make(SourceRandom& random) const;

private:
    std::string m_digits;
    std::string m_letters;
    std::string m_prefixIndex; ///< an index into CallPrefixes per unit of weight, of the usable prefixes
    std::string m_portable;    ///< indexes of the usable portable suffixes
    bool m_canMake = false;
};

} // namespace sources
