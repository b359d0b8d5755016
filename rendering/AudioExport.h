#pragma once

#include "rendering/AudioFileWriter.h"
#include "rendering/TextRenderer.h"

#include <functional>
#include <string>
#include <vector>

namespace rendering {

enum class ExportOutcome
{
    Written,
    Cancelled, ///< nothing was written; an older file stays as it was
    Failed,    ///< nothing was written (reason says why); an older file stays as it was
};

struct ExportResult
{
    ExportOutcome outcome = ExportOutcome::Failed;
    std::string reason; ///< for Failed: why, in a few words ("Permission denied")
};

/// Told the path of the temporary file as soon as it exists, before anything is written into it.
using TemporaryFileCreated = std::function<void(const std::string& temporaryPath)>;

/// Renders the text into an audio file at path, in the format its extension names. The file appears
/// only when it is complete: until then it is written under a temporary name beside it, which a
/// cancelled or failed export removes. The export is cancelled when progress returns false (after a
/// line) or cancelled returns true (asked after every character, and before the file takes the old
/// one's place).
[[nodiscard]] ExportResult ExportAudio(const std::string& path, LineSource& text,
                                       const RenderSettings& settings, const AudioTags& tags,
                                       const ProgressCallback& progress,
                                       const std::function<bool()>& cancelled = {},
                                       const TemporaryFileCreated& created = {});

/// Renders the text as WAV into an open descriptor (standard output): a complete file when it can be
/// rewound, else a WAV stream.
[[nodiscard]] ExportResult RenderWavTo(int fd, LineSource& text, const RenderSettings& settings,
                                       const AudioTags& tags, const ProgressCallback& progress);

/// Lines held in memory, as the code window's text is.
class LinesInMemory final : public LineSource
{
public:
    explicit LinesInMemory(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
    [[nodiscard]] std::optional<LinePiece> NextPiece() override;
    [[nodiscard]] double Fraction() const override;

private:
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
};

} // namespace rendering
