#pragma once

#include "engine/CodeEngine.h"
#include "platform/core/EventPump.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace forms {

/// Sounds the pattern of a pressed character panel (Custom Selection and Barred Characters dialogs)
/// 200 ms after the press, element by element with SendDot and SendDash and no gap after the last one,
/// played as one piece (CodeEngine::SoundAt).
///
/// The sound is due from a single-shot timer of the event loop, so the press handler returns at once and
/// the release is handled while the sound plays. A pattern that falls due while another still sounds
/// follows it, so that two quick presses never mix their elements.
class PanelSounder
{
public:
    static constexpr double kDelaySeconds = 0.200;

    /// mayPlay tells whether a sound may start now (not while a text is being sent, which owns the tone).
    PanelSounder(engine::CodeEngine& code, platform::EventPump& pump, std::function<bool()> mayPlay);
    PanelSounder(const PanelSounder&) = delete;
    PanelSounder& operator=(const PanelSounder&) = delete;

    /// A panel was pressed: elements ("." and "-"; a space is a character gap) sound kDelaySeconds from now.
    void Press(std::string_view elements);

    /// A character is introduced, as a Koch course does: its elements sound times over, a character gap
    /// between them, kDelaySeconds from now, in turn with the panels' sounds.
    void Introduce(std::string_view elements, int times);

    /// A pattern is sounding.
    [[nodiscard]] bool Playing() const { return m_playing; }

private:
    void Due(std::string elements);
    void Play(std::string_view elements);

    engine::CodeEngine& m_code;
    platform::EventPump& m_pump;
    std::function<bool()> m_mayPlay;
    std::deque<std::string> m_following;
    bool m_playing = false;
    /// Timers still due when the sounder goes find it gone through this.
    std::shared_ptr<PanelSounder*> m_self = std::make_shared<PanelSounder*>(this);
};

} // namespace forms
