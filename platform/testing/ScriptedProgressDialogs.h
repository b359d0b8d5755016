#pragma once

#include "platform/core/ProgressDialogs.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

/// Progress dialogs for tests: records what was shown and presses Cancel at a scripted update.
class ScriptedProgressDialogs final : public ProgressDialogs
{
public:
    /// The user presses Cancel at the update-th Update of the next dialog (counted from 1).
    void CancelAtUpdate(int update) { m_cancelAt = update; }

    void Open(const std::string& title, const std::string& label) override
    {
        m_titles.push_back(title);
        m_label = label;
        m_updates.clear();
        m_open = true;
    }
    [[nodiscard]] bool Update(double fraction) override
    {
        m_updates.push_back(fraction);
        return !(m_cancelAt && static_cast<int>(m_updates.size()) >= *m_cancelAt);
    }
    void Close() override
    {
        m_open = false;
        m_cancelAt.reset();
    }

    [[nodiscard]] const std::vector<std::string>& Titles() const { return m_titles; }
    [[nodiscard]] const std::string& Label() const { return m_label; }
    /// The fractions of the last dialog's updates.
    [[nodiscard]] const std::vector<double>& Updates() const { return m_updates; }
    [[nodiscard]] bool IsOpen() const { return m_open; }

private:
    std::optional<int> m_cancelAt;
    std::vector<std::string> m_titles;
    std::string m_label;
    std::vector<double> m_updates;
    bool m_open = false;
};

} // namespace platform
