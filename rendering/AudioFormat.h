#pragma once

#include <optional>
#include <string_view>

namespace rendering {

/// The kinds of audio file a text can be rendered to.
enum class AudioFormat
{
    Wav,       ///< 16-bit PCM
    Flac,      ///< 16-bit, lossless
    OggVorbis, ///< lossy
    Mp3,       ///< lossy
};

/// The format a file name asks for by its extension (any letter case): .wav, .flac, .ogg or .oga, .mp3.
[[nodiscard]] std::optional<AudioFormat> AudioFormatForPath(std::string_view path);

/// The sample rate a format is rendered at. WAV and FLAC hold the live output's 48 kHz samples; the lossy
/// formats, Ogg Vorbis and MP3, are rendered at 16 kHz: their encoding costs in proportion to the sample
/// rate, a tone of at most 1000 Hz (with the band's noise around it) loses nothing at 16 kHz, and MPEG-2
/// at 16 kHz plays in every MP3 player.
[[nodiscard]] int SampleRateFor(AudioFormat format);

/// The file types of the export's save dialog, in the "Name|pattern|" form, WAV first.
inline constexpr std::string_view kAudioFileFilter = "WAV audio (*.WAV)|*.WAV|FLAC audio (*.FLAC)|*.FLAC|Ogg "
                                                     "Vorbis audio (*.OGG)|*.OGG|MP3 audio (*.MP3)|*.MP3|";

} // namespace rendering
