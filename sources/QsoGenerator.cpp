/*
 * Writes made-up Morse contacts as wrapped lines of text. Ragchew and ContestExchange each build a
 * list of overs, one string per transmission, with two stations taking turns. GenerateQso picks
 * between them by style and passes each over to AppendWrapped, so an over starts on a new line.
 * GenerateQsos repeats this from one seeded source with blank lines between contacts. Callsigns
 * and phrases draw from that same source, so adding, removing or moving a draw changes what
 * follows for a given seed.
 */
#include "sources/QsoGenerator.h"

#include "sources/Callsigns.h"

#include <array>
#include <string_view>

namespace sources {

namespace {

using Phrases = std::span<const std::string_view>;

constexpr std::array<std::string_view, 40> kNames = {
    "BOB",  "JOHN",  "MIKE", "DAVE",  "TOM",  "JIM",   "BILL", "STEVE", "PETE", "RON",
    "ANNA", "MARY",  "SUE",  "LIZ",   "JANE", "KAREN", "EVA",  "INGA",  "ROSA", "NINA",
    "HANS", "KLAUS", "JAN",  "PIET",  "LARS", "OLE",   "ERIK", "JUHA",  "TONI", "LUIS",
    "JOSE", "MARCO", "GINO", "PAVEL", "IVAN", "YURI",  "KEN",  "TARO",  "RAJ",  "ALEX"};

constexpr std::array<std::string_view, 36> kPlaces = {
    "BOSTON",  "DENVER",   "AUSTIN", "SEATTLE", "DAYTON",   "TAMPA",  "OMAHA",  "RENO",   "TORONTO",
    "OTTAWA",  "LONDON",   "LEEDS",  "GLASGOW", "DUBLIN",   "PARIS",  "LYON",   "BERLIN", "MUNICH",
    "HAMBURG", "VIENNA",   "ZURICH", "ROME",    "MILAN",    "MADRID", "LISBON", "OSLO",   "BERGEN",
    "MALMO",   "HELSINKI", "WARSAW", "PRAGUE",  "BUDAPEST", "TOKYO",  "OSAKA",  "SYDNEY", "PERTH"};

constexpr std::array<std::string_view, 14> kRigs = {"IC7300", "IC7610",   "IC705", "FT991", "FTDX10",
                                                    "FT817",  "TS590",    "TS890", "K3",    "KX2",
                                                    "K4",     "HOMEBREW", "QCX",   "FT710"};

constexpr std::array<std::string_view, 12> kAntennas = {"DIPOLE",   "INV V",     "VERTICAL", "3 EL YAGI",
                                                        "EFHW",     "LOOP",      "G5RV",     "WINDOM",
                                                        "HEX BEAM", "LONG WIRE", "GP",       "MAG LOOP"};

constexpr std::array<std::string_view, 10> kWeather = {"SUNNY", "CLOUDY", "RAIN",     "SNOW",    "FOG",
                                                       "WINDY", "CLEAR",  "OVERCAST", "SHOWERS", "HOT"};

constexpr std::array<std::string_view, 4> kGreetings = {"GM", "GA", "GE", "HI"};
constexpr std::array<std::string_view, 3> kDear = {"OM", "DR OM", "ES TNX"};
constexpr std::array<std::string_view, 5> kReports = {"599", "579", "589", "559", "449"};
// The conditions carry their own leading space because Ragchew joins them straight onto the
// report.
constexpr std::array<std::string_view, 4> kQsb = {"", " QSB", " QRM", " QRN"};
constexpr std::array<std::string_view, 3> kPowers = {"5", "100", "50"};
constexpr std::array<std::string_view, 4> kClosing = {"CUAGN", "HPE CUAGN", "CUL", "BCNU"};
constexpr std::array<std::string_view, 3> kWishes = {"GL", "GUD DX", "VY 73"};
constexpr std::array<std::string_view, 10> kStates = {"MA", "NY", "CA", "TX", "OH",
                                                      "FL", "WA", "CO", "ON", "DX"};

/// The draws a contact makes from its random source: a phrase of a table, a number of a range, a chance.
class Contact
{
public:
    explicit Contact(SourceRandom& random) : m_random(random) {}

