/*
 * Picks the output format from a path's extension and gives the sample rate that format is
 * rendered at.
 */
#include "rendering/AudioFormat.h"

#include "documents/DocumentFileName.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace rendering {

std::optional<AudioFormat> AudioFormatForPath(std::string_view path)
{
    std::string extension = documents::ExtensionPart(path);
    // Lowering the letters lets "Notes.WAV" match "wav"; the cast to unsigned char is needed
    // because std::tolower is undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "wav")
        return AudioFormat::Wav;
    if (extension == "flac")
        return AudioFormat::Flac;
    if (extension == "ogg" || extension == "oga")
        return AudioFormat::OggVorbis;
    if (extension == "mp3")
        return AudioFormat::Mp3;
    return std::nullopt;
}

int SampleRateFor(AudioFormat format)
{
    switch (format) {
    case AudioFormat::Wav:
    case AudioFormat::Flac:
        return 48000;
    case AudioFormat::OggVorbis:
    case AudioFormat::Mp3:
        return 16000;
    }
    // Reached only by a value outside the enumerators.
    return 48000;
}

} // namespace rendering
