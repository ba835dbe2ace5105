#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "media/AudioTestSupport.h"
#include "support/OpusTestFile.h"
#include "support/ToolTest.h"

namespace {

using OpusTest = ManualMixerTest;

struct OpusCase {
    const char* name;
    double seconds;
    int rate, channels;  // of the sound that was encoded
    bool streamed;
};

// Whatever was encoded, opusfile hands out 48 kHz stereo; the mixer must
// play it at the right speed (its own rate is 44.1 kHz), from a file decoded
// whole when short and streamed when long, to its last frame.
TEST_F(OpusTest, DecodesAtItsRateWholeOrStreamed) {
    const OpusCase cases[] = {
        {"short stereo", 1.0, 48000, 2, false},
        {"short mono from 44.1 kHz", 0.5, 44100, 1, false},
        {"long stereo", STREAM_ABOVE_SECONDS + 1.0, 48000, 2, true},
    };
    for (const OpusCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> opus = opus_test::ToneOpus(c.seconds, c.rate, c.channels);
        ASSERT_FALSE(opus.empty());
        const SoundPtr s = Load(opus);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Streamed(), c.streamed);
        EXPECT_EQ(s->Rate(), 48000);
        EXPECT_EQ(s->Channels(), 2);
        EXPECT_NEAR(double(s->Frames()), c.seconds * 48000, 48.0);
        const ChannelPtr ch = PlaySound(s);
        const int64_t outFrames = s->Frames() * MIXER_RATE / 48000;
        int64_t done = 0, loudest = 0;
        while (done + 4410 < outFrames - 10) {
            for (int16_t v : Render(4410)) loudest = std::max<int64_t>(loudest, std::abs(int(v)));
            done += 4410;
            AudioUpdate();
        }
        Render(int(outFrames - 10 - done));
        EXPECT_EQ(ch->Playing(), 1) << "still playing just before its end";
        Render(20);
        EXPECT_EQ(ch->Playing(), 0) << "finished on time at the mixer's rate";
        EXPECT_GT(loudest, 2000) << "the tone is heard";
    }
}

// The library judges a track by its headers and its last page: an Opus file
// cut short or not Opus inside is refused, a whole one taken.
TEST_F(OpusTest, ReadableOnlyWhenWhole) {
    const std::vector<uint8_t> whole = opus_test::ToneOpus(0.5);
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(whole.size() * 2 / 3));
    std::vector<uint8_t> notOpus = whole;
    notOpus[28 + whole[26] - 1] ^= 0xFF;  // the identification header's magic
    const struct {
        const char* name;
        const std::vector<uint8_t>& bytes;
        bool readable;
    } cases[] = {{"whole", whole, true}, {"cut short", cut, false}, {"damaged header", notOpus, false}};
    const std::filesystem::path path = TestTempPath("totem_opus.opus");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        }
        EXPECT_EQ(SoundReadable(path.string()), c.readable);
        EXPECT_EQ(LoadSound(path.string()) != nullptr, c.readable);
    }
    std::filesystem::remove(path);
}

}  // namespace
