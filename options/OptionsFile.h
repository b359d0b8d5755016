#pragma once

#include "documents/TextFile.h"
#include "engine/CodeAttributes.h"
#include "generation/CharacterSelection.h"
#include "options/WindowSettings.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The options file: 136 lines, one value a line, in a fixed order. Plain C++ without Qt, so that the
// codec can be fuzzed on its own.

namespace options {

/// The name of the default options file.
inline constexpr std::string_view kDefaultOptionsFileName = "vntlw.def";
/// The number of lines that WriteOptionsFile writes.
inline constexpr int kOptionsFileLines = 136;
/// A file with more lines than this is not an options file; reading refuses it rather than taking it in.
inline constexpr std::size_t kMaxOptionsFileLines = 10000;
/// Characters of a line that reading keeps: more than any value of the file needs.
inline constexpr std::size_t kMaxOptionsLineLength = 255;

/// Every value that the options file holds.
struct OptionsState
{
    generation::CharacterSelection selection;
    engine::CodeAttributes attributes;
    bool durationsEdited = false; ///< the Code Attributes dialog's DurationsEdited
    WindowSettings windows;

    friend bool operator==(const OptionsState&, const OptionsState&) = default;
};

/// How reading went.
struct OptionsReadResult
{
    bool opened = false; ///< false: nothing was read or changed (error says why)
    /// Lines 28 to 33 were reached: the windows are to be placed as the file says.
    bool windowsPlaced = false;
    /// Empty when the file was read to its end; else a message for the user in code page 1252 that names
    /// the file and the line where reading stopped. The values read before that line stay in effect.
    std::string error;
    int stoppedAtLine = 0; ///< the line of the file where reading stopped, 0 when it did not
};

/// Reads the options in bytes (the contents of the file named fileName, for the messages) into state,
/// line by line, so that the values read before a bad line stay. Either older layout, and both together,
/// are recognised. Lines end at CR, CR LF or a lone LF; Ctrl+Z ends the file. A text that is valid UTF-8
/// holding non-ASCII characters is read as UTF-8, any other as code page 1252.
[[nodiscard]] OptionsReadResult ReadOptions(std::string_view bytes, OptionsState& state,
                                            const std::string& fileName);

/// Opens path (a regular file only; opening never blocks) and reads it with ReadOptions. When it cannot
/// be opened nothing changes and the result says not opened.
[[nodiscard]] OptionsReadResult ReadOptionsFile(const std::string& path, OptionsState& state);

/// The 136 lines of the file for state, as UTF-8.
[[nodiscard]] std::vector<std::string> OptionsFileLines(const OptionsState& state);

/// Writes the 136 lines to path, each followed by CR LF, replacing the old file only once the whole file
/// is written: in code page 1252, or in UTF-8 when a font name has characters that the code page lacks.
[[nodiscard]] documents::WriteResult WriteOptionsFile(const std::string& path, const OptionsState& state);

/// A real number as the options file writes it: 23 characters, a blank or "-", one digit, ".", 14 digits,
/// "E", the exponent's sign and 4 digits (1.0 is " 1.00000000000000E+0000").
[[nodiscard]] std::string FormatOptionsReal(double value);

} // namespace options
