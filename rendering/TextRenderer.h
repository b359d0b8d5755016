#pragma once

#include "conditions/Conditions.h"
#include "engine/CodeAttributes.h"
#include "generation/CharacterSelection.h"
#include "rendering/KeyingRenderer.h"

#include <functional>
#include <optional>
#include <string>

namespace rendering {

/// Everything that decides how a text sounds, taken as a snapshot so that rendering leaves the
/// program's own state alone.
struct RenderSettings
{
    engine::CodeAttributes attributes;
    /// The code set, NoPause and the barred variants.
    generation::CharacterSelection selection;
    /// The prosign and word-gap state the sending starts from (a live Translate > Text would start from
    /// the program's).
    bool inProsign = false;
    bool wordGapDue = false;
    /// What the band does to the signal; all off renders the clean signal, sample for sample.
    conditions::Conditions conditions;
};

/// A part of a line of the text (code page 1252): the whole line, or a part of a line too long to hold.
struct LinePiece
{
    std::string text;
    bool endsLine = true; ///< the line's end follows this part
};

/// The text's lines, one at a time and a long one in parts, so that no whole text nor line need be held.
class LineSource
{
public:
    virtual ~LineSource() = default;
    /// The next piece, or none at the end of the text.
    [[nodiscard]] virtual std::optional<LinePiece> NextPiece() = 0;
    /// How far through the text the lines given so far reach, 0 to 1; negative when it is not known.
    [[nodiscard]] virtual double Fraction() const = 0;
    /// Empty, or why the text could not be read to its end.
    [[nodiscard]] virtual std::string Error() const { return {}; }
};

struct RenderProgress
{
    double fraction = 0.0;     ///< of the text, 0 to 1; negative when not known
    double audioSeconds = 0.0; ///< rendered so far
};

/// Called after each piece of the text; returning false cancels the rendering.
using ProgressCallback = std::function<bool(const RenderProgress&)>;

enum class RenderOutcome
{
    Done,
    Cancelled,
    Stopped, ///< the sink or the source failed (their Error says why)
};

/// The silence before the first keying instant, so that the first edge has its whole ramp.
inline constexpr double kLeadSeconds = 0.05;

/// Sends the text through the sending loop of Translate > Text, on a virtual clock that runs as fast as
/// the processor allows, and renders the keying into the sink at sampleRateHz, from kLeadSeconds before
/// the sending's start to the end of its last line-end word gap. stopped is asked after every character.
[[nodiscard]] RenderOutcome RenderText(LineSource& text, const RenderSettings& settings, int sampleRateHz,
                                       SampleSink& sink, const std::function<bool()>& stopped,
                                       const ProgressCallback& progress);

/// A short description of the settings for a file's comment tag.
[[nodiscard]] std::string SettingsComment(const RenderSettings& settings);
/// "Vantrel" and its version, for the software tag and --version.
[[nodiscard]] std::string SoftwareName();

} // namespace rendering
