#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace documents {

/// What reading a text file gave. Lines are code page 1252 bytes without their line ends.
struct ReadResult
{
    bool opened = false; ///< false: the file could not be opened (error says why)
    std::vector<std::string> lines;
    bool moreInFile = false; ///< the file held more lines than were asked for
    std::string error;       ///< empty when all went well; else what went wrong, for the user
};

/// Reads at most maxLines lines, each cut to maxLength characters (the rest of a long line is skipped).
/// A line ends at CR, CR LF or a lone LF; Ctrl+Z ends the file. A file that is valid UTF-8 holding
/// non-ASCII characters is converted from UTF-8; any other file is taken as code page 1252.
[[nodiscard]] ReadResult ReadTextFile(const std::string& path, std::size_t maxLines, std::size_t maxLength);

/// What writing a text file gave.
struct WriteResult
{
    bool ok = false;
    std::string error; ///< what went wrong, for the user, when !ok
};

/// Writes the lines, each followed by CR LF, to a new file that replaces path only when the whole write
/// succeeded, so that a failed write leaves the old file as it was.
[[nodiscard]] WriteResult WriteTextFile(const std::string& path, const std::vector<std::string>& lines);

} // namespace documents
