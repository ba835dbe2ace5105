// The pause menu over a level that really plays: Escape opens it through the
// controller's hook, the level stands still behind it, and "resume" goes on
// from where it stopped; saying no to quitting leaves it paused.
#include "game/HighwayTestSupport.h"

#include "ScreensTestSupport.h"
#include "content/TResManager.h"
#include "content/TextTable.h"
#include "content/Xml.h"
#include "core/QuitRequest.h"
#include "core/TextHelpers.h"
#include "game/LevelHooks.h"
#include "gui/GuiDocument.h"
#include "gui/TMessageBox.h"
#include "screens/ScreenHooks.h"
#include "screens/THelp.h"
#include "screens/TInGameMenu.h"
#include "screens/TPracticeSetup.h"

namespace {

using namespace highway_test;

class PauseMenuLevel : public HighwayTest {
protected:
    void SetUp() override {
        HighwayTest::SetUp();
        if (IsSkipped()) return;
        savedTexts_ = TextTable;
        TextTable.assign(300, std::string());
        // Wraps the shared screens layout in a single gui root so XmlLoad gets one document; the
        // practice test builds its own the same way with the practice layout added.
        const std::string text = std::string("<gui>\n") + screens_test::ScreensLayout() + "\n</gui>\n";
        GuiDocument = XmlLoad(OpenMemory(std::vector<uint8_t>(text.begin(), text.end()), "test gui.xml"));
        ResManager = std::make_shared<TResManager>();
        auto button = std::make_shared<TRes>();
        // The name is stored as LowerAscii gives it, so the resource is registered under its
        // lower-case form.
        button->name = LowerAscii("IMG_BTN");
        // One solid 140 by 44 image serves every button the layout draws.
        button->data = gfxtest::SolidImage(140, 44, gfxtest::Argb(255, 0, 0, 200));
        button->kind = ResKind::Image;
        ResManager->Resources.push_back(button);
        StartMode = START_MODE_MENU;
        InstallScreenHooks();
    }
    void TearDown() override {
        // The level hooks are cleared before the GUI document and resources go, so nothing a level
        // calls outlives this test's screens.
        SetLevelHooks({});
        GuiDocument.reset();
        ResManager.reset();
        // savedTexts_ is filled only when SetUp got past the skip check, so a skipped test leaves
        // TextTable as it found it.
        if (!savedTexts_.empty()) TextTable = savedTexts_;
        // A quit asked for in one test must not carry into the next one's QuitRequested check.
        ClearQuitRequest();
        HighwayTest::TearDown();
    }

