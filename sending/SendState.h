#pragma once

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

} // namespace sending
