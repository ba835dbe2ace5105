// The stretches of a song a player picks to practise, its note density strip
// and its length.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/PracticeStretch.h"
#include "game/TMidiNote.h"

// Two sections are equal when their name and both bounds match; EXPECT_EQ on vectors of sections
// compares them element by element with this.
bool operator==(const PracticeSection& a, const PracticeSection& b) {
    return a.name == b.name && a.startMs == b.startMs && a.endMs == b.endMs;
}
// Prints a section as "Intro" 0-6000, so a failing comparison shows readable lists.
std::ostream& operator<<(std::ostream& out, const PracticeSection& s) {
    return out << "\"" << s.name << "\" " << s.startMs << "-" << s.endMs;
}

namespace {

// One table row: the chart's section marks, the song's length in ms, and the full list of
// stretches Sections must return, in order.
struct StretchCase {
    const char* name;
    std::vector<ChartSection> marks;
    int32_t songMs;
    std::vector<PracticeSection> expected;
};

class PracticeSections : public testing::TestWithParam<StretchCase> {};

// The whole list is compared, so a missing, extra or reordered stretch fails the case.
TEST_P(PracticeSections, CoverTheSongEndToEnd) {
    const StretchCase& c = GetParam();
    const std::vector<PracticeSection> got = PracticeStretch::Sections(c.marks, c.songMs);
    EXPECT_EQ(got, c.expected);
}

// Traced from the rows: with no usable marks, 61000 ms yields four 15-second stretches and a final
// 60000-61000, each named by its start as minutes:seconds. In AShortSectionJoinsTheOneBefore,
// Pickup (8000-8500, 500 ms) folds into Intro, and Hit (20000-20400, 400 ms) folds into Verse,
// which then ends at 20400. A song of 0 ms still gets one stretch, 0-1.
INSTANTIATE_TEST_SUITE_P(
    Table, PracticeSections,
    testing::Values(
        StretchCase{"MarkersFromTheStart",
                    {{0, "Intro"}, {6000, "Verse 1"}, {30000, "Chorus 1"}},
                    40000,
                    {{"Intro", 0, 6000}, {"Verse 1", 6000, 30000}, {"Chorus 1", 30000, 40000}}},
        StretchCase{"BeforeTheFirstMarkerIsTheStart",
                    {{4000, "Verse 1"}, {20000, "Chorus 1"}},
                    30000,
                    {{"Start", 0, 4000}, {"Verse 1", 4000, 20000}, {"Chorus 1", 20000, 30000}}},
        StretchCase{"MarkersAtAndPastTheEndMarkNothing",
                    {{0, "Intro"}, {10000, "Verse"}, {30000, "Outro"}, {45000, "Encore"}},
                    30000,
                    {{"Intro", 0, 10000}, {"Verse", 10000, 30000}}},
        StretchCase{"OnlyMarkersPastTheEndAreNoMarkers",
                    {{50000, "Outro"}},
                    20000,
                    {{"0:00", 0, 15000}, {"0:15", 15000, 20000}}},
        StretchCase{"NoMarkersGiveFifteenSecondStretches",
                    {},
                    61000,
                    {{"0:00", 0, 15000}, {"0:15", 15000, 30000}, {"0:30", 30000, 45000}, {"0:45", 45000, 60000},
                     {"1:00", 60000, 61000}}},
        StretchCase{"ASongShorterThanFifteenSecondsIsOneStretch", {}, 9000, {{"0:00", 0, 9000}}},
        StretchCase{"AShortSectionJoinsTheOneBefore",
                    {{0, "Intro"}, {8000, "Pickup"}, {8500, "Verse"}, {20000, "Hit"}},
                    20400,
                    {{"Intro", 0, 8500}, {"Verse", 8500, 20400}}},
        StretchCase{"AShortStartJoinsTheFirstSection",
                    {{300, "Intro"}, {9000, "Verse"}},
                    18000,
                    {{"Intro", 0, 9000}, {"Verse", 9000, 18000}}},
        StretchCase{"OfTwoMarkersAtOneTimeTheLastHolds",
                    {{0, "Intro"}, {5000, "Verse"}, {5000, "Verse 1"}},
                    12000,
                    {{"Intro", 0, 5000}, {"Verse 1", 5000, 12000}}},
        StretchCase{"AShortSongIsOneStretchStill", {{0, "Intro"}, {200, "Verse"}}, 500, {{"Intro", 0, 500}}},
        StretchCase{"ANoteLessSongStillHasAStretch", {}, 0, {{"0:00", 0, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A note with only its start and length set; the tests read nothing else of it.
MidiNotePtr NoteAt(int32_t startMs, int32_t length = 0) {
    auto n = std::make_shared<TMidiNote>();
    n->StartTime = startMs;
    n->Length = length;
    return n;
}

// With 4000 ms in 4 slices of 1000 ms: 0 and 999 fall in the first, 1000 in the second, 2500 and
// 2999 in the third, 3999 in the fourth. 4000 (at the end), -5 and the null entry count nowhere,
// so one slice holds 6. Zero slices give an empty list, and a zero length gives zeros.
TEST(PracticeStretch, DensityCountsTheNotesStartingInEachSlice) {
    const std::vector<MidiNotePtr> notes = {NoteAt(0),    NoteAt(999),  NoteAt(1000), NoteAt(2500),
                                            NoteAt(2999), NoteAt(3999), NoteAt(4000), NoteAt(-5), nullptr};
    EXPECT_EQ(PracticeStretch::Density(notes, 4000, 4), (std::vector<int>{2, 1, 2, 1}));
    EXPECT_EQ(PracticeStretch::Density(notes, 4000, 1), (std::vector<int>{6}));
    EXPECT_EQ(PracticeStretch::Density(notes, 4000, 0), (std::vector<int>{}));
    EXPECT_EQ(PracticeStretch::Density(notes, 0, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(PracticeStretch::Density({}, 4000, 2), (std::vector<int>{0, 0}));
}

// Notes, the track's own length in ms, and the length SongLength must return.
struct LengthCase {
    const char* name;
    std::vector<MidiNotePtr> notes;
    int32_t trackMs;
    int32_t expected;
};

class PracticeSongLength : public testing::TestWithParam<LengthCase> {};

TEST_P(PracticeSongLength, IsTheLaterOfTheLastNoteEndAndTheTrack) {
    EXPECT_EQ(PracticeStretch::SongLength(GetParam().notes, GetParam().trackMs), GetParam().expected);
}

// In the last case the note's end, INT32_MAX - 10 plus 1000 steps of 30 ms, lies past int32's
// range, and the result is expected to stop at INT32_MAX.
INSTANTIATE_TEST_SUITE_P(
    Table, PracticeSongLength,
    testing::Values(
        // A hold counts in 30 ms steps: 50 steps end 1500 ms after the start.
        LengthCase{"AHeldNoteEndsPastTheTrack", {NoteAt(1000), NoteAt(60000, 50), NoteAt(61000)}, 55000, 61500},
        LengthCase{"TheTrackOutlastsTheNotes", {NoteAt(1000, 10)}, 90000, 90000},
        LengthCase{"NothingAtAllIsOneMillisecond", {}, 0, 1},
        LengthCase{"AtTheEdgeOfTimeItHolds", {NoteAt(INT32_MAX - 10, 1000)}, 0, INT32_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
