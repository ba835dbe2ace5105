#include "media/detail/StreamDecoder.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace media_detail {

namespace {

// Frames decoded, and taken from the stretcher, in one go.
constexpr int64_t STRETCH_BLOCK = 4096;

// Where the stretched sound is heard against its place in the song, in song
// milliseconds (negative: early), by tempo. The stretcher plays pieces of
// the sound at their own speed, so slowed down each piece starts on time and
// runs ahead until the next one, and a beat is heard up to a piece early;
// sped up, it lags. Measured as the mean of 66 clicks 0.6 s apart through the
// stretcher's default settings, interpolated in between; the tempo tests
// check that beats are heard where the channel's Position says.
struct StretchShift {
    float tempo, ms;
};
constexpr StretchShift STRETCH_SHIFTS[] = {
    {0.25f, -59.4f}, {0.35f, -48.7f}, {0.5f, -34.3f}, {0.6f, -24.9f}, {0.75f, -13.3f}, {0.9f, -4.6f},
    {1.0f, 0.0f},    {1.1f, 3.6f},    {1.25f, 7.4f},  {1.5f, 12.8f},  {1.75f, 15.6f},  {2.0f, 16.6f},
};

double StretchShiftMs(float tempo) {
    const auto* hi = std::lower_bound(std::begin(STRETCH_SHIFTS), std::end(STRETCH_SHIFTS), tempo,
                                      [](const StretchShift& s, float t) { return s.tempo < t; });
    if (hi == std::begin(STRETCH_SHIFTS)) return hi->ms;
    if (hi == std::end(STRETCH_SHIFTS)) return std::prev(hi)->ms;
    const StretchShift& lo = *std::prev(hi);
    return lo.ms + (hi->ms - lo.ms) * (tempo - lo.tempo) / (hi->tempo - lo.tempo);
}

}  // namespace

StreamDecoder::StreamDecoder(std::shared_ptr<StreamedSound> sound, float tempo)
    : sound_(std::move(sound)),
      source_(sound_->Source()),
      channels_(sound_->Channels()),
      ring_(static_cast<size_t>(RING_FRAMES) * static_cast<size_t>(channels_)),
      tempo_(tempo) {
    if (tempo_ == 1.0f) return;
    stretch_ = std::make_unique<soundtouch::SoundTouch>();
    stretch_->setSampleRate(static_cast<unsigned>(sound_->Rate()));
    stretch_->setChannels(static_cast<unsigned>(channels_));
    stretch_->setTempo(tempo_);
    decoded_.resize(static_cast<size_t>(STRETCH_BLOCK * channels_));
    floats_.resize(static_cast<size_t>(STRETCH_BLOCK * channels_));
}

std::unique_ptr<StreamDecoder> StreamDecoder::Open(std::shared_ptr<StreamedSound> sound, int64_t start,
                                                   float tempo) {
    std::unique_ptr<StreamDecoder> decoder(new StreamDecoder(std::move(sound), tempo));
    if (decoder->sound_->Codec() == OggCodec::Opus) {
        decoder->opus_ = decoder->source_.OpenOpus();
        if (!decoder->opus_) return nullptr;
        decoder->total_ = op_pcm_total(decoder->opus_, -1);
    } else {
        if (decoder->source_.Open(decoder->file_) != 0) return nullptr;
        decoder->total_ = ov_pcm_total(&decoder->file_, -1);
    }
    decoder->open_ = true;
    // A stretched sound heard early starts that much before `start`, and one
    // heard late drops its first frames, so that beats fall where Position
    // says from the first piece on (at the very start of a song there is
    // nothing before it to start from).
    int64_t preroll = 0;
    if (decoder->stretch_) {
        const double shift = StretchShiftMs(tempo) * decoder->sound_->Rate() / 1000.0;
        preroll = std::min<int64_t>(start, std::llround(std::max(0.0, -shift)));
        decoder->skip_ = std::max<int64_t>(0, std::llround((static_cast<double>(preroll) + shift) / tempo));
    }
    if (start > 0 && !decoder->StartAt(start, start - preroll)) return nullptr;
    if (decoder->stretch_ && !decoder->sound_->Loops() && start < decoder->total_) {
        // A stretched sound ends when its remaining frames, played at the
        // tempo, are over: the stretcher's own tail is cut or padded to that.
        decoder->stretchEnd_ = start + static_cast<int64_t>(std::ceil((decoder->total_ - start) / decoder->tempo_));
    }
    decoder->Refill();
    return decoder;
}

bool StreamDecoder::StartAt(int64_t frame, int64_t from) {
    // The ring is numbered along the playback, so it starts at `frame` itself
    // and only the file is positioned inside the sound.
    written_.store(frame, std::memory_order_relaxed);
    consumed_.store(frame, std::memory_order_relaxed);
    origin_ = frame;
    if (total_ <= 0) return false;
    if (frame >= total_ && !sound_->Loops()) {
        end_.store(frame, std::memory_order_relaxed);
        return true;
    }
    return SeekTo(from % total_);
}

bool StreamDecoder::SeekTo(int64_t frame) {
    return opus_ ? op_pcm_seek(opus_, frame) == 0 : ov_pcm_seek(&file_, frame) == 0;
}

int64_t StreamDecoder::Tell() { return opus_ ? op_pcm_tell(opus_) : ov_pcm_tell(&file_); }

