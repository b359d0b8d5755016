#include "rendering/AudioFormat.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace rendering {

std::optional<AudioFormat> AudioFormatForPath(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    std::string extension(name.substr(dot + 1));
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
    return 48000;
}

} // namespace rendering
