// Song tracks played slower or faster for practice: pitch kept, length and
// position following the tempo, band and lead on the same sample, and a seek
// or tempo change heard at once from the right place.
#include <cmath>

#include "media/AudioTestSupport.h"

using audio_fixtures::DecodeOggWhole;
using audio_fixtures::EncodeOgg;

namespace {

constexpr int RATE = 44100;

struct Track {
    std::vector<uint8_t> ogg;
    std::vector<int16_t> pcm;  // the reference decode, interleaved stereo
};

Track MakeTrack(double seconds, const std::function<float(int64_t, int)>& gen) {
    Track t;
    t.ogg = EncodeOgg(2, RATE, int64_t(seconds * RATE), gen);
    t.pcm = DecodeOggWhole(t.ogg);
    return t;
}

// A 440 Hz tone.
const Track& Tone() {
    static const Track t =
        MakeTrack(12.0, [](int64_t i, int) { return float(0.5 * std::sin(2 * M_PI * 440.0 * double(i) / RATE)); });
    return t;
}

// Something like a band: three voices that swell at different speeds, so no
// stretch of it repeats. The lead is its mirror image, and the two heard
// together cancel out only while they play the same sample.
float Band(int64_t i) {
    const double s = double(i) / RATE;
    return float(0.25 * std::sin(2 * M_PI * 196.0 * s) * (0.6 + 0.4 * std::sin(2 * M_PI * 0.31 * s)) +
                 0.2 * std::sin(2 * M_PI * 293.7 * s + 1.0) * (0.5 + 0.5 * std::sin(2 * M_PI * 0.73 * s)) +
                 0.1 * std::sin(2 * M_PI * 587.3 * s) * (0.5 + 0.5 * std::sin(2 * M_PI * 1.9 * s)));
}
const Track& BandTrack() {
    static const Track t = MakeTrack(50.0, [](int64_t i, int) { return Band(i); });
    return t;
}
const Track& LeadTrack() {
    static const Track t = MakeTrack(50.0, [](int64_t i, int) { return -Band(i); });
    return t;
}

// Beats to hear: 40 ms bursts of 1 kHz every BEAT_GAP frames on the right
// side, from the first second on, over a quiet hum that never stops on the left.
constexpr int64_t FIRST_BEAT = RATE, BEAT_GAP = 23371, BEAT_FRAMES = 1764;
const Track& Beats() {
    static const Track t = MakeTrack(25.0, [](int64_t i, int c) {
        if (c == 0) return float(0.2 * std::sin(2 * M_PI * 150.0 * double(i) / RATE));
        const int64_t k = i - FIRST_BEAT;
        const bool on = k >= 0 && k % BEAT_GAP < BEAT_FRAMES;
        return on ? float(0.6 * std::sin(2 * M_PI * 1000.0 * double(k % BEAT_GAP) / RATE)) : 0.0f;
    });
    return t;
}

// The strongest frequency of one side of `mix` near `around`, scanned in
// steps of a tenth of a hertz over a Hann window.
double PeakHz(const std::vector<int16_t>& mix, int side, double around) {
    const size_t n = mix.size() / 2;
    double best = 0, bestHz = 0;
    for (double hz = around * 0.95; hz <= around * 1.05; hz += 0.1) {
        double re = 0, im = 0;
        const double w = 2 * M_PI * hz / RATE;
        for (size_t i = 0; i < n; ++i) {
            const double v = mix[2 * i + size_t(side)] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n)));
            re += v * std::cos(w * double(i));
            im += v * std::sin(w * double(i));
        }
        if (re * re + im * im > best) best = re * re + im * im, bestHz = hz;
    }
    return bestHz;
}

// The first frame from `from` on whose `side` is louder than a beat's onset.
int64_t FirstLoud(const std::vector<int16_t>& mix, int side, int64_t from) {
    for (size_t f = size_t(std::max<int64_t>(from, 0)); f * 2 < mix.size(); ++f)
        if (std::abs(mix[2 * f + size_t(side)]) > 3000) return int64_t(f);
    return -1;
}