    std::string_view Pick(Phrases phrases) { return m_random.Pick(phrases); }
    std::string Number(int low, int high)
    {
        // Both ends are included: -5 to 30 spans 30 - (-5) + 1 = 36 values, so a draw of 0 to 35
        // is shifted to -5 to 30. The low end must not exceed the high one, or the span cast to an
        // unsigned size goes wrong.
        return std::to_string(low +
                              static_cast<int>(m_random.Below(static_cast<std::size_t>(high - low + 1))));
    }
    bool Chance(int percent) { return m_random.Chance(percent); }

private:
    // Held by reference, so the source must outlive this object, and draws made here also advance
    // it for the callsign maker.
    SourceRandom& m_random;
};

// One side of a ragchew. The call is made fresh and owned here; the other fields view the constant
// tables above and stay valid without a copy.
struct Station
{
    std::string Call;
    std::string_view Name;
    std::string_view Place;
    std::string_view Rig;
    std::string_view Antenna;
    std::string_view Weather;
};

Station MakeStation(SourceRandom& random, const CallsignMaker& calls, Contact& c)
{
    // A braced list is evaluated from left to right, so the draws happen in field order.
    // Reordering the fields would change the station a seed gives.
    return {calls.Make(random), c.Pick(kNames),    c.Pick(kPlaces),
            c.Pick(kRigs),      c.Pick(kAntennas), c.Pick(kWeather)};
}

std::string Twice(std::string_view text)
{
    return std::string(text) + " " + std::string(text);
}

std::vector<std::string> Ragchew(SourceRandom& random)
{
    const CallsignMaker calls;
    Contact c(random);
    const Station a = MakeStation(random, calls, c);
    const Station b = MakeStation(random, calls, c);
    // The station called comes first and the sender last: ab opens and closes what a sends to b,
    // and ba is the reverse. With calls X for a and Y for b, ab reads "Y DE X".
    const std::string ab = b.Call + " DE " + a.Call;
    const std::string ba = a.Call + " DE " + b.Call;
    std::vector<std::string> overs;

    std::string cq = "CQ CQ CQ DE " + a.Call + " " + a.Call + " " + a.Call;
    if (c.Chance(50))
        cq += " CQ CQ CQ DE " + a.Call + " " + a.Call + " " + a.Call;
    overs.push_back(cq + (c.Chance(50) ? " <AR> K" : " K"));
    overs.push_back(a.Call + " DE " + Twice(b.Call) + " <AR>");

    // The report a gives to b, drawn once and kept so that both repeats of it in the over agree.
    const std::string rstA(c.Pick(kReports));
    overs.push_back(ab + " <BT> " + std::string(c.Pick(kGreetings)) + " " + std::string(c.Pick(kDear)) +
                    " FER CALL <BT> UR RST " + Twice(rstA) + std::string(c.Pick(kQsb)) + " <BT> NAME HR " +
                    Twice(a.Name) + " <BT> QTH " + Twice(a.Place) + " <BT> HW CPY? " + ab + " <KN>");

    const std::string rstB(c.Pick(kReports));
    // Now b is sending, so the thanks go to a's name, while the name and place given are b's own.
    std::string second = ba + " <BT> R R FB " + std::string(a.Name) + " ES TNX FER RPT <BT> UR RST " +
                         Twice(rstB) + " <BT> NAME " + Twice(b.Name) + " <BT> QTH " + Twice(b.Place);
    // Rig and weather are independent chances, so b's over may hold both, one or neither. The over
    // from a that follows gives both every time.
    if (c.Chance(60))
        second += " <BT> RIG HR " + std::string(b.Rig) + " ES ANT " + std::string(b.Antenna);
    if (c.Chance(60))
        second += " <BT> WX " + std::string(b.Weather) + " TEMP " + c.Number(-5, 30) + "C";
    overs.push_back(second + " <BT> " + ba + " <KN>");

    std::string third = ab + " <BT> FB " + std::string(b.Name) + " TNX FER INFO <BT> RIG HR " +
                        std::string(a.Rig) + " PWR " + std::string(c.Pick(kPowers)) + "W ES ANT " +
                        std::string(a.Antenna) + " <BT> WX HR " + std::string(a.Weather);
    if (c.Chance(40))
        third += " <BT> HAM SINCE " + c.Number(1965, 2024);
    if (c.Chance(30))
        third += " <BT> AGE " + c.Number(16, 85);
    overs.push_back(third + " <BT> TNX FER FB QSO ES " + std::string(c.Pick(kClosing)) + " <BT> 73 ES " +
                    std::string(c.Pick(kWishes)) + " " + ab + " <SK>");
    // The last over is b's, which is why it is framed by ba and thanks a by name.
    overs.push_back(ba + " <BT> R TNX " + std::string(a.Name) + " FER NICE QSO <BT> 73 ES " +
                    std::string(c.Pick(kWishes)) + " " + ba + " <SK>" + (c.Chance(50) ? " E E" : " TU"));
    return overs;
}

std::vector<std::string> ContestExchange(SourceRandom& random)
{
    const CallsignMaker calls;
    Contact c(random);
    const std::string a = calls.Make(random);
    const std::string b = calls.Make(random);
    // The exchange of a contest: a serial number, a CQ zone or a state or province.
    const auto exchange = [&c](int kind) -> std::string {
        switch (kind) {
        case 0: {
            std::string serial = c.Number(1, 999);
            // Pads to three digits: 7 has one digit, so 3 - 1 = 2 zeros give "007", and 999 gets
            // none. The min keeps the unsigned subtraction from wrapping round if the range above
            // is ever raised past three digits.
            return std::string(3 - std::min<std::size_t>(serial.size(), 3), '0') + serial;
        }
        case 1:
            return c.Number(1, 40);
        default:
            return std::string(c.Pick(kStates));
        }
    };
    // Drawn once for the contact so that both stations send the same sort of exchange; the value
    // itself is drawn anew for each of them.
    const int kind = static_cast<int>(random.Below(3));
    std::vector<std::string> overs;
    overs.push_back(c.Chance(50) ? "CQ TEST " + Twice(a) : "CQ TEST " + a + " TEST");
    overs.push_back(c.Chance(70) ? b : Twice(b));
    // From here a sends b's call with a report, b answers with its own, and a closes with its
    // call, ready for the next caller.
    overs.push_back(b + " 5NN " + exchange(kind));
    overs.push_back((c.Chance(50) ? "TU 5NN " : "R 5NN ") + exchange(kind));
    overs.push_back(c.Chance(50) ? "TU " + a + " TEST" : "TU " + a);
    return overs;
}

/// The over as lines of at most kQsoLineLength characters, broken between words.
void AppendWrapped(std::vector<std::string>& lines, std::string_view over)
{
    std::string line;
    while (!over.empty()) {
        const std::size_t end = over.find(' ');
        const std::string_view word = over.substr(0, end);
        // The last word has no space after it, so end is npos and the rest is removed; end + 1
        // would wrap to 0 there, remove nothing and loop for ever.
        over.remove_prefix(end == std::string_view::npos ? over.size() : end + 1);
        // The 1 is the space that would join the word. A word longer than the limit is not cut: it
        // gets a line of its own that runs over.
        if (!line.empty() && line.size() + 1 + word.size() > kQsoLineLength) {
            lines.push_back(std::move(line));
            // A moved-from string has no promised content, so it is emptied before the next word
            // is added.
            line.clear();
        }
        if (!line.empty())
            line += ' ';
        line += word;
    }
    if (!line.empty())
        lines.push_back(std::move(line));
}

} // namespace

std::vector<std::string> GenerateQso(QsoStyle style, SourceRandom& random)
{
    std::vector<std::string> overs;
    // A value outside the enumeration leaves overs empty, and the result then has no lines.
    switch (style) {
    case QsoStyle::Ragchew:
        overs = Ragchew(random);
        break;
    case QsoStyle::Contest:
        overs = ContestExchange(random);
        break;
    }
    std::vector<std::string> lines;
    for (const std::string& over : overs)
        AppendWrapped(lines, over);
    return lines;
}

std::vector<std::string> GenerateQsos(QsoStyle style, int count, std::uint64_t seed)
{
    SourceRandom random(seed);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        // Separates contacts only between them, so there is no blank line before the first or
        // after the last; a count of zero or less gives no lines.
        if (i > 0)
            lines.emplace_back();
        for (std::string& line : GenerateQso(style, random))
            lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace sources
