// A text rendered to a file: its marks and spaces, its tone, its formats, and what a failed or cancelled
// export leaves behind.

#include "rendering/AudioExport.h"
#include "documents/TempDirectory.h"
#include "engine/CodeTables.h"
#include "engine/TimingModel.h"
#include "platform/core/WavFile.h"
#include "platform/testing/MarkSpaceAnalyser.h"
#include "rendering/AudioFormat.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <sys/mount.h>
#include <sys/resource.h>

namespace rendering {
namespace {

using documents_test::ReadBytes;
using TempFolder = documents_test::TempDirectory;

constexpr double kRate = 48000.0;
constexpr double kOneSample = 1.0 / kRate;

RenderSettings Settings(std::int16_t codeSpeed, std::int16_t charSpeed, std::int16_t toneHz,
                        bool noPause = false)
{
    RenderSettings settings;
    settings.attributes.CodeSpeed = codeSpeed;
    settings.attributes.CharSpeed = charSpeed;
    engine::Update_Code_Attributes(settings.attributes, codeSpeed, charSpeed);
    settings.attributes.FreqOfTone = toneHz;
    settings.selection.NoPause = noPause;
    return settings;
}

/// The keying that the timing model asks for, in milliseconds from the sending's start, written out from
/// the rules of the elements and gaps: every element is followed by its pause after; a character outside
/// a prosign by a character gap (none after a space or a bracket, and with NoPause none after "#"); ">"
/// adds one; a space and every line end add a word gap (a run of spaces only one with NoPause, after a
/// word). Ends with the length of the whole sending.
struct ModelKeying
{
    std::vector<platform::KeyedMark> marks;
    double totalMs = 0.0;
};

ModelKeying KeyingOf(const std::vector<std::string>& lines, const RenderSettings& settings)
{
    const engine::CodeAttributes& a = settings.attributes;
    ModelKeying model;
    double t = 0.0;
    bool prosign = false;
    bool wordGapDue = false;
    for (const std::string& line : lines) {
        for (const char c : line) {
            if (c == '<') {
                prosign = true;
                continue;
            }
            if (c == '>') {
                prosign = false;
                t += a.PauseBetweenCharacters;
                continue;
            }
            if (c == ' ') {
                if (!settings.selection.NoPause || wordGapDue)
                    t += a.PauseBetweenWords;
                wordGapDue = false;
                continue;
            }
            wordGapDue = true;
            for (const char element :
                 engine::LookUpCode(engine::CodeTable::Standard, static_cast<unsigned char>(c)).Elements) {
                const double length = element == '.' ? a.DurationOfDots : a.DurationOfDashes;
                model.marks.push_back(
                    {t / 1000.0, (t + length) / 1000.0, static_cast<std::uint16_t>(a.FreqOfTone)});
                t += length + a.PauseAfterDotsDashes;
            }
            if (!prosign && !(settings.selection.NoPause && c == '#'))
                t += a.PauseBetweenCharacters;
        }
        t += a.PauseBetweenWords;
    }
    model.totalMs = t;
    return model;
}

/// The names of the files in the folder, sorted.
std::vector<std::string> Names(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Beyond Latin-1 and beyond 16 bits, as a file name can be.
constexpr const char* kTitle = "Grüße ☃ \xF0\x9D\x84\x9E";

ExportResult Export(const std::string& path, const std::vector<std::string>& lines,
                    const RenderSettings& settings, const ProgressCallback& progress = {})
{
    LinesInMemory text(lines);
    return ExportAudio(path, text, settings, {kTitle, "Comment", "Vantrel"}, progress);
}

TEST(AudioExport, WavHoldsTheMarksAndSpacesOfTheTimingModelAndTheTone)
{
    struct Case
    {
        std::vector<std::string> lines;
        std::int16_t codeSpeed, charSpeed, toneHz;
        bool noPause;
    };
    const Case kCases[] = {
        {{"PARIS PARIS"}, 20, 20, 600, false},
        {{"<AR> K", "", "73"}, 13, 25, 700, false},
        {{"A#  B   C"}, 50, 50, 1000, true},
        {{"E5"}, 5, 13, 400, false},
    };
    TempFolder folder;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.lines.front() << " at " << c.codeSpeed << "/" << c.charSpeed);
        const RenderSettings settings = Settings(c.codeSpeed, c.charSpeed, c.toneHz, c.noPause);
        const std::string path = folder.File("text.wav");
        ASSERT_EQ(Export(path, c.lines, settings).outcome, ExportOutcome::Written);

        const platform::WavReadResult read = platform::ReadWav(path);
        ASSERT_TRUE(read.audio) << read.error;
        EXPECT_EQ(read.audio->sampleRateHz, 48000);
        const ModelKeying model = KeyingOf(c.lines, settings);
        // From the lead-in to the end of the last line-end word gap, to the sample.
        EXPECT_EQ(static_cast<double>(read.audio->samples.size()),
                  std::round((kLeadSeconds + model.totalMs / 1000.0) * kRate));

        const std::vector<platform::Mark> found = platform::FindMarks(read.audio->samples, kRate);
        const platform::KeyingComparison comparison = platform::CompareMarks(found, model.marks);
        ASSERT_EQ(comparison.mismatch, "");
        EXPECT_LE(comparison.marks.largestSeconds, kOneSample);
        EXPECT_LE(comparison.spaces.largestSeconds, kOneSample);
        EXPECT_NEAR(found.front().startSeconds, kLeadSeconds + model.marks.front().startSeconds, kOneSample);
        EXPECT_LE(comparison.largestFrequencyErrorHz, 0.5);
    }
}

std::vector<std::int16_t> ReadWithSndfile(const std::string& path, SF_INFO& info)
{
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        ADD_FAILURE() << "cannot read " << path << ": " << sf_strerror(nullptr);
        return {};
    }
    std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames));
    EXPECT_EQ(sf_read_short(file, samples.data(), info.frames), info.frames);
    EXPECT_STREQ(sf_get_string(file, SF_STR_TITLE), kTitle);
    EXPECT_STREQ(sf_get_string(file, SF_STR_COMMENT), "Comment");
    // libsndfile adds its own name to it.
    const char* software = sf_get_string(file, SF_STR_SOFTWARE);
    EXPECT_TRUE(software != nullptr && std::string_view(software).starts_with("Vantrel"))
        << (software != nullptr ? software : "no software tag");
    sf_close(file);
    return samples;
}

