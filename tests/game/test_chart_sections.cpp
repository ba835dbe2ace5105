// A song's sections as every chart marks them: players' MIDI text events,
// players' text charts, and the names a player reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/ChartSections.h"
#include "game/MidiBuilder.h"
#include "game/OwnChart.h"
#include "game/SongDifficulty.h"
#include "game/SongFolderWriter.h"
#include "game/TMidiFile.h"
#include "game/Utf8Text.h"
#include "media/TStream.h"

namespace fs = std::filesystem;
using midi_test::Bytes;
using midi_test::Track;

// Lets googletest print a failing ChartSection comparison as its milliseconds followed by the
// quoted name, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ChartSection& s) { return out << s.ms << " \"" << s.name << "\""; }

namespace {

// --- names -------------------------------------------------------------------

struct NameCase {
    // A short label for the row; the name generator below also turns it into the test's name.
    const char* why;
    std::string text;                  // as a MIDI text event holds it
    std::optional<std::string> name;   // nothing: no section
};

// Each row gives one MIDI text event and the name it should give, or no name at all.
class SectionName : public testing::TestWithParam<NameCase> {};

TEST_P(SectionName, IsUnwrappedAndCleaned) {
    const std::optional<std::string> name = ChartSections::FromMidiText(GetParam().text);
    EXPECT_EQ(name, GetParam().name);
    // The checks below run only when a name was found. Any such name must be valid UTF-8 and fit
    // the byte cap, even when the input had Latin-1 bytes or was too long; the overlong rows
    // expect a cut at 40 bytes.
    if (name) {
        EXPECT_TRUE(IsValidUtf8(*name));
        EXPECT_LE(name->size(), ChartSections::MAX_NAME_BYTES);
    }
}

// Worked cut: 39 'a' plus the two bytes of é makes 41 bytes, so byte 40 is the first half of é and
// the whole character goes. In the next row byte 40 is a space, and trimming leaves the same 39
// 'a'.
INSTANTIATE_TEST_SUITE_P(
    Table, SectionName,
    testing::Values(
        NameCase{"section", "[section Chorus 2]", "Chorus 2"},
        NameCase{"practice mark", "[prc_verse_1]", "verse 1"},
        NameCase{"either case, spaces trimmed", "[SECTION   Guitar Solo  ]", "Guitar Solo"},
        NameCase{"no closing bracket", "[section Bridge", "Bridge"},
        NameCase{"tab and line end", "[section a\tb\r\n]", "a b"},
        NameCase{"Latin-1 bytes", "[section \xE9t\xE9]", "\xC3\xA9t\xC3\xA9"},
        NameCase{"overlong", "[section " + std::string(100, 'x') + "]", std::string(40, 'x')},
        // The 40th byte falls inside a two-byte character: it goes whole.
        NameCase{"cut on a character", "[section " + std::string(39, 'a') + "\xC3\xA9" + "]", std::string(39, 'a')},
        NameCase{"space before the cut", "[section " + std::string(39, 'a') + " bcd]", std::string(39, 'a')},
        NameCase{"empty", "[section ]", std::nullopt},
        NameCase{"underscores only", "[prc___]", std::nullopt},
        NameCase{"stage direction", "[lighting (blackout)]", std::nullopt},
        NameCase{"lyric", "section Chorus", std::nullopt},
        NameCase{"no space after the word", "[sectionChorus]", std::nullopt}),
    [](const auto& info) {
        // googletest accepts only letters, digits and underscores in a test name, so every other
        // character of the label becomes '_'.
        std::string name = info.param.why;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

struct TidyCase {
    const char* name;
    std::vector<ChartSection> marks;
    std::vector<ChartSection> expected;
};

class SectionTidy : public testing::TestWithParam<TidyCase> {};

// Tidy takes the raw marks of a chart and returns the list the player sees.
TEST_P(SectionTidy, OrdersCleansAndPlacesThem) { EXPECT_EQ(ChartSections::Tidy(GetParam().marks), GetParam().expected); }

// Marks at one time keep the order they were written in, so the sort must be stable. Underscores
// count as spaces, and marks left blank are dropped. Of the marks before 0 ms, only the last moves
// to 0, and only when no mark already sits at 0.
INSTANTIATE_TEST_SUITE_P(
    Table, SectionTidy,
    testing::Values(
        TidyCase{"InTimeOrderKeepingTheWrittenOrderOfOneTime",
                 {{5000, "b"}, {0, "a"}, {5000, "c"}},
                 {{0, "a"}, {5000, "b"}, {5000, "c"}}},
        TidyCase{"EmptyNamesDropped", {{0, "  "}, {10, "__"}, {20, "x_y"}}, {{20, "x y"}}},
        TidyCase{"TheLastBeforeTheStartMovesToIt",
                 {{-900, "Intro"}, {-400, "Count"}, {2000, "Verse"}},
                 {{0, "Count"}, {2000, "Verse"}}},
        TidyCase{"OneAtTheStartWinsOverThoseBefore", {{-400, "Intro"}, {0, "Verse"}}, {{0, "Verse"}}},
        TidyCase{"NoneIsNone", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartSections, OfThousandsOfMarksTheFirstAreKept) {
    std::vector<ChartSection> marks;
    // The body sees i from 4999 down to 0, so the marks come latest first (49990 ms first). Tidy
    // must therefore sort before it cuts, or it would keep the latest marks.
    for (int i = 5000; i-- > 0;) marks.push_back({i * 10, "m" + std::to_string(i)});
    const std::vector<ChartSection> kept = ChartSections::Tidy(marks);
    // The kept list runs from m0 to m199 at 10 ms steps, so the cap keeps the earliest marks, not
    // the first ones written.
    ASSERT_EQ(kept.size(), ChartSections::MAX_SECTIONS);
    EXPECT_EQ(kept.front(), (ChartSection{0, "m0"}));
    EXPECT_EQ(kept.back(), (ChartSection{1990, "m199"}));
}

// --- players' MIDI charts -------------------------------------------------------

// 480 ticks a quarter at 500 000 µs until tick 960 (1000 ms), then 250 000 µs.
// The events track marks Intro at 0, a verse at tick 1920 (1500 ms), a
// chorus as a marker event at tick 2880 (2000 ms); a lyric and another
// part's stage direction are no sections.
Bytes PlayersChart() {
    Track tempo;
    tempo.Meta(0, 0x03, "tempo").Tempo(0, 500000).Tempo(960, 250000).End();
    Track guitar;
    // This text event sits on a named part track while an EVENTS track exists, and the expected
    // lists leave it out.
    guitar.Meta(0, 0x03, "PART GUITAR").Meta(0, 0x01, "[section Not here]").On(1920, 84, 100).Off(120, 84).End();
    Track events;
    // Meta times are deltas. The verse is at tick 1920: 960 ticks at 500 ms a quarter make 1000
    // ms, and 960 more at 250 ms make 500 ms, for 1500 ms. The marker follows 960 ticks later, at
    // 2880, which is 2000 ms.
    events.Meta(0, 0x03, "EVENTS")
        .Meta(0, 0x01, "[section Intro]")
        .Meta(1920, 0x01, "[prc_verse_1]")
        .Meta(0, 0x05, "la la")
        .Meta(960, 0x06, "[section Chorus 1]")
        .Meta(960, 0x01, "[end]")
        .End();
    return midi_test::File(480, {tempo, guitar, events});
}

TMidiFile LoadPlayers(const Bytes& bytes, int delayMs, int* result = nullptr) {
    TMidiFile file;
    file.Log = nullptr;
    // Community mode is what applies DelayMs and the player-chart rules. The game's own charts
    // ignore the delay.
    file.CommunityChart = true;
    file.DelayMs = delayMs;
    StreamPtr stream = OpenMemory(bytes, "songs/x/notes.mid");
    // The shift for Hard is what makes the guitar's note 84 one line note.
    const int status = file.Load(*stream, OctaveShiftFor(SongDifficulty::Hard));
    // The status is handed back only when asked for. The expectation still fails the test on any
    // non-zero load.
    if (result) *result = status;
    EXPECT_EQ(status, 0) << file.Error;
    return file;
}

struct DelayCase {
    int delayMs;
    std::vector<ChartSection> expected;
};

class PlayersMidiSections : public testing::TestWithParam<DelayCase> {};

TEST_P(PlayersMidiSections, FollowTheTempoMapAndTheDelayLikeTheNotes) {
    const TMidiFile file = LoadPlayers(PlayersChart(), GetParam().delayMs);
    // Sections and notes both move by the delay. With -300 the intro's 0 ms stays at 0, because a
    // mark before the song moves to its start.
    EXPECT_EQ(file.Sections, GetParam().expected);
    // The verse's first note is on the verse's tick: the same millisecond.
    ASSERT_EQ(file.notes.size(), 1u);
    EXPECT_EQ(file.notes[0]->StartTime, 1500 + GetParam().delayMs);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayersMidiSections,
                         testing::Values(DelayCase{0, {{0, "Intro"}, {1500, "verse 1"}, {2000, "Chorus 1"}}},
                                         DelayCase{250, {{250, "Intro"}, {1750, "verse 1"}, {2250, "Chorus 1"}}},
                                         // Before the song, the intro still plays at its start.
                                         DelayCase{-300, {{0, "Intro"}, {1200, "verse 1"}, {1700, "Chorus 1"}}}),
                         [](const auto& info) {
                             const int d = info.param.delayMs;
                             // Gives the rows the names NoDelay, Late250 and Early300.
                             return d == 0 ? std::string("NoDelay") : (d > 0 ? "Late" : "Early") + std::to_string(std::abs(d));
                         });

TEST(PlayersMidiSections, WithoutAnEventsTrackEveryTrackMayMarkThem) {
    Track only;
    only.Tempo(0, 500000).Meta(0, 0x01, "[section Intro]").Meta(960, 0x01, "[section Outro]").End();
    const TMidiFile file = LoadPlayers(midi_test::File(480, {only}), 0);
    // With no EVENTS track, this track's text counts. The Outro's 960 ticks at 500 ms a quarter
    // (480 ticks) come to 1000 ms.
    EXPECT_EQ(file.Sections, (std::vector<ChartSection>{{0, "Intro"}, {1000, "Outro"}}));
}

TEST(PlayersMidiSections, ThousandsOfMarkersLoadAndTheFirstAreKept) {
    Track many;
    many.Meta(0, 0x03, "EXTRA");
    // With no tempo event, 48 ticks at 500 ms a quarter are 50 ms, so s1 lands at 50 ms.
    for (int i = 0; i < 20000; ++i) many.Meta(i == 0 ? 0 : 48, 0x01, "[section s" + std::to_string(i) + "]");
    many.End();
    const TMidiFile file = LoadPlayers(midi_test::File(480, {many}), 0);
    ASSERT_EQ(file.Sections.size(), ChartSections::MAX_SECTIONS);
    EXPECT_EQ(file.Sections[1], (ChartSection{50, "s1"}));
}

TEST(PlayersMidiSections, ADamagedChartOrTheNextOneKeepsNoneOfThem) {
    // The same reader is reused three times. It first holds three sections, so clearing them later
    // can be seen.
    TMidiFile file = LoadPlayers(PlayersChart(), 0);
    ASSERT_EQ(file.Sections.size(), 3u);
    // A text event that claims more bytes than its track holds.
    Track broken;
    // The 0x7F length byte claims 127 bytes of text, but only two follow and no end-of-track comes
    // after them.
    broken.Meta(0, 0x01, "[section A]").Raw(0, {0xFF, 0x01, 0x7F, '[', 's'});
    StreamPtr stream = OpenMemory(midi_test::File(480, {broken}), "songs/x/notes.mid");
    EXPECT_NE(file.Load(*stream, OctaveShiftFor(SongDifficulty::Hard)), 0);
    // A failed load must not leave the previous chart's sections behind.
    EXPECT_TRUE(file.Sections.empty());
    Track plain;
    plain.On(0, 84, 100).Off(100, 84).End();
    stream = OpenMemory(midi_test::File(480, {plain}), "songs/x/notes.mid");
    // A good chart without text events must load with an empty section list, not with the old one.
    ASSERT_EQ(file.Load(*stream, OctaveShiftFor(SongDifficulty::Hard)), 0) << file.Error;
    EXPECT_TRUE(file.Sections.empty());
}

// --- players' text charts ---------------------------------------------------------

TEST(TextChartSections, ReachTheHighwayThroughTheFolderWithTheDelay) {
    // The process id in the folder name keeps parallel runs from sharing a folder.
    const fs::path folder = fs::temp_directory_path() / ("totem-sections-" + std::to_string(::getpid()));
    song_test::TextChart chart;
    // 192 ticks a quarter at 120 beats a minute, then 240 from tick 768 (2000 ms).
    chart.Tempos = {{0, 120000}, {768, 240000}};
    // The underscore in "verse_1" shows as a space, and the blank name at 1152 gives no section.
    chart.Sections = {{0, "Intro"}, {768, "verse_1"}, {960, "Chorus 1"}, {1152, ""}};
    // Block index 2 is the one Hard reads. This puts one note on lane 0 at the verse's tick.
    chart.Notes[2] = {{768, 0, 0}};
    song_test::SongFiles files;
    files.notes = false;
    files.textChart = chart.Build();
    song_test::WriteSongFolder(folder, files);
    // With -600 the intro (0 − 600) moves up to 0 ms, while the verse and chorus keep their full
    // shift.
    for (const int delay : {0, 100, -600}) {
        TMidiFile midi;
        midi.Log = nullptr;
        ASSERT_EQ(OwnChart::LoadInto(midi, folder.string(), SongDifficulty::Hard, delay), 0) << midi.Error;
        const std::vector<ChartSection> expected = {
            {std::max(0, delay), "Intro"}, {2000 + delay, "verse 1"}, {2250 + delay, "Chorus 1"}};
        EXPECT_EQ(midi.Sections, expected) << "delay " << delay;
        ASSERT_EQ(midi.notes.size(), 1u);
        EXPECT_EQ(midi.notes[0]->StartTime, 2000 + delay);
    }
    fs::remove_all(folder);
}

}  // namespace
