#pragma once
// Shared between the media layer's own modules only; never included outside media/.
#include <opusfile.h>
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "media/detail/OggSource.h"
#include "media/detail/SoundData.h"

namespace soundtouch {
class SoundTouch;
}

namespace media_detail {

// The decoder of one channel playing a streamed sound, with the ring of
// decoded frames between it and the mixer.
//
// Why a ring refilled from the main thread: decoding Vorbis or Opus costs time in
// bursts (a page at a time) and goes through the data stream, which is not
// safe to touch from the audio thread. So the main thread decodes (Refill,
// called from AudioUpdate once per frame, and when the channel starts) and the
// mixer only copies frames out. The ring holds about three quarters of a
// second, enough to ride over a slow frame; if it still runs dry the channel
// holds its place instead of skipping. One producer (main thread) and one
// consumer (mixer) share it through two counters, so neither waits for the
// other and the mixer never allocates.
//
// Frames are numbered along the playback: a looping sound keeps counting past
// its end (frame Frames() is its first frame again), so the ring never has to
// be reset to wrap.
//
// At a tempo other than 1 (practice at a slower or faster speed) the decoded
// frames pass through a time stretcher that keeps their pitch, and the ring
// holds its output: frames are then numbered along the stretched playback,
// from the frame the decoder started at, and SourceFrame turns a ring frame
// back into the place in the sound. The stretcher lives here, on the main
// thread, so the mixer still only copies frames; at tempo 1 it is not made
// and the frames are the codec's own, bit for bit.
class StreamDecoder {
public:
    static constexpr int64_t RING_FRAMES = 32768;  // a power of two

    // Null when the source no longer opens. Decoding starts at playback frame
    // `start` (past the end of a looping sound it wraps; past the end of
    // another the decoder is at its end at once); null when the source cannot
    // seek there. `tempo` (within [MIN_TEMPO, MAX_TEMPO]) stretches the
    // playback from `start` on; the first stretched frame is the sound at `start`.
    static std::unique_ptr<StreamDecoder> Open(std::shared_ptr<StreamedSound> sound, int64_t start = 0,
                                               float tempo = 1.0f);
    ~StreamDecoder();
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

    // Producer side (main thread): decodes until the ring is full or the sound ends.
    void Refill();

    // Consumer side (mixer). Frames [Consumed(), Written()) are in the ring.
    int64_t Written() const { return written_.load(std::memory_order_acquire); }
    // Number of the frame after the last one, once decoding has reached the
    // end of a sound that does not loop; -1 before.
    int64_t EndFrame() const { return end_.load(std::memory_order_acquire); }
    // Frames before `frame` may be overwritten.
    void Release(int64_t frame) { consumed_.store(frame, std::memory_order_release); }
    const int16_t* Frame(int64_t frame) const {
        return ring_.data() + static_cast<size_t>(frame & (RING_FRAMES - 1)) * channels_;
    }
    int Channels() const { return channels_; }
    float Tempo() const { return tempo_; }
    // The playback frame of the sound (counting on past the end of a looping
    // one) heard at ring frame `frame` plus `frac`/2^32.
    int64_t SourceFrame(int64_t frame, uint32_t frac) const;

private:
    explicit StreamDecoder(std::shared_ptr<StreamedSound> sound, float tempo);
    // Decodes into the ring at `frame` up to `maxFrames`; frames decoded, 0 at
    // the end of the data, negative on a fault.
    long DecodeAt(int64_t frame, int64_t maxFrames);
    long DecodeInto(int16_t* dst, int64_t maxFrames);
    // After a decode that gave `got`: true while there is more to read,
    // rewinding a looping sound at its end (once, through `rewound`, so a
    // sound that yields nothing after a rewind still ends).
    bool ReadsOn(long got, bool& rewound);
    // Refill at a tempo: decodes into the stretcher and copies what it gives
    // into the ring.
    void RefillStretched();
    // The ring starts at `frame`, the codec reads on from `from` (earlier when stretching).
    bool StartAt(int64_t frame, int64_t from);
    // The codec's own calls, for whichever codec the sound carries.
    bool SeekTo(int64_t frame);
    int64_t Tell();

    std::shared_ptr<StreamedSound> sound_;
    OggSource source_;
    OggVorbis_File file_{};
    OggOpusFile* opus_ = nullptr;  // set instead of file_ for an Opus sound
    bool open_ = false;
    int64_t total_ = 0;  // frames in the whole stream, as its last page declares
    int channels_;
    std::vector<int16_t> ring_;
    std::atomic<int64_t> written_{0};
    std::atomic<int64_t> consumed_{0};
    std::atomic<int64_t> end_{-1};
    // Stretching (null at tempo 1): the ring frame the stretch started at, the
    // ring frame its end falls on for a sound that does not loop, the frames
    // to drop so that it is heard on time (see Open), whether the
    // source has been read to its end, and the buffers between codec and stretcher.
    float tempo_ = 1.0f;
    std::unique_ptr<soundtouch::SoundTouch> stretch_;
    int64_t origin_ = 0;
    int64_t stretchEnd_ = -1;
    int64_t skip_ = 0;  // stretched frames still to drop before the ring
    bool sourceDone_ = false;
    std::vector<int16_t> decoded_;
    std::vector<float> floats_;
};

}  // namespace media_detail
