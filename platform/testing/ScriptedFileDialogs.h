#pragma once

#include "platform/core/FileDialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// A file dialog as it was run.
struct ShownFileDialog
{
    bool save; ///< false: the Open dialog
    FileDialogSettings settings;
};

/// File dialogs for tests: records every dialog and answers from a script (cancelled once the script has
/// run out).
class ScriptedFileDialogs final : public FileDialogs
{
public:
    /// The next dialog returns path.
    void Choose(std::string path) { m_answers.emplace_back(std::move(path)); }
    /// The next dialog is cancelled.
    void Cancel() { m_answers.emplace_back(std::nullopt); }

    std::optional<std::string> RunOpenDialog(const FileDialogSettings& settings) override
    {
        return Run(false, settings);
    }
    std::optional<std::string> RunSaveDialog(const FileDialogSettings& settings) override
    {
        return Run(true, settings);
    }

    [[nodiscard]] const std::vector<ShownFileDialog>& Shown() const { return m_shown; }

private:
    std::optional<std::string> Run(bool save, const FileDialogSettings& settings)
    {
        m_shown.push_back({save, settings});
        if (m_answers.empty())
            return std::nullopt;
        std::optional<std::string> answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer;
    }

    std::deque<std::optional<std::string>> m_answers;
    std::vector<ShownFileDialog> m_shown;
};

} // namespace platform
