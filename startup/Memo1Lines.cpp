/*
 * Forwards the command line's line count and appended lines to the main form's window and
 * documents.
 */
#include "startup/Memo1Lines.h"

#include "forms/VNTLMain.h"

namespace startup {

int Memo1Lines::LineCount() const
{
    return m_mainForm.CodeWindow().LineCount();
}

void Memo1Lines::AppendLines(const std::vector<std::string>& lines)
{
    m_mainForm.Documents().AppendLinesToCodeWindow(lines);
}

} // namespace startup
