#pragma once

#include "platform/core/Printer.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

/// A printer for tests: the Print dialog answers from Copies, and every step is recorded as a text:
/// "begin <font> <points>", "line <text>", "page", "end".
class RecordingPrinter final : public Printer
{
public:
    std::optional<int> Copies; ///< what the Print dialog returns; nothing: cancelled
    int SetupDialogsRun = 0;
    /// Printing the line with this index (counted from 0 over the whole job) fails.
    std::optional<int> FailingLine;

    std::optional<int> RunPrintDialog() override { return Copies; }
    void RunPrintSetupDialog() override { ++SetupDialogsRun; }

    PrintResult BeginDocument(const FontDescription& font) override
    {
        m_steps.push_back("begin " + font.name + " " + std::to_string(static_cast<int>(font.pointSize)));
        m_lines = 0;
        return {};
    }
    PrintResult PrintLine(const std::string& text) override
    {
        if (FailingLine && m_lines == *FailingLine)
            return {false, "The printer is out of paper."};
        ++m_lines;
        m_steps.push_back("line " + text);
        return {};
    }
    PrintResult NewPage() override
    {
        m_steps.emplace_back("page");
        return {};
    }
    PrintResult EndDocument() override
    {
        m_steps.emplace_back("end");
        return {};
    }

    [[nodiscard]] const std::vector<std::string>& Steps() const { return m_steps; }

private:
    std::vector<std::string> m_steps;
    int m_lines = 0;
};

} // namespace platform
