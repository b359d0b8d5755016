#pragma once

#include "startup/CommandLine.h"

namespace forms {
class TMainForm;
}

namespace startup {

/// The main window's code window as the command line fills it.
class Memo1Lines final : public CodeWindowLines
{
public:
    explicit Memo1Lines(forms::TMainForm& mainForm) : m_mainForm(mainForm) {}

    /// The lines as the window shows them (an empty window has none).
    [[nodiscard]] int LineCount() const override;
    /// Appends a code page 1252 line as a new last line, as File > Open adds its lines.
    void AppendLine(const std::string& line) override;

private:
    forms::TMainForm& m_mainForm;
};

} // namespace startup