TEST(AudioFormat, TheExtensionOfTheFileNameChoosesTheFormat)
{
    struct Case
    {
        const char* path;
        std::optional<AudioFormat> format;
    };
    const Case kCases[] = {
        {"a.WAV", AudioFormat::Wav},
        {"/x/b.Flac", AudioFormat::Flac},
        {"c.oga", AudioFormat::OggVorbis},
        {"d.ogg", AudioFormat::OggVorbis},
        {"e.mp3", AudioFormat::Mp3},
        {"/x.mp3/lesson", std::nullopt}, // the folder's extension is not the file's
        {"notes.txt", std::nullopt},
        {".mp3", std::nullopt},
        {"mp3", std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(AudioFormatForPath(c.path), c.format);
    }
}

TEST(AudioExport, FlacHoldsTheSamplesOfTheWavLosslesslyAndEveryFormatItsTags)
{
    TempFolder folder;
    const std::vector<std::string> lines = {"CQ CQ DE VANTREL", "<SK>"};
    const RenderSettings settings = Settings(20, 20, 650);
    for (const char* name : {"a.wav", "a.flac", "a.ogg", "a.mp3"})
        ASSERT_EQ(Export(folder.File(name), lines, settings).outcome, ExportOutcome::Written) << name;

    SF_INFO wavInfo{};
    SF_INFO flacInfo{};
    const std::vector<std::int16_t> wav = ReadWithSndfile(folder.File("a.wav"), wavInfo);
    const std::vector<std::int16_t> flac = ReadWithSndfile(folder.File("a.flac"), flacInfo);
    EXPECT_EQ(flacInfo.format & SF_FORMAT_TYPEMASK, SF_FORMAT_FLAC);
    EXPECT_EQ(flacInfo.samplerate, 48000);
    ASSERT_FALSE(wav.empty());
    EXPECT_TRUE(wav == flac) << "the FLAC file's samples differ from the WAV file's";

    // The lossy formats still spell the marks of the model, at the rates the README gives them: the
    // lower rate that a tone of at most 1 kHz, with the band's noise around it, needs no more of (their
    // encoders cost by the sample).
    const ModelKeying model = KeyingOf(lines, settings);
    struct Lossy
    {
        const char* name;
        int rateHz;
    };
    for (const Lossy& lossy : {Lossy{"a.ogg", 16000}, Lossy{"a.mp3", 16000}}) {
        const char* name = lossy.name;
        SCOPED_TRACE(name);
        SF_INFO info{};
        const std::vector<std::int16_t> samples = ReadWithSndfile(folder.File(name), info);
        EXPECT_EQ(info.samplerate, lossy.rateHz);
        // The encoder's delay and padding are marked in the file and left out by players: the length is
        // the WAV file's, at the file's own rate.
        EXPECT_EQ(info.frames * 48000, static_cast<sf_count_t>(wav.size()) * info.samplerate);
        const std::vector<platform::Mark> found = platform::FindMarks(samples, info.samplerate);
        const platform::KeyingComparison comparison = platform::CompareMarks(found, model.marks);
        EXPECT_EQ(comparison.mismatch, "");
        EXPECT_LE(comparison.marks.largestSeconds, 0.5e-3);
    }
}

TEST(AudioExport, TheSameExportTwiceGivesTheSameBytesInEveryFormat)
{
    // Ogg streams carry a serial number that libsndfile draws from the clock; the writer fixes it (and the
    // pages' checksums, which a reader checks: the test above reads the file back).
    TempFolder folder;
    const std::vector<std::string> lines = {"CQ CQ DE VANTREL", "<SK>"};
    const RenderSettings settings = Settings(20, 20, 650);
    for (const char* extension : {".wav", ".flac", ".ogg", ".mp3"}) {
        SCOPED_TRACE(extension);
        const std::string first = folder.File(std::string("first") + extension);
        const std::string second = folder.File(std::string("second") + extension);
        ASSERT_EQ(Export(first, lines, settings).outcome, ExportOutcome::Written);
        ASSERT_EQ(Export(second, lines, settings).outcome, ExportOutcome::Written);
        const std::string bytes = ReadBytes(first);
        ASSERT_GT(bytes.size(), 1000u);
        EXPECT_TRUE(bytes == ReadBytes(second));
    }
}

TEST(AudioExport, AFailedOrCancelledExportLeavesNothingAndTheOldFileAsItWas)
{
    TempFolder folder;
    const std::vector<std::string> lines(40, "PARIS PARIS PARIS");
    const RenderSettings settings = Settings(20, 20, 600);
    const std::string old = folder.Write("old.wav", "the old file");
    std::filesystem::create_directory(folder.File("folder.wav"));

    // Not writable: a folder that is not there, a folder in the way, a name that is no audio file.
    struct Case
    {
        std::string path;
        std::string reason;
    };
    const Case kCases[] = {{folder.File("missing/x.wav"), "No such file or directory"},
                           {folder.File("folder.wav"), "Is a directory"},
                           {folder.File("notes.txt"), "must end in .wav, .flac, .ogg or .mp3"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        const ExportResult result = Export(c.path, lines, settings);
        EXPECT_EQ(result.outcome, ExportOutcome::Failed);
        EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    }

    // Cancelled halfway: the old file stays, no temporary file is left.
    int updates = 0;
    const ExportResult cancelled = Export(old, lines, settings, [&](const RenderProgress& progress) {
        EXPECT_GE(progress.fraction, 0.0);
        return ++updates < 20;
    });
    EXPECT_EQ(cancelled.outcome, ExportOutcome::Cancelled);
    EXPECT_EQ(updates, 20);

    // The disk filling up mid-way (a file size limit binds root too); the export says so rather than
    // being ended by the limit's signal.
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{100000, limit.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
    const ExportResult full = Export(old, lines, settings);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_EQ(full.outcome, ExportOutcome::Failed);
    EXPECT_FALSE(full.reason.empty());

    EXPECT_EQ(ReadBytes(old), "the old file");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"folder.wav", "old.wav"}));
}