class TempoTest : public ManualMixerTest {
protected:
    // Renders `frames` in pieces of a game frame, with the game's updates between them.
    static std::vector<int16_t> Play(int64_t frames) {
        std::vector<int16_t> mix;
        mix.reserve(size_t(frames) * 2);
        while (frames > 0) {
            const int n = int(std::min<int64_t>(frames, 735));
            const auto part = Render(n);
            mix.insert(mix.end(), part.begin(), part.end());
            frames -= n;
            AudioUpdate();
        }
        return mix;
    }
};

TEST_F(TempoTest, StretchedToneKeepsItsPitchAndLastsAsTheTempoSays) {
    const int64_t frames = int64_t(Tone().pcm.size() / 2);
    struct Case {
        float tempo;
        bool loops;
    };
    for (const Case& c : {Case{0.5f, false}, Case{1.5f, false}, Case{0.5f, true}, Case{1.5f, true}}) {
        SCOPED_TRACE(testing::Message() << c.tempo << (c.loops ? " looping" : ""));
        auto ch = PlaySound(Load(Tone().ogg, c.loops ? SOUND_LOOP : 0));
        ASSERT_TRUE(ch);
        ASSERT_TRUE(SetChannelsTempo({ch}, c.tempo));
        EXPECT_EQ(ch->Tempo(), c.tempo);
        Play(2 * RATE);
        EXPECT_NEAR(PeakHz(Play(16384), 0, 440.0), 440.0, 4.4);
        int64_t played = 2 * RATE + 16384;
        if (c.loops) {
            // On over the restart: the tone goes on without a gap and the
            // position wraps to the start.
            const int64_t past = int64_t(double(frames) / c.tempo) + RATE - played;
            const auto seam = Play(past);
            played += past;
            int quietRun = 0, longestQuiet = 0;
            for (size_t i = 0; i < seam.size(); i += 2) {
                quietRun = std::abs(seam[i]) < 100 ? quietRun + 1 : 0;
                longestQuiet = std::max(longestQuiet, quietRun);
            }
            EXPECT_LT(longestQuiet, 10);
            EXPECT_EQ(ch->Playing(), 1);
            EXPECT_NEAR(double(ch->Position()), std::fmod(c.tempo * double(played), double(frames)), 1.0);
            ch->Stop();
            continue;
        }
        while (ch->Playing() && played < 4 * frames) {
            Play(RATE / 100);
            played += RATE / 100;
        }
        EXPECT_EQ(ch->Playing(), 0);
        EXPECT_EQ(ch->Position(), frames);
        EXPECT_NEAR(double(played), double(frames) / c.tempo, 0.01 * double(frames) / c.tempo);
    }
}

// Band and lead over a whole stretch of practice: started together, slowed
// or sped up, put back to the middle; their sum is silence only while they
// play the same sample.
TEST_F(TempoTest, MirroredBandAndLeadStayOnTheSameSample) {
    const auto& band = BandTrack().pcm;
    const auto& lead = LeadTrack().pcm;
    ASSERT_EQ(band.size(), lead.size());
    constexpr int QUIET = 150;
    // The test sees a one-frame slip: the mirrored decodes cancel out, and
    // stop cancelling when one is a frame behind.
    int same = 0, slipped = 0;
    for (size_t i = 2; i < band.size(); i += 2) {
        same = std::max(same, std::abs(band[i] + lead[i]));
        slipped = std::max(slipped, std::abs(band[i] + lead[i - 2]));
    }
    ASSERT_LT(same, QUIET / 4);
    ASSERT_GT(slipped, 4 * QUIET);

    for (float tempo : {0.5f, 1.5f}) {
        SCOPED_TRACE(tempo);
        auto a = CueSound(Load(BandTrack().ogg)), b = CueSound(Load(LeadTrack().ogg));
        ASSERT_TRUE(a && b && a->Playing() == 0);
        StartCued({a, b});
        auto loudest = [](const std::vector<int16_t>& mix) {
            int most = 0;
            for (int16_t v : mix) most = std::max(most, std::abs(int(v)));
            return most;
        };
        EXPECT_LT(loudest(Play(RATE)), QUIET);
        ASSERT_TRUE(SetChannelsTempo({a, b}, tempo));
        EXPECT_LT(loudest(Play(int64_t(29 * RATE / tempo))), QUIET) << "stretched from 1 s to 30 s";
        EXPECT_EQ(a->Position(), b->Position());
        EXPECT_NEAR(double(a->Position()), 30.0 * RATE, 2.0);
        ASSERT_TRUE(SeekChannels({a, b}, 15000));
        EXPECT_LT(loudest(Play(int64_t(30 * RATE / tempo))), QUIET) << "from 15 s to 45 s after the seek";
        EXPECT_EQ(a->Position(), b->Position());
        a->Stop();
        b->Stop();
    }
}

