#pragma once

#include <vector>

class QPlainTextEdit;

namespace forms {

/// One line as a text control shows it: a piece of one paragraph (block) of its document.
struct ShownLine
{
    int block = 0;  ///< the block's number
    int start = 0;  ///< the piece's first character in the block
    int length = 0; ///< its characters, without the line break
};

/// The lines of edit as it shows them at its present width and font: with word wrap on, every wrapped
/// piece of a paragraph is a line of its own. A last line that is empty is not counted, so an empty
/// control has no lines and "abc" followed by a line break has one. Works on a hidden control too.
[[nodiscard]] std::vector<ShownLine> ShownLines(const QPlainTextEdit& edit);

} // namespace forms
