/*
 * Turns sound data into TSound objects. WAV bytes are walked chunk by chunk and decoded whole into
 * a PcmSound. An Ogg stream is first checked by OggEndsCleanly, then opened through OggSource with
 * vorbisfile or opusfile; it is kept as a StreamedSound over the same stream, or, when
 * `decodeShort` is set and it is short, decoded whole into a PcmSound. IsOpus peeks at the first
 * page to choose between the two Ogg paths and puts the stream position back afterwards.
 */
#include <opusfile.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <memory>

#include "media/detail/OggSource.h"
#include "media/detail/SoundData.h"

namespace media_detail {

namespace {

// Both WAV and Vorbis sounds outside this range are refused; Opus is always opened at its fixed 48
// kHz.
constexpr int MIN_SOURCE_RATE = 1000;
constexpr int MAX_SOURCE_RATE = 384000;

// Little-endian reads; the caller must have checked that the bytes are present.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool RateSupported(long rate) { return rate >= MIN_SOURCE_RATE && rate <= MAX_SOURCE_RATE; }

struct WavFormat {
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

// Accepts plain PCM and the extensible header whose sub-format is PCM.
bool ParseFmt(const uint8_t* p, size_t size, WavFormat& fmt) {
    // 16 bytes is the plain PCM format body; the extensible form needs 40 to reach the sub-format
    // at offset 24, whose first two bytes must be the PCM tag 1.
    if (size < 16) return false;
    uint16_t tag = U16(p);
    if (tag == 0xFFFE) {
        if (size < 40 || U16(p + 24) != 1) return false;
    } else if (tag != 1) {
        return false;
    }
    fmt.channels = U16(p + 2);
    fmt.rate = static_cast<int>(U32(p + 4));
    fmt.bits = U16(p + 14);
    uint16_t blockAlign = U16(p + 12);
    if (fmt.channels < 1 || fmt.channels > 2) return false;
    if (fmt.bits != 8 && fmt.bits != 16) return false;
    if (!RateSupported(fmt.rate)) return false;
    // The block size must match one frame exactly, e.g. stereo 16-bit gives 2 * 16 / 8 = 4 bytes.
    return blockAlign == fmt.channels * fmt.bits / 8;
}

}  // namespace

SoundPtr DecodeWav(const std::vector<uint8_t>& bytes, int flags) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return nullptr;
    WavFormat fmt;
    bool haveFmt = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    // Runs while a whole 8-byte chunk header is left; `at` never passes the end here because of
    // the break below.
    while (bytes.size() - at >= 8) {
        const uint8_t* chunk = bytes.data() + at;
        size_t size = U32(chunk + 4);
        size_t avail = bytes.size() - at - 8;
        // The declared size is checked against what remains before any body is read.
        if (size > avail) return nullptr;  // cut off
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!ParseFmt(chunk + 8, size, fmt)) return nullptr;
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !data) {
            data = chunk + 8;
            dataSize = size;
        }
        // Chunk bodies are padded to an even length, e.g. a size of 5 advances 8 + 5 + 1 = 14
        // bytes.
        at += 8 + size + (size & 1);
        if (at > bytes.size()) break;  // a missing pad byte after the last chunk
    }
    if (!haveFmt || !data) return nullptr;
    size_t bytesPerSample = static_cast<size_t>(fmt.bits / 8);
    // A trailing partial frame is dropped: 10 bytes of 16-bit stereo give 2 frames and leave 2
    // bytes unused.
    size_t frames = dataSize / (bytesPerSample * static_cast<size_t>(fmt.channels));
    if (frames == 0) return nullptr;
    std::vector<int16_t> samples(frames * static_cast<size_t>(fmt.channels));
    for (size_t i = 0; i < samples.size(); ++i) {
        // 8-bit samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512; 16-bit
        // ones are signed little-endian.
        if (fmt.bits == 8)
            samples[i] = static_cast<int16_t>((int(data[i]) - 128) * 256);
        else
            samples[i] = static_cast<int16_t>(U16(data + 2 * i));
    }
    return std::make_shared<PcmSound>(std::move(samples), fmt.channels, fmt.rate, flags);
}

