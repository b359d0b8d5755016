#include "rendering/Mp3Encoder.h"

#include "codepage/Cp1252.h"

#include <algorithm>
#include <lame/lame.h>

namespace rendering {

namespace {

// Variable bit rate: the many silent frames of a text take the fewest bits and the least encoder work.
// Level 4 still holds a keyed tone without a trace of the encoding; algorithm quality 7 leaves out the
// encoder's slow searches, which a single sine does not need.
constexpr float kVbrLevel = 4.0f;
constexpr int kQuality = 7;

/// The text as UTF-16 with a byte order mark, as LAME's ID3v2 frames take it. Malformed UTF-8 is read as
/// Latin-1 so that nothing is lost.
std::vector<unsigned short> Utf16(const std::string& utf8)
{
    std::vector<unsigned short> out{0xFEFF};
    const bool valid = codepage::IsValidUtf8(utf8);
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t code = lead;
        std::size_t length = 1;
        if (valid && lead >= 0x80) {
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            code = lead & (0x7Fu >> length);
            for (std::size_t k = 1; k < length; ++k)
                code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        i += length;
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<unsigned short>(0xD800 + (code >> 10)));
            out.push_back(static_cast<unsigned short>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<unsigned short>(code));
        }
    }
    out.push_back(0);
    return out;
}

} // namespace

Mp3Encoder::~Mp3Encoder()
{
    if (m_lame != nullptr)
        lame_close(m_lame);
}

std::string Mp3Encoder::Open(int sampleRateHz, const AudioTags& tags, std::vector<unsigned char>& out)
{
    m_lame = lame_init();
    if (m_lame == nullptr)
        return "the MP3 encoder cannot start";
    lame_set_num_channels(m_lame, 1);
    lame_set_mode(m_lame, MONO);
    lame_set_in_samplerate(m_lame, sampleRateHz);
    lame_set_out_samplerate(m_lame, sampleRateHz);
    lame_set_VBR(m_lame, vbr_mtrh);
    lame_set_VBR_quality(m_lame, kVbrLevel);
    lame_set_quality(m_lame, kQuality);
    lame_set_bWriteVbrTag(m_lame, 1);
    // The ID3v2 tag is taken here, to go before the audio, so that the LAME tag's place is known.
    lame_set_write_id3tag_automatic(m_lame, 0);
    id3tag_init(m_lame);
    id3tag_v2_only(m_lame);
    if (!tags.title.empty())
        id3tag_set_textinfo_utf16(m_lame, "TIT2", Utf16(tags.title).data());
    if (!tags.comment.empty()) {
        // An empty description still needs its byte order mark: LAME writes a bare 00 00 for a null one,
        // which readers refuse as a UTF-16 string without a BOM, and drop the whole comment.
        id3tag_set_comment_utf16(m_lame, "eng", Utf16({}).data(), Utf16(tags.comment).data());
    }
    if (!tags.software.empty())
        id3tag_set_textinfo_utf16(m_lame, "TSSE", Utf16(tags.software).data());
    if (lame_init_params(m_lame) < 0)
        return "the MP3 encoder does not take these settings";
    const std::size_t size = lame_get_id3v2_tag(m_lame, nullptr, 0);
    const std::size_t before = out.size();
    out.resize(before + size);
    if (size > 0 && lame_get_id3v2_tag(m_lame, out.data() + before, size) != size)
        return "the MP3 tags cannot be made";
    return {};
}

bool Mp3Encoder::Encode(const std::int16_t* pcm, std::size_t frames, std::vector<unsigned char>& out)
{
    // The largest output LAME names for this many samples.
    const std::size_t before = out.size();
    const std::size_t room = frames + frames / 4 + 7200;
    out.resize(before + room);
    const int bytes = lame_encode_buffer(m_lame, pcm, pcm, static_cast<int>(frames), out.data() + before,
                                         static_cast<int>(room));
    out.resize(before + static_cast<std::size_t>(std::max(bytes, 0)));
    return bytes >= 0;
}

bool Mp3Encoder::Finish(std::vector<unsigned char>& out)
{
    const std::size_t before = out.size();
    constexpr std::size_t kRoom = 7200;
    out.resize(before + kRoom);
    const int bytes = lame_encode_flush(m_lame, out.data() + before, static_cast<int>(kRoom));
    out.resize(before + static_cast<std::size_t>(std::max(bytes, 0)));
    return bytes >= 0;
}

std::vector<unsigned char> Mp3Encoder::LameTag() const
{
    std::vector<unsigned char> frame(lame_get_lametag_frame(m_lame, nullptr, 0));
    if (!frame.empty() && lame_get_lametag_frame(m_lame, frame.data(), frame.size()) != frame.size())
        frame.clear();
    return frame;
}

} // namespace rendering
