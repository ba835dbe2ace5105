// The selected song heard while browsing, mixed by hand: it waits for the
// selection to rest, starts band and lead together from its preview point,
// fades in, loops a stretch, fades out for the next, and says what it cannot
// play.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/SongPreview.h"
#include "media/Audio.h"
#include "media/OggEncoder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr double kBandSeconds = 9;

// A stereo track whose right side is steady noise and whose left side the
// same noise growing with time from 0.05 to 0.95 of it: their ratio tells
// where in the track the mix is, whatever its volume. `sign` -1 gives the
// track's exact opposite, which cancels it only when both play on one sample
// (noise, unlike a tone, never lines up with itself elsewhere).
std::vector<uint8_t> PositionTrack(double seconds, float sign = 1) {
    const size_t frames = size_t(seconds * kRate);
    std::vector<float> pcm(frames * 2);
    uint32_t seed = 12345;
    for (size_t i = 0; i < frames; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float tone = 0.4f * (float(seed >> 8) / float(1u << 24) * 2 - 1);
        const float grown = 0.05f + 0.9f * float(double(i) / double(frames));
        pcm[2 * i] = sign * tone * grown;
        pcm[2 * i + 1] = sign * tone;
    }
    std::vector<uint8_t> ogg;
    OggEncodeSettings settings;
    settings.quality = 0.9f;
    EXPECT_TRUE(EncodeOggVorbis(pcm.data(), frames, settings, ogg, nullptr));
    return ogg;
}

// The song folders, written once for every test: a nine-second song with a
// band and its opposite as the lead, the same band alone, a 40-second band,
// and a song whose lead is not sound.
class Songs {
public:
    Songs() {
        root_ = fs::temp_directory_path() / ("totem-preview-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        const auto band = PositionTrack(kBandSeconds);
        Write("stems/song.ogg", band);
        Write("stems/guitar.ogg", PositionTrack(kBandSeconds, -1));
        Write("band/song.ogg", band);
        Write("long/song.ogg", PositionTrack(40));
        Write("broken/song.ogg", band);
        Write("broken/guitar.ogg", std::vector<uint8_t>(4000, 'x'));
    }
    ~Songs() { fs::remove_all(root_); }
    SongEntry Entry(const std::string& name, bool lead = false) const {
        SongEntry s;
        s.Title = name;
        s.Folder = (root_ / name).string() + "/";
        s.Playable = true;
        s.BandFiles = {"song.ogg"};
        if (lead) s.LeadFile = "guitar.ogg";
        return s;
    }

private:
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            std::streamsize(bytes.size()));
    }
    fs::path root_;
};

const Songs& TestSongs() {
    static const Songs songs;
    return songs;
}

struct Loudness {
    double left = 0, right = 0;
};

class SongPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseManualMixer();
        preview_.OnSounding = [this](bool on) { told_.push_back(on); };
    }
    void TearDown() override { CloseAudio(); }

    // One frame of `ms` milliseconds: the preview's update, then its sound.
    Loudness Frame(int ms = 20) {
        preview_.Update(now_);
        now_ += ms;
        std::vector<int16_t> mix(size_t(ms) * kRate / 1000 * 2);
        MixerRender(mix.data(), int(mix.size() / 2));
        AudioUpdate();
        double l = 0, r = 0;
        for (size_t i = 0; i < mix.size(); i += 2) {
            l += double(mix[i]) * mix[i];
            r += double(mix[i + 1]) * mix[i + 1];
        }
        const double n = double(mix.size() / 2);
        return {std::sqrt(l / n) / 32768, std::sqrt(r / n) / 32768};
    }
    void Frames(int ms) {
        for (int t = 0; t < ms; t += 20) Frame();
    }
    // Where in a track of `seconds` the loudness puts the mix, in ms.
    static double WhereMs(const Loudness& l, double seconds) {
        return (l.left / l.right - 0.05) / 0.9 * seconds * 1000;
    }

    SongPreview preview_;
    int64_t now_ = 5000;
    std::vector<bool> told_;
};

