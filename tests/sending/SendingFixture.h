#pragma once

#include "FakeSendView.h"
#include "Keying.h"

#include "documents/DocumentCommands.h"
#include "documents/TextLines.h"
#include "engine/CodeEngine.h"
#include "engine/CodeTables.h"
#include "generation/CharacterSelection.h"
#include "platform/core/VirtualClock.h"
#include "platform/testing/FakeEventPump.h"
#include "platform/testing/RecordingPrinter.h"
#include "platform/testing/RecordingToneOutput.h"
#include "platform/testing/ScriptedFileDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "sending/DocumentTextParking.h"
#include "sending/SendState.h"
#include "sending/Translator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace sending {

/// The sender on the virtual clock with the default attributes (3/13 wpm: dot 79, dash 237, pause after
/// 79, character gap 2735, word gap 4103 ms), with a fresh folder for the parked text of keyboard
/// translation.
class SendingTest : public testing::Test
{
protected:
    static constexpr std::int64_t kDot = 79, kDash = 237, kAfter = 79, kCharGap = 2735, kWordGap = 4103;

    void TearDown() override { std::filesystem::remove_all(parkingFolder); }

    [[nodiscard]] Expected Keying() const { return Expected(kDot, kDash, kAfter); }
    /// What sounded from the start of the test until now.
    [[nodiscard]] std::vector<Stretch> HeardSoFar() const { return Heard(tone.Events(), t0, clock.NowSeconds()); }
    /// Seconds since the test began: the clock starts away from 0, so that a moment of a piece taken
    /// for an instant on the clock shows.
    [[nodiscard]] double Now() const { return clock.NowSeconds() - t0; }
    /// Runs what at fromStart seconds after the test began.
    void At(double fromStart, std::function<void()> what) { pump.At(t0 + fromStart, std::move(what)); }
    [[nodiscard]] bool ToneLeftOn() const { return !tone.Events().empty() && tone.Events().back().on; }

    static std::filesystem::path MakeFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vntl-send-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot create a temporary folder";
        return pattern;
    }

    /// Made first, for the members that use it.
    const std::filesystem::path parkingFolder = MakeFolder();
    platform::VirtualClock clock;
    const double t0 = clock.NowSeconds();
    platform::FakeEventPump pump{clock};
    platform::RecordingToneOutput tone{&clock};
    engine::CodeAttributes attributes;
    engine::CodeEngine code{clock, pump, tone, attributes};
    generation::CharacterSelection selection;
    documents::TextLines textLines;
    SendState state;
    FakeSendView view{clock};
    platform::ScriptedMessageBoxes boxes;
    platform::ScriptedFileDialogs fileDialogs;
    platform::RecordingPrinter printer;
    documents::DocumentCommands documents{
        view.codeWindow, view.mainWindow, textLines, boxes,
        fileDialogs,     printer,         {},        {{parkingFolder.string()}}};
    /// Where keyboard translation parked the code window's text.
    [[nodiscard]] std::string ParkedText() const { return documents.ParkedTextPath(); }
    DocumentTextParking parking{documents};
    Translator translator{code,  pump, selection, textLines, parking, view.codeWindow, view.mainWindow,
                          state, view};
};

} // namespace sending
