// A player's text chart (notes.chart) read and played by the one rule both
// chart formats share.
#include <gtest/gtest.h>

#include <limits>

#include <functional>
#include <string>
#include <vector>

#include "game/OwnChart.h"
#include "game/SongDifficulty.h"
#include "game/SongFolderWriter.h"
#include "game/TChartText.h"
#include "game/TMidiFile.h"
#include "media/TStream.h"

using song_test::Bytes;
using song_test::TextChart;

namespace {

// Every read uses this path, and the damaged-chart tests check that the error begins with it.
const char* const kName = "songs/x/notes.chart";

PlayedChart PlayText(const Bytes& bytes, SongDifficulty difficulty, int delayMs, std::string* error = nullptr) {
    TChartText chart;
    // On a failed read the error goes to the caller and fails the test without stopping it. The
    // empty PlayedChart that comes back then fails the comparison of notes too.
    if (!chart.Read(bytes, kName)) {
        if (error) *error = chart.Error();
        ADD_FAILURE() << chart.Error();
        return {};
    }
    // The delay is applied here by the shared rule, not by the reader.
    return OwnChart::Play(chart.Ticks(), difficulty, delayMs);
}

// --- what plays ----------------------------------------------------------------

// 120 beats a minute unless a case says otherwise; at the default resolution
// of 192 a quarter note is 192 ticks, 500 ms.
struct PlayCase {
    const char* name;
    std::function<void(TextChart&)> write;
    int delayMs;
    std::vector<PlayedNote> expected;  // hard
};

class ChartTextPlay : public testing::TestWithParam<PlayCase> {};

TEST_P(ChartTextPlay, PlaysWhatTheRuleSays) {
    const PlayCase& c = GetParam();
    TextChart chart;
    // The base chart has Hard notes at ticks 192 and 384, on lanes 0 and 4. A row's write can
    // change them or add to them.
    chart.Notes[2] = {{192, 0, 0}, {384, 4, 0}};
    c.write(chart);
    EXPECT_EQ(PlayText(chart.Build(), SongDifficulty::Hard, c.delayMs).notes, c.expected);
}

// Fields are start ms, line and hold ms. Lane n plays on line n + 1, and 192 ticks are 500 ms.
const std::vector<PlayedNote> kPlain = {{500, 1, 0}, {1000, 5, 0}};

INSTANTIATE_TEST_SUITE_P(
    Table, ChartTextPlay,
    testing::Values(
        PlayCase{"Plain", [](TextChart&) {}, 0, kPlain},
        PlayCase{"WindowsLineEndsAndAByteOrderMark",
                 [](TextChart& c) {
                     c.Crlf = true;
                     c.Bom = true;
                 },
                 0, kPlain},
        PlayCase{"UnknownSectionsAndLinesPassedOver",
                 [](TextChart& c) {
                     // These lines use letters or lanes the rule does not play, so the result
                     // still matches kPlain. The extra blocks are not the Hard block.
                     c.ExtraLines = {"  192 = S 2 384", "  100 = E solo", "\tnothing the format knows", "",
                                     "  192 = N 5 0", "  384 = N 6 0"};
                     c.ExtraBlocks = "[ExpertDrums]\n{\n  96 = N 0 0\n}\n[Strange]\n{\n what = ever\n}\n";
                 },
                 0, kPlain},
        PlayCase{"TempoChanges",
                 [](TextChart& c) {
                     // Tick 384 is 1000 ms at 120 beats a minute. Tick 576 is 192 more ticks at
                     // 240 beats a minute, adding 250 ms, for 1250 ms.
                     c.Tempos = {{0, 120000}, {384, 240000}};
                     c.Notes[2] = {{384, 1, 0}, {576, 2, 0}};
                 },
                 0, {{1000, 2, 0}, {1250, 3, 0}}},
        PlayCase{"120BeatsAMinuteBeforeTheFirstTempo",
                 [](TextChart& c) {
                     // Before tick 384 the chart runs at 120 beats a minute. Tick 576 is then 1000
                     // ms plus one quarter at 60 beats a minute, 1000 ms more, for 2000 ms.
                     c.Tempos = {{384, 60000}};
                     c.Notes[2] = {{192, 0, 0}, {576, 0, 0}};
                 },
                 0, {{500, 1, 0}, {2000, 1, 0}}},
        PlayCase{"ResolutionAndRounding",
                 [](TextChart& c) {
                     c.Resolution = 480;
                     c.Tempos = {{0, 140000}};  // 3000/7 ms a quarter
                     // Tick 1 is about 0.89 ms, which rounds to 1. Tick 480 is about 428.6 ms,
                     // which rounds to 429. The 481 ticks held are one past a quarter, so the note
                     // is long, and they last about 429.5 ms, a hold of 429.
                     c.Notes[2] = {{1, 0, 0}, {480, 1, 481}};
                 },
                 0, {{1, 1, 0}, {429, 2, 429}}},
        PlayCase{"OffsetLater", [](TextChart& c) { c.Offset = "0.25"; }, 0, {{750, 1, 0}, {1250, 5, 0}}},
        PlayCase{"OffsetEarlierDropsWhatComesBeforeTheStart", [](TextChart& c) { c.Offset = "-0.6"; }, 0,
                 {{400, 5, 0}}},
        PlayCase{"OffsetAndDelayAdd", [](TextChart& c) { c.Offset = "-0.2"; }, 300, {{600, 1, 0}, {1100, 5, 0}}},
        PlayCase{"ChordPlaysItsLowestLaneWithItsEnd",
                 [](TextChart& c) { c.Notes[2] = {{192, 3, 0}, {192, 1, 400}, {192, 2, 0}, {384, 0, 0}}; }, 0,
                 {{500, 2, 1042}, {1000, 1, 0}}},
        PlayCase{"OpenNoteOnTheMiddleLine", [](TextChart& c) { c.Notes[2] = {{192, 7, 0}, {384, 7, 500}}; }, 0,
                 {{500, 3, 0}, {1000, 3, 1302}}},
        PlayCase{"LongOnlyPastAQuarterNote",
                 [](TextChart& c) { c.Notes[2] = {{192, 0, 191}, {576, 0, 192}, {960, 0, 193}}; }, 0,
                 {{500, 1, 0}, {1500, 1, 0}, {2500, 1, 503}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartText, EachDifficultyReadsItsOwnBlock) {
    TextChart chart;
    // Block d holds a single note at 192(d + 1) on lane d. Each difficulty must find only its own
    // note, at 500(d + 1) ms on line d + 1.
    for (int d = 0; d < 4; ++d) chart.Notes[d] = {{192 * (d + 1), d, 0}};
    for (const SongDifficulty d : ALL_SONG_DIFFICULTIES) {
        const std::vector<PlayedNote> expected = {{500 * (int(d) + 1), int(d) + 1, 0}};
        EXPECT_EQ(PlayText(chart.Build(), d, 0).notes, expected) << DifficultyName(d);
    }
}

TEST(ChartText, KeepsTheSongsNamesAndItsSections) {
    TextChart text;
    text.Name = "Caf\xc3\xa9 Night";
    text.Artist = "The Lanes";
    text.Offset = "0.5";
    text.Tempos = {{0, 120000}, {384, 60000}};
    text.Sections = {{0, "Intro"}, {576, "Verse 1"}};
    text.ExtraBlocks = "[Song]\n{\n  Album = \"Roads\"\n  Genre = \"rock\"\n  Year = \", 2019\"\n  Charter = \"someone\"\n}\n";
    TChartText chart;
    ASSERT_TRUE(chart.Read(text.Build(), kName)) << chart.Error();
    EXPECT_EQ(chart.Name, "Caf\xc3\xa9 Night");
    EXPECT_EQ(chart.Artist, "The Lanes");
    EXPECT_EQ(chart.Album, "Roads");
    EXPECT_EQ(chart.Genre, "rock");
    EXPECT_EQ(chart.Year, "2019");  // without the comma charts often put before it
    EXPECT_EQ(chart.Charter, "someone");
    // No resolution was written, so the default of 192 holds.
    EXPECT_EQ(chart.Resolution, 192);
    EXPECT_DOUBLE_EQ(chart.OffsetSeconds, 0.5);
    ASSERT_EQ(chart.Sections.size(), 2u);
    EXPECT_EQ(chart.Sections[0].name, "Intro");
    // Section times include the Offset: the intro at tick 0 comes out at 500 ms.
    EXPECT_EQ(chart.Sections[0].ms, 500);
    EXPECT_EQ(chart.Sections[1].name, "Verse 1");
    EXPECT_EQ(chart.Sections[1].tick, 576);
    // Tick 576 is 384 ticks at 120 beats a minute (1000 ms), plus 192 ticks at 60 beats a minute
    // (1000 ms), plus the 500 ms offset.
    EXPECT_EQ(chart.Sections[1].ms, 500 + 1000 + 1000);
    const OwnChartTicks ticks = chart.Ticks();
    EXPECT_EQ(ticks.title, chart.Name);
    EXPECT_EQ(ticks.artist, chart.Artist);
}

// --- damaged charts ----------------------------------------------------------------

struct DamagedCase {
    const char* name;
    std::string text;
    const char* problem;  // part of the reason
};

class ChartTextDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(ChartTextDamaged, IsRefusedWithItsNameAndKeepsNothing) {
    const DamagedCase& c = GetParam();
    TChartText chart;
    EXPECT_FALSE(chart.Read(Bytes(c.text.begin(), c.text.end()), kName));
    // rfind from position 0 matches only at the start, so this checks that the error begins with
    // the chart's path.
    EXPECT_EQ(chart.Error().rfind(std::string(kName) + ": ", 0), 0u) << chart.Error();
    EXPECT_NE(chart.Error().find(c.problem), std::string::npos) << chart.Error();
    // A refused chart must keep no notes of any difficulty, not even those read before the fault.
    for (const auto& notes : chart.Notes) EXPECT_TRUE(notes.empty());
}

std::string Block(const std::string& name, const std::string& lines) { return "[" + name + "]\n{\n" + lines + "}\n"; }

std::string ManyNotes(size_t count) {
    std::string lines;
    // Puts one lane-0 note on each tick from 0 to count − 1 in the Expert block.
    for (size_t i = 0; i < count; ++i) lines += std::to_string(i) + " = N 0 0\n";
    return Block("ExpertSingle", lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChartTextDamaged,
    testing::Values(
        DamagedCase{"NotAChart", "just some words\nand more\n", "no [section]"},
        DamagedCase{"Empty", "", "no [section]"},
        DamagedCase{"ZeroBytes", std::string("[Song]\n{\n\0\n}\n", 13), "zero bytes"},
        DamagedCase{"CutShort", "[Song]\n{\n  Resolution = 192\n", "closing }"},
        DamagedCase{"NextSectionBeforeTheClose", "[Song]\n{\n[SyncTrack]\n{\n}\n", "line 3"},
        DamagedCase{"TickNotANumber", Block("HardSingle", "  x12 = N 0 0\n"), "line 3: the tick \"x12\""},
        DamagedCase{"NegativeTick", Block("HardSingle", "  -5 = N 0 0\n"), "line 3"},
        DamagedCase{"NoteWithoutLength", Block("HardSingle", "  5 = N 0\n"), "line 3"},
        DamagedCase{"NegativeLength", Block("HardSingle", "  5 = N 1 -20\n"), "line 3"},
        DamagedCase{"ZeroResolution", Block("Song", "  Resolution = 0\n"), "Resolution"},
        DamagedCase{"OffsetNotANumber", Block("Song", "  Offset = soon\n"), "Offset"},
        DamagedCase{"ZeroTempo", Block("SyncTrack", "  0 = B 0\n"), "line 3"},
        DamagedCase{"HugeTick", Block("ExpertSingle", "  99999999999999999999999 = N 0 0\n"), "line 3"},
        DamagedCase{"TooManyNotes", ManyNotes(TChartText::MAX_NOTES + 1), "more than 200000 notes in [ExpertSingle]"},
        DamagedCase{"TooBig", std::string(size_t(TChartText::MAX_BYTES) + 1, ' '), "too big"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- one rule for both formats ---------------------------------------------------

// Chords written highest first, lengths around a quarter note, tempo changes
// mid-note, a note on every lane of every difficulty.
song_test::CommunityChart Music() {
    song_test::CommunityChart chart;
    // These tempos are in microseconds a quarter, in the MIDI style. AsTextChart must carry them
    // over to the text chart.
    chart.Tempos = {{0, 500000}, {1000, 300000}, {2500, 1000000}, {4000, 250000}};
    song_test::Part& guitar = chart.AddPart("PART GUITAR");
    for (int d = 0; d < 4; ++d) {
        const int base = song_test::LANE_BASE[d];
        for (int lane = 0; lane < 5; ++lane)
            guitar.notes.push_back({int64_t(lane) * 333 + d * 7, base + lane, 479 + lane});
        // At tick 2000 lane 1 is lowest, so it plays with its 481-tick hold while lane 3 is
        // dropped. Lane 4, one tick later, is a note of its own.
        guitar.notes.push_back({2000, base + 3, 900});
        guitar.notes.push_back({2000, base + 1, 481});
        guitar.notes.push_back({2000 + 1, base + 4, 0});
        // This hold runs over the tempo change at tick 4000.
        guitar.notes.push_back({3900, base + 2, 2000});
    }
    // The guitar part is named, so this drums note must not show up in either format.
    chart.AddPart("PART DRUMS").notes.push_back({100, 96, 10});
    return chart;
}

// A hold whose end lies past the last millisecond a song can have is kept to
// the longest there is; taken from a start before the song (a note then left
// out), the difference must not overflow either, which the sanitizer build
// of this test catches.
TEST(OwnChartRule, AHoldPastTheLastMillisecondStaysALongHold) {
    song_test::TextChart text;
    // Block index 3 is Expert. The note is one tick past the rounding of a small start, held far
    // beyond any int32 millisecond.
    text.Notes[3] = {{7, 1, 1099511627776}};  // ends billions of milliseconds on
    const PlayedChart kept = PlayText(text.Build(), SongDifficulty::Expert, 0);
    ASSERT_EQ(kept.notes.size(), 1u);
    // The hold is cut so that the start plus the hold reaches exactly INT32_MAX.
    EXPECT_EQ(kept.notes[0].holdMs, std::numeric_limits<int32_t>::max() - kept.notes[0].startMs);
    // Tick 7 is about 18 ms, so a delay of -1462 puts the note before the song and it is counted
    // as dropped early.
    const PlayedChart early = PlayText(text.Build(), SongDifficulty::Expert, -1462);
    EXPECT_TRUE(early.notes.empty());
    EXPECT_EQ(early.earlyDropped, 1);
}

TEST(OwnChartRule, TheSameMusicInBothFormatsPlaysTheSameNotes) {
    const song_test::CommunityChart midi = Music();
    TMidiFile file;
    file.Log = nullptr;
    file.CommunityChart = true;
    StreamPtr stream = OpenMemory(midi.Build(), "notes.mid");
    // The shift is 0 and no DelayMs is set, because only file.Ticks is compared here. Play applies
    // each difficulty and delay to it.
    ASSERT_EQ(file.Load(*stream, 0), 0) << file.Error;
    TChartText text;
    ASSERT_TRUE(text.Read(song_test::AsTextChart(midi).Build(), kName)) << text.Error();
    for (const SongDifficulty d : ALL_SONG_DIFFICULTIES) {
        for (const int delay : {0, 137, -800}) {
            const PlayedChart fromMidi = OwnChart::Play(file.Ticks, d, delay);
            const PlayedChart fromText = OwnChart::Play(text.Ticks(), d, delay);
            EXPECT_EQ(fromMidi.notes, fromText.notes) << DifficultyName(d) << " delay " << delay;
            EXPECT_EQ(fromMidi.earlyDropped, fromText.earlyDropped);
            // Every lane, the chord's lowest and the note a tick after it.
            EXPECT_EQ(fromMidi.notes.size() + size_t(fromMidi.earlyDropped), 8u);
        }
    }
}

TEST(OwnChartRule, TheHighwayGetsExactlyTheRulesNotes) {
    const song_test::CommunityChart midi = Music();
    TMidiFile file;
    file.Log = nullptr;
    file.CommunityChart = true;
    // The same 40 ms goes to the loader and to Play, so both should place the notes alike.
    file.DelayMs = 40;
    StreamPtr stream = OpenMemory(midi.Build(), "notes.mid");
    ASSERT_EQ(file.Load(*stream, OctaveShiftFor(SongDifficulty::Medium)), 0) << file.Error;
    const PlayedChart played = OwnChart::Play(file.Ticks, SongDifficulty::Medium, 40);
    ASSERT_EQ(file.notes.size(), played.notes.size());
    for (size_t i = 0; i < played.notes.size(); ++i) {
        EXPECT_EQ(file.notes[i]->StartTime, played.notes[i].startMs);
        EXPECT_EQ(file.notes[i]->note, TMidiFile::NOTE_LINE_FIRST + played.notes[i].line - 1);
        // Length counts whole 30 ms steps, with the remainder dropped: a hold of 501 ms gives 16.
        EXPECT_EQ(file.notes[i]->Length, played.notes[i].holdMs / 30);
    }
}

}  // namespace
