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
#include "sending/SendState.h"
#include "sending/Translator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace sending {

/// The sender on the virtual clock with the default attributes (3/13 wpm: dot 79, dash 237, pause after
/// 79, character gap 2735, word gap 4103 ms), in a fresh current directory for VNTLW.TMP.
class SendingTest : public testing::Test
{
protected:
    static constexpr std::int64_t kDot = 79, kDash = 237, kAfter = 79, kCharGap = 2735, kWordGap = 4103;

    void SetUp() override
    {
        m_oldDirectory = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "vntl-send-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_directory = pattern;
        std::filesystem::current_path(m_directory);
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_oldDirectory);
        std::filesystem::remove_all(m_directory);
    }

    [[nodiscard]] Expected Keying() const { return Expected(kDot, kDash, kAfter); }
    /// What sounded from the start of the clock until now.
    [[nodiscard]] std::vector<Stretch> HeardSoFar() const
    {
        return Heard(tone.Events(), 0.0, clock.NowSeconds());
    }
    [[nodiscard]] bool ToneLeftOn() const { return !tone.Events().empty() && tone.Events().back().on; }

    platform::VirtualClock clock;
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
    documents::DocumentCommands documents{view.codeWindow, view.mainWindow, textLines, boxes,
                                          fileDialogs,     printer,         {}};
    Translator translator{code,  pump, selection, textLines, documents, view.codeWindow, view.mainWindow,
                          state, view};

private:
    std::filesystem::path m_oldDirectory;
    std::filesystem::path m_directory;
};

} // namespace sending
