// The results dialog built from a layout of the test's own: the counted
// values in its labels, the bursts at their ends, the seal, the stars and the
// prize row where they belong on screen, and where its buttons lead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/QuitRequest.h"
#include "fx/TEffect.h"
#include "fx/TEmitter.h"
#include "game/TGame.h"
#include "gui/LayoutTestSupport.h"
#include "gui/TLabel.h"
#include "media/Clock.h"
#include "media/Input.h"
#include "progress/Prizes.h"
#include "game/GameplayEvents.h"
#include "game/LevelHooks.h"
#include "progress/ProgressGlobals.h"
#include "progress/ProgressHooks.h"
#include "progress/TLevelComplete.h"
#include "progress/TPrizeWidget.h"
#include "progress/TPrizesControl.h"

namespace {

using guitest::Solid;

// A game controller that only writes down what the results ask of it.
class RecordingGame : public TGame {
    // Records each call the dialog makes on the controller, in order, instead of acting on it.
    TOTEM_CLASS(RecordingGame)
    std::vector<std::string> calls;
    // keepShown is written into the record so a case can expect exactly "stop 0".
    void StopGame(int keepShown) override { calls.push_back("stop " + std::to_string(keepShown)); }
    void ReplayGame() override { calls.push_back("replay"); }
    void StartNextLevel() override { calls.push_back("next"); }
};

// Fixture that builds the results window from its own layout, solid-colour images and a driven
// clock, and puts the recording controller in place of the game.
class ResultsDialog : public guitest::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // When the layout base skips the test, nothing here is set up either.
        if (IsSkipped()) return;
        // The driven clock and GameClock are separate; Tick and RunTo move both by the same 17 ms
        // per frame.
        UseDrivenClock(1000);
        GameClock = 5000;
        // Keys 80, 84 and 85 match the text attributes in the layout below; %s is filled with the
        // counted value, so 83 accuracy becomes "Accuracy: 83.0%".
        TextTable[80] = "Notes: %s";
        TextTable[84] = "Accuracy: %s%";
        TextTable[85] = "Total: %s";
        // The fourth label shares text 85 with "totalscore" but has no id; LabelText(*d, "", 0)
        // uses it to show that only labels with known ids are filled in.
        Layout(R"(<window id="window_levelcomplete" size="800 600" pos="0 0"/>
            <label window_id="window_levelcomplete" id="notes" text="80" font="FONT_T" pos="250 96"/>
            <label window_id="window_levelcomplete" id="accuracy" text="84" font="FONT_T" pos="250 200"/>
            <label window_id="window_levelcomplete" id="totalscore" text="85" font="FONT_T" pos="250 306"/>
            <label window_id="window_levelcomplete" text="85" font="FONT_T" pos="250 500"/>
            <button id="menu" window_id="window_levelcomplete" image="IMG_BTN" pos="100 540"/>
            <button id="replay" window_id="window_levelcomplete" image="IMG_BTN" pos="330 540"/>
            <button id="next" window_id="window_levelcomplete" image="IMG_BTN" pos="560 540"/>)");
        // Each image is one solid colour, so a single pixel tells what is drawn: red 250 is the
        // seal, green the full star, blue the empty star.
        IMAGE_RESULT_HISCORE = Solid(40, 30, 250, 0, 0);
        IMAGE_RESULT_STAR = Solid(30, 30, 0, 250, 0);
        IMAGE_RESULT_STAR_EMPTHY = Solid(30, 30, 0, 0, 250);
        // A counter effect is needed for the bursts to appear as emitters.
        EFFECT_COUNTER = TEffect::New();
        // Replaces the controller so button presses reach RecordingGame and are recorded.
        game = std::make_shared<RecordingGame>();
        NewPrizes.clear();
        PrizeWidgets.clear();
    }
    // Removes the prize pop-ups, images, effect, exits and quit request set by the tests, so none
    // reaches the next test.
    void TearDown() override {
        TPrizeWidget::RemoveAll();
        NewPrizes.clear();
        IMAGE_RESULT_HISCORE = IMAGE_RESULT_STAR = IMAGE_RESULT_STAR_EMPTHY = nullptr;
        EFFECT_COUNTER = nullptr;
        game.reset();
        SetResultsExits({});
        ClearQuitRequest();
        LayoutTest::TearDown();
    }

    // One frame of the main loop: both clocks move 17 ms, then the widgets.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            GameClock += 17;
            AdvanceClock(17);
            Frame();
        }
    }
    // Builds a statistic holding only notes, accuracy, high-score flag and stars, and opens the
    // dialog on it; finalLevel 1 marks the last level.
    std::shared_ptr<TLevelComplete> Open(int notes, int accuracy, int hi, int stars, int finalLevel = 0) {
        auto stat = std::make_shared<TLevelStat>();
        stat->Notes = notes;
        stat->Accuracy = accuracy;
        stat->IsHiScore = hi;
        stat->StarsForLevel = stars;
        return OpenLevelComplete(stat, finalLevel);
    }
    // Returns the text of the nth label carrying id; nth is decremented only for labels whose id
    // matches, so nth 1 is the second such label. "(none)" is returned when there are fewer.
    static std::string LabelText(const TLevelComplete& d, const std::string& id, int nth = 0) {
        for (const WidgetPtr& w : d.Widgets)
            if (auto* l = dynamic_cast<TLabel*>(w.get()); l && l->id == id && nth-- == 0) return l->text;
        return "(none)";
    }
    // Runs frames until the count reaches the given stage, stopping after 2000 frames (34 seconds
    // of game time) so a count that never gets there fails the checks instead of hanging.
    static void RunTo(const TLevelComplete& d, int stage) {
        for (int i = 0; i < 2000 && d.Count.LabelsShowingState < stage; ++i) {
            GameClock += 17;
            AdvanceClock(17);
            Frame();
        }
    }

    std::shared_ptr<RecordingGame> game;
};

