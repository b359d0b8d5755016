#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace documents {

/// How a text file's bytes stand for characters.
enum class TextEncoding
{
    Cp1252,
    Utf8
};

/// How ReadTextFile chooses the encoding.
enum class ReadEncoding
{
    Detect, ///< UTF-8 when the text read is valid UTF-8 holding non-ASCII characters, else code page 1252
    Cp1252, ///< always code page 1252 (for files this program wrote itself, such as the temporary file)
};

/// What reading a text file gave. Lines are code page 1252 bytes without their line ends.
struct ReadResult
{
    bool opened = false; ///< false: the file could not be opened (error says why)
    std::vector<std::string> lines;
    bool moreInFile = false;                      ///< the file held more lines than were asked for
    TextEncoding encoding = TextEncoding::Cp1252; ///< how the file was decoded
    /// Empty when all went well; else a message for the user that names the file and the reason, in code
    /// page 1252. When opened is true the file could be opened but not read to the end: lines then hold
    /// what was read before the error.
    std::string error;
};

/// Reads at most maxLines lines, each cut to maxLength characters (the rest of a long line is skipped).
/// A line ends at CR, CR LF or a lone LF; Ctrl+Z ends the file. With ReadEncoding::Detect a file that is
/// valid UTF-8 holding non-ASCII characters is converted from UTF-8 (a leading byte order mark dropped);
/// any other file is taken as code page 1252.
[[nodiscard]] ReadResult ReadTextFile(const std::string& path, std::size_t maxLines, std::size_t maxLength,
                                      ReadEncoding encoding = ReadEncoding::Detect);

/// What writing a text file gave.
struct WriteResult
{
    bool ok = false;
    std::string error; ///< when !ok: a message for the user naming the file and the reason (code page 1252)
};

/// Writes the lines, each followed by CR LF, to a new file that replaces path only when the whole write
/// succeeded, so that a failed write leaves the old file as it was. The new file keeps the old one's
/// permissions; a symbolic link is followed and the file it names is replaced. With TextEncoding::Utf8 the
/// code page 1252 lines are written as UTF-8.
[[nodiscard]] WriteResult WriteTextFile(const std::string& path, const std::vector<std::string>& lines,
                                        TextEncoding encoding = TextEncoding::Cp1252);

} // namespace documents
