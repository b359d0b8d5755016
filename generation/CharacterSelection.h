#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace generation {

/// A set of single-byte character codes, bit n standing for code n.
using CharSet = std::bitset<256>;

inline constexpr std::string_view kStandardCodeSet = "Standard";
inline constexpr std::string_view kBarChrUpperCaseCodeSet = "BarChrUpperCase";

/// The paragraph mark as stored in the selection; practice text writes it as 182 outside the "Terminal" font.
inline constexpr unsigned char ParagraphMark = 20;
/// The paragraph mark of the ANSI character set ("¶").
inline constexpr unsigned char kAnsiParagraphMark = 182;

/// The eleven prosigns, index 1 to 11 (entry 0 is unused), upper case. Custom prosigns and prosigns under
/// "BarChrUpperCase" are written in lower case.
inline constexpr std::array<std::string_view, 12> ProsignTable = {
    "", "<AS>", "<AR>", "<BT>", "<CL>", "<SK>", "<KN>", "<DN>", "<SN>", "<KA>", "<AL>", "<HH>"};
/// The four abbreviated prosigns in their own index order, 1 to 4 (entry 0 is unused).
inline constexpr std::array<std::string_view, 5> AbbreviatedProsigns = {"", "<DN>", "<AR>", "<SK>", "<BT>"};
inline constexpr int kProsignCount = 11;

/// The 16 punctuation codes of complete punctuation, the paragraph mark (20) among them.
[[nodiscard]] const CharSet& CompletePunctuation();
/// The 5 codes of abbreviated punctuation: "," "." "/" "=" "?".
[[nodiscard]] const CharSet& AbbreviatedPunctuation();
/// The prosign text of index 1..11 in lower case ("<as>" ...).
[[nodiscard]] std::string LowerCaseProsign(int index);

// clang-format off
/// The 28 boxes of the Barred Characters dialog, in the order the options file keeps them.
enum class BarredBox : std::uint8_t
{
    A, B, C, D, E, F, G, H, J, K, L, M, N, O, P, Q, R1, R2, S1, S2, S3, U, V1, V2, W, X, Y, Z
};
// clang-format on
inline constexpr std::size_t kBarredBoxCount = 28;

// clang-format off
/// The 63 boxes of the Custom Selection dialog, in the order the options file keeps them.
enum class CustomBox : std::uint8_t
{
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Per, Com, Que, Das, Equ, Col, Sem, LPar, RPar, Sla, Quo, Dol, Apos, Par, Und, Plu,
    DN, AR, SK, BT, CL, KN, AS, SN, KA, AL, HH
};
// clang-format on
inline constexpr std::size_t kCustomBoxCount = 63;

/// Every barred box, in options-file order.
[[nodiscard]] const std::array<BarredBox, kBarredBoxCount>& AllBarredBoxes();
/// Every custom box, in options-file order.
[[nodiscard]] const std::array<CustomBox, kCustomBoxCount>& AllCustomBoxes();

/// The control name of a barred box, e.g. "BCCheckBoxR1".
[[nodiscard]] std::string_view BarredBoxName(BarredBox box);
/// The upper-case letter a barred box adds to BarredSet.
[[nodiscard]] char BarredBoxLetter(BarredBox box);
/// The variant number of an R, S or V box (1..3), 0 for the boxes of the other letters.
[[nodiscard]] int BarredBoxVariantNumber(BarredBox box);

/// The control name of a custom box, e.g. "CustomChkBoxQue".
[[nodiscard]] std::string_view CustomBoxName(CustomBox box);
/// The code a custom box adds to CustomSet: a lower-case letter, a digit, a punctuation code or, for the
/// prosign boxes, the prosign index 1..11.
[[nodiscard]] unsigned char CustomBoxCode(CustomBox box);

/// The check marks of the Code Generation submenu entries.
struct GenerationMarks
{
    bool GroupSelection = false;   ///< StandardGroupSelection1 and 2
    bool CustomSelection = false;  ///< StandardCustomSelection1 and 2
    bool BarredCharacters = false; ///< BarredCharactersUppercase1 and 2

    friend bool operator==(const GenerationMarks&, const GenerationMarks&) = default;
};

/// What the Custom Selection dialog keeps for its Cancel.
struct CustomSnapshot
{
    std::array<bool, kCustomBoxCount> Boxes{};
    bool CustomProsignsOnly = false;
    bool CustomOnly = false;
    bool CustomActive = false;
};

/// What the Barred Characters dialog keeps for its Cancel.
struct BarredSnapshot
{
    std::array<bool, kBarredBoxCount> Boxes{};
    bool BarredActive = false;
    bool BarredOnly = false;
};

