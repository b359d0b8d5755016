#pragma once

#include "keying/KeyTime.h"

#include <array>
#include <vector>

namespace keying {

/// The two contacts of a paddle as the input reports them, before any swap: Left is the dot contact
/// unless the paddles are swapped. A straight key is either contact.
enum class Paddle
{
    Left,
    Right,
};

enum class KeyerMode
{
    StraightKey, ///< the key is down while a contact is closed
    IambicA,     ///< squeezed paddles alternate; a squeeze released ends with the element under way
    IambicB,     ///< as A, but a squeeze released during an element adds the opposite element
    Ultimatic,   ///< squeezed paddles repeat the element of the paddle closed last
};

struct KeyerSettings
{
    KeyerMode Mode = KeyerMode::IambicB;
    double WordsPerMinute = 20;
    /// The share of a dot's period (dot and the space after it) that the tone sounds, in per cent: 50 is
    /// even keying; a heavier weight lengthens every mark by the same amount and shortens the space after
    /// it, so that the speed stays. 25..75.
    int WeightPercent = 50;
    bool SwapPaddles = false;
    /// A closing of the dot paddle during a dash sends a dot next, even when it has opened again.
    bool DotMemory = true;
    /// A closing of the dash paddle during a dot sends a dash next, even when it has opened again.
    bool DashMemory = true;
};

/// The electronic keyer: paddle contacts in, key edges out, on the clock instants of the contacts.
///
///   idle --contact--> mark --mark's end--> space --space's end--> (next element: mark) or idle
///
/// An element is its mark and the element space after it; the next element is chosen at the end of that
/// space from the contacts closed then and the memories set during the element. Every instant is
/// computed from the one before, so the timing is exact however late AdvanceTo is called; a contact
/// reported with its instant first runs the keyer up to that instant.
class Keyer
{
public:
    explicit Keyer(const KeyerSettings& settings = {});

    /// Takes new settings for the elements that start from now on.
    void SetSettings(const KeyerSettings& settings);
    [[nodiscard]] const KeyerSettings& Settings() const { return m_settings; }

    /// A contact closes or opens at the instant at (never earlier than an instant already given).
    void Press(Paddle paddle, Instant at);
    void Release(Paddle paddle, Instant at);
    /// Runs the keyer up to now: the key edges due by then are produced.
    void AdvanceTo(Instant now);
    /// The instant of the next edge or decision while an element is under way; kNever when idle.
    [[nodiscard]] Instant NextDeadline() const;
    /// The edges produced since the last call, in order.
    [[nodiscard]] std::vector<KeyEdge> TakeEdges();
    /// The key is down (a mark sounds) as of the last instant given.
    [[nodiscard]] bool KeyDown() const { return m_keyDown; }

private:
    enum class Element
    {
        Dot,
        Dash,
    };
    enum class Phase
    {
        Idle,
        Mark,
        Space,
    };

    [[nodiscard]] bool Closed(Element element) const;
    [[nodiscard]] Paddle PaddleOf(Element element) const;
    [[nodiscard]] bool MemoryEnabled(Element element) const;
    [[nodiscard]] bool ChooseNext(Element& next) const;
    void StartElement(Element element, Instant at);
    void Edge(bool down, Instant at);

    KeyerSettings m_settings;
    std::array<bool, 2> m_closed{};      ///< by Paddle, as reported
    std::array<bool, 2> m_memory{};      ///< by Element
    Element m_lastClosed = Element::Dot; ///< the element of the paddle closed last (Ultimatic)
    Phase m_phase = Phase::Idle;
    Element m_element = Element::Dot;
    Instant m_markEnd;
    Instant m_elementEnd;
    bool m_keyDown = false;
    std::vector<KeyEdge> m_edges;
};

} // namespace keying
