#pragma once
// Makes Ogg Opus files for the tests from sound they synthesise, so no
// encoded file is kept in the repository.
#include <opus/opusenc.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace opus_test {

// `seconds` of a quiet 440 Hz tone at `rate`, with `channels` channels,
// encoded as Ogg Opus; empty when the encoder refuses.
inline std::vector<uint8_t> ToneOpus(double seconds, int rate = 48000, int channels = 2) {
    std::vector<uint8_t> out;
    OpusEncCallbacks callbacks{
        [](void* user, const unsigned char* ptr, opus_int32 len) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(user);
            bytes->insert(bytes->end(), ptr, ptr + len);
            return 0;
        },
        [](void*) { return 0; }};
    OggOpusComments* comments = ope_comments_create();
    int error = 0;
    OggOpusEnc* encoder = ope_encoder_create_callbacks(&callbacks, &out, comments, rate, channels, 0, &error);
    if (!encoder) {
        ope_comments_destroy(comments);
        return {};
    }
    const int frames = static_cast<int>(seconds * rate);
    std::vector<opus_int16> pcm(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[size_t(i) * channels + c] = opus_int16(4000 * std::sin(2 * M_PI * 440.0 * i / rate));
    const bool ok = ope_encoder_write(encoder, pcm.data(), frames) == OPE_OK && ope_encoder_drain(encoder) == OPE_OK;
    ope_encoder_destroy(encoder);
    ope_comments_destroy(comments);
    if (!ok) out.clear();
    return out;
}

}  // namespace opus_test