/// What practice text is made of, and the code set the sender uses.
///
/// The flags are plain fields that the dialogs, the options file and the command line write directly.
/// The box states and the two sets are private: they change only through SetBarredBox and SetCustomBox
/// (or by assigning a whole record), so BarredSet and CustomSet always hold exactly the codes of the
/// checked boxes and at most one variant box of R, S and V is checked. A copy of the record is a
/// complete, consistent state.
class CharacterSelection
{
public:
    bool RandomCharacters = true;
    bool Letters = true;
    bool Numbers = true;
    bool Punctuation = true;
    char PunctuationMode = 'A'; ///< 'A'/'a' abbreviated, 'C'/'c' complete, anything else admits none
    bool Prosigns = false;
    bool CompleteProsigns = false;
    bool NoPause = false;
    bool BarredActive = false;
    bool BarredOnly = false;
    bool CustomActive = false;
    bool CustomOnly = false;
    bool CustomProsignsOnly = false; ///< recomputed by RecomputeCustomProsignsOnly only
    std::string CodeSet = std::string(kStandardCodeSet);

    [[nodiscard]] bool BarredBoxChecked(BarredBox box) const { return m_barredBoxes[Index(box)]; }
    [[nodiscard]] bool CustomBoxChecked(CustomBox box) const { return m_customBoxes[Index(box)]; }
    /// The upper-case letters of the checked barred boxes.
    [[nodiscard]] const CharSet& BarredSet() const { return m_barredSet; }
    /// The codes of the checked custom boxes (1..11 for prosigns).
    [[nodiscard]] const CharSet& CustomSet() const { return m_customSet; }

    /// Checks or unchecks a custom box. Checking adds its code and sets CustomActive; unchecking removes
    /// the code and leaves CustomActive alone. A box already in that state is left as it is.
    void SetCustomBox(CustomBox box, bool checked);
    /// Checks or unchecks a barred box. Checking a variant box unchecks the letter's other variants
    /// first; checking adds the letter and sets BarredActive; unchecking removes the letter. A box
    /// already in that state is left as it is.
    void SetBarredBox(BarredBox box, bool checked);
    /// The number of the checked variant box of 'R', 'S' or 'V', the lowest first; none when no variant
    /// of it is checked or the letter has no variants.
    [[nodiscard]] std::optional<int> BarredVariant(char letter) const;

    /// CustomProsignsOnly := CustomSet has no member outside 1..11 (true when it is empty).
    void RecomputeCustomProsignsOnly();
    /// True when CustomSet has no member outside 1..11, whatever CustomProsignsOnly says.
    [[nodiscard]] bool CustomSetHoldsProsignsOnly() const;

    /// The notice that Group Selection's OK shows because custom or barred-only settings take
    /// precedence; none when they do not.
    [[nodiscard]] std::optional<std::string_view> OverrideNotice() const;
    /// The check marks for the Code Generation submenu entries.
    [[nodiscard]] GenerationMarks GenerationMenuMarks() const;
    /// New's test: random characters are asked for but neither letters, numbers, punctuation, barred
    /// nor custom characters are selected (prosigns alone do not count).
    [[nodiscard]] bool NothingSelected() const;

    /// OK of the Custom Selection dialog, first step: CustomActive := CustomSet is not empty, and
    /// CustomProsignsOnly is recomputed.
    void ConfirmCustomSelection();
    /// OK of the Barred Characters dialog, first step: BarredActive and CodeSet follow whether
    /// BarredSet is empty ("Standard") or not ("BarChrUpperCase").
    void ConfirmBarredSelection();

    [[nodiscard]] CustomSnapshot TakeCustomSnapshot() const;
    /// Cancel of the Custom Selection dialog: every box back to its snapshot state through SetCustomBox,
    /// then the three flags.
    void RestoreCustomSnapshot(const CustomSnapshot& snapshot);
    [[nodiscard]] BarredSnapshot TakeBarredSnapshot() const;
    /// Cancel of the Barred Characters dialog: every box back to its snapshot state through
    /// SetBarredBox, then the two flags, and CodeSet to match BarredActive.
    void RestoreBarredSnapshot(const BarredSnapshot& snapshot);

    friend bool operator==(const CharacterSelection&, const CharacterSelection&) = default;

private:
    template <typename Box> static constexpr std::size_t Index(Box box)
    {
        return static_cast<std::size_t>(box);
    }

    std::array<bool, kBarredBoxCount> m_barredBoxes{};
    std::array<bool, kCustomBoxCount> m_customBoxes{};
    CharSet m_barredSet;
    CharSet m_customSet;
};

} // namespace generation
