/*
 * Checks WAV writing and reading through real files, and the conversion of float samples to 16-bit
 * ones. The fixture gives a test its own temporary folder; files are made there either by WriteWav
 * or, for layouts that need exact control, by joining the bytes of Header with sample data and
 * storing them with WriteBytes. ReadWav reports failure through an empty audio and an error text,
 * so the tests look at audio before using it.
 */
#include "platform/core/WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

class WavFileTest : public testing::Test
{
protected:
    // The folder is named after the running test, and is emptied first in case an interrupted run
    // left files behind.
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("vntl-wav-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    [[nodiscard]] std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }
    void WriteBytes(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test reads it. Binary mode keeps newline bytes from being translated.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }

    std::filesystem::path m_dir;
};

// A little-endian field of the given width.
std::string Le(std::uint32_t value, int bytes)
{
    std::string out;
    // Lowest byte first: Le(0xFFF9, 2) gives F9 FF, which read as a signed 16-bit sample is -7.
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// Builds the 44 bytes before the samples. The RIFF length leaves out its own first 8 bytes, hence
// 36 plus the data. dataBytes is only what the header claims; the caller appends the samples and
// may supply fewer to make a damaged file.
std::string Header(std::uint16_t format, std::uint16_t channels, std::uint16_t bits, std::uint32_t dataBytes)
{
    return "RIFF" + Le(36 + dataBytes, 4) + "WAVE" + "fmt " + Le(16, 4) + Le(format, 2) + Le(channels, 2) +
           Le(48000, 4) + Le(48000 * channels * bits / 8, 4) + Le(channels * bits / 8, 2) + Le(bits, 2) +
           "data" + Le(dataBytes, 4);
}

TEST_F(WavFileTest, RoundTripKeepsEverySample)
{
    WavAudio audio;
    audio.sampleRateHz = 44100;
    // Includes both ends of the 16-bit range, which are not symmetric, and values next to zero.
    audio.samples = {0, 1, -1, 32767, -32768, 12345, -54};
    ASSERT_TRUE(WriteWav(PathOf("a.wav"), audio).ok);
    const WavReadResult read = ReadWav(PathOf("a.wav"));
    ASSERT_TRUE(read.audio) << read.error;
    EXPECT_EQ(read.audio->sampleRateHz, 44100);
    EXPECT_EQ(read.audio->samples, audio.samples);
    EXPECT_FALSE(std::filesystem::exists(PathOf("a.wav.part")));
}

TEST_F(WavFileTest, ReadsPastChunksItDoesNotKnow)
{
    // A LIST chunk of odd length (padded) between the format and the data, as editors write them.
    std::string bytes = Header(1, 1, 16, 4);
    // The last 8 header bytes are the data chunk's name and length. They are taken off here so
    // that the LIST chunk can go in front of them.
    const std::string data = bytes.substr(bytes.size() - 8) + Le(7, 2) + Le(0xFFF9, 2);
    // The length field says 3 and does not count the padding byte. A reader that forgets the
    // padding looks for the next chunk one byte too early.
    bytes = bytes.substr(0, bytes.size() - 8) + "LIST" + Le(3, 4) + "abc" + '\0' + data;
    WriteBytes("list.wav", bytes);
    const WavReadResult read = ReadWav(PathOf("list.wav"));
    ASSERT_TRUE(read.audio) << read.error;
    EXPECT_EQ(read.audio->samples, (std::vector<std::int16_t>{7, -7}));
}

TEST_F(WavFileTest, RefusesWhatItCannotRead)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Each file has one thing wrong. The short one claims 400 data bytes but carries 4, and the
    // last is cut at byte 36, just after the format chunk, so no data chunk follows.
    const Case kCases[] = {
        {"text.wav", "just some text, not audio", "is not a WAVE file"},
        {"stereo.wav", Header(1, 2, 16, 4) + Le(0, 4), "is not 16-bit mono PCM"},
        {"8bit.wav", Header(1, 1, 8, 2) + Le(0, 2), "is not 16-bit mono PCM"},
        {"float.wav", Header(3, 1, 32, 4) + Le(0, 4), "is not 16-bit mono PCM"},
        {"short.wav", Header(1, 1, 16, 400) + Le(0, 4), "is cut short"},
        {"nodata.wav", Header(1, 1, 16, 0).substr(0, 36), "holds no audio data"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.name, c.bytes);
        const WavReadResult read = ReadWav(PathOf(c.name));
        EXPECT_FALSE(read.audio);
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
    }
    const WavReadResult missing = ReadWav(PathOf("missing.wav"));
    EXPECT_FALSE(missing.audio);
    EXPECT_NE(missing.error.find("Could not open"), std::string::npos) << missing.error;
}

TEST_F(WavFileTest, AFailedWriteLeavesTheOldFileAlone)
{
    WavAudio audio;
    audio.samples = {1, 2, 3};
    ASSERT_TRUE(WriteWav(PathOf("keep.wav"), audio).ok);
    // The temporary file cannot be made where a folder of that name stands.
    std::filesystem::create_directory(PathOf("keep.wav.part"));
    // A different number of samples as well as different values, so even a partly replaced file
    // would be noticed.
    audio.samples = {9, 9, 9, 9};
    const WavWriteResult failed = WriteWav(PathOf("keep.wav"), audio);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.empty());
    const WavReadResult read = ReadWav(PathOf("keep.wav"));
    ASSERT_TRUE(read.audio);
    EXPECT_EQ(read.audio->samples, (std::vector<std::int16_t>{1, 2, 3}));

    EXPECT_FALSE(WriteWav(PathOf("no/such/folder/x.wav"), audio).ok);
}

TEST(ToPcm16, RoundsAndClips)
{
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -1.5f, 1.0e-5f, -1.0e-5f};
    // The values fit a scale of 32767: 0.5 gives 16383.5 and rounds to 16384, and -0.5 mirrors it.
    // -1.0 gives -32767, so -32768 is reached only by clipping, as for -1.5. 1.0e-5 gives about
    // 0.33 and rounds to 0.
    const std::vector<std::int16_t> wanted = {0, 16384, -16384, 32767, -32767, 32767, -32768, 0, 0};
    EXPECT_EQ(ToPcm16(samples), wanted);
    // Long buffers are converted in groups: every position of a group and the rest after the last one.
    std::vector<float> longer;
    std::vector<std::int16_t> longerWanted;
    // Steps of 4 through 9 values visit all nine before repeating, so the 45 entries mix clipped
    // and plain values in changing positions.
    for (std::size_t i = 0; i < 5 * samples.size(); ++i) {
        longer.push_back(samples[(i * 4) % samples.size()]);
        longerWanted.push_back(wanted[(i * 4) % samples.size()]);
    }
    EXPECT_EQ(ToPcm16(longer), longerWanted);
}

} // namespace
} // namespace platform
