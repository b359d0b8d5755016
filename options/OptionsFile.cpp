#include "options/OptionsFile.h"

#include "codepage/Cp1252.h"
#include "engine/TimingModel.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace options {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = '\x1a';

constexpr std::string_view kTrue = "TRUE";
constexpr std::string_view kFalse = "FALSE";

// Characters taken from a line of each kind (the rest of the line is skipped).
constexpr std::size_t kSelectionTruth = 12;
constexpr std::size_t kSpeedText = 25;
constexpr std::size_t kWindowValue = 20;
constexpr std::size_t kBoxTruth = 5;
// Characters of a bad value that a message shows.
constexpr std::size_t kShownValue = 25;

constexpr std::string_view kBoldItalic = "Bold+Italic";
constexpr std::string_view kBold = "Bold";
constexpr std::string_view kItalic = "Italic";
constexpr std::string_view kRegular = "Regular";
constexpr std::string_view kBothScrollbars = "BothScrollbars";
constexpr std::string_view kVerticalScrollbar = "VerticalScrollbar";
constexpr std::string_view kNoScrollbars = "NoScrollbars";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsLineEnd(char c)
{
    return c == kCr || c == kLf;
}

// A whole number of the options file: an optional sign and decimal digits, nothing else.
template <typename Int> std::optional<Int> ParseWhole(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    Int value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A real number: optional sign, digits, an optional fraction and an optional exponent.
std::optional<double> ParseReal(std::string_view text)
{
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (!digits())
        return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits())
            return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string_view TrimFront(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// Walks the file as a text file is read: line by line, or number by number across line ends.
class OptionsReader
{
public:
    OptionsReader(std::string_view bytes, const std::string& fileName) : m_fileName(fileName)
    {
        // Ctrl+Z ends the file.
        m_bytes = bytes.substr(0, bytes.find(kCtrlZ));
        m_utf8 = codepage::ReadsAsUtf8(m_bytes);
        // Its lines: a last line without a line end counts too.
        for (std::size_t at = 0; at < m_bytes.size(); ++at) {
            if (m_bytes[at] == kCr && at + 1 < m_bytes.size() && m_bytes[at + 1] == kLf)
                ++at;
            if (IsLineEnd(m_bytes[at]))
                ++m_linesInFile;
        }
        if (!m_bytes.empty() && !IsLineEnd(m_bytes.back()))
            ++m_linesInFile;
    }

    [[nodiscard]] bool AtEnd() const { return m_at >= m_bytes.size(); }
    [[nodiscard]] bool Failed() const { return !m_error.empty(); }
    [[nodiscard]] const std::string& Error() const { return m_error; }
    [[nodiscard]] int ErrorLine() const { return m_errorLine; }

    /// The number of the line that the next read starts on.
    [[nodiscard]] int LineNumber() const { return m_line; }

    /// The next line's raw bytes, the rest of the line after the first count skipped. Past the end of
    /// the file, empty, and reading stops there.
    std::string_view Line(std::size_t count)
    {
        if (Ended())
            return {};
        return TakeLine(count);
    }

    bool Truth(std::size_t count) { return Line(count) == kTrue; }

    /// The first character of the line (code page 1252); a blank for an empty line.
    char Character()
    {
        const std::string_view line = Line(1);
        if (line.empty())
            return ' ';
        return m_utf8 ? codepage::Utf8ToCp1252(line).front() : line.front();
    }

    /// A text line as UTF-8.
    std::string Text(std::size_t count)
    {
        const std::string_view line = Line(count);
        return m_utf8 ? std::string(line) : codepage::Cp1252ToUtf8(line);
    }

    /// The number reader: blanks and line ends before the number are skipped, the number ends at the next
    /// blank or line end, and the rest of its line is skipped. A number outside range is refused as a bad
    /// one is.
    template <typename Int> std::optional<Int> Whole(const engine::AttributeRange& range = kAnyNumber)
    {
        const std::optional<std::string_view> token = NumberToken();
        if (!token)
            return std::nullopt;
        if (const std::optional<Int> value = ParseWhole<Int>(*token); value && range.Holds(*value))
            return value;
        Refuse(*token, m_tokenLine);
        return std::nullopt;
    }

    std::optional<double> Real(const engine::AttributeRange& range)
    {
        const std::optional<std::string_view> token = NumberToken();
        if (!token)
            return std::nullopt;
        if (const std::optional<double> value = ParseReal(*token); value && range.Holds(*value))
            return value;
        Refuse(*token, m_tokenLine);
        return std::nullopt;
    }

    /// Stops reading at line with the invalid-number message for text.
    void Refuse(std::string_view text, int line) { Fail("Invalid number " + Shown(text), line); }

    /// A strict whole number: the characters taken from the line, blanks in front allowed.
    template <typename Int> std::optional<Int> StrictWhole(std::size_t count)
    {
        if (Ended())
            return std::nullopt;
        const int line = m_line;
        const std::string_view text = Line(count);
        if (const std::optional<Int> value = ParseWhole<Int>(TrimFront(text)))
            return value;
        Fail(Shown(text) + " is not a valid whole number", line);
        return std::nullopt;
    }

private:
    static constexpr engine::AttributeRange kAnyNumber{-std::numeric_limits<double>::infinity(),
                                                       std::numeric_limits<double>::infinity()};

    /// True once reading has stopped; at the end of the file it stops it, naming the file's last line.
    bool Ended()
    {
        if (Failed())
            return true;
        if (!AtEnd())
            return false;
        m_errorLine = m_linesInFile + 1;
        const std::string file = "The options file \"" + codepage::PathForMessage(m_fileName) + "\"";
        m_error = m_linesInFile == 0 ? file + " is empty.\r\nNo options were read."
                                     : file + " ends after line " + std::to_string(m_linesInFile) +
                                           ": line " + std::to_string(m_errorLine) +
                                           " and the lines after it are missing.\r\nThe options read "
                                           "before that line are in effect.";
        return true;
    }

    std::string_view TakeLine(std::size_t count)
    {
        const std::size_t start = m_at;
        while (m_at < m_bytes.size() && !IsLineEnd(m_bytes[m_at]))
            ++m_at;
        std::string_view line = m_bytes.substr(start, m_at - start);
        SkipLineEnd();
        // A character of a UTF-8 file counts as one, however many bytes it takes.
        if (m_utf8)
            return codepage::Utf8Prefix(line, count);
        return line.substr(0, count);
    }

    void SkipLineEnd()
    {
        if (m_at >= m_bytes.size())
            return;
        const char end = m_bytes[m_at++];
        if (end == kCr && m_at < m_bytes.size() && m_bytes[m_at] == kLf)
            ++m_at;
        ++m_line;
    }

    std::optional<std::string_view> NumberToken()
    {
        while (m_at < m_bytes.size() && (IsBlank(m_bytes[m_at]) || IsLineEnd(m_bytes[m_at]))) {
            if (IsLineEnd(m_bytes[m_at]))
                SkipLineEnd();
            else
                ++m_at;
        }
        if (Ended())
            return std::nullopt;
        m_tokenLine = m_line;
        const std::size_t start = m_at;
        while (m_at < m_bytes.size() && !IsBlank(m_bytes[m_at]) && !IsLineEnd(m_bytes[m_at]))
            ++m_at;
        const std::string_view token = m_bytes.substr(start, m_at - start);
        TakeLine(0);
        return token;
    }

    // A value as a message quotes it: printable, and cut short when long.
    std::string Shown(std::string_view raw) const
    {
        std::string text = m_utf8 ? codepage::Utf8ToCp1252(raw) : std::string(raw);
        const bool cut = text.size() > kShownValue;
        text.resize(std::min(text.size(), kShownValue));
        for (char& c : text) {
            const auto code = static_cast<unsigned char>(c);
            if (code < 32 || code == 127)
                c = '?';
        }
        return "\"" + text + (cut ? "...\"" : "\"");
    }

    void Fail(const std::string& what, int line)
    {
        m_errorLine = line;
        m_error = what + " on line " + std::to_string(m_errorLine) + " of the options file \"" +
                  codepage::PathForMessage(m_fileName) +
                  "\".\r\nThe options read before that line are in effect.";
    }

    std::string_view m_bytes;
    const std::string& m_fileName;
    std::size_t m_at = 0;
    int m_line = 1;
    int m_tokenLine = 1;
    int m_linesInFile = 0;
    bool m_utf8 = false;
    std::string m_error;
    int m_errorLine = 0;
};

// Lines 23 to 25 (39 to 41) read as the Word Wrap command leaves them; false when reading stopped.
bool ReadStyle(OptionsReader& reader, TextWindowLook& look)
{
    const std::string_view keyword = reader.Line(kWindowValue);
    if (reader.Failed())
        return false;
    // Any other text leaves the style as it was.
    if (keyword != kBoldItalic && keyword != kBold && keyword != kItalic && keyword != kRegular)
        return true;
    look.bold = keyword == kBoldItalic || keyword == kBold;
    look.italic = keyword == kBoldItalic || keyword == kItalic;
    look.underline = false;
    look.strikeOut = false;
    return true;
}

bool ReadScrollBars(OptionsReader& reader, TextWindowLook& look)
{
    const std::string_view keyword = reader.Line(kWindowValue);
    if (reader.Failed())
        return false;
    look.scrollBars = keyword == kBothScrollbars      ? ScrollBars::Both
                      : keyword == kVerticalScrollbar ? ScrollBars::Vertical
                                                      : ScrollBars::None;
    return true;
}

// A truth line into `into`; false, with `into` left as it was, when reading stopped.
bool ReadTruth(OptionsReader& reader, std::size_t count, bool& into)
{
    const bool value = reader.Truth(count);
    if (reader.Failed())
        return false;
    into = value;
    return true;
}

// Word wrap, and with scroll bars the ones that the Word Wrap command leaves: vertical with wrapping.
bool ReadWordWrap(OptionsReader& reader, TextWindowLook& look)
{
    if (!ReadTruth(reader, kWindowValue, look.wordWrap))
        return false;
    if (look.scrollBars != ScrollBars::None)
        look.scrollBars = look.wordWrap ? ScrollBars::Vertical : ScrollBars::Both;
    return true;
}

// Lines 19 to 25 (35 to 41): false when reading stopped.
bool ReadLook(OptionsReader& reader, TextWindowLook& look)
{
    const std::optional<StoredColor> color = reader.StrictWhole<StoredColor>(kWindowValue);
    if (!color)
        return false;
    look.color = *color;
    std::string fontName = reader.Text(kWindowValue);
    if (reader.Failed())
        return false;
    look.fontName = std::move(fontName);
    const std::optional<StoredColor> fontColor = reader.StrictWhole<StoredColor>(kWindowValue);
    if (!fontColor)
        return false;
    look.fontColor = *fontColor;
    const std::optional<std::int32_t> size = reader.StrictWhole<std::int32_t>(kWindowValue);
    if (!size)
        return false;
    look.fontSize = *size;
    return ReadStyle(reader, look) && ReadScrollBars(reader, look) && ReadWordWrap(reader, look);
}

template <typename Int> bool ReadWhole(OptionsReader& reader, Int& into)
{
    const std::optional<Int> value = reader.Whole<Int>();
    if (value)
        into = *value;
    return value.has_value();
}

// The speeds, the factor, the tone and the durations (lines 9 to 18), each refused outside the range that
// the Code Attributes dialog applies: false when reading stopped.
bool ReadCodeAttributes(OptionsReader& reader, OptionsState& state)
{
    engine::CodeAttributes& attributes = state.attributes;
    // A code speed derived from edited durations may lie outside the dialog's range.
    const std::optional<std::int16_t> codeSpeed = reader.Whole<std::int16_t>(engine::StoredCodeSpeedRange());
    if (!codeSpeed)
        return false;
    attributes.CodeSpeed = *codeSpeed;
    const int speedLine = reader.LineNumber();
    const std::string_view speedText = reader.Line(kSpeedText);
    if (reader.Failed())
        return false;
    if (const std::optional<std::int16_t> charSpeed = ParseWhole<std::int16_t>(TrimFront(speedText))) {
        if (!engine::kCharSpeedRange.Holds(*charSpeed)) {
            reader.Refuse(TrimFront(speedText), speedLine);
            return false;
        }
        attributes.CharSpeed = *charSpeed;
        bool custom = false;
        if (!ReadTruth(reader, kSpeedText, custom))
            return false;
        attributes.CustomDurations = custom;
        if (custom)
            state.durationsEdited = true;
        const std::optional<double> factor = reader.Real(engine::kDelayForFastCpuRange);
        if (!factor)
            return false;
        attributes.DelayForFastCPU = *factor;
    } else {
        // The layout without the character speed and the custom-durations flag: this line is the factor.
        const double factor = ParseReal(TrimFront(speedText)).value_or(0.0);
        if (!engine::kDelayForFastCpuRange.Holds(factor)) {
            reader.Refuse(TrimFront(speedText), speedLine);
            return false;
        }
        attributes.CharSpeed = attributes.CodeSpeed;
        attributes.DelayForFastCPU = factor;
        attributes.CustomDurations = false;
        state.durationsEdited = false;
    }
    const std::pair<std::int16_t*, engine::AttributeRange> kRest[] = {
        {&attributes.FreqOfTone, engine::kFreqOfToneRange},
        {&attributes.DurationOfDots, engine::kDurationOfDotsRange},
        {&attributes.DurationOfDashes, engine::kDurationOfDashesRange},
        {&attributes.PauseAfterDotsDashes, engine::kPauseAfterDotsDashesRange},
        {&attributes.PauseBetweenCharacters, engine::kPauseBetweenCharactersRange},
        {&attributes.PauseBetweenWords, engine::kPauseBetweenWordsRange}};
    for (const auto& [value, range] : kRest) {
        const std::optional<std::int16_t> read = reader.Whole<std::int16_t>(range);
        if (!read)
            return false;
        *value = *read;
    }
    return true;
}

// Lines 42 to 136: the boxes go through SetBarredBox and SetCustomBox one by one, until reading stops.
void ReadBoxes(OptionsReader& reader, generation::CharacterSelection& selection)
{
    if (!ReadTruth(reader, kBoxTruth, selection.BarredOnly))
        return;
    bool barredActive = false;
    if (!ReadTruth(reader, kBoxTruth, barredActive))
        return;
    selection.BarredActive = barredActive;
    if (barredActive)
        selection.CodeSet = std::string(generation::kBarChrUpperCaseCodeSet);
    for (const generation::BarredBox box : generation::AllBarredBoxes()) {
        bool checked = false;
        if (!ReadTruth(reader, kBoxTruth, checked))
            return;
        selection.SetBarredBox(box, checked);
    }
    if (!ReadTruth(reader, kBoxTruth, selection.CustomOnly) ||
        !ReadTruth(reader, kBoxTruth, selection.CustomActive))
        return;
    for (const generation::CustomBox box : generation::AllCustomBoxes()) {
        bool checked = false;
        if (!ReadTruth(reader, kBoxTruth, checked))
            return;
        selection.SetCustomBox(box, checked);
    }
}

// Every line in order; returns where it stopped through the reader. windowsPlaced is set once the window
// position lines are reached.
void ReadAll(OptionsReader& reader, OptionsState& state, bool& windowsPlaced)
{
    generation::CharacterSelection& selection = state.selection;
    for (bool* value : {&selection.RandomCharacters, &selection.Prosigns, &selection.CompleteProsigns,
                        &selection.Letters, &selection.Numbers, &selection.Punctuation}) {
        if (!ReadTruth(reader, kSelectionTruth, *value))
            return;
    }
    const char mode = reader.Character();
    if (reader.Failed())
        return;
    selection.PunctuationMode = mode;
    if (!ReadTruth(reader, kSelectionTruth, selection.NoPause) || !ReadCodeAttributes(reader, state))
        return;

    WindowSettings& windows = state.windows;
    if (!ReadLook(reader, windows.codeWindow) || !ReadTruth(reader, kWindowValue, windows.mainMenuOff))
        return;
    // The older layout ends here.
    if (reader.AtEnd())
        return;

    if (!ReadTruth(reader, kWindowValue, windows.keyboardCopyOn))
        return;
    windowsPlaced = true;
    for (std::int32_t* value : {&windows.mainLeft, &windows.mainTop, &windows.copyLeft, &windows.copyTop,
                                &windows.copyClientHeight, &windows.copyClientWidth}) {
        if (!ReadWhole(reader, *value))
            return;
    }
    if (!ReadTruth(reader, kWindowValue, windows.copyButtonsShown) || !ReadLook(reader, windows.copyWindow))
        return;
    ReadBoxes(reader, selection);
    // Also after a stop among the custom boxes, so that it matches the boxes that were set.
    selection.RecomputeCustomProsignsOnly();
}

std::string Truth(bool value)
{
    return std::string(value ? kTrue : kFalse);
}

std::string StyleKeyword(const TextWindowLook& look)
{
    // Underline and strike-out have no keyword: such a style is written as regular.
    if (look.underline || look.strikeOut)
        return std::string(kRegular);
    if (look.bold && look.italic)
        return std::string(kBoldItalic);
    if (look.bold)
        return std::string(kBold);
    if (look.italic)
        return std::string(kItalic);
    return std::string(kRegular);
}

std::string ScrollBarsKeyword(ScrollBars bars)
{
    switch (bars) {
    case ScrollBars::Both:
        return std::string(kBothScrollbars);
    case ScrollBars::Vertical:
        return std::string(kVerticalScrollbar);
    case ScrollBars::None:
        return std::string(kNoScrollbars);
    }
    return std::string(kNoScrollbars);
}

void AddLook(std::vector<std::string>& lines, const TextWindowLook& look)
{
    lines.push_back(std::to_string(look.color));
    lines.push_back(look.fontName);
    lines.push_back(std::to_string(look.fontColor));
    lines.push_back(std::to_string(look.fontSize));
    lines.push_back(StyleKeyword(look));
    lines.push_back(ScrollBarsKeyword(look.scrollBars));
    lines.push_back(Truth(look.wordWrap));
}

} // namespace

std::string FormatOptionsReal(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    char mantissa[32];
    std::snprintf(mantissa, sizeof mantissa, "%.14E", std::fabs(value));
    std::string text(mantissa);
    const std::size_t e = text.find('E');
    const int exponent = std::atoi(text.c_str() + e + 1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return (std::signbit(value) && value != 0.0 ? "-" : " ") + text.substr(0, e) + tail;
}

OptionsReadResult ReadOptions(std::string_view bytes, OptionsState& state, const std::string& fileName)
{
    OptionsReadResult result;
    result.opened = true;
    OptionsReader reader(bytes, fileName);
    ReadAll(reader, state, result.windowsPlaced);
    if (reader.Failed()) {
        result.error = reader.Error();
        result.stoppedAtLine = reader.ErrorLine();
    }
    return result;
}

OptionsReadResult ReadOptionsFile(const std::string& path, OptionsState& state)
{
    // The bytes as they stand: ReadOptions itself tells UTF-8 from code page 1252.
    documents::ReadResult file = documents::ReadTextFile(path, kMaxOptionsFileLines, kMaxOptionsLineLength,
                                                         documents::ReadEncoding::Cp1252);
    OptionsReadResult result;
    if (!file.opened) {
        result.error = file.error;
        return result;
    }
    result.opened = true;
    if (!file.error.empty() || file.cut || file.moreInFile) {
        // Nothing of a file that could not be read whole is taken: it is not a file that Save Options wrote.
        result.error = file.error.empty()
                           ? "\"" + codepage::PathForMessage(path) + "\" is not an options file."
                           : file.error;
        result.error += "\r\nNo options were read.";
        return result;
    }
    std::string bytes;
    for (const std::string& line : file.lines)
        bytes += line + "\n";
    return ReadOptions(bytes, state, path);
}

std::vector<std::string> OptionsFileLines(const OptionsState& state)
{
    std::vector<std::string> lines;
    lines.reserve(kOptionsFileLines);
    const generation::CharacterSelection& selection = state.selection;
    for (const bool value : {selection.RandomCharacters, selection.Prosigns, selection.CompleteProsigns,
                             selection.Letters, selection.Numbers, selection.Punctuation})
        lines.push_back(Truth(value));
    // A control character would break the line in two: it is written as a blank, which reads back as
    // the same "no punctuation".
    const char mode =
        static_cast<unsigned char>(selection.PunctuationMode) < 32 ? ' ' : selection.PunctuationMode;
    lines.push_back(codepage::Cp1252ToUtf8(std::string_view(&mode, 1)));
    lines.push_back(Truth(selection.NoPause));

    const engine::CodeAttributes& attributes = state.attributes;
    lines.push_back(std::to_string(attributes.CodeSpeed));
    lines.push_back(std::to_string(attributes.CharSpeed));
    lines.push_back(Truth(attributes.CustomDurations));
    lines.push_back(FormatOptionsReal(attributes.DelayForFastCPU));
    for (const std::int16_t value :
         {attributes.FreqOfTone, attributes.DurationOfDots, attributes.DurationOfDashes,
          attributes.PauseAfterDotsDashes, attributes.PauseBetweenCharacters, attributes.PauseBetweenWords})
        lines.push_back(std::to_string(value));

    const WindowSettings& windows = state.windows;
    AddLook(lines, windows.codeWindow);
    lines.push_back(Truth(windows.mainMenuOff));
    lines.push_back(Truth(windows.keyboardCopyOn));
    for (const std::int32_t value : {windows.mainLeft, windows.mainTop, windows.copyLeft, windows.copyTop,
                                     windows.copyClientHeight, windows.copyClientWidth})
        lines.push_back(std::to_string(value));
    lines.push_back(Truth(windows.copyButtonsShown));
    AddLook(lines, windows.copyWindow);

    lines.push_back(Truth(selection.BarredOnly));
    lines.push_back(Truth(selection.BarredActive));
    for (const generation::BarredBox box : generation::AllBarredBoxes())
        lines.push_back(Truth(selection.BarredBoxChecked(box)));
    lines.push_back(Truth(selection.CustomOnly));
    lines.push_back(Truth(selection.CustomActive));
    for (const generation::CustomBox box : generation::AllCustomBoxes())
        lines.push_back(Truth(selection.CustomBoxChecked(box)));
    return lines;
}

documents::WriteResult WriteOptionsFile(const std::string& path, const OptionsState& state)
{
    return documents::WriteUnicodeTextFile(path, OptionsFileLines(state), documents::TextEncoding::Cp1252);
}

} // namespace options
