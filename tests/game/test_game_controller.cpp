// The game controller around a running level: pausing and resuming, the
// multiplier and gold-rush answers, and the verdict at the end of the song.
#include <cmath>

#include "HighwayTestSupport.h"
#include "app/TApp.h"
#include "game/LevelHooks.h"

namespace {

using namespace highway_test;

using ControllerTest = HighwayTest;

TEST_F(ControllerTest, MultiplierAndGoldRushFollowTheMeter) {
    LoadQuietChart();
    // Each row pins a boundary of the meter: below 30 the multiplier is 1, from 30 up to 39.99 it
    // is 2, and from 40 it is 4 with the gold rush on; 70 still gives 4 and the rush.
    const struct {
        float meter;
        int mult, rush;
    } cases[] = {{0, 1, 0}, {29.9f, 1, 0}, {30, 2, 0}, {39.99f, 2, 0}, {40, 4, 1}, {70, 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meter);
        // Only the meter is set and no frame runs, so both answers have to come from its value at
        // the moment they are asked.
        gryph->Razogrev = c.meter;
        EXPECT_EQ(game->GetPointsMult(), c.mult);
        EXPECT_EQ(game->GoldRush(), c.rush);
        EXPECT_EQ(gryph->GetPointsMult(), c.mult) << "the items ask the highway";
        EXPECT_EQ(gryph->GoldRush(), c.rush);
    }
}

TEST_F(ControllerTest, TenSecondPauseLeavesItemsAndMusicWhereTheyWere) {
    LoadChart(midi_test::Chart()
                  .Note(3000, kLine0 + 0, kPlain)
                  .Note(3400, kLine0 + 2, kLong, 600)
                  .Note(3800, kFret, kPlain)
                  .Note(4000, kBonus, kPlain));
    PutBatOn(4);
    // Play to 2.5 s with the mix running alongside.
    for (int i = 0; i < 147; ++i) {
        Frame(17);
        // 17 × 441 / 10 is 749 samples, the 17 ms of a frame at 44100 samples a second rounded
        // down from 749.7, so the mix keeps pace with the frames.
        MixerRender(nullptr, 17 * 441 / 10);
    }
    // All four notes, due from 3000 ms on, are already on the highway at 2.5 s, so the pause has
    // items in flight whose times can be compared afterwards.
    ASSERT_EQ(gryph->Items.size(), 4u);
    std::vector<std::pair<ItemPtr, float>> before;
    for (const auto& item : gryph->Items) before.push_back({item, item->time});
    // Song time, game clock and both track positions are taken just before the pause; resuming has
    // to come back to exactly these values.
    const int32_t songTime = gryph->SongTime;
    const float clock = GameClock;
    const int64_t lead = gryph->GuitarChannel->Position();
    const int64_t band = gryph->SongChannel->Position();
    ASSERT_GT(lead, 0);
    ASSERT_EQ(lead, band) << "the tracks start on the same sample";

    game->PauseGame();
    EXPECT_EQ(game->GamePaused, 1);
    // The pause records the game clock truncated to whole milliseconds, and resume later puts the
    // clock back to that value.
    EXPECT_EQ(game->PauseStartTime, int32_t(clock));
    EXPECT_EQ(gryph->GuitarChannel->Playing(), 0);
    EXPECT_EQ(gryph->SongChannel->Playing(), 0);
    // Ten seconds pass: the main loop's clock runs on and the device keeps
    // mixing, but nothing of the level is updated.
    GameClock += 10000;
    AdvanceClock(10000);
    // A hundred renders of 4410 samples is another ten seconds of mixing; the stopped channels
    // must not advance through any of it.
    for (int i = 0; i < 100; ++i) MixerRender(nullptr, 4410);
    EXPECT_EQ(gryph->GuitarChannel->Position(), lead);
    EXPECT_EQ(gryph->SongChannel->Position(), band);

    game->ResumeGame();
    EXPECT_EQ(game->GamePaused, 0);
    EXPECT_EQ(GameClock, float(game->PauseStartTime)) << "the clock goes back to the pause";
    EXPECT_EQ(gryph->GuitarChannel->Playing(), 1);
    EXPECT_EQ(gryph->SongChannel->Playing(), 1);
    EXPECT_EQ(gryph->GuitarChannel->Position(), lead);
    EXPECT_EQ(gryph->SongChannel->Position(), band);
    Frame(17);
    // Because the clock went back, the ten paused seconds never reach the level: one 17 ms frame
    // moves the song time on by exactly 17.
    EXPECT_EQ(gryph->SongTime, songTime + 17);
    for (const auto& [item, time] : before) {
        SCOPED_TRACE(time);
        // Each item is compared with After applied to its time from before the pause, one 17 ms
        // frame and its own SpeedCoef, within 1e-3, so no movement from the paused seconds may
        // show.
        EXPECT_NEAR(item->time, After(time, 17, item->SpeedCoef), 1e-3) << "it moves on from where it stood";
    }
    MixerRender(nullptr, 441);
    // Both positions move by the same 441 samples, so the guitar and band tracks stay on one
    // sample after the pause just as before it.
    EXPECT_EQ(gryph->GuitarChannel->Position(), lead + 441);
    EXPECT_EQ(gryph->SongChannel->Position(), band + 441);
}

TEST_F(ControllerTest, PauseStopsTheEmittersAndResumeRestartsThem) {
    LoadQuietChart();
    Run(100);
    PutBatOn(1);
    // The note is put on the bat's line, and a frame of zero milliseconds is enough to start its
    // pick-up and the burst of emitters that comes with it.
    NotePtr note = PutNote(1, 81.3f);
    Frame(0);
    ASSERT_EQ(note->PickUpStarted, 1);
    ASSERT_FALSE(gryph->Emitters.empty()) << "a catch bursts";
    game->PauseGame();
    // The pause has to reach every emitter that exists at that moment, not only the level's own
    // state.
    for (const auto& e : gryph->Emitters) EXPECT_EQ(e->Pause, 1);
    GameClock += 10000;
    AdvanceClock(10000);
    game->ResumeGame();
    for (const auto& e : gryph->Emitters) {
        EXPECT_EQ(e->Pause, 0);
        // Resume clears each flag and sets OldTime to the clock as it reads after the ten seconds,
        // not to the time of the pause.
        EXPECT_EQ(e->OldTime, ClockMs());
    }
}

// The level takes the mouse in relative mode while it plays; every way of
// pausing gives the pointer back, and resuming takes it again.
TEST_F(ControllerTest, PlayTakesTheMouseAndEveryPauseGivesItBack) {
    // StartMode and the installed hooks are global, so both are saved here and put back at the end
    // for the tests that run later in the same program.
    const int startMode = StartMode;
    // The play screen on its own: no pause menu over it (a test before this
    // one in the same program may have installed the screens' hooks).
    const LevelHooks installed = InstalledLevelHooks();
    LevelHooks bare = installed;
    bare.OpenInGameMenu = nullptr;
    SetLevelHooks(bare);
    StartMode = TApp::START_MODE_MENU;  // Escape pauses rather than quits
    LoadQuietChart();
    // Loading the chart alone is enough for the level to take the mouse.
    EXPECT_EQ(MouseRelative(), 1);
    const struct {
        const char* name;
        void (*press)();
    } ways[] = {
        {"right click", [] { InjectMouseButton(2, true); InjectMouseButton(2, false); }},
        {"P", [] { InjectKey(KEY_P, true); InjectKey(KEY_P, false); }},
        {"Escape", [] { InjectKey(KEY_ESCAPE, true); InjectKey(KEY_ESCAPE, false); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        way.press();
        // An injected press only reaches the game once PollEvents delivers it and Update lets the
        // game act on it, so both run before every check.
        PollEvents();
        game->Update(1);
        EXPECT_EQ(game->GamePaused, 1);
        EXPECT_EQ(MouseRelative(), 0);
        // The same input that paused now resumes, and the mouse is taken again.
        way.press();
        PollEvents();
        game->Update(1);
        EXPECT_EQ(game->GamePaused, 0);
        EXPECT_EQ(MouseRelative(), 1);
    }
    // Losing the focus pauses; getting it back does not resume by itself.
    InjectFocus(false);
    PollEvents();
    game->Update(1);
    EXPECT_EQ(game->GamePaused, 1);
    EXPECT_EQ(MouseRelative(), 0);
    InjectFocus(true);
    PollEvents();
    game->Update(1);
    EXPECT_EQ(game->GamePaused, 1);
    EXPECT_EQ(MouseRelative(), 0);
    // A pause from losing the focus is left like any other, here with the right click of the first
    // way.
    ways[0].press();
    PollEvents();
    game->Update(1);
    EXPECT_EQ(game->GamePaused, 0);
    EXPECT_EQ(MouseRelative(), 1);
    // Stopping the level gives the mouse back even though the level is not paused.
    gryph->StopGame();
    EXPECT_EQ(MouseRelative(), 0);
    StartMode = startMode;
    SetLevelHooks(installed);
}

// The verdict of LevelComplete from the level's counts and score.
struct Verdict {
    // The first four fields are set on the level before LevelComplete; accuracy and stars are what
    // it has to write back.
    int notesAll, notesCount, complexity, points;
    int accuracy, stars;
};

TEST_F(ControllerTest, LevelCompleteWorksOutAccuracyAndStars) {
    // The rows fit accuracy as NotesCount × 100 / NotesAll in integer division (2 of 3 gives 66)
    // and stars as the highest of: one for accuracy above 50, two for points above NotesCount ×
    // complexity × 100, three for points above twice that; for 25 caught at complexity 1, 2501
    // points pass 2500 and give two stars while the accuracy of 50 gives none.
    const Verdict cases[] = {
        {50, 40, 2, 0, 80, 1},       // accuracy above 50: one star
        {50, 40, 2, 8000, 80, 1},    // not more than 40 × 2 × 100
        {50, 40, 2, 8100, 80, 2},    // more: two stars
        {50, 40, 2, 16000, 80, 2},   // not more than 40 × 2 × 200
        {50, 40, 2, 16001, 80, 3},   // more: three
        {50, 25, 1, 0, 50, 0},       // accuracy exactly 50: no star from it
        {50, 25, 1, 2501, 50, 2},    // the score alone can give two
        {50, 25, 1, 5001, 50, 3},
        {3, 2, 1, 0, 66, 1},         // truncated, not rounded
        {3, 1, 1, 0, 33, 0},
        {10, 10, 3, 3000, 100, 1},   // 3000 is not more than 10 × 3 × 100
    };
    for (const Verdict& c : cases) {
        SCOPED_TRACE(testing::Message() << c.notesCount << "/" << c.notesAll << " complexity " << c.complexity
                                        << " points " << c.points);
        // Each case loads a fresh chart and then overwrites the counts, complexity and points, so
        // the verdict rests only on the values written below.
        LoadQuietChart();
        game->LevelInfo->complexity = c.complexity;
        CurrentLevelStat->NotesAll = c.notesAll;
        CurrentLevelStat->NotesCount = c.notesCount;
        game->Points = c.points;
        // LevelComplete has to add exactly one completed level per call, checked against the count
        // taken just before it.
        const int completed = game->CompletedLevels;
        game->LevelComplete();
        EXPECT_EQ(CurrentLevelStat->Accuracy, c.accuracy);
        EXPECT_EQ(CurrentLevelStat->StarsForLevel, c.stars);
        EXPECT_EQ(game->GamePaused, 1) << "the level stands still behind its results";
        EXPECT_EQ(game->CompletedLevels, completed + 1);
        // Resume and stop undo the pause and the level so the next case can load again from the
        // start.
        game->ResumeGame();
        gryph->StopGame();
    }
}

// A player's own song earns its stars by the notes caught, whatever its points.
TEST_F(ControllerTest, AnOwnSongsStarsComeFromItsAccuracy) {
    // With a name in OwnFolder the points stop counting: 999999 points at 50 per cent give no
    // star, and the stars step up above 50, from 80 and from 95, as 79 and 94 staying below show.
    const Verdict cases[] = {
        {100, 50, 4, 999999, 50, 0}, {100, 51, 1, 0, 51, 1},  {100, 79, 2, 0, 79, 1},
        {100, 80, 2, 0, 80, 2},      {100, 94, 3, 0, 94, 2},  {100, 95, 3, 0, 95, 3},
        {152, 152, 2, 20420, 100, 3},
    };
    for (const Verdict& c : cases) {
        SCOPED_TRACE(testing::Message() << c.notesCount << "/" << c.notesAll << " points " << c.points);
        LoadQuietChart();
        game->LevelInfo->OwnFolder = "own song";
        game->LevelInfo->complexity = c.complexity;
        CurrentLevelStat->NotesAll = c.notesAll;
        CurrentLevelStat->NotesCount = c.notesCount;
        game->Points = c.points;
        game->LevelComplete();
        EXPECT_EQ(CurrentLevelStat->Accuracy, c.accuracy);
        EXPECT_EQ(CurrentLevelStat->StarsForLevel, c.stars);
        game->ResumeGame();
        gryph->StopGame();
        // Cleared after each case so the folder name set here does not carry into the next case's
        // level or later tests.
        game->LevelInfo->OwnFolder.clear();
    }
}

TEST_F(ControllerTest, SongWithoutNotesEndsWithAccuracyZero) {
    // A chart that holds no notes at all.
    LoadChart(midi_test::Chart());
    EXPECT_TRUE(gryph->MIDI->notes.empty());
    Run(170);
    EXPECT_EQ(game->CompletedLevels, 0) << "the tracks still play";
    // The notes-ended event is already sent though the level is not complete, so completion waits
    // for the tracks rather than for the notes.
    EXPECT_GT(Prizes("notesended"), 0);
    // Mix both tracks to their end: the next frame completes the level.
    for (int i = 0; i < 70 && (gryph->GuitarChannel->Playing() || gryph->SongChannel->Playing()); ++i)
        MixerRender(nullptr, 4410);
    ASSERT_EQ(gryph->GuitarChannel->Playing(), 0);
    ASSERT_EQ(gryph->SongChannel->Playing(), 0);
    // One frame after both channels stop is enough to complete the level; with no notes NotesAll
    // stays 0 and the accuracy and stars come out 0.
    Frame(17);
    EXPECT_EQ(game->CompletedLevels, 1);
    EXPECT_EQ(CurrentLevelStat->NotesAll, 0);
    EXPECT_EQ(CurrentLevelStat->Accuracy, 0);
    EXPECT_EQ(CurrentLevelStat->StarsForLevel, 0);
    EXPECT_EQ(game->GamePaused, 1);
}

TEST_F(ControllerTest, CaughtAndMissedNotesMakeTheAccuracyOfARealLevel) {
    // Four notes on line 1 and one on line 3; the catcher stays on line 1.
    midi_test::Chart chart;
    for (int i = 0; i < 4; ++i) chart.Note(3000 + 300 * i, kLine0 + 1, kPlain);
    chart.Note(4500, kLine0 + 3, kPlain);
    LoadChart(chart);
    // 5200 ms is past the last note, so by then every note has been either caught or missed.
    RunUntil(5200);
    EXPECT_EQ(CurrentLevelStat->NotesAll, 5);
    EXPECT_EQ(CurrentLevelStat->NotesCount, 4);
    EXPECT_EQ(game->Points, 400);
    game->LevelInfo->complexity = 1;
    game->LevelComplete();
    // 4 of 5 notes: 4 × 100 / 5 is 80, above 50, which gives the one star.
    EXPECT_EQ(CurrentLevelStat->Accuracy, 80);
    EXPECT_EQ(CurrentLevelStat->StarsForLevel, 1) << "400 is not more than 4 × 1 × 100";
}

TEST_F(ControllerTest, EndOfTheSongCompletesTheLevelOnceThroughTheWidgetManager) {
    LoadChart(midi_test::Chart().Note(1000, kLine0 + 1, kPlain));
    // A frame as the main loop runs it: both clocks move 17 ms, events are polled and the widget
    // manager updates the game, instead of the test calling the game directly.
    const auto managerFrame = [] {
        GameClock += 17;
        AdvanceClock(17);
        PollEvents();
        WidgetManager->Update(1);
    };
    // A hundred frames, 1.7 s, carry the 1000 ms note past the catcher while the music still
    // plays, so the level must not be paused yet.
    for (int i = 0; i < 100; ++i) managerFrame();
    ASSERT_EQ(game->GamePaused, 0);
    EXPECT_EQ(CurrentLevelStat->NotesCount, 1);
    while (gryph->GuitarChannel->Playing() || gryph->SongChannel->Playing()) MixerRender(nullptr, 4410);
    // Twenty frames after the tracks end: completion happens on the first of them, and the pause
    // it leaves keeps the later ones from completing the level again.
    for (int i = 0; i < 20; ++i) managerFrame();
    EXPECT_EQ(game->CompletedLevels, 1) << "the paused level is not updated again";
    EXPECT_EQ(game->GamePaused, 1);
    EXPECT_EQ(CurrentLevelStat->Accuracy, 100);
    // The pause keys do not bring a finished level back.
    InjectKey(KEY_P, true);
    managerFrame();
    InjectKey(KEY_P, false);
    for (int i = 0; i < 5; ++i) managerFrame();
    EXPECT_EQ(game->GamePaused, 1);
    EXPECT_EQ(game->CompletedLevels, 1);
}

TEST_F(ControllerTest, ALevelWithoutBothTracksOrWithABrokenChartDoesNotStart) {
    const std::filesystem::path folder = songs / "song";
    const struct {
        // Each row leaves out one thing: the guitar track, the band track, or a chart that can be
        // read.
        bool chart, guitar, band;
    } cases[] = {{true, false, true}, {true, true, false}, {false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chart << c.guitar << c.band);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (c.chart) {
            WriteFile(folder / "notes.mid", midi_test::Chart().Note(3000, kLine0, kPlain).Build());
        } else {
            WriteFile(folder / "notes.mid", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1});  // cut short
        }
        if (c.guitar) WriteFile(folder / "guitar.ogg", TrackOgg(true));
        if (c.band) WriteFile(folder / "song.ogg", TrackOgg(false));
        // Load returns -1, and neither channel may be playing afterwards, whether or not it was
        // created.
        EXPECT_EQ(gryph->Load("song", 0, 0), -1);
        EXPECT_FALSE(gryph->GuitarChannel && gryph->GuitarChannel->Playing());
        EXPECT_FALSE(gryph->SongChannel && gryph->SongChannel->Playing());
        // Frames of a highway that did not load do nothing and do not fail.
        Run(100);
        EXPECT_TRUE(gryph->Items.empty());
        EXPECT_EQ(game->CompletedLevels, 0) << "a level that never started is not completed";
    }
}

TEST_F(ControllerTest, ReplayRestartsTheLevelOnTheTracksAlreadyDecoded) {
    // CurrentSkin is set to the level's skin here and cleared at the end so it does not carry into
    // later tests.
    CurrentSkin = "ruletests";
    game->LevelInfo->Skin = "ruletests";
    const std::filesystem::path folder = songs / "song";
    std::filesystem::create_directories(folder);
    WriteFile(folder / "notes.mid", midi_test::Chart().Note(1000, kLine0 + 1, kPlain).Build());
    WriteFile(folder / "guitar.ogg", TrackOgg(true));
    WriteFile(folder / "song.ogg", TrackOgg(false));
    ASSERT_EQ(game->StartLevel(0), 0);
    Run(1200);
    MixerRender(nullptr, 44100);
    // The one note has been caught, for 100 points.
    EXPECT_EQ(game->Points, 100);
    // The decoded sounds and the statistics record are kept so they can be compared by pointer
    // after the replay.
    const SoundPtr guitar = gryph->GuitarSound, band = gryph->SongSound;
    const LevelStatPtr firstStat = CurrentLevelStat;
    // The tracks are gone from the disk: a replay must not need them.
    std::filesystem::remove(folder / "guitar.ogg");
    std::filesystem::remove(folder / "song.ogg");
    game->ReplayGame();
    EXPECT_EQ(gryph->GuitarSound, guitar);
    EXPECT_EQ(gryph->SongSound, band);
    ASSERT_TRUE(gryph->GuitarChannel && gryph->SongChannel);
    EXPECT_EQ(gryph->GuitarChannel->Playing(), 1);
    EXPECT_EQ(gryph->GuitarChannel->Position(), 0);
    EXPECT_EQ(gryph->SongChannel->Position(), 0);
    EXPECT_EQ(game->Points, 0);
    EXPECT_NE(CurrentLevelStat, firstStat) << "a fresh statistics record";
    // Replay puts the clock back to zero along with a fresh record, so the chart's note is caught
    // again from its start.
    EXPECT_EQ(GameClock, 0.0f);
    EXPECT_EQ(gryph->SongTime, 0) << "not the time the first run reached";
    Run(1200);
    EXPECT_EQ(CurrentLevelStat->NotesCount, 1) << "the chart plays again from the start";
    CurrentSkin.clear();
}

}  // namespace
