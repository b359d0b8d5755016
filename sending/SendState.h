#pragma once

#include <bitset>
#include <cstddef>

namespace sending {

/// The flags that text and keyboard translation share with the windows. All false at program start.
/// Read and written on the one user-interface thread only.
struct SendState
{
    /// The pause loop is running; Start (either window) and Cancel clear it, which ends the loop.
    bool Paused = false;
    /// The translation is to stop. Set by Cancel and by entering edit mode; cleared when a translation
    /// starts and when the sending loop acts on it. While it is set no character is sounded.
    bool Cancelled = false;
    /// Inside a prosign written as "<" letters ">": no character gaps between its letters. Set by "<",
    /// cleared by ">" and by the Code Attributes dialog's Test; a new translation keeps it.
    bool InProsign = false;
};

/// The translation started last; it stays after that translation has ended. The main menu shows it as
/// the check mark of Translate > Text or Translate > Keyboard.
enum class TranslationMode
{
    None,
    Text,
    Keyboard
};

namespace detail {
inline std::bitset<256> MakeUnrecognizedCharacters()
{
    std::bitset<256> set;
    for (std::size_t code = 1; code <= 13; ++code)
        set.set(code);
    for (std::size_t code : {33, 35, 37, 38, 42, 60, 62, 64, 91, 92, 93, 94, 96})
        set.set(code);
    for (std::size_t code = 124; code <= 255; ++code)
        set.set(code);
    set.reset(182);
    return set;
}
} // namespace detail

/// The characters that get no character gap while NoPause is on. A fixed set, whatever the code set: it
/// holds the accented letters although the standard table sounds some of them, and it lacks "{" and the
/// codes 14 to 31 although no table sounds them.
inline const std::bitset<256> UnrecognizedCharacters = detail::MakeUnrecognizedCharacters();

} // namespace sending