    // One frame of the main loop: the clock moves, then every widget.
    static void Tick() {
        // Both the game's clock and the media clock move by the same 17 ms, so 60 ticks are 1020
        // ms on each.
        GameClock += 17;
        AdvanceClock(17);
        PollEvents();
        // Input is polled before the update, so a key injected before a tick is seen by that
        // tick's update.
        WidgetManager->Update(1);
    }
    static void ClickOn(const TWidget& w) {
        // Aims at the widget's centre: a button at x 100 and 140 wide is hit at x 170.
        const int x = int(w._x) + w._width / 2, y = int(w._y) + w._height / 2;
        InjectMouseMove(x, y);
        // A tick between move and press lets the widget see the pointer over it before the button
        // goes down; a whole click costs three ticks, 51 ms.
        Tick();
        InjectMouseButton(1, true);
        Tick();
        InjectMouseButton(1, false);
        Tick();
    }
    static std::shared_ptr<TInGameMenu> OpenMenu() {
        // The first TInGameMenu in the manager's list, or null once no menu is open.
        for (const WidgetPtr& w : WidgetManager->WidgetsList)
            if (auto m = std::dynamic_pointer_cast<TInGameMenu>(w)) return m;
        return nullptr;
    }
    static ButtonPtr ButtonOf(const TWidget& dialog, int id) {
        // Only the dialog's direct children are searched, matched by their ID.
        for (const WidgetPtr& w : dialog.Widgets)
            if (auto b = std::dynamic_pointer_cast<TButtonWidget>(w); b && b->ID == id) return b;
        return nullptr;
    }

private:
    std::vector<std::string> savedTexts_;
};

TEST_F(PauseMenuLevel, ResumeGoesOnFromWhereTheLevelStopped) {
    LoadQuietChart();
    // About a second of play, so the song has really started before the pause.
    for (int i = 0; i < 60; ++i) Tick();
    ASSERT_GT(gryph->SongTime, 0);
    InjectKey(KEY_ESCAPE, true);
    InjectKey(KEY_ESCAPE, false);
    Tick();
    const auto menu = OpenMenu();
    ASSERT_TRUE(menu) << "Escape opens the pause menu";
    EXPECT_EQ(game->GamePaused, 1);
    const int32_t songTime = gryph->SongTime;
    // The game clock at the pause, to check that resuming puts it back.
    const float pausedAt = GameClock;
    const int64_t position = gryph->SongChannel->Position();
    EXPECT_EQ(gryph->SongChannel->Playing(), 0);

    // Two seconds in the menu: nothing of the level moves.
    for (int i = 0; i < 120; ++i) {
        Tick();
        // The mixer is run on every tick as well, so a song channel that kept playing would show a
        // moved position.
        MixerRender(nullptr, 750);
    }
    EXPECT_EQ(gryph->SongTime, songTime);
    EXPECT_EQ(gryph->SongChannel->Position(), position);

    ClickOn(*menu->BUTTON_RESUME);
    EXPECT_FALSE(OpenMenu());
    EXPECT_EQ(game->GamePaused, 0);
    EXPECT_EQ(gryph->SongChannel->Playing(), 1);
    // 123 ticks have passed since the pause (120 here, 3 in the click), about 2 s, yet the clock
    // must stand within one frame of where it paused.
    EXPECT_LE(GameClock, pausedAt + 17) << "the clock went back to the pause";
    const int32_t resumedAt = gryph->SongTime;
    // Resuming may cost at most one 17 ms frame of song time.
    EXPECT_LE(resumedAt - songTime, 17);
    for (int i = 0; i < 10; ++i) Tick();
    // Ten ticks of 17 ms give exactly 170 ms more song time.
    EXPECT_EQ(gryph->SongTime, resumedAt + 170) << "and runs on from there";
}

// The key that paused resumes: Escape (a pad's east button) backs out of the
// menu, P (a pad's Start) toggles the pause as on the highway.
TEST_F(PauseMenuLevel, TheKeyThatPausedResumes) {
    // Each key gets a fresh level, and StopGame at the end of the pass leaves none running for the
    // next one.
    for (int key : {KEY_ESCAPE, KEY_P}) {
        SCOPED_TRACE(key);
        LoadQuietChart();
        for (int i = 0; i < 30; ++i) Tick();
        InjectKey(key, true);
        InjectKey(key, false);
        Tick();
        ASSERT_TRUE(OpenMenu());
        EXPECT_EQ(game->GamePaused, 1);
        // A few frames in the menu before the same key is pressed again to close it.
        for (int i = 0; i < 5; ++i) Tick();
        InjectKey(key, true);
        InjectKey(key, false);
        Tick();
        Tick();
        EXPECT_FALSE(OpenMenu());
        EXPECT_EQ(game->GamePaused, 0);
        EXPECT_EQ(gryph->SongChannel->Playing(), 1);
        gryph->StopGame();
    }
}

TEST_F(PauseMenuLevel, SayingNoToQuittingLeavesTheMenuAndThePause) {
    LoadQuietChart();
    for (int i = 0; i < 30; ++i) Tick();
    // Button 2 is the right mouse button; press and release each get their own tick.
    InjectMouseButton(2, true);
    Tick();
    InjectMouseButton(2, false);
    Tick();
    const auto menu = OpenMenu();
    ASSERT_TRUE(menu) << "the right button opens the pause menu";
    const int32_t songTime = gryph->SongTime;
    ClickOn(*ButtonOf(*menu, TInGameMenu::Button_QUIT_GAME_ID));
    std::shared_ptr<TMessageBox> box;
    // The loop keeps the last TMessageBox in the list, the one added latest.
    for (const WidgetPtr& w : WidgetManager->WidgetsList)
        if (auto b = std::dynamic_pointer_cast<TMessageBox>(w)) box = b;
    ASSERT_TRUE(box);
    // Button_2 is the box's second button, the "no" of this test.
    ClickOn(*box->Button_2);
    EXPECT_FALSE(WidgetManager->Contains(box.get()));
    EXPECT_TRUE(OpenMenu());
    EXPECT_EQ(game->GamePaused, 1);
    for (int i = 0; i < 30; ++i) Tick();
    EXPECT_EQ(gryph->SongTime, songTime) << "still paused";
    EXPECT_FALSE(QuitRequested());
}

// The help opened from the pause menu takes the keys while it is in front:
// Escape closes it back to the pause menu, as its "ok" does, and neither the
// Escape nor a P pressed over it reaches the paused level behind it.
TEST_F(PauseMenuLevel, KeysPressedInTheHelpNeverReachThePauseMenu) {
    const struct {
        int key;
        bool closesHelp;
    } cases[] = {{KEY_ESCAPE, true}, {KEY_P, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        LoadQuietChart();
        for (int i = 0; i < 30; ++i) Tick();
        InjectKey(KEY_ESCAPE, true);
        InjectKey(KEY_ESCAPE, false);
        Tick();
        const auto menu = OpenMenu();
        ASSERT_TRUE(menu);
        ClickOn(*ButtonOf(*menu, TInGameMenu::Button_HELP_ID));
        std::shared_ptr<THelp> help;
        // The last THelp in the manager's list is the one just opened.
        for (const WidgetPtr& w : WidgetManager->WidgetsList)
            if (auto h = std::dynamic_pointer_cast<THelp>(w)) help = h;
        ASSERT_TRUE(help);
        const int32_t songTime = gryph->SongTime;
        InjectKey(c.key, true);
        InjectKey(c.key, false);
        Tick();
        EXPECT_EQ(WidgetManager->Contains(help.get()), !c.closesHelp);
        // Both cases must end with the help gone before the pause menu is checked.
        if (!c.closesHelp) ClickOn(*ButtonOf(*help, THelp::Button_OK_ID));
        ASSERT_FALSE(WidgetManager->Contains(help.get()));
        for (int i = 0; i < 10; ++i) Tick();
        EXPECT_TRUE(OpenMenu()) << "the pause menu is still there";
        EXPECT_EQ(game->GamePaused, 1);
        // Song time unchanged means the key pressed over the help did not resume the level.
        EXPECT_EQ(gryph->SongTime, songTime) << "still paused";
        ClickOn(*menu->BUTTON_RESUME);
        ASSERT_FALSE(OpenMenu());
        // StopGame leaves the next pass a stopped level.
        gryph->StopGame();
    }
}

// A practice's pause menu has "change stretch"; resuming in a count-in keeps
// the music waiting for the count-in's end; "change stretch" stops the
// practice and opens its setup on the same stretch at the speed reached.
TEST_F(PauseMenuLevel, APracticesMenuChangesTheStretchAndResumingKeepsTheCountIn) {
    // Replaces SetUp's document with one that also holds the practice layout, which has the
    // practice menu and setup.
    const std::string text = std::string("<gui>\n") + screens_test::ScreensLayout() + screens_test::PracticeLayout() +
                             "\n</gui>\n";
    GuiDocument = XmlLoad(OpenMemory(std::vector<uint8_t>(text.begin(), text.end()), "test gui.xml"));
    midi_test::Chart chart;
    // Eleven notes, one every 500 ms from 1 s to 6 s, so the 2 s to 4 s stretch has notes on both
    // sides.
    for (int ms = 1000; ms <= 6000; ms += 500) chart.Note(ms, kLine0, kPlain);
    LoadChart(chart);
    PracticePlan plan;
    plan.startMs = 2000;
    plan.endMs = 4000;
    plan.speed = 0.8f;
    plan.title = "Song";
    // LastPractice and PractiseStarted are set on the game before BeginPractice, as a practice
    // started from the setup would have them.
    game->LastPractice = plan;
    game->PractiseStarted = true;
    gryph->BeginPractice(plan);
    Tick();
    ASSERT_TRUE(gryph->CountingIn());
    // One tick after BeginPractice the count-in is running and the song channel is still stopped.
    EXPECT_EQ(gryph->SongChannel->Playing(), 0) << "the music waits for the count-in";

    InjectKey(KEY_ESCAPE, true);
    InjectKey(KEY_ESCAPE, false);
    Tick();
    auto menu = OpenMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->id, "window_practicemenu");
    ClickOn(*menu->BUTTON_RESUME);
    ASSERT_FALSE(OpenMenu());
    EXPECT_TRUE(gryph->CountingIn());
    EXPECT_EQ(gryph->SongChannel->Playing(), 0) << "resuming in a count-in started the music early";
    // Up to 400 ticks, about 6.8 s, for the count-in to end at 0.8 speed.
    for (int i = 0; i < 400 && gryph->CountingIn(); ++i) Tick();
    ASSERT_FALSE(gryph->CountingIn());
    EXPECT_EQ(gryph->SongChannel->Playing(), 1);
    // Once the count-in ends, the song plays from the stretch's start at 2000 ms or later.
    EXPECT_GE(gryph->SongMs(), 2000);

    InjectKey(KEY_ESCAPE, true);
    InjectKey(KEY_ESCAPE, false);
    Tick();
    menu = OpenMenu();
    ASSERT_TRUE(menu);
    const ButtonPtr change = ButtonOf(*menu, TInGameMenu::Button_CHANGE_STRETCH_ID);
    ASSERT_TRUE(change);
    ClickOn(*change);
    EXPECT_FALSE(OpenMenu());
    EXPECT_FALSE(gryph->Practising()) << "the practice stopped";
    TPracticeSetup* setup = OpenPractice();
    ASSERT_TRUE(setup) << "change stretch opens the setup";
    const PracticePlan offered = setup->Plan();
    // The offered stretch must still cover 2000 to 4000 ms; it may be wider, not narrower.
    EXPECT_LE(offered.startMs, 2000);
    EXPECT_GE(offered.endMs, 4000);
    EXPECT_FLOAT_EQ(offered.speed, 0.8f);
    EXPECT_EQ(offered.title, "Song");
    // The setup is removed through its own shared pointer so it does not stay in the manager after
    // the test.
    if (const auto self = setup->weak_from_this().lock()) WidgetManager->RemoveWidget(self);
}

}  // namespace