TEST_F(SongPreviewTest, WaitsForTheSelectionToRestThenFadesInFromItsStart) {
    struct Case {
        const char* what;
        int previewStartMs, songLengthMs;
        double expectMs;
    };
    const Case cases[] = {
        {"its preview point", 5000, -1, 5000},
        {"a third of its length", -1, 6000, 2000},
        {"a third of the band's length when it gives none", -1, -1, kBandSeconds * 1000 / 3},
        {"a third of the band when the point is past it", 20000, -1, kBandSeconds * 1000 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SongEntry song = TestSongs().Entry("band");
        song.PreviewStartMs = c.previewStartMs;
        song.SongLengthMs = c.songLengthMs;
        preview_.Select(&song);
        Frames(200);
        preview_.Select(&song);  // the list read again: no new wait
        for (int t = 200; t < SongPreview::kDelayMs; t += 20) {
            const Loudness l = Frame();
            ASSERT_FALSE(preview_.Playing()) << "at " << t << " ms";
            ASSERT_EQ(l.right, 0);
        }
        EXPECT_EQ(MixerChannelCount(), 0) << "nothing loaded while the selection moves";
        Frame();
        ASSERT_TRUE(preview_.Playing());
        EXPECT_EQ(preview_.PlayingFolder(), song.Folder);
        EXPECT_EQ(told_, std::vector<bool>{true});
        // The volume rises over the fade in, then holds.
        double last = 0;
        for (int t = 0; t < SongPreview::kFadeInMs - 40; t += 100) {
            Frames(80);
            const double now = Frame().right;
            EXPECT_GT(now, last + 0.02) << t << " ms into the fade";
            last = now;
        }
        Frames(100);
        const Loudness steady = Frame();
        EXPECT_NEAR(steady.right, 0.4 / std::sqrt(3.0), 0.05) << "full volume";
        // 620 ms have played since the start.
        EXPECT_NEAR(WhereMs(steady, kBandSeconds), c.expectMs + 620, 250);
        preview_.Stop(false);
        told_.clear();
    }
}

TEST_F(SongPreviewTest, BandAndLeadPlayOnTheSameSampleThroughTheLoop) {
    // The lead is the band's opposite: in step they cancel to silence, one
    // sample apart they would not.
    const SongEntry song = TestSongs().Entry("stems", true);
    const SongEntry bandOnly = TestSongs().Entry("band");
    preview_.Select(&bandOnly);
    Frames(SongPreview::kDelayMs + 700);
    const double alone = Frame().right;
    ASSERT_GT(alone, 0.15);
    preview_.Select(&song);
    Frames(SongPreview::kFadeOutMs + SongPreview::kDelayMs + 100);
    ASSERT_EQ(preview_.PlayingFolder(), song.Folder);
    ASSERT_EQ(MixerChannelCount(), 2);
    // From a third in to the end of the nine seconds and round again.
    double loudest = 0;
    for (int t = 0; t < 8000; t += 20) {
        const Loudness l = Frame();
        loudest = std::max({loudest, l.left, l.right});
    }
    EXPECT_LT(loudest, alone / 20);
    EXPECT_TRUE(preview_.Playing()) << "still looping";
}

TEST_F(SongPreviewTest, LoopsAThirtySecondStretchWithAFadeAtTheSeam) {
    SongEntry song = TestSongs().Entry("long");
    song.PreviewStartMs = 1000;
    preview_.Select(&song);
    Frames(SongPreview::kDelayMs + 20);
    ASSERT_TRUE(preview_.Playing());
    double quietest = 1, earliest = 1e9;
    for (int t = 20; t < SongPreview::kStretchMs + 1500; t += 20) {
        const Loudness l = Frame();
        if (t > 1000 && t < SongPreview::kStretchMs - 1000) {
            ASSERT_GT(WhereMs(l, 40), 1000 + t - 1500) << "no jump back before the stretch ends, at " << t;
        }
        if (t > SongPreview::kStretchMs - 400) {
            quietest = std::min(quietest, l.right);
            if (l.right > 0.1) earliest = std::min(earliest, WhereMs(l, 40));
        }
    }
    EXPECT_LT(quietest, 0.1) << "a fade at the seam";
    EXPECT_LT(earliest, 1000 + 900) << "back at the preview point";
    EXPECT_EQ(told_, std::vector<bool>{true}) << "the seam is no silence to tell";
}

TEST_F(SongPreviewTest, ANewSelectionFadesTheOldOutAndStartsAfterItsRest) {
    const SongEntry first = TestSongs().Entry("band");
    const SongEntry second = TestSongs().Entry("long");
    preview_.Select(&first);
    Frames(SongPreview::kDelayMs + 700);
    preview_.Select(&second);
    double last = Frame().right;  // the fade starts from this frame
    for (int t = 20; t < SongPreview::kFadeOutMs - 20; t += 20) {
        const double now = Frame().right;
        EXPECT_LT(now, last) << t << " ms into the fade out";
        last = now;
    }
    Frames(80);
    EXPECT_FALSE(preview_.Playing()) << "faded out";
    EXPECT_EQ(Frame().right, 0);
    while (now_ < 5000 + SongPreview::kDelayMs + 720 + SongPreview::kDelayMs - 20) {
        Frame();
        ASSERT_FALSE(preview_.Playing());
    }
    Frames(40);
    EXPECT_EQ(preview_.PlayingFolder(), second.Folder);
    EXPECT_EQ(told_, std::vector<bool>{true}) << "between two songs the menu music stays paused";

    // Stopped with a fade: it goes quiet, and the silence is told once.
    preview_.Stop(true);
    Frames(SongPreview::kFadeOutMs + 40);
    EXPECT_FALSE(preview_.Playing());
    EXPECT_EQ(told_, (std::vector<bool>{true, false}));
    // Nothing selected, nothing starts.
    preview_.Select(nullptr);
    SongEntry greyed = first;
    greyed.Playable = false;
    preview_.Select(&greyed);
    Frames(SongPreview::kDelayMs * 2);
    EXPECT_FALSE(preview_.Playing());
    EXPECT_EQ(told_.size(), 2u);
}

TEST_F(SongPreviewTest, StopWithoutAFadeSilencesAtOnce) {
    const SongEntry song = TestSongs().Entry("stems", true);
    preview_.Select(&song);
    Frames(SongPreview::kDelayMs + 100);
    ASSERT_TRUE(preview_.Playing());
    preview_.Stop(false);
    EXPECT_FALSE(preview_.Playing());
    EXPECT_EQ(preview_.PlayingFolder(), "");
    EXPECT_EQ(Frame().right, 0);
    EXPECT_EQ(MixerChannelCount(), 0);
    EXPECT_EQ(told_, (std::vector<bool>{true, false}));
    Frames(SongPreview::kDelayMs * 2);
    EXPECT_FALSE(preview_.Playing()) << "the stopped song does not come back";
}

TEST_F(SongPreviewTest, ATrackThatCannotBeReadIsSaidAndNothingPlays) {
    struct Case {
        const char* what;
        SongEntry song;
        const char* file;
    };
    SongEntry missing = TestSongs().Entry("band");
    missing.BandFiles.push_back("drums.ogg");
    const Case cases[] = {
        {"a lead that is not sound", TestSongs().Entry("broken", true), "broken/guitar.ogg"},
        {"a band track gone since the list was read", missing, "band/drums.ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        preview_.Select(&c.song);
        Frames(SongPreview::kDelayMs + 200);
        EXPECT_FALSE(preview_.Playing());
        EXPECT_EQ(Frame().right, 0);
        EXPECT_NE(preview_.Problem().find(c.file), std::string::npos) << preview_.Problem();
        EXPECT_TRUE(told_.empty());
        EXPECT_EQ(MixerChannelCount(), 0);
    }
    // Another song clears the problem and plays.
    const SongEntry good = TestSongs().Entry("band");
    preview_.Select(&good);
    EXPECT_EQ(preview_.Problem(), "");
    Frames(SongPreview::kDelayMs + 40);
    EXPECT_TRUE(preview_.Playing());
}

}  // namespace
