/*
 * Checks the song generator's folder output in two ways. First, every .song description under
 * assets/songs is composed into a score and four charts, written to one MIDI file, and read back
 * through TMidiFile at different octave shifts; the read-back notes, held notes, markers and
 * section names must match what the charts and score hold. Second, the totem-songgen tool is run
 * with its folder command. SongLibrary must accept the folder it writes, a --delay must add that
 * much leading silence to the audio, and a malformed delay must be refused without creating the
 * output folder.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/SongLibrary.h"
#include "game/TMidiFile.h"
#include "media/TStream.h"
#include "support/ToolTest.h"
#include "tools/totem-songgen/ChartBuilder.h"
#include "tools/totem-songgen/FolderChartWriter.h"
#include "tools/totem-songgen/SectionNames.h"
#include "tools/totem-songgen/SongComposer.h"
#include "tools/totem-songgen/SongDescription.h"

namespace fs = std::filesystem;

namespace {

// Holds one composed song; charts and midi stay empty when loading or composing fails, so callers
// check that charts has four entries before going on.
struct Composed {
    std::string name;
    SongScore score;
    std::vector<ChartDifficulty> charts;
    std::vector<uint8_t> midi;
};

// A failure is recorded as non-fatal and the partly filled result is returned, which lets each
// test name the song before its size assertion stops it.
Composed Compose(const fs::path& description) {
    Composed c;
    c.name = description.stem().string();
    SongDescription d;
    std::string error;
    if (!SongDescription::Load(description.string(), d, error) || !SongComposer::Compose(d, c.score, error)) {
        ADD_FAILURE() << error;
        return c;
    }
    // Builds one chart for each complexity from 1 (easiest) to 4, all from the same score, so that
    // all four difficulties go into a single MIDI.
    for (int complexity = 1; complexity <= 4; ++complexity)
        c.charts.push_back(ChartBuilder::Build(c.score, complexity, 5));
    c.midi = FolderChartWriter::Write(c.score, c.charts);
    return c;
}

// Reads the MIDI bytes as a file named notes.mid with Log turned off; a failed Load is reported
// through EXPECT_EQ, but the file is still returned so the caller's checks go on.
std::shared_ptr<TMidiFile> Read(const std::vector<uint8_t>& midi, int shift, bool community) {
    auto file = std::make_shared<TMidiFile>();
    file->Log = nullptr;
    file->CommunityChart = community;
    StreamPtr stream = OpenMemory(midi, "notes.mid");
    EXPECT_EQ(file->Load(*stream, shift), 0) << file->Error;
    return file;
}

// Also counts notes the reader dropped because they fell at the same time as another, so a marker
// that lands on a note is still counted.
int CountNote(const TMidiFile& file, int note) {
    int count = 0;
    for (const auto* list : {&file.notes, &file.SameTimeDropped})
        count += int(std::count_if(list->begin(), list->end(), [note](const MidiNotePtr& n) { return n->note == note; }));
    return count;
}

// Items numbered 84 to 88 are the game's five lines; other item numbers are markers.
bool IsLineItem(const ChartItem& i) { return i.note >= 84 && i.note <= 88; }

class FolderChart : public testing::TestWithParam<std::string> {};

TEST_P(FolderChart, EachDifficultyReadsBackAsTheLinesOfItsChart) {
    const Composed c = Compose(fs::path(TOTEM_SOURCE_DIR) / "assets/songs" / (GetParam() + ".song"));
    ASSERT_EQ(c.charts.size(), 4u);
    for (const ChartDifficulty& chart : c.charts) {
        // Complexity 1 is the easiest: lanes 60-64, two octaves below the game's lines.
        const auto read = Read(c.midi, 3 - chart.complexity, true);
        std::vector<std::tuple<int, int, bool>> expected, got;
        for (const ChartItem& i : chart.items) {
            if (!IsLineItem(i)) continue;
            // Held past a quarter note only when the game's chart holds it that long.
            const bool held = i.velocity >= 90 && i.velocity <= 120 && i.length > SongScore::kPpqn;
            // A player's chart's times are rounded to the nearest millisecond
            // (the story's own reader cuts them down).
            const int startMs = static_cast<int>(
                std::llround(double(i.tick) * double(c.score.tempoUs) / (SongScore::kPpqn * 1000.0)));
            expected.emplace_back(i.note, startMs, held);
        }
        ASSERT_FALSE(expected.empty()) << c.name << " complexity " << chart.complexity;
        // Complexity 1 may have no held notes at all; every harder chart must hold at least one,
        // or the held flag would go untested.
        ASSERT_TRUE(std::any_of(expected.begin(), expected.end(), [](const auto& e) { return std::get<2>(e); }) ||
                    chart.complexity == 1)
            << c.name << ": no held note to read back";
        // Tuples are compared in order, so the notes must come back in the same order as the
        // chart's line items, not just as the same set.
        for (const MidiNotePtr& n : read->notes) got.emplace_back(n->note, n->StartTime, n->Length > 0);
        EXPECT_EQ(got, expected) << c.name << " complexity " << chart.complexity;
        EXPECT_TRUE(read->SameTimeDropped.empty());
    }
}

TEST_P(FolderChart, CarriesStarPowerAndSoloMarkersTheGameLeavesAside) {
    const Composed c = Compose(fs::path(TOTEM_SOURCE_DIR) / "assets/songs" / (GetParam() + ".song"));
    ASSERT_EQ(c.charts.size(), 4u);
    // Read as the game's own chart, an octave shift brings them onto item
    // numbers the game keeps: 116 onto the flash (92), 103 onto the bonus (91).
    const int stars = CountNote(*Read(c.midi, -2, false), 92);
    const int solos = CountNote(*Read(c.midi, -1, false), 91);
    const auto& hardest = c.charts.back().items;
    // Star power is checked only against the hardest chart: a line item with velocity above 120
    // counts as starred.
    const bool anyStarred = std::any_of(hardest.begin(), hardest.end(),
                                        [](const ChartItem& i) { return IsLineItem(i) && i.velocity > 120; });
    EXPECT_EQ(stars > 0, anyStarred) << c.name;
    // One solo marker is expected for each section named "B", so the count must equal the number
    // of B sections.
    EXPECT_EQ(solos, int(std::count_if(c.score.sections.begin(), c.score.sections.end(),
                                       [](const ScoreSection& s) { return s.name == "B"; })))
        << c.name;
    // None of it reaches the game's lines.
    for (const SongDifficulty d : ALL_SONG_DIFFICULTIES) {
        const auto read = Read(c.midi, OctaveShiftFor(d), true);
        EXPECT_FALSE(read->notes.empty()) << c.name << " " << DifficultyName(d);
        for (const MidiNotePtr& n : read->notes) {
            EXPECT_GE(n->note, 84);
            EXPECT_LE(n->note, 88);
        }
    }
}

// The players' layout names the sections as the story's chart does, so a
// player practises the same stretches in either.
TEST_P(FolderChart, MarksEverySectionWithThePlayersName) {
    const Composed c = Compose(fs::path(TOTEM_SOURCE_DIR) / "assets/songs" / (GetParam() + ".song"));
    // Section markers are the same for all difficulties, so reading at the Hard shift is enough.
    const auto read = Read(c.midi, OctaveShiftFor(SongDifficulty::Hard), true);
    const std::vector<std::string> names = SectionNames::ForPlayer(c.score.sections);
    ASSERT_EQ(read->Sections.size(), c.score.sections.size()) << c.name;
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(read->Sections[i].name, names[i]) << c.name;
        // Rounded here, cut down by the story's reader.
        EXPECT_NEAR(read->Sections[i].ms, c.score.ReaderMs(c.score.sections[i].startTick), 1) << c.name << " " << names[i];
    }
}

// Directory iteration order is unspecified, so the names are sorted to keep the test list and its
// order stable.
std::vector<std::string> ShippedSongs() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(TOTEM_SOURCE_DIR) / "assets/songs"))
        if (e.path().extension() == ".song") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Shipped, FolderChart, testing::ValuesIn(ShippedSongs()),
                         [](const auto& info) { return info.param; });

// --- the tool ------------------------------------------------------------------

const std::string kShort =
    "title = Folder Test\nstyle = reggae\ntempo = 120\nkey = A\nscale = minor\n"
    "structure = A:2 B:2\nseed = 5\n";

// Frames of a decoded Ogg Vorbis file, and the loudest sample among the first `head` frames.
struct Decoded {
    // Stays -1 when the file cannot be opened, so the frame-difference check then fails instead of
    // passing by chance.
    long long frames = -1;
    float headPeak = 0;
};

// Reads at most 4096 frames per call until `head` frames have been seen; the inner bound trims the
// last chunk so samples past `head` never count toward the peak.
Decoded Decode(const fs::path& path, long long head) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return d;
    d.frames = ov_pcm_total(&vf, -1);
    const int channels = ov_info(&vf, -1)->channels;
    long long done = 0;
    float** pcm = nullptr;
    int section = 0;
    long n;
    while (done < head && (n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
        for (long i = 0; i < n && done + i < head; ++i)
            for (int ch = 0; ch < channels; ++ch) d.headPeak = std::max(d.headPeak, std::fabs(pcm[ch][i]));
        done += n;
    }
    ov_clear(&vf);
    return d;
}

class SongGenFolder : public ToolTest {
protected:
    SongGenFolder() : ToolTest("totem-songgen") {}
};

// The same description is written twice, with and without a 250 ms delay; the notes must be
// identical, and only the audio may differ.
TEST_F(SongGenFolder, WritesASongTheSongListPlaysWithItsDelay) {
    const fs::path description = dir_ / "folder_test.song";
    Spit(description, kShort);
    ToolRun plain = Tool("folder " + Q(description) + " " + Q(dir_ / "plain"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    ToolRun late = Tool("folder " + Q(description) + " " + Q(dir_ / "late") + " --delay 250");
    ASSERT_EQ(late.status, 0) << late.err;

    const SongEntry song = SongLibrary::ReadSong((dir_ / "late").string());
    EXPECT_TRUE(song.Playable) << song.Problem;
    EXPECT_EQ(song.Title, "Folder Test");
    EXPECT_EQ(song.Artist, "Totem Riff");
    EXPECT_EQ(song.DelayMs, 250);
    EXPECT_TRUE(song.HasGuitar());
    EXPECT_EQ(song.Difficulties, std::vector<SongDifficulty>(ALL_SONG_DIFFICULTIES.begin(), ALL_SONG_DIFFICULTIES.end()));
    EXPECT_EQ(Slurp(dir_ / "plain" / "notes.mid"), Slurp(dir_ / "late" / "notes.mid"));
    // No file ending in .part may be left behind in the finished folder.
    for (const auto& e : fs::directory_iterator(dir_ / "late")) EXPECT_NE(e.path().extension(), ".part");

    // The music starts a quarter of a second later, after silence.
    const long long leadIn = 44100 / 4;
    // At 44100 frames a second, 250 ms is 11025 frames; each delayed track must be exactly that
    // much longer and nearly silent over those first frames.
    for (const char* track : {"song.ogg", "guitar.ogg"}) {
        const Decoded before = Decode(dir_ / "plain" / track, leadIn);
        const Decoded after = Decode(dir_ / "late" / track, leadIn);
        EXPECT_EQ(after.frames - before.frames, leadIn) << track;
        EXPECT_LT(after.headPeak, 0.01f) << track;
    }
}

TEST_F(SongGenFolder, ADelayThatIsNotWholeMillisecondsInRangeIsRefused) {
    const fs::path description = dir_ / "folder_test.song";
    Spit(description, kShort);
    // These cover a negative value, a word, a value above 10000, a unit suffix and a fraction;
    // each must fail with a single line of stderr that names --delay, and the output folder must
    // not be created.
    for (const char* delay : {"-5", "soon", "10001", "12ms", "1.5"}) {
        const fs::path out = dir_ / "out";
        ToolRun r = Tool("folder " + Q(description) + " " + Q(out) + " --delay " + delay);
        EXPECT_EQ(r.status, 1) << delay;
        EXPECT_NE(r.err.find("--delay"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(out)) << delay;
    }
}

}  // namespace
