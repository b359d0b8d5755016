#pragma once

#include "platform/core/ProgressDialogs.h"

#include <memory>

class QProgressDialog;

namespace platform {

/// The progress dialog as a QProgressDialog, application-modal, shown only when the work lasts longer
/// than a moment.
class QtProgressDialogs final : public ProgressDialogs
{
public:
    QtProgressDialogs();
    ~QtProgressDialogs() override;

    void Open(const std::string& title, const std::string& label) override;
    [[nodiscard]] bool Update(double fraction) override;
    void Close() override;

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace platform
