/*
 * Makes up call signs and the lines sent with them, every choice drawn from the caller's
 * generator, so the same generator state and calls give the same text. Call writes into the
 * caller's buffer, while Next puts one of five kinds of line together in m_text through Append.
 * Both return views rather than copies: a line holds only until the following Next on the same
 * object, a call as long as its buffer.
 */
#include "conditions/StationText.h"

#include <algorithm>

namespace conditions {
namespace {

constexpr std::string_view kPrefixes[] = {"W",  "K",  "N",  "AA", "VE", "G",  "DL", "F",  "I",  "EA",  "JA",
                                          "VK", "ON", "PA", "OH", "SM", "OK", "SP", "UA", "LZ", "HB9", "OE"};
constexpr std::string_view kNames[] = {"BOB", "JIM", "ANN", "HANS", "PIET",
                                       "LUC", "JOE", "EVA", "TOM",  "KEN"};
constexpr std::string_view kPlaces[] = {"OHIO",   "TEXAS", "BERLIN", "LYON",  "OSLO",
                                        "MADRID", "KYIV",  "ROMA",   "DELFT", "TOKYO"};
constexpr std::string_view kRigs[] = {"100W ES DIPOLE", "5W ES WIRE", "KW ES YAGI", "50W ES VERT"};

template <std::size_t N> std::string_view Pick(Random& random, const std::string_view (&list)[N])
{
    return list[random.Below(static_cast<int>(N))];
}

} // namespace

// At most 7 of the 8 characters are used: a prefix of three such as "HB9", one digit and three
// letters. A longer prefix needs this sum checked again, as nothing here tests the bound.
std::string_view StationText::Call(Random& random, std::array<char, 8>& call)
{
    std::size_t length = 0;
    for (const char c : Pick(random, kPrefixes))
        call[length++] = c;
    call[length++] = static_cast<char>('0' + random.Below(10));
    const int letters = 1 + random.Below(3);
    for (int i = 0; i < letters; ++i)
        call[length++] = static_cast<char>('A' + random.Below(26));
    return {call.data(), length};
}

void StationText::Append(std::string_view text)
{
    // Text that does not fit is cut: at length 155, ten more characters leave five. m_length thus
    // never passes kCapacity, and the subtraction cannot wrap.
    const std::size_t n = std::min(text.size(), kCapacity - m_length);
    std::copy_n(text.begin(), n, m_text.begin() + static_cast<std::ptrdiff_t>(m_length));
    m_length += n;
}

std::string_view StationText::Next(Random& random, std::string_view myCall, std::string_view theirCall)
{
    m_length = 0;
    // Runs from "539" to "599", and ends in a zero because Append takes its length from there. It
    // is drawn for every kind of line, used or not, so moving it changes what a seed gives.
    const char report[] = {'5', static_cast<char>('3' + random.Below(7)), '9', '\0'};
    switch (random.Below(5)) {
    case 0:
        for (int i = 0; i < 3; ++i)
            Append("CQ ");
        Append("DE ");
        for (int i = 0; i < 2; ++i) {
            Append(myCall);
            Append(" ");
        }
        Append("K");
        break;
    case 1:
        Append("CQ TEST ");
        Append(myCall);
        Append(" ");
        Append(myCall);
        Append(" TEST");
        break;
    // The longest kind: with calls of 7 characters it comes to at most 99, well within kCapacity.
    case 2:
        Append(theirCall);
        Append(" DE ");
        Append(myCall);
        Append(" GM OM TNX FER CALL UR RST ");
        Append(report);
        Append(" ");
        Append(report);
        Append(" NAME ");
        Append(Pick(random, kNames));
        Append(" QTH ");
        Append(Pick(random, kPlaces));
        Append(" HW? ");
        Append(theirCall);
        Append(" DE ");
        Append(myCall);
        Append(" KN");
        break;
    case 3:
        Append(theirCall);
        Append(" DE ");
        Append(myCall);
        Append(" R FB RIG HR ");
        Append(Pick(random, kRigs));
        Append(" WX FINE BK");
        break;
    default:
        Append(theirCall);
        Append(" DE ");
        Append(myCall);
        Append(" TNX QSO 73 ES GL ");
        Append(theirCall);
        Append(" DE ");
        Append(myCall);
        Append(" SK");
        break;
    }
    // The length marks the end: no zero is written, and characters of a longer earlier line may
    // follow.
    return {m_text.data(), m_length};
}

} // namespace conditions
