/*
 * Turns text into an audio file, at a path or into an open descriptor. Both entry points go
 * through Render, which lets RenderText pull from the line source and push samples into an
 * AudioFileWriter, then closes the writer before reporting success. The path version has Render
 * fill a temporary file and commits it only after a Written result, so each earlier return leaves
 * the destination alone.
 */
#include "rendering/AudioExport.h"

#include "documents/ReplacingFile.h"

#include <cstring>

namespace rendering {

namespace {

ExportResult Render(int fd, AudioFormat format, LineSource& text, const RenderSettings& settings,
                    const AudioTags& tags, const ProgressCallback& progress,
                    const std::function<bool()>& cancelled)
{
    AudioFileWriter writer;
    if (std::string error = writer.Open(fd, format, SampleRateFor(format), tags); !error.empty())
        return {ExportOutcome::Failed, std::move(error)};
    // Calling an empty std::function throws, and RenderWavTo passes one, so it is tested first.
    const auto cancelledNow = [&cancelled] { return cancelled && cancelled(); };
    const std::function<bool()> stopped = [&writer, &cancelledNow] {
        return !writer.Error().empty() || cancelledNow();
    };
    const RenderOutcome outcome =
        RenderText(text, settings, SampleRateFor(format), writer, stopped, progress);
    if (outcome == RenderOutcome::Cancelled || cancelledNow())
        return {ExportOutcome::Cancelled, {}};
    // Close comes before success is reported because the last buffered samples and the final
    // header are written there. The text's own error is asked for too, or a source that broke off
    // early would pass for a complete export.
    std::string error = writer.Close();
    if (error.empty())
        error = text.Error();
    if (!error.empty())
        return {ExportOutcome::Failed, std::move(error)};
    return {ExportOutcome::Written, {}};
}

} // namespace

ExportResult ExportAudio(const std::string& path, LineSource& text, const RenderSettings& settings,
                         const AudioTags& tags, const ProgressCallback& progress,
                         const std::function<bool()>& cancelled, const TemporaryFileCreated& created)
{
    const std::optional<AudioFormat> format = AudioFormatForPath(path);
    if (!format)
        return {ExportOutcome::Failed, "the file name must end in .wav, .flac, .ogg or .mp3"};
    documents::ReplacingFile file;
    if (const int error = file.Open(path); error != 0)
        return {ExportOutcome::Failed, std::strerror(error)};
    if (created)
        created(file.TemporaryPath());
    ExportResult result = Render(file.Descriptor(), *format, text, settings, tags, progress, cancelled);
    if (result.outcome != ExportOutcome::Written)
        return result; // the temporary file goes with `file`
    if (cancelled && cancelled())
        return {ExportOutcome::Cancelled, {}};
    if (const int error = file.Commit(); error != 0)
        return {ExportOutcome::Failed, std::strerror(error)};
    return result;
}

ExportResult RenderWavTo(int fd, LineSource& text, const RenderSettings& settings, const AudioTags& tags,
                         const ProgressCallback& progress)
{
    return Render(fd, AudioFormat::Wav, text, settings, tags, progress, {});
}

std::optional<LinePiece> LinesInMemory::NextPiece()
{
    if (m_next == m_lines.size())
        return std::nullopt;
    return LinePiece{m_lines[m_next++], true};
}

// Counts lines handed out: 1 of 4 gives 0.25. No lines count as done, which avoids dividing zero
// by zero.
double LinesInMemory::Fraction() const
{
    return m_lines.empty() ? 1.0 : static_cast<double>(m_next) / static_cast<double>(m_lines.size());
}

} // namespace rendering