/// A file system of 64 KiB mounted on a fresh folder, for as long as it lives; Mounted() is false where
/// this process may not mount one (not root, or no right to mount in its namespace).
class TinyFileSystem
{
public:
    TinyFileSystem() { m_mounted = ::mount("tmpfs", m_folder.Path().c_str(), "tmpfs", 0, "size=64k") == 0; }
    TinyFileSystem(const TinyFileSystem&) = delete;
    TinyFileSystem& operator=(const TinyFileSystem&) = delete;
    ~TinyFileSystem()
    {
        if (m_mounted)
            ::umount(m_folder.Path().c_str());
    }
    [[nodiscard]] bool Mounted() const { return m_mounted; }
    [[nodiscard]] const TempFolder& Folder() const { return m_folder; }

private:
    TempFolder m_folder;
    bool m_mounted = false;
};

// Every encoder's writes go through one path that keeps the system's reason: Ogg Vorbis through
// libsndfile alone used to say "Unspecified internal error." on a full disk.
TEST(AudioExport, EveryFormatSaysWhyTheDiskRefusedItsWrites)
{
    const std::vector<std::string> lines(60, "PARIS PARIS PARIS PARIS");
    const RenderSettings settings = Settings(20, 20, 600);
    constexpr const char* kExtensions[] = {".wav", ".flac", ".ogg", ".mp3"};

    TinyFileSystem tiny;
    if (tiny.Mounted()) {
        const std::string old = tiny.Folder().Write("old.ogg", "the old file");
        for (const char* extension : kExtensions) {
            SCOPED_TRACE(extension);
            const std::string path = extension == std::string_view(".ogg")
                                         ? old
                                         : tiny.Folder().File(std::string("new") + extension);
            const ExportResult full = Export(path, lines, settings);
            EXPECT_EQ(full.outcome, ExportOutcome::Failed);
            EXPECT_EQ(full.reason, "No space left on device");
            EXPECT_EQ(Names(tiny.Folder()), std::vector<std::string>{"old.ogg"});
        }
        EXPECT_EQ(ReadBytes(old), "the old file");
    }

    // A file-size limit binds everywhere, root or not; the export gets EFBIG rather than the signal.
    TempFolder folder;
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{30000, limit.rlim_max};
    for (const char* extension : kExtensions) {
        SCOPED_TRACE(extension);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const ExportResult limited = Export(folder.File(std::string("big") + extension), lines, settings);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_EQ(limited.outcome, ExportOutcome::Failed);
        EXPECT_EQ(limited.reason, "File too large");
    }
    EXPECT_TRUE(Names(folder).empty());
    if (!tiny.Mounted())
        GTEST_SKIP() << "no right to mount a small file system here; the full disk was not tried";
}

} // namespace
} // namespace rendering