int64_t StreamDecoder::SourceFrame(int64_t frame, uint32_t frac) const {
    if (!stretch_) return frame;
    const double played = static_cast<double>(frame - origin_) + frac * (1.0 / 4294967296.0);
    const int64_t source = origin_ + static_cast<int64_t>(std::floor(played * tempo_));
    // The stretched end is rounded up to a whole frame, which may lie a
    // fraction of a frame past the sound's end.
    return sound_->Loops() ? source : std::min(source, total_);
}

StreamDecoder::~StreamDecoder() {
    if (opus_) op_free(opus_);
    else if (open_) ov_clear(&file_);
}

long StreamDecoder::DecodeAt(int64_t frame, int64_t maxFrames) {
    return DecodeInto(ring_.data() + static_cast<size_t>(frame & (RING_FRAMES - 1)) * channels_, maxFrames);
}

long StreamDecoder::DecodeInto(int16_t* samples, int64_t maxFrames) {
    int section = 0;
    char* dst = reinterpret_cast<char*>(samples);
    int bytes = static_cast<int>(std::min<int64_t>(maxFrames, 4096) * channels_ * 2);
    if (opus_) {
        // Opus sounds are always stereo (see OpenOpus).
        for (;;) {
            const int got = op_read_stereo(opus_, reinterpret_cast<opus_int16*>(dst), bytes / 2);
            if (got != OP_HOLE) return got;  // damaged page: skip to the next good one
        }
    }
    for (;;) {
        long got = ov_read(&file_, dst, bytes, 0, 2, 1, &section);
        if (got == OV_HOLE) continue;  // damaged page: skip to the next good one
        if (got <= 0) return got;
        const vorbis_info* info = ov_info(&file_, section);
        if (!info || info->channels != channels_) return -1;
        return got / (2 * channels_);
    }
}

void StreamDecoder::Refill() {
    if (!open_ || end_.load(std::memory_order_relaxed) >= 0) return;
    if (stretch_) {
        RefillStretched();
        return;
    }
    int64_t written = written_.load(std::memory_order_relaxed);
    bool rewound = false;  // guards against a sound that yields nothing after a rewind
    for (;;) {
        int64_t free = RING_FRAMES - (written - consumed_.load(std::memory_order_acquire));
        if (free <= 0) break;
        int64_t untilWrap = RING_FRAMES - (written & (RING_FRAMES - 1));
        long got = DecodeAt(written, std::min(free, untilWrap));
        if (got > 0) {
            written += got;
            written_.store(written, std::memory_order_release);
        }
        if (ReadsOn(got, rewound)) continue;
        end_.store(written, std::memory_order_release);
        break;
    }
}

bool StreamDecoder::ReadsOn(long got, bool& rewound) {
    if (got > 0) {
        rewound = false;
        // Noticing the end as soon as the last frame is decoded lets the
        // mixer finish the channel on its last frame, and a loop restart
        // before the ring runs low.
        if (Tell() < total_) return true;
        got = 0;
    }
    if (got == 0 && sound_->Loops() && !rewound && SeekTo(0)) {
        rewound = true;
        return true;
    }
    return false;
}

void StreamDecoder::RefillStretched() {
    int64_t written = written_.load(std::memory_order_relaxed);
    bool rewound = false;  // as in Refill
    for (;;) {
        int64_t want = std::min({RING_FRAMES - (written - consumed_.load(std::memory_order_acquire)),
                                 RING_FRAMES - (written & (RING_FRAMES - 1)), STRETCH_BLOCK});
        if (stretchEnd_ >= 0) want = std::min(want, stretchEnd_ - written);
        if (want <= 0) break;
        if (skip_ > 0) {
            const unsigned dropped = stretch_->receiveSamples(static_cast<unsigned>(std::min(skip_, STRETCH_BLOCK)));
            skip_ -= dropped;
            if (sourceDone_) skip_ = 0;
            if (dropped > 0 || sourceDone_) continue;
        }
        unsigned got = skip_ > 0 ? 0 : stretch_->receiveSamples(floats_.data(), static_cast<unsigned>(want));
        if (got == 0 && sourceDone_) {
            // The stretcher gives a little less than the tempo promises at
            // the very end: the last moment is silence.
            got = static_cast<unsigned>(want);
            std::fill(floats_.begin(), floats_.begin() + want * channels_, 0.0f);
        }
        if (got > 0) {
            int16_t* dst = ring_.data() + static_cast<size_t>(written & (RING_FRAMES - 1)) * channels_;
            for (size_t i = 0; i < size_t(got) * size_t(channels_); ++i)
                dst[i] = static_cast<int16_t>(std::lrint(std::clamp(floats_[i] * 32768.0f, -32768.0f, 32767.0f)));
            written += got;
            written_.store(written, std::memory_order_release);
            continue;
        }
        long decoded = DecodeInto(decoded_.data(), STRETCH_BLOCK);
        if (decoded > 0) {
            for (size_t i = 0; i < size_t(decoded) * size_t(channels_); ++i) floats_[i] = decoded_[i] * (1.0f / 32768.0f);
            stretch_->putSamples(floats_.data(), static_cast<unsigned>(decoded));
        }
        // A looping sound runs on through the stretcher, so its restart is as
        // seamless as the rest of it.
        if (ReadsOn(decoded, rewound)) continue;
        stretch_->flush();
        sourceDone_ = true;
        // A damaged file, or a loop that could not start again, ends with
        // what the stretcher still holds.
        if (stretchEnd_ < 0 || decoded < 0) stretchEnd_ = written + stretch_->numSamples();
    }
    if (sourceDone_ && written >= stretchEnd_) end_.store(written, std::memory_order_release);
}

}  // namespace media_detail