namespace {

// Decodes a whole (short) Ogg Vorbis file; any decoding error fails it.
SoundPtr DecodeWholeOgg(OggVorbis_File& vf, int channels, int rate, int64_t frames, int flags) {
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames * channels));
    char buffer[8192];
    int section = 0;
    for (;;) {
        // Asks for little-endian (0), 2-byte (2), signed (1) samples; the result is a byte count,
        // and `section` names the link it came from.
        long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) return nullptr;
        const vorbis_info* info = ov_info(&vf, section);
        // A chained stream whose link changes the channel count would misalign the frames, so it
        // fails the load.
        if (!info || info->channels != channels) return nullptr;
        size_t count = static_cast<size_t>(got) / 2;
        size_t old = samples.size();
        samples.resize(old + count);
        std::memcpy(samples.data() + old, buffer, count * 2);
    }
    // Fewer than one whole frame is no sound; otherwise any odd tail samples are trimmed to whole
    // frames.
    if (samples.size() < static_cast<size_t>(channels)) return nullptr;
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    return std::make_shared<PcmSound>(std::move(samples), channels, rate, flags);
}

}  // namespace

SoundPtr LoadOgg(StreamPtr stream, int flags) { return OpenOgg(std::move(stream), flags, true); }

SoundPtr OpenOgg(StreamPtr stream, int flags, bool decodeShort) {
    if (!OggEndsCleanly(*stream)) return nullptr;
    OggSource source(stream);
    OggVorbis_File vf;
    if (source.Open(vf) != 0) return nullptr;
    SoundPtr sound;
    const vorbis_info* info = ov_info(&vf, -1);
    // The total can be negative on error, which the frames > 0 test refuses.
    ogg_int64_t frames = ov_pcm_total(&vf, -1);
    if (info && (info->channels == 1 || info->channels == 2) && RateSupported(info->rate) && frames > 0) {
        int channels = info->channels;
        int rate = static_cast<int>(info->rate);
        // Long sounds stay streamed; a short one is decoded now, while the handle is still open.
        if (!decodeShort || static_cast<double>(frames) / rate > STREAM_ABOVE_SECONDS)
            sound = std::make_shared<StreamedSound>(stream, frames, channels, rate, flags);
        else
            sound = DecodeWholeOgg(vf, channels, rate, frames, flags);
    }
    // Frees the handle on every path after a successful open, whatever was built.
    ov_clear(&vf);
    return sound;
}

namespace {

// opusfile always decodes at this rate; the mixer resamples it to its own.
constexpr int OPUS_RATE = 48000;

// Decodes a whole (short) Ogg Opus file as stereo; any decoding error fails it.
SoundPtr DecodeWholeOpus(OggOpusFile* of, int64_t frames, int flags) {
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames * 2));
    opus_int16 buffer[2 * 5760];  // the longest Opus packet, 120 ms at 48 kHz
    for (;;) {
        const int got = op_read_stereo(of, buffer, static_cast<int>(sizeof buffer / sizeof buffer[0]));
        // A hole is skipped rather than failing the decode.
        if (got == OP_HOLE) continue;
        if (got == 0) break;
        if (got < 0) return nullptr;
        // The result counts frames, so it covers 2 * got values.
        samples.insert(samples.end(), buffer, buffer + 2 * got);
    }
    if (samples.empty()) return nullptr;
    return std::make_shared<PcmSound>(std::move(samples), 2, OPUS_RATE, flags);
}

}  // namespace

bool IsOpus(TStream& stream) {
    // The first page carries the identification header alone: its packet
    // starts right after the page's segment table.
    uint8_t head[27 + 255 + 8] = {};
    const int64_t saved = stream.Pos();
    // A failed seek reads nothing, so the answer is false; the saved position is put back either
    // way.
    const size_t got = stream.Seek(0) ? stream.Read(head, sizeof head) : 0;
    stream.Seek(saved);
    if (got < 27 || std::memcmp(head, "OggS", 4) != 0) return false;
    // Byte 26 counts the segment table's entries, e.g. one entry puts the packet at byte 28.
    const size_t packet = 27 + head[26];
    return got >= packet + 8 && std::memcmp(head + packet, "OpusHead", 8) == 0;
}

SoundPtr OpenOpus(StreamPtr stream, int flags, bool decodeShort) {
    if (!OggEndsCleanly(*stream)) return nullptr;
    OggSource source(stream);
    OggOpusFile* of = source.OpenOpus();
    if (!of) return nullptr;
    SoundPtr sound;
    // The count is in 48 kHz frames; the sound is always described as stereo, whatever the source
    // holds.
    const ogg_int64_t frames = op_pcm_total(of, -1);
    if (frames > 0) {
        if (!decodeShort || static_cast<double>(frames) / OPUS_RATE > STREAM_ABOVE_SECONDS)
            sound = std::make_shared<StreamedSound>(stream, frames, 2, OPUS_RATE, flags, OggCodec::Opus);
        else
            sound = DecodeWholeOpus(of, frames, flags);
    }
    op_free(of);
    return sound;
}

}  // namespace media_detail
