#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "game/SongDifficulty.h"
#include "game/SongFolderWriter.h"
#include "game/TMidiFile.h"
#include "media/TStream.h"

using song_test::Bytes;
using song_test::CommunityChart;
using song_test::LANE_BASE;
using song_test::Note;

namespace {

struct Loaded {
    std::shared_ptr<TMidiFile> file = std::make_shared<TMidiFile>();
    int result = 0;
};

Loaded LoadCommunity(const Bytes& bytes, SongDifficulty difficulty, int delayMs = 0) {
    Loaded out;
    out.file->Log = nullptr;
    out.file->CommunityChart = true;
    out.file->DelayMs = delayMs;
    StreamPtr stream = OpenMemory(bytes, "songs/test/notes.mid");
    out.result = out.file->Load(*stream, OctaveShiftFor(difficulty));
    return out;
}

// Note numbers and start times, in load order.
std::vector<std::pair<int, int>> NumbersAndTimes(const TMidiFile& file) {
    std::vector<std::pair<int, int>> out;
    for (const MidiNotePtr& n : file.notes) out.emplace_back(n->note, n->StartTime);
    return out;
}

// --- difficulties ------------------------------------------------------------

class CommunityDifficulty : public testing::TestWithParam<SongDifficulty> {};

TEST_P(CommunityDifficulty, PicksItsOwnOctaveOntoTheFiveLinesAndNothingElse) {
    const SongDifficulty difficulty = GetParam();
    const int d = int(difficulty);
    Loaded l = LoadCommunity(song_test::FullChart().Build(), difficulty);
    ASSERT_EQ(l.result, 0) << l.file->Error;
    // FullChart puts difficulty d's lanes a quarter note apart from beat 4 + 8d,
    // at 500 ms a quarter.
    std::vector<std::pair<int, int>> expected;
    for (int lane = 0; lane < 5; ++lane) expected.emplace_back(84 + lane, 2000 + d * 4000 + lane * 500);
    EXPECT_EQ(NumbersAndTimes(*l.file), expected);
    EXPECT_TRUE(l.file->Messages.empty());
    EXPECT_EQ(l.file->FretsCount, 0);
    EXPECT_EQ(l.file->StarredCount, 0);
    EXPECT_TRUE(l.file->SameTimeDropped.empty());
    // Whichever difficulty was read, the counts of every one come along.
    for (const SongDifficulty other : ALL_SONG_DIFFICULTIES)
        EXPECT_EQ(l.file->LineNotesAtShift(OctaveShiftFor(other)), 5) << DifficultyName(other);
    for (const int nowhere : {-3, -2, 3, 4, 1000, -1000}) EXPECT_EQ(l.file->LineNotesAtShift(nowhere), 0) << nowhere;
}

INSTANTIATE_TEST_SUITE_P(Table, CommunityDifficulty, testing::ValuesIn(ALL_SONG_DIFFICULTIES),
                         [](const auto& info) { return std::string(DifficultyName(info.param)); });

TEST(CommunityChart, TheShiftOfEachDifficultyBringsItsLowestLaneToTheFirstLine) {
    for (const SongDifficulty d : ALL_SONG_DIFFICULTIES)
        EXPECT_EQ(LANE_BASE[int(d)] + 12 * OctaveShiftFor(d), TMidiFile::NOTE_LINE_FIRST) << DifficultyName(d);
}

// Velocities the game's own charts give meaning to (chain members, chain
// heads, starred notes) and numbers the game has items for (frets, messages,
// bonuses, flashes) mean nothing in a player's chart.
struct UnusedCase {
    int number;    // as written, hard difficulty
    int velocity;
    int kept;      // 1 when it is a line note
};

class CommunityUnused : public testing::TestWithParam<UnusedCase> {};

TEST_P(CommunityUnused, OnlyLineNotesSurviveAndAllAsPlainSingleNotes) {
    const UnusedCase& c = GetParam();
    CommunityChart chart;
    song_test::Part& guitar = chart.AddPart("PART GUITAR");
    guitar.notes.push_back({480, c.number, 60, c.velocity});
    guitar.notes.push_back({960, 86, 60, c.velocity});  // a neighbour a chain could join
    Loaded l = LoadCommunity(chart.Build(), SongDifficulty::Hard);
    ASSERT_EQ(l.result, 0) << l.file->Error;
    ASSERT_EQ(l.file->notes.size(), size_t(1 + c.kept));
    for (const MidiNotePtr& n : l.file->notes) {
        EXPECT_GE(n->note, TMidiFile::NOTE_LINE_FIRST);
        EXPECT_LE(n->note, TMidiFile::NOTE_LINE_LAST);
        EXPECT_EQ(n->single, 1);
        EXPECT_EQ(n->StartLine, 0);
        EXPECT_EQ(n->Starred, 0);
        EXPECT_EQ(n->next_, nullptr);
        EXPECT_EQ(n->Length, 0);
    }
    EXPECT_TRUE(l.file->Messages.empty());
    EXPECT_EQ(l.file->StarredCount, 0);
    EXPECT_EQ(l.file->FretsCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, CommunityUnused,
                         testing::Values(UnusedCase{84, 20, 1}, UnusedCase{85, 45, 1}, UnusedCase{88, 127, 1},
                                         UnusedCase{87, 100, 1}, UnusedCase{89, 100, 0}, UnusedCase{90, 3, 0},
                                         UnusedCase{91, 100, 0}, UnusedCase{92, 80, 0}, UnusedCase{83, 100, 0},
                                         UnusedCase{song_test::STAR_POWER, 100, 0},
                                         UnusedCase{song_test::SOLO_MARKER, 100, 0}, UnusedCase{72, 100, 0},
                                         UnusedCase{96, 100, 0}));

TEST(CommunityChart, TheSameBytesReadAsTheGamesOwnChartStillHaveTheirItems) {
    // The mode is what drops them, not the bytes.
    CommunityChart chart;
    song_test::Part& guitar = chart.AddPart("PART GUITAR");
    guitar.notes = {{480, 89, 60, 100}, {960, 91, 60, 100}, {1440, 84, 60, 127}};
    TMidiFile file;
    file.Log = nullptr;
    StreamPtr stream = OpenMemory(chart.Build(), "notes.mid");
    ASSERT_EQ(file.Load(*stream, 0), 0) << file.Error;
    EXPECT_EQ(file.notes.size(), 3u);
    EXPECT_EQ(file.FretsCount, 1);
    EXPECT_EQ(file.StarredCount, 1);
}

// --- the sustain rule ----------------------------------------------------------

struct SustainCase {
    uint16_t division;
    std::vector<std::pair<int64_t, uint32_t>> tempos;
    int64_t startTick;
    int64_t lengthTicks;
    int startMs;
    int length30;  // 0 = a short note
};

void PrintTo(const SustainCase& c, std::ostream* os) {
    *os << "division " << c.division << ", " << c.tempos.size() << " tempos, note at tick " << c.startTick
        << " held " << c.lengthTicks << " ticks";
}

class CommunitySustain : public testing::TestWithParam<std::tuple<SustainCase, bool>> {};

TEST_P(CommunitySustain, ANoteIsLongOnlyWhenHeldMoreTicksThanAQuarterNoteAndHoldsThroughTheTempoMap) {
    const auto& [c, zeroVelocityOffs] = GetParam();
    CommunityChart chart;
    chart.Division = c.division;
    chart.Tempos = c.tempos;
    chart.ZeroVelocityOffs = zeroVelocityOffs;
    chart.AddPart("PART GUITAR").notes.push_back({c.startTick, 86, c.lengthTicks, 60});
    Loaded l = LoadCommunity(chart.Build(), SongDifficulty::Hard);
    ASSERT_EQ(l.result, 0) << l.file->Error;
    ASSERT_EQ(l.file->notes.size(), 1u);
    EXPECT_EQ(l.file->notes[0]->StartTime, c.startMs);
    EXPECT_EQ(l.file->notes[0]->Length, c.length30);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommunitySustain,
    testing::Combine(
        testing::Values(
            // 120 beats a minute: a quarter note is 480 ticks, 500 ms.
            SustainCase{480, {{0, 500000}}, 960, 481, 1000, 16},  // 501 ms
            SustainCase{480, {{0, 500000}}, 960, 480, 1000, 0},   // exactly a quarter
            SustainCase{480, {{0, 500000}}, 960, 479, 1000, 0},
            // 200 beats a minute: 300 ms a quarter.
            SustainCase{480, {{0, 300000}}, 480, 481, 300, 10},  // 300.6 ms
            SustainCase{480, {{0, 300000}}, 480, 479, 300, 0},
            SustainCase{192, {{0, 300000}}, 192, 193, 300, 10},
            // The hold follows the tempo in force, not the last one: the
            // note starts in 60 beats a minute (1000 ms a quarter)...
            SustainCase{480, {{0, 1000000}, {4800, 250000}}, 960, 481, 2000, 33},
            SustainCase{480, {{0, 1000000}, {4800, 250000}}, 960, 479, 2000, 0},
            // ...or after a change to 240 beats a minute (250 ms a quarter).
            SustainCase{480, {{0, 1000000}, {960, 250000}}, 1440, 481, 2250, 8},
            SustainCase{480, {{0, 1000000}, {960, 250000}}, 1440, 479, 2250, 0},
            // Held across a change: the ticks decide, not the time. 240
            // ticks at 250 ms and 61 at 1000 ms a quarter last 252 ms, more
            // than the quarter at its start, yet less than a quarter's ticks.
            SustainCase{480, {{0, 250000}, {720, 1000000}}, 480, 300, 250, 0},
            SustainCase{480, {{0, 250000}, {720, 1000000}}, 480, 301, 250, 0},
            // 240 ticks at 250 ms and 241 at 1000 ms a quarter: 627 ms.
            SustainCase{480, {{0, 250000}, {720, 1000000}}, 480, 481, 250, 20},
            // No tempo event at all: 500 ms a quarter.
            SustainCase{480, {}, 480, 481, 500, 16}),
        testing::Bool()));

TEST(CommunityChart, NotesFollowEveryTempoChangeOfTheSong) {
    CommunityChart chart;
    // 1000 ms a quarter for two quarters, then 250 ms, then 500 ms.
    chart.Tempos = {{0, 1000000}, {960, 250000}, {1920, 500000}};
    chart.AddPart("PART GUITAR").notes = {{480, 84, 60}, {960, 85, 60}, {1440, 86, 60}, {2400, 87, 60}};
    Loaded l = LoadCommunity(chart.Build(), SongDifficulty::Hard);
    ASSERT_EQ(l.result, 0) << l.file->Error;
    const std::vector<std::pair<int, int>> expected = {{84, 1000}, {85, 2000}, {86, 2250}, {87, 3000}};
    EXPECT_EQ(NumbersAndTimes(*l.file), expected);
}

// --- the song's delay ------------------------------------------------------------

struct DelayCase {
    int delayMs;
    std::vector<int> times;  // of the notes at 0, 100 and 1000 ms
    int early;               // dropped before the song starts
};

class CommunityDelay : public testing::TestWithParam<DelayCase> {};

TEST_P(CommunityDelay, MovesEveryNoteAndDropsWhatWouldComeBeforeTheSong) {
    const DelayCase& c = GetParam();
    CommunityChart chart;
    chart.Division = 1000;
    chart.Tempos = {{0, 1000000}};  // a tick is a millisecond
    chart.AddPart("PART GUITAR").notes = {{0, 84, 30}, {100, 85, 30}, {1000, 86, 30}};
    Loaded l = LoadCommunity(chart.Build(), SongDifficulty::Hard, c.delayMs);
    ASSERT_EQ(l.result, 0) << l.file->Error;
    std::vector<int> times;
    for (const MidiNotePtr& n : l.file->notes) times.push_back(n->StartTime);
    EXPECT_EQ(times, c.times);
    EXPECT_EQ(l.file->EarlyDropped, c.early);
    EXPECT_EQ(l.file->LineNotesAtShift(OctaveShiftFor(SongDifficulty::Hard)), int(c.times.size()));
    if (!l.file->notes.empty()) {
        EXPECT_EQ(l.file->notes.back()->note, 86);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CommunityDelay,
                         testing::Values(DelayCase{0, {0, 100, 1000}, 0}, DelayCase{250, {250, 350, 1250}, 0},
                                         DelayCase{-100, {0, 900}, 1}, DelayCase{-101, {899}, 2},
                                         DelayCase{-5000, {}, 3}));

TEST(CommunityChart, TheDelayDoesNotTouchTheGamesOwnCharts) {
    midi_test::Chart chart;
    chart.Note(500, 84, 70);
    TMidiFile file;
    file.Log = nullptr;
    file.DelayMs = 300;
    StreamPtr stream = OpenMemory(chart.Build(), "notes.mid");
    ASSERT_EQ(file.Load(*stream, 0), 0);
    ASSERT_EQ(file.notes.size(), 1u);
    EXPECT_EQ(file.notes[0]->StartTime, 500);
}

// --- parts and chords -----------------------------------------------------------

struct PartCase {
    std::vector<std::string> names;  // one part each, in track order
    std::vector<int> expectedTimes;  // part i holds one note at (i + 1) × 500 ms
};

class CommunityParts : public testing::TestWithParam<PartCase> {};

TEST_P(CommunityParts, OnlyTheGuitarPartIsReadWhenTheChartNamesOne) {
    const PartCase& c = GetParam();
    CommunityChart chart;
    for (size_t i = 0; i < c.names.size(); ++i)
        chart.AddPart(c.names[i]).notes.push_back({int64_t(i + 1) * 480, 96 + int(i % 5), 60});
    Loaded l = LoadCommunity(chart.Build(), SongDifficulty::Expert);
    ASSERT_EQ(l.result, 0) << l.file->Error;
    std::vector<int> times;
    for (const MidiNotePtr& n : l.file->notes) times.push_back(n->StartTime);
    EXPECT_EQ(times, c.expectedTimes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommunityParts,
    testing::Values(PartCase{{"PART DRUMS", "PART GUITAR", "PART BASS"}, {1000}},
                    PartCase{{"PART VOCALS", "part guitar"}, {1000}},
                    // No part is named the guitar's: every part counts.
                    PartCase{{"T1 GEMS", "PART DRUMS"}, {500, 1000}},
                    PartCase{{"", ""}, {500, 1000}},  // no names: the chart is one part
                    PartCase{{"PART GUITAR COOP", "PART RHYTHM"}, {500, 1000}}));

TEST(CommunityChart, OnlyTheGuitarsOwnFirstNoteOffEndsItsNote) {
    // The first note is held two quarter notes and ended twice; the second is
    // never ended. Note-offs of the same numbers in the drums part, read
    // after the guitar's, must neither shorten, stretch nor end them.
    midi_test::Track tempo, guitar, drums;
    tempo.Tempo(0, 500000).End();
    guitar.Meta(0, 0x03, "PART GUITAR").On(480, 96, 100).Off(960, 96).Off(500, 96).On(0, 97, 100).End();
    drums.Meta(0, 0x03, "PART DRUMS").Off(600, 96).Off(3000, 97).End();
    Loaded l = LoadCommunity(midi_test::File(480, {tempo, guitar, drums}), SongDifficulty::Expert);
    ASSERT_EQ(l.result, 0) << l.file->Error;
    ASSERT_EQ(l.file->notes.size(), 2u);
    EXPECT_EQ(l.file->notes[0]->Length, 33);  // 1000 ms
    EXPECT_EQ(l.file->notes[1]->StartTime, 2021);  // 2020.83 ms, to the nearest
    EXPECT_EQ(l.file->notes[1]->Length, 0);
}

TEST(CommunityChart, OfAChordTheLowestLaneIsKept) {
    CommunityChart chart;
    // Written highest first; the game shows one note at a time.
    chart.AddPart("PART GUITAR").notes = {{480, 88, 60}, {480, 86, 60}, {480, 87, 60}, {960, 85, 60}};
    Loaded l = LoadCommunity(chart.Build(), SongDifficulty::Hard);
    ASSERT_EQ(l.result, 0) << l.file->Error;
    const std::vector<std::pair<int, int>> expected = {{86, 500}, {85, 1000}};
    EXPECT_EQ(NumbersAndTimes(*l.file), expected);
    ASSERT_EQ(l.file->SameTimeDropped.size(), 2u);
    EXPECT_EQ(l.file->SameTimeDropped[0]->note, 87);
    EXPECT_EQ(l.file->SameTimeDropped[1]->note, 88);
}

TEST(CommunityChart, ADamagedChartIsRefusedWithItsName) {
    Bytes bytes = song_test::FullChart().Build();
    bytes.resize(bytes.size() / 2);
    Loaded l = LoadCommunity(bytes, SongDifficulty::Hard);
    EXPECT_EQ(l.result, -1);
    EXPECT_EQ(l.file->Error.rfind("songs/test/notes.mid: ", 0), 0u) << l.file->Error;
    EXPECT_TRUE(l.file->notes.empty());
}

TEST(CommunityChart, LoadingAgainStartsFromNothing) {
    // A reader reused for another difficulty keeps nothing of the last one.
    TMidiFile file;
    file.Log = nullptr;
    file.CommunityChart = true;
    const Bytes bytes = song_test::FullChart().Build();
    for (const SongDifficulty d : {SongDifficulty::Expert, SongDifficulty::Easy}) {
        StreamPtr stream = OpenMemory(bytes, "notes.mid");
        ASSERT_EQ(file.Load(*stream, OctaveShiftFor(d)), 0) << file.Error;
        ASSERT_EQ(file.notes.size(), 5u);
        EXPECT_EQ(file.notes[0]->StartTime, 2000 + int(d) * 4000);
    }
}

}  // namespace
