#pragma once

#include "platform/core/Beeper.h"

namespace platform {

/// The desktop's beep.
class QtBeeper final : public Beeper
{
public:
    void Beep() override;
};

} // namespace platform
