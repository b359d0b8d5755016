#include "rendering/ExportAudioCommand.h"

#include "codepage/Cp1252.h"
#include "documents/DocumentFileName.h"
#include "documents/LinesAsSent.h"
#include "rendering/AudioExport.h"
#include "rendering/AudioFormat.h"

#include <cctype>

namespace rendering {

namespace {

/// The document's name part, or UNTITLED for a document that has none.
std::string NameOrUntitled(std::string name)
{
    return name.empty() ? std::string(documents::kUntitled) : name;
}

} // namespace

void ExportAudio1Click(const ExportAudioContext& context, const RenderSettings& settings,
                       const std::string& documentFileName)
{
    documents::TextLines store;
    const int n = documents::StoreLinesAsSent(context.codeWindow, store);
    if (n == 0) {
        context.messageBoxes.Show(platform::MessageKind::Information, platform::MessageButtons::Ok, 0,
                                  "The code window holds no text to export.");
        return;
    }
    platform::FileDialogSettings dialog;
    dialog.title = "Export Audio";
    dialog.filter = std::string(kAudioFileFilter);
    // The audio file beside the text: "notes.wav" for "notes.txt".
    dialog.fileName = NameOrUntitled(documents::NameWithoutExtension(documentFileName)) + ".wav";
    // No default extension: a name typed without one gets the chosen file type's.
    const std::optional<std::string> path = context.fileDialogs.RunSaveDialog(dialog);
    if (!path)
        return;

    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
        lines.push_back(store.Line(i));
    LinesInMemory text(std::move(lines));

    AudioTags tags;
    // The document's name as the window and vntlw-render give it: "notes.txt".
    tags.title = codepage::Cp1252ToUtf8(NameOrUntitled(documents::NamePart(documentFileName)));
    tags.comment = SettingsComment(settings);
    tags.software = SoftwareName();

    // The render runs on the dialog's thread with everything it reads its own (the lines, the settings
    // and tags, the path), so that the window goes on meanwhile and a signal that ends the program
    // cancels it.
    ExportResult result;
    context.progressDialogs.Run("Export Audio", "Rendering \"" + codepage::PathForMessage(*path) + "\"...",
                                [&](platform::WorkProgress& work) {
                                    result = ExportAudio(
                                        *path, text, settings, tags,
                                        [&work](const RenderProgress& progress) {
                                            work.Report(progress.fraction);
                                            return !work.StopAsked();
                                        },
                                        [&work] { return work.StopAsked(); });
                                });
    if (result.outcome != ExportOutcome::Failed)
        return;
    std::string reason = result.reason;
    if (!reason.empty())
        reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    context.messageBoxes.Show(platform::MessageKind::Error, platform::MessageButtons::Ok, 0,
                              "Could not export to file \"" + codepage::PathForMessage(*path) + "\".\r\n" +
                                  reason + ".\r\nNothing was written.");
}

} // namespace rendering
