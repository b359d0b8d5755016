#pragma once

#include "platform/core/ProgressDialogs.h"

#include <chrono>

namespace platform {

/// The progress dialog as a QProgressDialog, application-modal, over work on a thread of its own.
class QtProgressDialogs final : public ProgressDialogs
{
public:
    /// Work that lasts longer than this gets its dialog. Until then the window takes no input (it still
    /// repaints), so that no command can start under the work before the dialog blocks the window.
    static constexpr std::chrono::milliseconds kShowAfter{400};

    void Run(const std::string& title, const std::string& label,
             const std::function<void(WorkProgress&)>& work) override;
};

} // namespace platform