// After a seek or a tempo change at a stretched tempo the mix goes on at
// once (no silence, none of the sound buffered before), and each beat is
// heard where the channel's Position says it plays, over a long play.
TEST_F(TempoTest, BeatsAreHeardWherePositionSaysAfterARestart) {
    struct Case {
        const char* name;
        float tempo;
        bool seek;            // a paused seek to the target, or a tempo change on reaching it
        int64_t target;       // source frame
        double firstBeatMs;  // how late the first beat may be heard, in song ms
    };
    // A beat right after the target is heard when the stretcher's first piece
    // brings it: within a piece of the tempo's stretch; later ones on time.
    const Case cases[] = {
        {"seek, slowed", 0.5f, true, FIRST_BEAT + 5 * BEAT_GAP - 441, 25.0},
        {"seek, sped up", 1.5f, true, FIRST_BEAT + 5 * BEAT_GAP - 441, 25.0},
        {"seek, slowest", 0.25f, true, FIRST_BEAT + 5 * BEAT_GAP - 441, 25.0},
        {"tempo change, slowed", 0.5f, false, FIRST_BEAT + 2 * BEAT_GAP - 882, 25.0},
        {"tempo change, sped up", 1.5f, false, FIRST_BEAT + 2 * BEAT_GAP - 882, 25.0},
    };
    // The stretcher moves the sound in pieces of 30 to 80 ms, so a beat falls
    // a little before or after its place (in song ms); on average it is on it.
    constexpr double ON_TIME_MS = 15.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ch = PlaySound(Load(Beats().ogg));
        ASSERT_TRUE(ch);
        if (c.seek) {
            // Start in the middle of a beat, so any of it still buffered would be heard.
            ASSERT_TRUE(SetChannelsTempo({ch}, c.tempo));
            ASSERT_TRUE(SeekChannels({ch}, (FIRST_BEAT + BEAT_GAP) * 1000 / RATE + 10));
            Play(300);
            // As the practice loop does: pause, seek, a count-in, go.
            ch->SetPaused(1);
            ASSERT_TRUE(SeekChannels({ch}, c.target * 1000 / RATE));
            EXPECT_EQ(FirstSound(Play(RATE / 2), 0), -1) << "silent through the count-in";
            StartCued({ch});
        } else {
            Play(c.target);
            ASSERT_TRUE(SetChannelsTempo({ch}, c.tempo));
        }
        EXPECT_EQ(ch->Tempo(), c.tempo);
        const int64_t start = ch->Position();
        EXPECT_EQ(start, c.seek ? c.target * 1000 / RATE * RATE / 1000 : c.target);
        // Where Position says each beat plays, read every 10 ms of output.
        std::vector<int16_t> mix;
        std::vector<int64_t> beatAt;  // output frame where Position reaches beat k
        const int64_t firstBeat = (start - FIRST_BEAT) / BEAT_GAP + 1;
        while (ch->Position() < start + 12 * RATE) {
            const int64_t pos = ch->Position();
            for (int64_t beat = FIRST_BEAT + (firstBeat + int64_t(beatAt.size())) * BEAT_GAP;
                 beat < pos + int64_t(441 * c.tempo); beat += BEAT_GAP)
                beatAt.push_back(int64_t(mix.size() / 2) + std::llround(double(beat - pos) / c.tempo));
            const auto part = Play(441);
            mix.insert(mix.end(), part.begin(), part.end());
        }
        EXPECT_NEAR(double(ch->Position() - start), c.tempo * double(mix.size() / 2), 441 * c.tempo + 1);
        ASSERT_GE(beatAt.size(), 18u);
        EXPECT_NE(mix[0], 0) << "the hum goes on from the first sample";
        const int64_t firstHeard = FirstLoud(mix, 1, 0);
        const double songMs = 1000.0 * c.tempo / RATE;
        EXPECT_GE(double(firstHeard - beatAt[0]) * songMs, -ON_TIME_MS) << "nothing loud before the first beat";
        EXPECT_LE(double(firstHeard - beatAt[0]) * songMs, c.firstBeatMs);
        double sum = 0;
        for (size_t k = 1; k < beatAt.size(); ++k) {
            const int64_t heard = FirstLoud(mix, 1, beatAt[k] - int64_t(0.1 * RATE / c.tempo));
            EXPECT_NEAR(double(heard - beatAt[k]) * songMs, 0.0, ON_TIME_MS) << "beat " << k;
            sum += double(heard - beatAt[k]) * songMs;
        }
        EXPECT_NEAR(sum / double(beatAt.size() - 1), 0.0, 3.0) << "beats on average on their place";
        ch->Stop();
    }
}

