#include "media/detail/StreamDecoder.h"

#include <algorithm>

namespace media_detail {

StreamDecoder::StreamDecoder(std::shared_ptr<StreamedSound> sound)
    : sound_(std::move(sound)),
      source_(sound_->Source()),
      channels_(sound_->Channels()),
      ring_(static_cast<size_t>(RING_FRAMES) * static_cast<size_t>(channels_)) {}

std::unique_ptr<StreamDecoder> StreamDecoder::Open(std::shared_ptr<StreamedSound> sound, int64_t start) {
    std::unique_ptr<StreamDecoder> decoder(new StreamDecoder(std::move(sound)));
    if (decoder->sound_->Codec() == OggCodec::Opus) {
        decoder->opus_ = decoder->source_.OpenOpus();
        if (!decoder->opus_) return nullptr;
        decoder->total_ = op_pcm_total(decoder->opus_, -1);
    } else {
        if (decoder->source_.Open(decoder->file_) != 0) return nullptr;
        decoder->total_ = ov_pcm_total(&decoder->file_, -1);
    }
    decoder->open_ = true;
    if (start > 0 && !decoder->StartAt(start)) return nullptr;
    decoder->Refill();
    return decoder;
}

bool StreamDecoder::StartAt(int64_t frame) {
    // The ring is numbered along the playback, so it starts at `frame` itself
    // and only the file is positioned inside the sound.
    written_.store(frame, std::memory_order_relaxed);
    consumed_.store(frame, std::memory_order_relaxed);
    if (total_ <= 0) return false;
    if (frame >= total_ && !sound_->Loops()) {
        end_.store(frame, std::memory_order_relaxed);
        return true;
    }
    return SeekTo(frame % total_);
}

bool StreamDecoder::SeekTo(int64_t frame) {
    return opus_ ? op_pcm_seek(opus_, frame) == 0 : ov_pcm_seek(&file_, frame) == 0;
}

int64_t StreamDecoder::Tell() { return opus_ ? op_pcm_tell(opus_) : ov_pcm_tell(&file_); }

StreamDecoder::~StreamDecoder() {
    if (opus_) op_free(opus_);
    else if (open_) ov_clear(&file_);
}

long StreamDecoder::DecodeAt(int64_t frame, int64_t maxFrames) {
    int section = 0;
    char* dst = reinterpret_cast<char*>(ring_.data() + static_cast<size_t>(frame & (RING_FRAMES - 1)) * channels_);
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
            rewound = false;
            // Noticing the end as soon as the last frame is decoded lets the
            // mixer finish the channel on its last frame, and a loop restart
            // before the ring runs low.
            if (Tell() < total_) continue;
            got = 0;
        }
        if (got == 0 && sound_->Loops() && !rewound && SeekTo(0)) {
            rewound = true;
            continue;
        }
        end_.store(written, std::memory_order_release);
        break;
    }
}

}  // namespace media_detail
