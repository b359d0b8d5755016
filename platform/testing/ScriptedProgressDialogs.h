#pragma once

#include "platform/core/ProgressDialogs.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

/// Progress dialogs for tests: runs the work on the calling thread, records what was shown and presses
/// Cancel at a scripted report.
class ScriptedProgressDialogs final : public ProgressDialogs
{
public:
    /// The user presses Cancel at the report-th Report of the next dialog (counted from 1).
    void CancelAtUpdate(int report) { m_cancelAt = report; }

    void Run(const std::string& title, const std::string& label,
             const std::function<void(WorkProgress&)>& work) override
    {
        m_titles.push_back(title);
        m_label = label;
        m_updates.clear();
        m_open = true;
        Progress progress(*this);
        work(progress);
        m_open = false;
        m_cancelAt.reset();
    }

    [[nodiscard]] const std::vector<std::string>& Titles() const { return m_titles; }
    [[nodiscard]] const std::string& Label() const { return m_label; }
    /// The fractions the last work reported.
    [[nodiscard]] const std::vector<double>& Updates() const { return m_updates; }
    /// Whether a dialog is up: true only while its work runs.
    [[nodiscard]] bool IsOpen() const { return m_open; }

private:
    class Progress final : public WorkProgress
    {
    public:
        explicit Progress(ScriptedProgressDialogs& dialogs) : m_dialogs(dialogs) {}
        void Report(double fraction) override { m_dialogs.m_updates.push_back(fraction); }
        [[nodiscard]] bool StopAsked() const override
        {
            return m_dialogs.m_cancelAt &&
                   static_cast<int>(m_dialogs.m_updates.size()) >= *m_dialogs.m_cancelAt;
        }

    private:
        ScriptedProgressDialogs& m_dialogs;
    };

    std::optional<int> m_cancelAt;
    std::vector<std::string> m_titles;
    std::string m_label;
    std::vector<double> m_updates;
    bool m_open = false;
};

} // namespace platform