// Nothing has been counted when the dialog opens; after 20 frames (340 ms) the notes are part of
// the way up; from stage 7 every label shows its full value.
TEST_F(ResultsDialog, LabelsShowTheCountedValues) {
    const auto d = Open(1200, 83, 0, 2);
    EXPECT_EQ(LabelText(*d, "notes"), "Notes: 0");
    EXPECT_EQ(LabelText(*d, "accuracy"), "Accuracy: 0.0%");
    Tick(20);
    // substr(7) skips "Notes: ", leaving the number the counter has reached.
    const int notesNow = std::stoi(LabelText(*d, "notes").substr(7));
    EXPECT_GT(notesNow, 0);
    EXPECT_LT(notesNow, 1200);
    RunTo(*d, 7);
    EXPECT_EQ(LabelText(*d, "notes"), "Notes: 1200");
    EXPECT_EQ(LabelText(*d, "accuracy"), "Accuracy: 83.0%");
    EXPECT_EQ(LabelText(*d, "totalscore"), "Total: 1200");
    EXPECT_EQ(LabelText(*d, "", 0), "Total: %s") << "a label with another id is left alone";
}

TEST_F(ResultsDialog, BurstsStartAtTheEndOfEachLabelsText) {
    const auto d = Open(1200, 83, 0, 2);
    RunTo(*d, 1);
    ASSERT_EQ(d->EffectsLayer->Emitters.size(), 1u);
    // "Notes: 1200" is 11 glyphs of the probe font (10 px, the space 5):
    // 105 px, less one "X"; half of the 16-pixel digits below the top.
    const auto& burst = d->EffectsLayer->Emitters[0];
    // Stage 1 has one emitter: x is the label's 250 plus 105 px of text less 10, giving 345; y is
    // 96 plus 8, giving 104.
    EXPECT_EQ(burst->x, 250 + 105 - 10);
    EXPECT_EQ(burst->y, 96 + 8);
    // An id with no label gives no position, which is why only two bursts exist by stage 5.
    EXPECT_EQ(d->GetLabelPos("melodies"), nullptr) << "no such label: no burst";
    RunTo(*d, 5);
    EXPECT_EQ(d->EffectsLayer->Emitters.size(), 2u) << "notes and accuracy; the others have no label";
    EXPECT_TRUE(WidgetManager->Contains(d->EffectsLayer.get()));
}