TEST_F(TempoTest, TempoIsClampedKeptAcrossSeeksAndLeavesHeldSoundsAlone) {
    struct Case {
        float asked, kept;
    };
    const Case cases[] = {{0.8f, 0.8f}, {0.1f, MIN_TEMPO}, {5.0f, MAX_TEMPO}, {NAN, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        auto ch = PlaySound(Load(Tone().ogg));
        EXPECT_EQ(ch->Tempo(), 1.0f);
        ASSERT_TRUE(SetChannelsTempo({nullptr, ch}, c.asked));
        EXPECT_EQ(ch->Tempo(), c.kept);
        ASSERT_TRUE(SeekChannels({ch}, 2000));
        EXPECT_EQ(ch->Tempo(), c.kept);
        EXPECT_EQ(ch->Position(), 2 * RATE);
        Play(RATE);
        EXPECT_NEAR(double(ch->Position()), 2 * RATE + c.kept * RATE, 1.0);
        ch->Stop();
        EXPECT_TRUE(SetChannelsTempo({ch}, 0.5f)) << "a stopped channel is skipped";
        EXPECT_EQ(ch->Playing(), 0);
        auto again = PlaySound(Load(Tone().ogg), ch);
        EXPECT_EQ(again->Tempo(), 1.0f) << "a new sound starts as recorded";
        again->Stop();
    }
    // A short sound held decoded plays on at its own speed, sample for sample.
    auto held = PlaySound(Load(audio_fixtures::Wav16(1, Ramp(4000))));
    ASSERT_FALSE(held->Playing() == 0);
    Render(1000);
    EXPECT_TRUE(SetChannelsTempo({held}, 0.5f));
    EXPECT_EQ(held->Tempo(), 1.0f);
    const auto mix = Render(2000);
    for (int k = 0; k < 2000; ++k) ASSERT_EQ(mix[size_t(2 * k)], RampAt(1000 + k)) << k;
}

// Back at tempo 1 the codec's frames are heard bit for bit again, from
// wherever the stretch had got to.
TEST_F(TempoTest, TempoOneIsTheCodecsOwnFramesAgain) {
    const auto& pcm = Tone().pcm;
    auto ch = PlaySound(Load(Tone().ogg));
    ASSERT_TRUE(SetChannelsTempo({ch}, 0.75f));
    Play(RATE);
    ASSERT_TRUE(SetChannelsTempo({ch}, 1.0f));
    const int64_t from = ch->Position();
    EXPECT_NEAR(double(from), 0.75 * RATE, 1.0);
    const auto mix = Play(3 * RATE);
    for (size_t i = 0; i < mix.size(); ++i) ASSERT_EQ(mix[i], pcm[size_t(2 * from) + i]) << i / 2;
}

}  // namespace
