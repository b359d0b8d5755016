#pragma once

#include <cstddef>
#include <string>
#include <string_view>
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
    Cp1252, ///< always code page 1252
    Utf8,   ///< UTF-8 whenever the text read is valid UTF-8 (for files this program wrote itself as UTF-8)
};

/// How far ReadTextFile skips the rest of an overlong line before it gives up on the file: a huge file
/// without line ends would otherwise be read to its end.
inline constexpr std::size_t kMaxLineBytes = 4 * 1024 * 1024;

/// Whether ReadTextFile keeps the file's own bytes (ReadResult::bytes).
enum class KeepBytes
{
    No,
    Yes
};

/// How much of a file ReadTextFile keeps as its bytes, beyond which it keeps none (FileBytes::whole).
inline constexpr std::size_t kMaxKeptBytes = 64 * 1024 * 1024;

/// A file's bytes as it holds them, for a save that gives back what the lines read do not show.
struct FileBytes
{
    std::string byteOrderMark;      ///< the UTF-8 byte order mark the file began with, or empty
    std::vector<std::string> lines; ///< each line read, line end included (without the byte order mark)
    std::string rest;               ///< what follows them: a Ctrl+Z and after it, or the lines past maxLines
    /// false: nothing is kept, because the file held more than kMaxKeptBytes or reading stopped inside a
    /// line (ReadResult::cut).
    bool whole = false;
};

/// What reading a text file gave. Lines come without their line ends.
struct ReadResult
{
    bool opened = false; ///< false: the file could not be opened (error says why)
    std::vector<std::string>
        lines; ///< code page 1252; a character it lacks is kUnmappableCharacter (codepage/Cp1252.h)
    /// The same lines as UTF-8 with every character kept: what a text control shows and a save writes.
    std::vector<std::string> unicodeLines;
    bool moreInFile = false; ///< the file held more lines than were asked for
    /// Reading stopped inside a line longer than kMaxLineBytes: the last line is that line's start, and
    /// the rest of the file was not read.
    bool cut = false;
    TextEncoding encoding = TextEncoding::Cp1252; ///< how the file was decoded
    std::vector<std::size_t> cutLines;            ///< the indexes of lines cut to maxLength characters
    FileBytes bytes;                              ///< with KeepBytes::Yes
    /// Empty when all went well; else a message for the user that names the file and the reason, in code
    /// page 1252. When opened is true the file could be opened but not read to the end: lines then hold
    /// what was read before the error.
    std::string error;
};

/// Reads at most maxLines lines, each cut to maxLength characters (the rest of a long line is skipped, at
/// most kMaxLineBytes of it). A line ends at CR, CR LF or a lone LF; Ctrl+Z ends the file. With
/// ReadEncoding::Detect a file that is valid UTF-8 holding non-ASCII characters is converted from UTF-8
/// (a leading byte order mark dropped); any other file is taken as code page 1252.
/// Only a regular file is read: a directory, device, named pipe or socket is refused with a message that
/// says what it is. Opening never blocks (a named pipe without a writer included). With KeepBytes::Yes the
/// rest of the file is read too, to be kept with the lines' own bytes (at most kMaxKeptBytes in all).
[[nodiscard]] ReadResult ReadTextFile(const std::string& path, std::size_t maxLines, std::size_t maxLength,
                                      ReadEncoding encoding = ReadEncoding::Detect,
                                      KeepBytes keep = KeepBytes::No);

/// What writing a text file gave.
struct WriteResult
{
    bool ok = false;
    std::string error; ///< when !ok: a message for the user naming the file and the reason (code page 1252)
    TextEncoding encoding = TextEncoding::Cp1252; ///< how the text was written
};

/// Writes the lines, each followed by CR LF, so that a failed write leaves the old file as it was: the text
/// goes to a new file beside it that replaces it only when the whole write succeeded, keeping the old
/// one's permissions; a symbolic link is followed and the file it names is replaced. Where no new file can
/// be made beside it (a folder the user may not write), or the file has other hard links, the file itself
/// is rewritten, its old content kept in memory and put back when the write fails. A file-size limit
/// fails the write (EFBIG) rather than ending the program: SIGXFSZ is ignored from the first write on.
/// With TextEncoding::Utf8 the code page 1252 lines are written as UTF-8.
[[nodiscard]] WriteResult WriteTextFile(const std::string& path, const std::vector<std::string>& lines,
                                        TextEncoding encoding = TextEncoding::Cp1252);

/// Writes data as the file's whole content, as WriteTextFile does.
[[nodiscard]] WriteResult WriteFileBytes(const std::string& path, std::string_view data);

/// Writes lines of UTF-8 text as WriteTextFile does: in code page 1252 when preferred is Cp1252 and every
/// character fits it, else as UTF-8, so that no character is lost.
[[nodiscard]] WriteResult WriteUnicodeTextFile(const std::string& path,
                                               const std::vector<std::string>& utf8Lines,
                                               TextEncoding preferred);

/// Makes a write beyond a file-size limit (ulimit -f) fail with EFBIG, which the caller can report, instead
/// of ending the process with SIGXFSZ and the user's text. Every write of this unit does it first; the
/// program does it at start, for the libraries' writes too.
void IgnoreFileSizeSignal();

} // namespace documents