// Pixels are sampled at the centre of each image, its top-left plus half its size, with the alpha
// byte masked off.
TEST_F(ResultsDialog, SealAndStarsAreDrawnWhereAndWhenTheyBelong) {
    const auto d = Open(100, 90, 1, 2);
    const auto pixel = [](const PicturePtr& p, int x, int y) { return p->ReadPixel(x, y) & 0xFFFFFF; };
    RunTo(*d, 3);
    PicturePtr shot = Shot();
    // At stage 3 the high-score seal is not drawn yet, though IsHiScore is 1.
    EXPECT_NE(pixel(shot, 343 + 20, 351 + 15), 0xFA0000u) << "no seal while the categories count";
    EXPECT_EQ(pixel(shot, 197 + 15, 408 + 15), 0x0000FAu) << "stars empty";
    RunTo(*d, 4);
    shot = Shot();
    EXPECT_EQ(pixel(shot, 343 + 20, 351 + 15), 0xFA0000u) << "the seal from the accuracy on";
    RunTo(*d, 7);
    shot = Shot();
    // Stars sit at 197, 240 and 283 across, at slightly different heights; with StarsForLevel 2
    // the first two are green and the third stays blue.
    EXPECT_EQ(pixel(shot, 197 + 15, 408 + 15), 0x00FA00u);
    EXPECT_EQ(pixel(shot, 240 + 15, 405 + 15), 0x00FA00u);
    EXPECT_EQ(pixel(shot, 283 + 15, 410 + 15), 0x0000FAu) << "two stars: the third stays empty";
}

// The three prizes are found by class name and given 64-pixel images, so the row steps 74 px: x is
// 288, 362 and 436, all at y 230.
TEST_F(ResultsDialog, NewPrizesDropIntoACentredRow) {
    for (const char* name : {"TPRIZE_X2", "TPRIZE_X4", "TPRIZE_LONG"})
        for (const PrizeClass& c : PrizeClasses())
            if (c.name == std::string(name)) {
                PrizePtr p = CreatePrize(c);
                p->Image = Solid(64, 64, 250, 250, 0);
                NewPrizes.push_back(p);
            }
    const auto d = Open(100, 90, 0, 1);
    // The row's start is known as soon as the dialog opens, before any prize is shown.
    EXPECT_EQ(d->Count.PrizesX, 288);
    // The prize widgets appear at stage 6 of the count.
    RunTo(*d, 6);
    ASSERT_EQ(PrizeWidgets.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PrizeWidgets[i]->x, 288 + 74 * i);
        EXPECT_EQ(PrizeWidgets[i]->_y, 230);
        EXPECT_TRUE(WidgetManager->Contains(PrizeWidgets[i].get()));
    }
    // They outlive the dialog until the level is stopped.
    d->DePress(TLevelComplete::Button_REPLAY_ID);
    EXPECT_EQ(PrizeWidgets.size(), 3u);
}

// A button to press, whether the level is the last one, whether a game-over exit is installed,
// then the controller calls and whether a quit is expected.
struct ButtonCase {
    int button;
    int finalLevel;
    bool gameOverInstalled;
    std::vector<std::string> calls;
    bool quits;
};

