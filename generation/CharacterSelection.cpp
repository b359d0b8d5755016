/*
 * Maps the boxes of two selection dialogs to character codes and keeps the box states, the code
 * sets and the mode flags in step. Two constant tables, indexed by the box enums, supply a box's
 * name and code. The two setters change a box and its set together and can switch a mode on, but
 * never off; the confirm methods settle the mode flags from the sets when a dialog is accepted.
 * Restoring a snapshot replays the boxes through the same setters and writes the flags afterwards,
 * because the setters may have changed them.
 */
#include "generation/CharacterSelection.h"

#include <cassert>

namespace generation {

namespace {

struct BarredBoxInfo
{
    std::string_view Name;
    char Letter;
    int Variant;
};

constexpr std::array<BarredBoxInfo, kBarredBoxCount> kBarredBoxInfo = {{
    {"BCCheckBoxA", 'A', 0},  {"BCCheckBoxB", 'B', 0},  {"BCCheckBoxC", 'C', 0},  {"BCCheckBoxD", 'D', 0},
    {"BCCheckBoxE", 'E', 0},  {"BCCheckBoxF", 'F', 0},  {"BCCheckBoxG", 'G', 0},  {"BCCheckBoxH", 'H', 0},
    {"BCCheckBoxJ", 'J', 0},  {"BCCheckBoxK", 'K', 0},  {"BCCheckBoxL", 'L', 0},  {"BCCheckBoxM", 'M', 0},
    {"BCCheckBoxN", 'N', 0},  {"BCCheckBoxO", 'O', 0},  {"BCCheckBoxP", 'P', 0},  {"BCCheckBoxQ", 'Q', 0},
    {"BCCheckBoxR1", 'R', 1}, {"BCCheckBoxR2", 'R', 2}, {"BCCheckBoxS1", 'S', 1}, {"BCCheckBoxS2", 'S', 2},
    {"BCCheckBoxS3", 'S', 3}, {"BCCheckBoxU", 'U', 0},  {"BCCheckBoxV1", 'V', 1}, {"BCCheckBoxV2", 'V', 2},
    {"BCCheckBoxW", 'W', 0},  {"BCCheckBoxX", 'X', 0},  {"BCCheckBoxY", 'Y', 0},  {"BCCheckBoxZ", 'Z', 0},
}};

struct CustomBoxInfo
{
    std::string_view Name;
    unsigned char Code;
};

// Rows follow the order of CustomBox. No two rows share a code, so a bit in the set belongs to
// exactly one box. The prosign rows hold indices into ProsignTable, which is ordered differently:
// DN comes first here but has index 7.
constexpr std::array<CustomBoxInfo, kCustomBoxCount> kCustomBoxInfo = {{
    {"CustomChkBoxA", 'a'},     {"CustomChkBoxB", 'b'},
    {"CustomChkBoxC", 'c'},     {"CustomChkBoxD", 'd'},
    {"CustomChkBoxE", 'e'},     {"CustomChkBoxF", 'f'},
    {"CustomChkBoxG", 'g'},     {"CustomChkBoxH", 'h'},
    {"CustomChkBoxI", 'i'},     {"CustomChkBoxJ", 'j'},
    {"CustomChkBoxK", 'k'},     {"CustomChkBoxL", 'l'},
    {"CustomChkBoxM", 'm'},     {"CustomChkBoxN", 'n'},
    {"CustomChkBoxO", 'o'},     {"CustomChkBoxP", 'p'},
    {"CustomChkBoxQ", 'q'},     {"CustomChkBoxR", 'r'},
    {"CustomChkBoxS", 's'},     {"CustomChkBoxT", 't'},
    {"CustomChkBoxU", 'u'},     {"CustomChkBoxV", 'v'},
    {"CustomChkBoxW", 'w'},     {"CustomChkBoxX", 'x'},
    {"CustomChkBoxY", 'y'},     {"CustomChkBoxZ", 'z'},
    {"CustomChkBox0", '0'},     {"CustomChkBox1", '1'},
    {"CustomChkBox2", '2'},     {"CustomChkBox3", '3'},
    {"CustomChkBox4", '4'},     {"CustomChkBox5", '5'},
    {"CustomChkBox6", '6'},     {"CustomChkBox7", '7'},
    {"CustomChkBox8", '8'},     {"CustomChkBox9", '9'},
    {"CustomChkBoxPer", '.'},   {"CustomChkBoxCom", ','},
    {"CustomChkBoxQue", '?'},   {"CustomChkBoxDas", '-'},
    {"CustomChkBoxEqu", '='},   {"CustomChkBoxCol", ':'},
    {"CustomChkBoxSem", ';'},   {"CustomChkBoxLPar", '('},
    {"CustomChkBoxRPar", ')'},  {"CustomChkBoxSla", '/'},
    {"CustomChkBoxQuo", '"'},   {"CustomChkBoxDol", '$'},
    {"CustomChkBoxApos", '\''}, {"CustomChkBoxPar", ParagraphMark},
    {"CustomChkBoxUnd", '_'},   {"CustomChkBoxPlu", '+'},
    {"CustomChkBoxDN", 7},      {"CustomChkBoxAR", 2},
    {"CustomChkBoxSK", 5},      {"CustomChkBoxBT", 3},
    {"CustomChkBoxCL", 4},      {"CustomChkBoxKN", 6},
    {"CustomChkBoxAS", 1},      {"CustomChkBoxSN", 8},
    {"CustomChkBoxKA", 9},      {"CustomChkBoxAL", 10},
    {"CustomChkBoxHH", 11},
}};

// Relies on the enumerators running from 0 without gaps, so that casting 0 to N - 1 yields each
// box once.
template <typename Box, std::size_t N> constexpr std::array<Box, N> Enumerate()
{
    std::array<Box, N> boxes{};
    for (std::size_t i = 0; i < N; ++i)
        boxes[i] = static_cast<Box>(i);
    return boxes;
}

CharSet SetOf(std::string_view codes)
{
    CharSet set;
    // The cast matters where char is signed: a code above 127 would otherwise become a huge index,
    // and set() would throw.
    for (char c : codes)
        set.set(static_cast<unsigned char>(c));
    return set;
}

CharSet ProsignIndices()
{
    CharSet set;
    // Starts at 1 because entry 0 of ProsignTable is unused.
    for (int i = 1; i <= kProsignCount; ++i)
        set.set(static_cast<std::size_t>(i));
    return set;
}

} // namespace

const CharSet& CompletePunctuation()
{
    static const CharSet set = [] {
        CharSet s = SetOf("\"$'()+,-./:;=?_");
        // Added by code because the mark is stored as 20, not as a printable character; it brings
        // the 15 characters above to 16.
        s.set(ParagraphMark);
        return s;
    }();
    return set;
}

const CharSet& AbbreviatedPunctuation()
{
    static const CharSet set = SetOf(",./=?");
    return set;
}

std::string LowerCaseProsign(int index)
{
    assert(index >= 1 && index <= kProsignCount && "prosign index out of range");
    std::string text(ProsignTable[static_cast<std::size_t>(index)]);
    // Only A to Z change, so the angle brackets stay: index 7 gives "<dn>".
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

const std::array<BarredBox, kBarredBoxCount>& AllBarredBoxes()
{
    static constexpr auto kBoxes = Enumerate<BarredBox, kBarredBoxCount>();
    return kBoxes;
}

const std::array<CustomBox, kCustomBoxCount>& AllCustomBoxes()
{
    static constexpr auto kBoxes = Enumerate<CustomBox, kCustomBoxCount>();
    return kBoxes;
}

std::string_view BarredBoxName(BarredBox box)
{
    return kBarredBoxInfo[static_cast<std::size_t>(box)].Name;
}
char BarredBoxLetter(BarredBox box)
{
    return kBarredBoxInfo[static_cast<std::size_t>(box)].Letter;
}
int BarredBoxVariantNumber(BarredBox box)
{
    return kBarredBoxInfo[static_cast<std::size_t>(box)].Variant;
}
std::string_view CustomBoxName(CustomBox box)
{
    return kCustomBoxInfo[static_cast<std::size_t>(box)].Name;
}
unsigned char CustomBoxCode(CustomBox box)
{
    return kCustomBoxInfo[static_cast<std::size_t>(box)].Code;
}

void CharacterSelection::SetCustomBox(CustomBox box, bool checked)
{
    bool& state = m_customBoxes[Index(box)];
    // Checking a box that is already checked therefore does not switch CustomActive back on.
    if (state == checked)
        return;
    state = checked;
    m_customSet.set(CustomBoxCode(box), checked);
    if (checked)
        CustomActive = true;
}

void CharacterSelection::SetBarredBox(BarredBox box, bool checked)
{
    bool& state = m_barredBoxes[Index(box)];
    if (state == checked)
        return;
    const char letter = BarredBoxLetter(box);
    // With R1 checked, checking R2 clears both flags here, then sets R2 below; 'R' never leaves
    // the set.
    if (checked && BarredBoxVariantNumber(box) != 0) {
        // The letter stays in BarredSet throughout: the box being checked keeps it there.
        for (std::size_t i = 0; i < kBarredBoxCount; ++i)
            if (kBarredBoxInfo[i].Letter == letter)
                m_barredBoxes[i] = false;
    }
    state = checked;
    // Unchecking may drop the letter outright, since no other variant of it can be checked at that
    // moment.
    m_barredSet.set(static_cast<unsigned char>(letter), checked);
    if (checked)
        BarredActive = true;
}

std::optional<int> CharacterSelection::BarredVariant(char letter) const
{
    // A checked box without variants is skipped, so 'A' gives nullopt either way.
    for (std::size_t i = 0; i < kBarredBoxCount; ++i)
        if (kBarredBoxInfo[i].Letter == letter && kBarredBoxInfo[i].Variant != 0 && m_barredBoxes[i])
            return kBarredBoxInfo[i].Variant;
    return std::nullopt;
}

bool CharacterSelection::CustomSetHoldsProsignsOnly() const
{
    // Masks out bits 1 to 11 and looks for a remainder: {3, 7} gives true, {3, 'a'} false.
    return (m_customSet & ~ProsignIndices()).none();
}

void CharacterSelection::RecomputeCustomProsignsOnly()
{
    CustomProsignsOnly = CustomSetHoldsProsignsOnly();
}

std::optional<std::string_view> CharacterSelection::OverrideNotice() const
{
    if (CustomActive && !BarredOnly)
        return "Changes will not take effect until 'Custom Selection' \r\nis unchecked.";
    if (CustomActive && BarredOnly)
        return "Changes will not take effect until 'Custom Selection' \r\nand 'Generate Barred Characters "
               "Only' "
               "are \r\nunchecked.";
    if (BarredOnly)
        return "Changes will not take effect until 'Generate Barred Characters Only' \r\nis unchecked.";
    return std::nullopt;
}

GenerationMarks CharacterSelection::GenerationMenuMarks() const
{
    // The order sets the precedence: BarredOnly hides the other marks, then CustomOnly does,
    // whatever CustomActive says.
    if (BarredOnly)
        return {false, false, true};
    if (CustomOnly)
        return {false, true, false};
    // Group and custom marks exclude each other here, while the barred mark can join either. It
    // follows the set, not BarredActive.
    return {!CustomActive, CustomActive, m_barredSet.any()};
}

bool CharacterSelection::NothingSelected() const
{
    return RandomCharacters && !Letters && !Numbers && !Punctuation && !BarredActive && !CustomActive;
}

void CharacterSelection::ConfirmCustomSelection()
{
    // Unchecking the last box leaves CustomActive set; this is where it falls back to false.
    CustomActive = m_customSet.any();
    RecomputeCustomProsignsOnly();
}

void CharacterSelection::ConfirmBarredSelection()
{
    BarredActive = m_barredSet.any();
    CodeSet = BarredActive ? kBarChrUpperCaseCodeSet : kStandardCodeSet;
}

CustomSnapshot CharacterSelection::TakeCustomSnapshot() const
{
    // The values must follow the field order of CustomSnapshot; swapped flags would still compile.
    return {m_customBoxes, CustomProsignsOnly, CustomOnly, CustomActive};
}

void CharacterSelection::RestoreCustomSnapshot(const CustomSnapshot& snapshot)
{
    for (CustomBox box : AllCustomBoxes())
        SetCustomBox(box, snapshot.Boxes[Index(box)]);
    // Must come after the loop, in which any box that gets checked turns CustomActive on.
    CustomActive = snapshot.CustomActive;
    CustomOnly = snapshot.CustomOnly;
    CustomProsignsOnly = snapshot.CustomProsignsOnly;
}

BarredSnapshot CharacterSelection::TakeBarredSnapshot() const
{
    return {m_barredBoxes, BarredActive, BarredOnly};
}

void CharacterSelection::RestoreBarredSnapshot(const BarredSnapshot& snapshot)
{
    // Table order is enough for the variants. Going from S1 back to S3, unchecking S1 removes 'S'
    // and checking S3 adds it again; going from S3 back to S1, checking S1 already clears S3,
    // whose own turn then changes nothing.
    for (BarredBox box : AllBarredBoxes())
        SetBarredBox(box, snapshot.Boxes[Index(box)]);
    BarredActive = snapshot.BarredActive;
    BarredOnly = snapshot.BarredOnly;
    // The snapshot has no CodeSet, so it is derived from the restored BarredActive, which must be
    // written first.
    CodeSet = BarredActive ? kBarChrUpperCaseCodeSet : kStandardCodeSet;
}

} // namespace generation
