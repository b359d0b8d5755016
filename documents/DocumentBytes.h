#pragma once

#include "documents/TextFile.h"

#include <cstddef>
#include <string>
#include <vector>

namespace documents {

/// One line of a document's file as Open read it: the code window lines it became, and its own bytes.
struct FileLine
{
    /// The code window's lines it gave, in UTF-8: one, or more where the window breaks a line (U+2029).
    std::vector<std::string> shown;
    std::string bytes; ///< as the file holds it, line end included
    bool cut = false;  ///< the window shows only the start of it
};

struct SavePlan;

/// The document as its file holds it, so that a save writes back byte for byte whatever the user did not
/// change: the whole of a line the window shows cut, each line's own line end, a byte order mark, and the
/// rest of the file after a Ctrl+Z or past the lines loaded. A line the user typed or edited is written
/// as the window holds it, ended as most lines of the file were (CR LF for a new document).
class DocumentBytes
{
public:
    /// A new document: nothing of a file to keep.
    DocumentBytes() = default;
    /// A file that was read with KeepBytes::Yes; lines are its lines as the window shows them. When the
    /// file was not kept whole, lines hold shown text only and every save writes less than the file held.
    DocumentBytes(const FileBytes& file, std::vector<FileLine> lines, TextEncoding encoding);

    /// What a save of the window's lines (UTF-8) writes.
    [[nodiscard]] SavePlan PlanSave(const std::vector<std::string>& windowLines) const;

    [[nodiscard]] TextEncoding Encoding() const { return m_encoding; }

private:
    std::string m_byteOrderMark;
    std::vector<FileLine> m_lines;
    std::string m_rest;
    bool m_whole = true;
    TextEncoding m_encoding = TextEncoding::Cp1252;
    std::string m_lineEnd = "\r\n";
};

/// What a save writes, and what it would lose of the file.
struct SavePlan
{
    std::string data;
    TextEncoding encoding = TextEncoding::Cp1252;
    /// Numbers (from 1) of the file's lines that the window showed cut and the user edited: only what the
    /// window shows of them is written.
    std::vector<std::size_t> shortenedLines;
    /// The file was not kept whole: writing over it loses what was not loaded.
    bool partOfFileLost = false;
    /// The document as the file holds it once data is written.
    DocumentBytes written;
};

} // namespace documents
