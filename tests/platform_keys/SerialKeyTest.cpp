/*
 * Checks how readings of a serial port's status lines become presses and releases of key contacts.
 * ModemLineWatcher is tested alone with readings and times given by hand, OpenSerialKeyPort with
 * paths it must refuse, and SerialKeyInput with a scripted port that it reads on its own thread.
 * No serial hardware is needed.
 */
#include "platform/core/VirtualClock.h"
#include "platform/serial/ModemLines.h"
#include "platform/serial/SerialKeyInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <mutex>
#include <pty.h>
#include <unistd.h>

namespace {

using platform::ContactChange;
using platform::kCtsBit;
using platform::kDcdBit;
using platform::kDsrBit;
using platform::KeyContact;
using platform::ModemLine;

TEST(ModemLineWatcher, ReportsTheContactsOfTheLinesThatChange)
{
    struct Reading
    {
        int bits;
        std::vector<ContactChange> changes;
    };
    const KeyContact L = KeyContact::Left;
    const KeyContact R = KeyContact::Right;
    // The order gives the contacts: the first line is the left one, the second the right.
    platform::ModemLineWatcher watcher({ModemLine::Cts, ModemLine::Dcd});
    // Each reading is compared with the one before, so the order of the rows matters. The third
    // number in a change is the row's index, which the loop passes as the time. When both lines
    // change at once, left comes before right.
    const Reading readings[] = {
        {0, {}},
        {kCtsBit, {{L, true, 1}}},
        {kCtsBit | kDsrBit, {}}, // DSR is no contact's line
        {kCtsBit | kDcdBit, {{R, true, 3}}},
        {0, {{L, false, 4}, {R, false, 4}}},
        {kCtsBit | kDcdBit, {{L, true, 5}, {R, true, 5}}},
    };
    double at = 0;
    for (const Reading& r : readings) {
        SCOPED_TRACE(at);
        EXPECT_EQ(watcher.Update(r.bits, at), r.changes);
        ++at;
    }
}

TEST(ModemLineWatcher, AStraightKeyUsesOneLine)
{
    platform::ModemLineWatcher watcher({ModemLine::Dsr, ModemLine::None});
    // Lines count as off before the first reading, so a key already down is reported at once. CTS
    // and DCD are on too but belong to no contact, and dropping them in the next reading reports
    // nothing.
    EXPECT_EQ(watcher.Update(kDsrBit | kCtsBit | kDcdBit, 2.5),
              (std::vector<ContactChange>{{KeyContact::Left, true, 2.5}}));
    EXPECT_TRUE(watcher.Update(kDsrBit, 3).empty());
}

std::string TempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp ? tmp : "/tmp";
}

TEST(OpenSerialKeyPort, RefusesWhatIsNoSerialPortWithAMessage)
{
    // A pseudo-terminal has no status lines, nor has a plain file.
    int master = -1;
    // Both ends stay open until the cases have run, so that the path in name still leads to a
    // terminal.
    int slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    const std::string file = TempFolder() + "/vntl-serial-" + std::to_string(::getpid());
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // tried.
    std::ofstream(file) << "text";
    struct Case
    {
        std::string path;
        std::string problem;
    };
    // The cases fail at different steps: the first two paths exist but have no status lines, the
    // third cannot be opened, and the empty one names no port.
    const Case cases[] = {
        {name, std::string(name) + " is not a serial port with status lines (CTS, DSR, DCD)."},
        {file, file + " is not a serial port with status lines (CTS, DSR, DCD)."},
        {"/nonexistent/ttyUSB0",
         "The serial port /nonexistent/ttyUSB0 cannot be opened: No such file or directory."},
        {"", "No serial port is chosen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const platform::SerialOpenResult result = platform::OpenSerialKeyPort(c.path);
        EXPECT_EQ(result.Lines, nullptr);
        EXPECT_EQ(result.Problem, c.problem);
    }
    ::unlink(file.c_str());
    ::close(slave);
    ::close(master);
}

// Lines that give a script of readings, then fail as an unplugged adapter does.
class ScriptedLines final : public platform::ModemLines
{
public:
    explicit ScriptedLines(std::deque<int> readings) : m_readings(std::move(readings)) {}
    // Each call uses up one reading without waiting, and an empty script gives nullopt, which
    // stands for the lost port.
    std::optional<int> Read() override
    {
        if (m_readings.empty())
            return std::nullopt;
        const int bits = m_readings.front();
        m_readings.pop_front();
        return bits;
    }

private:
    std::deque<int> m_readings;
};

TEST(SerialKeyInput, ReportsChangesOnItsThreadUntilThePortGoes)
{
    platform::VirtualClock clock;
    const double t = clock.NowSeconds();
    std::mutex mutex;
    std::vector<ContactChange> seen;
    // Declared outside the block with mutex and seen, because the callbacks hold references to
    // them and they must outlive the input.
    std::promise<std::string> lost;
    {
        platform::SerialKeyInput input(
            std::make_unique<ScriptedLines>(
                std::deque<int>{0, kCtsBit, kCtsBit, kCtsBit | kDsrBit, kDsrBit, 0}),
            {ModemLine::Cts, ModemLine::Dsr}, clock,
            [&](const ContactChange& c) {
                const std::lock_guard lock(mutex);
                seen.push_back(c);
            },
            [&](const std::string& message) { lost.set_value(message); });
        // A promise keeps its value, so it does not matter if the script has already run out by
        // now. The wait ends as soon as the loss is reported; 30 s only bounds a hang.
        std::future<std::string> message = lost.get_future();
        ASSERT_EQ(message.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(message.get(), "The serial port can no longer be read: it may have been unplugged.");
    }
    const KeyContact L = KeyContact::Left;
    const KeyContact R = KeyContact::Right;
    // Six readings give four changes: the first matches the starting state and the third repeats
    // the second. All carry t because nothing advances the virtual clock. The list is read without
    // the lock, so this must come after the block that ends the input.
    EXPECT_EQ(seen, (std::vector<ContactChange>{{L, true, t}, {R, true, t}, {L, false, t}, {R, false, t}}));
}

} // namespace
