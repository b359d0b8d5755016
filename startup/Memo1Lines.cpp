#include "startup/Memo1Lines.h"

#include "documents/Cp1252.h"
#include "forms/VNTLMain.h"

#include <QPlainTextEdit>

namespace startup {

int Memo1Lines::LineCount() const
{
    return m_mainForm.CodeWindowLineCount();
}

void Memo1Lines::AppendLine(const std::string& line)
{
    m_mainForm.Memo1()->appendPlainText(QString::fromStdString(documents::Cp1252ToUtf8(line)));
}

} // namespace startup
