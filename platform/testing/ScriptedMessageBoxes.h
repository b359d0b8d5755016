#pragma once

#include "platform/core/MessageBoxes.h"

#include <deque>
#include <string>
#include <vector>

namespace platform {

/// A message box as it was shown.
struct ShownMessage
{
    MessageKind kind;
    MessageButtons buttons;
    int helpContext;
    std::string text;
};

/// Message boxes for tests: records every box and answers from a script (OK, or Yes for Yes/No/Cancel,
/// when the script has run out).
class ScriptedMessageBoxes final : public MessageBoxes
{
public:
    void Answer(MessageResult result) { m_answers.push_back(result); }

    MessageResult Show(MessageKind kind, MessageButtons buttons, int helpContext,
                       const std::string& text) override
    {
        m_shown.push_back({kind, buttons, helpContext, text});
        if (!m_answers.empty()) {
            MessageResult result = m_answers.front();
            m_answers.pop_front();
            return result;
        }
        return buttons == MessageButtons::YesNoCancel ? MessageResult::Yes : MessageResult::Ok;
    }

    [[nodiscard]] const std::vector<ShownMessage>& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); }

private:
    std::deque<MessageResult> m_answers;
    std::vector<ShownMessage> m_shown;
};

} // namespace platform
