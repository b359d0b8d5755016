#pragma once

#include "documents/CodeWindowView.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/MessageBoxes.h"
#include "platform/core/ProgressDialogs.h"
#include "rendering/TextRenderer.h"

#include <string>

namespace rendering {

/// The help context of File > Export Audio.
inline constexpr int kExportAudioHelpContext = 60;

/// What File > Export Audio works with.
struct ExportAudioContext
{
    const documents::CodeWindowView& codeWindow;
    platform::FileDialogs& fileDialogs;
    platform::MessageBoxes& messageBoxes;
    platform::ProgressDialogs& progressDialogs;
};

/// File > Export Audio...: asks for a file (its type chooses WAV, FLAC, Ogg Vorbis or MP3) and renders
/// the code window's first 300 lines into it as Translate > Text would send them with settings, off the
/// window's thread under a progress dialog whose Cancel stops it (as does a signal that ends the program).
/// The code window is not changed. A failure says why; neither a cancelled nor a failed export leaves a file
/// behind or changes one that was there. documentFileName gives the suggested name and the title tag.
void ExportAudio1Click(const ExportAudioContext& context, const RenderSettings& settings,
                       const std::string& documentFileName);

} // namespace rendering
