#include "startup/Memo1Lines.h"

#include "forms/VNTLMain.h"

namespace startup {

int Memo1Lines::LineCount() const
{
    return m_mainForm.CodeWindow().LineCount();
}

void Memo1Lines::AppendLine(const std::string& line)
{
    m_mainForm.CodeWindow().AddLine(line);
}

} // namespace startup
