#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "BuiltGameStart.h"
#include "game/GameGlobals.h"
#include "game/GameplayEvents.h"
#include "game/PracticeLoop.h"
#include "game/PracticeStretch.h"
#include "game/TGame.h"
#include "game/TGryph.h"
#include "game/TLevelInfo.h"
#include "game/TMidiFile.h"

namespace {

// ---- The loop's score and its speeding up -----------------------------------

TEST(PracticePlan, SpeedsStayOnTheFivePerCentGridWithinHalfToOneAndAHalf) {
    struct Case {
        float from;
        int steps;
        float expected;
    };
    for (const Case c : {Case{0.75f, 1, 0.80f}, Case{0.75f, -1, 0.70f}, Case{0.5f, -1, 0.5f}, Case{1.5f, 1, 1.5f},
                         Case{0.5f, 20, 1.5f}, Case{0.77f, 0, 0.75f}, Case{3.0f, 0, 1.5f}, Case{0.0f, 0, 0.5f}}) {
        SCOPED_TRACE(std::to_string(c.from) + " + " + std::to_string(c.steps) + " steps");
        EXPECT_FLOAT_EQ(PracticePlan::Stepped(c.from, c.steps), c.expected);
    }
    // Twenty steps up from the slowest land exactly on the fastest.
    float speed = PracticePlan::MIN_SPEED;
    for (int i = 0; i < 20; ++i) speed = PracticePlan::Stepped(speed, 1);
    EXPECT_EQ(speed, PracticePlan::Stepped(PracticePlan::MAX_SPEED, 0));
}

TEST(PracticeLoopScore, CleanRepeatsSpeedUpToTheTopAndAMissHoldsTheSpeed) {
    PracticePlan plan;
    plan.speed = 0.9f;
    plan.topSpeed = 1.0f;
    plan.speedUp = true;
    PracticeLoop loop(plan);
    EXPECT_EQ(loop.Repeats(), 0);
    EXPECT_EQ(loop.LastAccuracy(), -1);
    struct Step {
        int caught, notes;
        bool faster;
        float speed;
        int last, best;
    };
    for (const Step s : {Step{9, 10, false, 0.90f, 90, 90}, Step{10, 10, true, 0.95f, 100, 100},
                         Step{5, 10, false, 0.95f, 50, 100}, Step{10, 10, true, 1.00f, 100, 100},
                         Step{10, 10, false, 1.00f, 100, 100}, Step{0, 0, false, 1.00f, 100, 100}}) {
        EXPECT_EQ(loop.RepeatEnded(s.caught, s.notes), s.faster);
        EXPECT_FLOAT_EQ(loop.Speed(), s.speed);
        EXPECT_EQ(loop.LastAccuracy(), s.last);
        EXPECT_EQ(loop.BestAccuracy(), s.best);
    }
    EXPECT_EQ(loop.Repeats(), 6);

    // Without speeding up chosen, or with a top below the start, it never moves.
    plan.speedUp = false;
    PracticeLoop still(plan);
    EXPECT_FALSE(still.RepeatEnded(10, 10));
    plan.speedUp = true;
    plan.topSpeed = 0.6f;
    PracticeLoop capped(plan);
    EXPECT_FALSE(capped.RepeatEnded(10, 10));
    EXPECT_FLOAT_EQ(capped.Speed(), 0.9f);
}

// ---- A stretch of a story song, looped ---------------------------------------

bool IsCaughtKind(const TMidiNote& n) {
    return (n.note >= TMidiFile::NOTE_LINE_FIRST && n.note <= TMidiFile::NOTE_LINE_LAST) ||
           n.note == TMidiFile::NOTE_FRET;
}

class PracticePlay : public builtgame::LevelSuite<::testing::TestWithParam<float>> {};

// At every speed the player catches every note and fret of the stretch, every
// repeat, and nothing else: each repeat starts again at the same note, and
// its music at the same song time. The song's time runs at the practice
// speed (a repeat takes 1/speed of its length in the player's time), and the
// tracks follow it. Nothing ends the level and no result is kept.
TEST_P(PracticePlay, EveryRepeatReturnsToTheStretchAndAutoplayCatchesAllOfIt) {
    const float speed = GetParam();
    const LevelInfoPtr level = GetLevelById(5);
    ASSERT_TRUE(level);
    TMidiFile chart;
    chart.Log = [](const std::string&) {};
    ASSERT_EQ(chart.Load("media/songs/" + level->song + "/notes.mid", level->complexity), 0) << chart.Error;
    const int32_t songMs = PracticeStretch::SongLength(chart.notes, 0);
    const std::vector<PracticeSection> sections = PracticeStretch::Sections(chart.Sections, songMs);
    ASSERT_GE(sections.size(), 3u);
    // The second section: the stretch starts in the song, not at its start.
    PracticePlan plan;
    plan.startMs = sections[1].startMs;
    plan.endMs = sections[1].endMs;
    plan.speed = plan.topSpeed = speed;
    std::multiset<int> stretch;
    for (const MidiNotePtr& n : chart.notes)
        if (IsCaughtKind(*n) && n->StartTime >= plan.startMs && n->StartTime < plan.endMs) stretch.insert(n->StartTime);
    ASSERT_GT(stretch.size(), 5u) << sections[1].name << " has hardly any notes";
    SCOPED_TRACE(level->song + ", " + sections[1].name + " at " + std::to_string(speed));

    const int completedBefore = Game->CompletedLevels;
    ClearGameplayEvents();
    AutoPlayer player;
    ASSERT_EQ(Game->StartPractice(level, plan), 0);
    player.Begin();
    const TGryph& highway = *Game->Gryph;
    ASSERT_TRUE(highway.Practising());
    EXPECT_FLOAT_EQ(highway.Practice().Speed(), speed);

    // The song's time and the band's position where each repeat's music
    // starts, and the frame it starts on.
    std::vector<int32_t> musicSongMs;
    std::vector<double> musicTrackMs;
    std::vector<int> musicFrames;
    bool counting = highway.CountingIn();
    const int maxFrames = static_cast<int>(3.0 * (plan.endMs - plan.startMs + 8000) / speed / AutoPlayer::FRAME_MS);
    while (highway.Practice().Repeats() < 2 && player.Frames() < maxFrames) {
        player.Frame();
        if (counting && !highway.CountingIn()) {
            musicSongMs.push_back(highway.SongMs());
            musicTrackMs.push_back(static_cast<double>(highway.SongChannel->Position()) * 1000.0 /
                                   highway.SongSound->Rate());
            musicFrames.push_back(player.Frames());
        }
        counting = highway.CountingIn();
    }
    ASSERT_EQ(highway.Practice().Repeats(), 2) << "two repeats did not end within " << maxFrames << " frames";
    for (const std::string& p : player.Problems()) ADD_FAILURE() << p;
    EXPECT_EQ(highway.Practice().LastAccuracy(), 100);
    EXPECT_EQ(highway.Practice().BestAccuracy(), 100);

    // Each note of the stretch caught once per repeat, and nothing else.
    std::multiset<int> caught;
    for (const AutoPlayer::ItemRecord& r : player.Records())
        if (r.caught && r.kind != AutoPlayer::Kind::Bonus) caught.insert(r.chartTime);
    std::multiset<int> twice = stretch;
    twice.insert(stretch.begin(), stretch.end());
    EXPECT_EQ(caught, twice);

    ASSERT_EQ(musicSongMs.size(), 2u);
    const double frameSongMs = AutoPlayer::FRAME_MS * speed;
    for (size_t i = 0; i < musicSongMs.size(); ++i) {
        SCOPED_TRACE("repeat " + std::to_string(i + 1));
        EXPECT_GE(musicSongMs[i], plan.startMs + AudioOffsetMs);
        EXPECT_LE(musicSongMs[i], plan.startMs + AudioOffsetMs + frameSongMs + 1);
        EXPECT_NEAR(musicTrackMs[i], plan.startMs + AudioOffsetMs, frameSongMs + 5);
    }
    // From one music start to the next: the stretch, its tail and the next
    // count-in, all in song time, so 1/speed as long for the player.
    const double wallMs = static_cast<double>(musicFrames[1] - musicFrames[0]) * AutoPlayer::FRAME_MS;
    const double songSpan = wallMs * speed;
    EXPECT_GE(songSpan, plan.endMs - plan.startMs);
    EXPECT_LE(songSpan, plan.endMs - plan.startMs + 3000 + 3500);
    // The band played with the song's time while it played.
    EXPECT_LE(player.WorstTrackDriftMs(), frameSongMs + AutoPlayer::FRAME_MS);
    EXPECT_FALSE(player.TracksApart());

    EXPECT_EQ(Game->CompletedLevels, completedBefore) << "a practice ended as a level";
    Game->StopGame(0);
    EXPECT_FALSE(highway.Practising());
    EXPECT_FALSE(HighwayOwnClock);
}

// Speeding up: with it on, each clean repeat plays 5 % faster up to the top
// speed, and the tracks follow; a miss mutes the lead as in a level (the next
// repeat starts with it back), scores the repeat below 100 and holds the speed.
class PracticeSpeedUp : public builtgame::LevelSuite<::testing::TestWithParam<bool>> {};

TEST_P(PracticeSpeedUp, CleanRepeatsSpeedUpAndAMissMutesTheLeadAndHoldsTheSpeed) {
    const bool missing = GetParam();
    const LevelInfoPtr level = GetLevelById(5);
    ASSERT_TRUE(level);
    TMidiFile chart;
    chart.Log = [](const std::string&) {};
    ASSERT_EQ(chart.Load("media/songs/" + level->song + "/notes.mid", level->complexity), 0) << chart.Error;
    const std::vector<PracticeSection> sections =
        PracticeStretch::Sections(chart.Sections, PracticeStretch::SongLength(chart.notes, 0));
    ASSERT_GE(sections.size(), 3u);
    PracticePlan plan;
    plan.startMs = sections[1].startMs;
    plan.endMs = sections[1].endMs;
    plan.speed = 0.9f;
    plan.topSpeed = 1.0f;
    plan.speedUp = true;
    std::set<int> toMiss;
    if (missing) {
        // A plain short note outside the melodies whose neighbours are on
        // other lines: the catcher can pass it by alone.
        std::vector<const TMidiNote*> line;
        for (const MidiNotePtr& n : chart.notes)
            if (n->note >= TMidiFile::NOTE_LINE_FIRST && n->note <= TMidiFile::NOTE_LINE_LAST) line.push_back(n.get());
        for (size_t i = 1; i + 1 < line.size() && toMiss.empty(); ++i) {
            const TMidiNote& n = *line[i];
            if (n.StartTime < plan.startMs || n.StartTime >= plan.endMs) continue;
            if (n.single != 1 || n.StartLine != 0 || n.Starred || n.Length > 4) continue;
            if (line[i - 1]->note != n.note && line[i + 1]->note != n.note) toMiss.insert(n.StartTime);
        }
        ASSERT_FALSE(toMiss.empty()) << "no note of the stretch can be let pass alone";
    }
    AutoPlayer player;
    player.MissNotes(toMiss);
    ASSERT_EQ(Game->StartPractice(level, plan), 0);
    player.Begin();
    const TGryph& highway = *Game->Gryph;
    std::vector<long> speeds;  // per cent, at each repeat's end
    bool leadBackEachRepeat = true;
    int repeats = 0;
    const int maxFrames = static_cast<int>(4.0 * (plan.endMs - plan.startMs + 8000) / 0.9 / AutoPlayer::FRAME_MS);
    while (highway.Practice().Repeats() < 3 && player.Frames() < maxFrames) {
        player.Frame();
        if (highway.Practice().Repeats() != repeats) {
            repeats = highway.Practice().Repeats();
            speeds.push_back(std::lround(highway.Practice().Speed() * 100));
            EXPECT_FLOAT_EQ(highway.SongChannel->Tempo(), highway.Practice().Speed());
            EXPECT_FLOAT_EQ(highway.GuitarChannel->Tempo(), highway.Practice().Speed());
            leadBackEachRepeat = leadBackEachRepeat && highway.GuitarChannel->Volume() > 0;
        }
    }
    ASSERT_EQ(highway.Practice().Repeats(), 3);
    EXPECT_TRUE(leadBackEachRepeat) << "a repeat began with the lead muted";
    if (missing) {
        EXPECT_TRUE(player.LeadMuted()) << "a miss mutes the lead in practice too";
        EXPECT_LT(highway.Practice().LastAccuracy(), 100);
        EXPECT_LT(highway.Practice().BestAccuracy(), 100);
        EXPECT_EQ(speeds, (std::vector<long>{90, 90, 90}));
    } else {
        EXPECT_FALSE(player.LeadMuted());
        EXPECT_EQ(highway.Practice().LastAccuracy(), 100);
        EXPECT_EQ(speeds, (std::vector<long>{95, 100, 100}));
    }
    Game->StopGame(0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PracticePlay, ::testing::Values(0.5f, 1.0f, 1.5f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return "Percent" + std::to_string(std::lround(info.param * 100));
                         });

INSTANTIATE_TEST_SUITE_P(Repeats, PracticeSpeedUp, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithAMiss") : std::string("Clean");
                         });

}  // namespace