// On the last level "next" opens the game over when installed, else it stops and quits; "menu"
// without a story-map exit also stops and quits.
TEST_F(ResultsDialog, ButtonsCloseTheDialogAndLeadOn) {
    const ButtonCase cases[] = {
        {TLevelComplete::Button_REPLAY_ID, 0, false, {"replay"}, false},
        {TLevelComplete::Button_NEXT_ID, 0, false, {"next"}, false},
        // After the last level "next" never starts a level 29.
        {TLevelComplete::Button_NEXT_ID, 1, true, {"game over"}, false},
        {TLevelComplete::Button_NEXT_ID, 1, false, {"stop 0"}, true},
        // Without a story map to go back to, "menu" ends the program.
        {TLevelComplete::Button_MENU_ID, 0, false, {"stop 0"}, true},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + (c.finalLevel ? " on the last level" : ""));
        game->calls.clear();
        ClearQuitRequest();
        ResultsExits exits;
        // Only this case installs OpenGameOver; it records "game over" on the same list, so the
        // expected calls show which exit ran.
        if (c.gameOverInstalled) exits.OpenGameOver = [this] { game->calls.push_back("game over"); };
        SetResultsExits(exits);
        const auto d = Open(100, 90, 0, 1, c.finalLevel);
        // One frame runs before the press, so the dialog is pressing from a running state, not
        // from its opening.
        Tick();
        // Taken before the press, since the dialog's layer must be checked after the dialog itself
        // has gone.
        const auto layer = d->EffectsLayer;
        d->DePress(c.button);
        EXPECT_FALSE(WidgetManager->Contains(d.get()));
        EXPECT_FALSE(WidgetManager->Contains(layer.get())) << "the effects go with it";
        EXPECT_EQ(game->calls, c.calls);
        EXPECT_EQ(QuitRequested(), c.quits);
    }
}

// Installs a story-map exit that counts its calls; Escape and the menu button are both expected to
// call it once, stop the game with 0 and not quit.
TEST_F(ResultsDialog, StoryMapIsWhereMenuLeads) {
    // The button, or Escape (a pad's east button) at any moment of the count-up.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "menu");
        game->calls.clear();
        int shown = 0;
        // The first member of ResultsExits gets the counting lambda and the second is left null.
        SetResultsExits({[&shown] { ++shown; }, nullptr});
        const auto d = Open(100, 90, 0, 1);
        Tick();
        if (byKey) {
            // A press and a release, then a frame, so the key is handled inside the dialog's
            // frame.
            InjectKey(KEY_ESCAPE, true);
            InjectKey(KEY_ESCAPE, false);
            Tick();
        } else {
            d->DePress(TLevelComplete::Button_MENU_ID);
        }
        EXPECT_FALSE(WidgetManager->Contains(d.get()));
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(game->calls, std::vector<std::string>{"stop 0"});
        EXPECT_FALSE(QuitRequested());
    }
}

// Takes the ShowResults installed by the progress hooks, then clears the hooks and both receivers,
// so only the captured function is exercised.
TEST_F(ResultsDialog, TheEndOfALevelOpensThemMarkingTheLastLevel) {
    InstallProgressHooks();
    const auto show = InstalledLevelHooks().ShowResults;
    SetLevelHooks({});
    SetGameplayEventReceiver(EventTarget::Prizes, nullptr);
    SetGameplayEventReceiver(EventTarget::Hints, nullptr);
    ASSERT_TRUE(show);
    for (const int level : {27, 28}) {
        auto stat = std::make_shared<TLevelStat>();
        stat->Notes = 300;
        show(stat, level);
        std::shared_ptr<TLevelComplete> results;
        // The last TLevelComplete in the widget list is taken as the one just opened.
        for (const WidgetPtr& w : WidgetManager->WidgetsList)
            if (auto d = std::dynamic_pointer_cast<TLevelComplete>(w)) results = d;
        ASSERT_TRUE(results);
        // FinalLevel is 1 only when the level equals LevelCount.
        EXPECT_EQ(results->Count.FinalLevel, level == LevelCount ? 1 : 0) << "level " << level;
        // The notes counter counts up to the statistic's 300.
        EXPECT_EQ(results->Count.Notes->dist, 300.0f);
        EXPECT_EQ(WidgetManager->TopModalWidget, results);
        // Removed so the next iteration finds only its own dialog.
        WidgetManager->RemoveWidget(results);
    }
}

}  // namespace
