// Practice at a tempo: what stretching the band and lead tracks costs, and how
// soon a loop restart or a tempo change is heard.
//
//   cost     CPU time of the main thread's refills (decoding and stretching)
//            plus the mixing, per second of output, for band and lead
//            together and for one track alone; the median of several runs.
//   heard    output frames from the call until the mix is the new audio,
//            plus the device's lead (AudioLeadMs: the buffer the device still
//            plays before the frames mixed after the call); and the main
//            thread's time for one restart of both tracks.
#include <time.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Percentile.h"
#include "media/Audio.h"
#include "tests/media/AudioFixtures.h"

namespace {

constexpr double TRACK_SECONDS = 60.0;
constexpr int FRAME = 735;  // output frames per game frame at 60 frames a second

// A band and a lead track, 44.1 kHz stereo, written once per run into the
// temporary folder: a few swelling voices, so that no stretch of them repeats.
std::string TrackPath(const char* name, double base) {
    auto p = std::filesystem::temp_directory_path() / (std::string("totem_bench_") + name + ".ogg");
    auto bytes = audio_fixtures::EncodeOgg(2, MIXER_RATE, int64_t(TRACK_SECONDS * MIXER_RATE), [base](int64_t i, int c) {
        const double s = double(i) / MIXER_RATE;
        return float(0.25 * std::sin(2 * M_PI * base * s + c) * (0.6 + 0.4 * std::sin(2 * M_PI * 0.31 * s)) +
                     0.2 * std::sin(2 * M_PI * base * 1.5 * s) * (0.5 + 0.5 * std::sin(2 * M_PI * 2.7 * s)) +
                     0.1 * std::sin(2 * M_PI * base * 3.01 * s) * (0.5 + 0.5 * std::sin(2 * M_PI * 7.1 * s)));
    });
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p.string();
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// `frames` of output in game frames, each followed by the game's update.
std::vector<int16_t> Play(int64_t frames) {
    std::vector<int16_t> mix(size_t(frames) * 2);
    for (int64_t done = 0; done < frames; done += FRAME) {
        MixerRender(mix.data() + 2 * done, int(std::min<int64_t>(FRAME, frames - done)));
        AudioUpdate();
    }
    return mix;
}

// Channels on the given tracks at `tempo`, `ms` into them, playing.
std::vector<ChannelPtr> Start(const std::vector<SoundPtr>& tracks, float tempo, int64_t ms) {
    std::vector<ChannelPtr> channels;
    for (const SoundPtr& t : tracks) channels.push_back(CueSound(t));
    SetChannelsTempo(channels, tempo);
    SeekChannels(channels, ms);
    StartCued(channels);
    return channels;
}

// Percentage of one core spent per second of output, median of five runs.
double CorePercent(const std::vector<std::string>& paths, float tempo) {
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        UseManualMixer();
        std::vector<SoundPtr> tracks;
        for (const std::string& p : paths) tracks.push_back(LoadSound(p));
        auto channels = Start(tracks, tempo, 5000);
        constexpr int64_t SECONDS = 10;
        const double before = ThreadSeconds();
        Play(SECONDS * MIXER_RATE);
        runs.push_back(100.0 * (ThreadSeconds() - before) / SECONDS);
        CloseAudio();
    }
    return Percentile(runs, 0.5);
}

// Output frames until `mix` plays `expected` (10 ms of it in a row, sample
// for sample), or -1.
int64_t FramesUntil(const std::vector<int16_t>& mix, const std::vector<int16_t>& expected) {
    constexpr size_t RUN = 441 * 2;
    for (size_t f = 0; f * 2 + RUN <= mix.size(); ++f)
        if (std::equal(expected.begin(), expected.begin() + RUN, mix.begin() + ptrdiff_t(f * 2))) return int64_t(f);
    return -1;
}

}  // namespace

int main() {
    const std::vector<std::string> both{TrackPath("band", 196.0), TrackPath("lead", 329.6)};
    // The lead of the device the game would play through (the dummy one under `make bench`).
    OpenAudio();
    const int leadMs = AudioLeadMs();
    CloseAudio();

    const double plain = CorePercent(both, 1.0f);
    std::printf("stretch: band+lead 44.1 kHz stereo at 1.00x (not stretched): %.2f %% of one core\n", plain);
    for (float tempo : {0.5f, 1.5f}) {
        const double pair = CorePercent(both, tempo);
        const double one = CorePercent({both[0]}, tempo);
        std::printf("stretch: band+lead 44.1 kHz stereo at %.2fx: %.2f %% of one core (each track %.2f %%)\n", tempo,
                    pair, one);
    }

    UseManualMixer();
    std::vector<SoundPtr> tracks{LoadSound(both[0]), LoadSound(both[1])};
    // The loop as practised at half speed: its first second, then a second
    // on, and back to its start.
    auto channels = Start(tracks, 0.5f, 10000);
    const auto loopStart = Play(MIXER_RATE);
    Play(MIXER_RATE);
    SeekChannels(channels, 10000);
    const int64_t loopFrames = FramesUntil(Play(MIXER_RATE), loopStart);
    // What a restart costs the frame it happens in: both decoders opened
    // and their rings filled with stretched sound.
    std::vector<double> restarts;
    for (int i = 0; i < 9; ++i) {
        const double before = ThreadSeconds();
        SeekChannels(channels, 10000 + 1000 * i);
        restarts.push_back(1000.0 * (ThreadSeconds() - before));
        Play(FRAME);
    }
    CloseAudio();
    // A tempo change at 12 s: what fresh channels play from there at the new
    // tempo, and what the playing ones play after the change.
    UseManualMixer();
    channels = Start(tracks, 0.5f, 12000);
    const auto fresh = Play(MIXER_RATE);
    CloseAudio();
    UseManualMixer();
    channels = Start(tracks, 1.0f, 10000);
    Play(2 * MIXER_RATE);
    SetChannelsTempo(channels, 0.5f);
    const int64_t tempoFrames = FramesUntil(Play(MIXER_RATE), fresh);
    CloseAudio();
    auto heardMs = [leadMs](int64_t frames) { return frames < 0 ? -1.0 : leadMs + 1000.0 * double(frames) / MIXER_RATE; };
    std::printf("stretch: loop restart heard after %.1f ms; tempo change heard after %.1f ms (device lead %d ms)\n",
                heardMs(loopFrames), heardMs(tempoFrames), leadMs);
    std::printf("stretch: a restart of band+lead at 0.50x takes %.2f ms of the main thread (median)\n",
                Percentile(restarts, 0.5));
    return 0;
}
