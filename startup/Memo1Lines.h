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
    /// Appends UTF-8 lines as new last lines, as File > Open adds its lines, with one 300-line check.
    void AppendLines(const std::vector<std::string>& lines) override;

private:
    forms::TMainForm& m_mainForm;
};

} // namespace startup
