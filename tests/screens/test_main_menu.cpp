// The main menu: its entrance and exit timing, the help line, the first
// profile, the quit question, the logo link and what it draws for the
// player. Driven through the widget manager with injected input, on a small
// layout of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

#include "core/QuitRequest.h"
#include "gui/LayoutTestSupport.h"
#include "gui/TInputBox.h"
#include "gui/TMessageBox.h"
#include "media/System.h"
#include "progress/ProgressGlobals.h"
#include "progress/UserFile.h"
#include "screens/THelpText.h"
#include "screens/TMainMenu.h"
#include "screens/TMainMenuUpdater.h"

namespace {

// Home positions of the buttons in this layout (offsets inside the menu).
constexpr int kMode1X = 330, kOptionsX = 250, kScoresX = 410, kHelpX = 250, kQuitX = 410;

// Fixture for the main menu tests. It lays out an 800x600 menu window, an input box and a
// two-button message box, fills the text-table entries the menu reads, and points the user file at
// a per-process temporary folder. It also empties the profile list and clears any quit request, so
// each test starts with no player.
class MainMenuTest : public guitest::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // A skipped base setup returns before any global is touched; TearDown makes the same
        // check, so it never restores state that was never saved.
        if (IsSkipped()) return;
        Layout(R"(<window id="window_main_menu" size="800 600" pos="0 0"/>
            <button id="logo" window_id="window_main_menu" image="IMG_HEAD" pos="700 10"/>
            <button id="mode1" window_id="window_main_menu" image="IMG_BTN" pos="330 192"/>
            <button id="options" window_id="window_main_menu" image="IMG_BTN" pos="250 266"/>
            <button id="scores" window_id="window_main_menu" image="IMG_BTN" pos="410 266"/>
            <button id="help" window_id="window_main_menu" image="IMG_BTN" pos="250 404"/>
            <button id="quit" window_id="window_main_menu" image="IMG_BTN" pos="410 404"/>
            <button id="freeplay" window_id="window_main_menu" image="IMG_BTN" pos="20 16"/>
            <window id="window_inputbox" size="480 280" pos="-1 -1"/>
            <button id="ok" window_id="window_inputbox" image="IMG_BTN" pos="170 200"/>
            <window id="messagebox" size="400 200" pos="-1 -1"/>
            <button id="button_1" window_id="messagebox" image="IMG_BTN" pos="40 130"/>
            <button id="button_2" window_id="messagebox" image="IMG_BTN" pos="220 130"/>)");
        // Each entry reads "textN", so a test can tell which entry the menu shows; entry 20 is
        // then replaced by the label that TheFrameNamesThePlayer expects in front of the name.
        for (int n : {1, 2, 3, 4, 5, 20, 21, 22, 56, 60, 61, 62}) TextTable[size_t(n)] = "text" + std::to_string(n);
        TextTable[20] = "Player:";
        // Both help fonts are the probe font, so every glyph the menu writes lands in font->drawn,
        // where the tests read it back.
        FONT_HELP = FONT_HELP_B = font;
        // The process id in the folder name keeps concurrent test runs from sharing one User.dat.
        dir_ = std::filesystem::temp_directory_path() / ("totem-menu-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // The real user-file path is kept here and put back in TearDown.
        savedUserFile_ = UserFilePath;
        UserFilePath = (dir_ / "User.dat").string();
        UserList.clear();
        CurrentUser = nullptr;
        ClearQuitRequest();
    }
    // The menu is released before the globals it reads are reset; the logo pictures set by the
    // logo test are cleared, and the temporary folder goes last.
    void TearDown() override {
        if (IsSkipped()) return;
        menu_.reset();
        map_.reset();
        freePlay_.reset();
        UserList.clear();
        CurrentUser = nullptr;
        UserFilePath = savedUserFile_;
        IMAGE_ZAR_LOGO_A = IMAGE_ZAR_LOGO_NA = nullptr;
        FONT_HELP = FONT_HELP_B = nullptr;
        ClearQuitRequest();
        std::filesystem::remove_all(dir_);
        LayoutTest::TearDown();
    }

    // Makes a single profile, which is both the current user and the whole user list, so the menu
    // neither asks for a name nor offers others.
    void WithProfile(const std::string& name) {
        CurrentUser = std::make_shared<TUser>();
        CurrentUser->name = name;
        UserList = {CurrentUser};
    }

    // The menu as start-up makes it, shown, with a plain widget standing for
    // the story map.
    void Open() {
        // StoryMap and FreePlayScreen are set before showing, because the exit hands over to one
        // of them.
        menu_ = std::make_shared<TMainMenu>();
        map_ = std::make_shared<TWidget>();
        freePlay_ = std::make_shared<TWidget>();
        menu_->StoryMap = map_;
        menu_->FreePlayScreen = freePlay_;
        menu_->Resize(0, 0, 800, 600);
        WidgetManager->AddWidget(menu_);
        // Hiding and then showing starts the entrance from its off-screen places; the first test
        // relies on this, seeing the frame at 650 and the logo at -675 straight after Open.
        menu_->SetHided(1);
        menu_->SetHided(0);
    }

    // Frames until the entrance has settled (its movers rest at their targets).
    void Settle() { Frame(200); }

    // Walks the widget list from the back, so the most recently added widget of type T wins; null
    // when none is open.
    template <class T>
    static std::shared_ptr<T> TopDialog() {
        for (auto it = WidgetManager->WidgetsList.rbegin(); it != WidgetManager->WidgetsList.rend(); ++it)
            if (auto d = std::dynamic_pointer_cast<T>(*it)) return d;
        return nullptr;
    }

    std::shared_ptr<TMainMenu> menu_;
    WidgetPtr map_, freePlay_;
    std::filesystem::path dir_;
    std::string savedUserFile_;
};

// The frame starts at 650 and stays at or below 400 on screen for 27 updates. On the 28th it
// reaches about 388.2 and the updater moves to stage 2. The buttons, parked at -512 on the left
// and 1132 on the right, move only on the update after that.
TEST_F(MainMenuTest, TheFrameRisesPast400OnItsTwentyEighthUpdateAndOnlyThenTheButtonsSetOff) {
    WithProfile("Ann");
    Open();
    ASSERT_EQ(menu_->IMAGE_FRAME_Y, 650);
    ASSERT_EQ(menu_->IMAGE_LOGO_Y, -675);
    for (int update = 1; update <= 27; ++update) {
        Frame();
        ASSERT_GE(menu_->IMAGE_FRAME_Y, 400) << "update " << update;
        ASSERT_EQ(menu_->Button_MODE1->_x, -512) << "the buttons wait for the frame";
        ASSERT_EQ(menu_->Button_SCORES->_x, 1132);
    }
    Frame();
    EXPECT_NEAR(menu_->IMAGE_FRAME_Y, 388.2f, 0.01f);
    EXPECT_EQ(menu_->MainMenuUpdater->Stage, 2);
    Frame();
    EXPECT_GT(menu_->Button_MODE1->_x, -512);
    EXPECT_LT(menu_->Button_SCORES->_x, 1132);
}

TEST_F(MainMenuTest, TheEntranceLandsEveryPieceAtHome) {
    WithProfile("Ann");
    Open();
    Settle();
    struct Home {
        const char* name;
        float actual, expected;
    };
    for (const Home& h : {Home{"frame", menu_->IMAGE_FRAME_Y, 165}, Home{"logo", menu_->IMAGE_LOGO_Y, 0},
                          Home{"mode1", menu_->Button_MODE1->_x, kMode1X},
                          Home{"options", menu_->Button_OPTIONS->_x, kOptionsX},
                          Home{"scores", menu_->Button_SCORES->_x, kScoresX},
                          Home{"help", menu_->Button_HELP->_x, kHelpX}, Home{"quit", menu_->Button_QUIT->_x, kQuitX},
                          Home{"profile link", menu_->UserLink->_y, 165 + 355},
                          Home{"help line", menu_->HelpText->_y, 165 + 125}}) {
        EXPECT_EQ(h.actual, h.expected) << h.name;
    }
    // The buttons answer the mouse where they landed.
    Click(kMode1X + 70, 192 + 22);
    // One frame lets the click on mode1's centre (330+70, 192+22) reach the updater before
    // IsHiding is read.
    Frame();
    EXPECT_EQ(menu_->MainMenuUpdater->IsHiding(), 1) << "mode1 starts the exit";
}

// The H key starts the exit, and the loop samples it each frame until the menu hides, for at most
// 400 frames. The stage may never go down, and the map must stay hidden until the menu itself is
// invisible.
TEST_F(MainMenuTest, TheExitRunsItsCascadeThenSwapsToTheStoryMap) {
    WithProfile("Ann");
    Open();
    Settle();
    Key(KEY_H);
    int lastStage = 1;
    int frames = 0;
    while (menu_->Visible != 0 && frames < 400) {
        const auto& u = *menu_->MainMenuUpdater;
        ASSERT_GE(u.Stage, lastStage) << "the cascade only goes forward";
        lastStage = u.Stage;
        // Each piece leaves only once the one before it is out of the way.
        if (u.Stage < 2) { EXPECT_EQ(menu_->Button_OPTIONS->_x, kOptionsX); }
        if (u.Stage < 4) { EXPECT_EQ(menu_->IMAGE_LOGO_Y, 0); }
        if (u.Stage < 5) { EXPECT_EQ(menu_->IMAGE_FRAME_Y, 165); }
        EXPECT_EQ(map_->Visible, 0) << "the map waits for the frame to leave";
        Frame();
        ++frames;
    }
    // Reaching 400 frames means the exit stalled rather than finished.
    ASSERT_LT(frames, 400) << "the exit never finished";
    EXPECT_EQ(menu_->IMAGE_FRAME_Y, 650);
    EXPECT_EQ(menu_->Visible, 0);
    EXPECT_EQ(map_->Visible, 1);
    EXPECT_GT(menu_->UserLink->_y, 600) << "the link is moved off the screen, not hidden";
}

// The free-play plaque hangs beside the sign: it comes down and goes up with
// it, and its exit opens the free play instead of the map.
TEST_F(MainMenuTest, TheFreePlayPlaqueTravelsWithTheSignAndOpensTheFreePlay) {
    WithProfile("Ann");
    Open();
    // The plaque is the layout's freeplay button at (20, 16); it must exist before its positions
    // are checked.
    const ButtonPtr plaque = menu_->Button_FREEPLAY;
    ASSERT_TRUE(plaque);
    EXPECT_LT(plaque->_y, 0) << "it waits above the screen with the sign";
    Settle();
    EXPECT_EQ(plaque->_y, 16);
    EXPECT_EQ(plaque->_x, 20);
    // (30, 30) falls inside the plaque, whose picture starts at (20, 16).
    Click(30, 30);
    int frames = 0;
    while (menu_->Visible != 0 && frames < 400) {
        // Every frame of the exit the plaque stays 16 pixels below the logo's y, so it moves
        // exactly with the sign.
        EXPECT_FLOAT_EQ(plaque->_y, menu_->IMAGE_LOGO_Y + 16);
        Frame();
        ++frames;
    }
    ASSERT_LT(frames, 400) << "the exit never finished";
    EXPECT_EQ(freePlay_->Visible, 1);
    EXPECT_EQ(map_->Visible, 0);
    // The next exit without the plaque goes to the map again.
    freePlay_->SetHided(1);
    menu_->Show();
    Settle();
    Key(KEY_H);
    Frame(400);
    EXPECT_EQ(map_->Visible, 1);
    EXPECT_EQ(freePlay_->Visible, 0);
}

// S puts every piece back off screen at once, with no frame in between, and leaves the updater
// showing.
TEST_F(MainMenuTest, SRestartsTheEntranceFromOffScreen) {
    WithProfile("Ann");
    Open();
    Settle();
    Key(KEY_S);
    EXPECT_GT(menu_->IMAGE_FRAME_Y, 600);
    EXPECT_LT(menu_->IMAGE_LOGO_Y, -600);
    EXPECT_EQ(menu_->Button_MODE1->_x, -512);
    EXPECT_EQ(menu_->MainMenuUpdater->IsShowing(), 1);
}

// Help-line hand-over: after the entrance the greeting (entry 56) is shown, and 60 frames of
// hovering over options bring entry 1 fully in. Moving to help then has to fade entry 1 without
// its alpha ever rising, and switch to entry 3 only from alpha 0.
TEST_F(MainMenuTest, AHelpLineFadesOutCompletelyBeforeTheNextFadesIn) {
    WithProfile("Ann");
    Open();
    Settle();
    ASSERT_EQ(menu_->HelpText->text, "text56") << "the entrance greets the player";
    MoveTo(kOptionsX + 70, 266 + 22);
    Frame(60);
    ASSERT_EQ(menu_->HelpText->state, THelpText::SHOWN);
    ASSERT_EQ(menu_->HelpText->text, "text1");
    MoveTo(kHelpX + 70, 404 + 22);
    float previous = menu_->HelpText->alpha;
    // The loop ends at the first frame whose text is no longer entry 1, or after 60 frames; the
    // ASSERT after it catches the second case.
    for (int f = 0; f < 60 && menu_->HelpText->text == "text1"; ++f) {
        Frame();
        if (menu_->HelpText->text != "text1") break;
        EXPECT_LE(menu_->HelpText->alpha, previous) << "the old text only fades";
        previous = menu_->HelpText->alpha;
    }
    ASSERT_EQ(menu_->HelpText->text, "text3");
    EXPECT_EQ(menu_->HelpText->alpha, 0) << "the new text starts from nothing";
    EXPECT_LT(previous, 0.15f) << "the old text had all but gone";
}

TEST_F(MainMenuTest, WithoutAProfileTheMenuAsksForANameUntilItGetsOne) {
    // With no profile set, Open itself must put up the name box.
    Open();
    auto box = TopDialog<TInputBox>();
    ASSERT_TRUE(box) << "a first start asks for a name at once";
    // An empty name and Escape both leave the box open and no user made.
    Key(KEY_ENTER);
    box = TopDialog<TInputBox>();
    ASSERT_TRUE(box) << "an empty name asks again";
    ASSERT_EQ(CurrentUser, nullptr);
    Key(KEY_ESCAPE);
    ASSERT_TRUE(TopDialog<TInputBox>()) << "cancelling asks again too";
    // The box takes one typed character a frame.
    InjectText("Ann");
    // Three frames, one for each character of "Ann".
    Frame(3);
    Key(KEY_ENTER);
    EXPECT_FALSE(TopDialog<TInputBox>());
    ASSERT_TRUE(CurrentUser);
    EXPECT_EQ(CurrentUser->name, "Ann");
    // The profile must be written to UserFilePath, which points into the temporary folder, as soon
    // as Enter is taken.
    EXPECT_TRUE(std::filesystem::exists(UserFilePath)) << "the new profile is saved at once";
}

// Escape answers no and Enter answers yes. The working folder is switched to the temporary one,
// where play.url names the page a confirmed quit opens. OpenURL with a placeholder first marks
// "nothing opened yet", so an unchanged LastOpenedURL means no page was opened.
TEST_F(MainMenuTest, QuitAsksFirstAndOnlyYesEndsTheGame) {
    struct Case {
        int key;
        bool quits;
    };
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::ofstream("play.url") << "[InternetShortcut]\nURL=http://localhost/thanks\n";
    // Cases share one setup; each ends by clearing the quit request and making a new widget
    // manager, so the next Open starts with no leftover dialogs or menus.
    for (const Case c : {Case{KEY_ESCAPE, false}, Case{KEY_ENTER, true}}) {
        SCOPED_TRACE(c.key);
        OpenURL("http://nothing-yet");
        WithProfile("Ann");
        Open();
        Settle();
        Click(kQuitX + 70, 404 + 22);
        ASSERT_TRUE(TopDialog<TMessageBox>()) << "quit asks first";
        EXPECT_FALSE(QuitRequested());
        Key(c.key);
        EXPECT_FALSE(TopDialog<TMessageBox>());
        EXPECT_EQ(QuitRequested(), c.quits);
        EXPECT_EQ(LastOpenedURL(), c.quits ? "http://localhost/thanks" : "http://nothing-yet");
        // Either answer leaves the menu on screen; quitting is only requested, not done here.
        EXPECT_EQ(menu_->Visible, 1);
        ClearQuitRequest();
        WidgetManager = std::make_shared<TWidgetmanager>();
    }
    std::filesystem::current_path(cwd);
}

TEST_F(MainMenuTest, TheLogoOpensTheWebsiteShortcutOnlyWhenItIsThere) {
    // Both logo pictures are given (40x30), so the menu builds a logo button at (700, 10).
    IMAGE_ZAR_LOGO_A = IMAGE_ZAR_LOGO_NA = guitest::Solid(40, 30, 200, 200, 200);
    WithProfile("Ann");
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    Open();
    Settle();
    OpenURL("http://nothing-yet");
    // A click at the logo's centre; with no website.url in the working folder the placeholder URL
    // must stay.
    Click(700 + 50, 10 + 15);
    EXPECT_EQ(LastOpenedURL(), "http://nothing-yet") << "no shortcut, nothing opened";
    std::ofstream("website.url") << "[InternetShortcut]\nURL=http://localhost/\n";
    // The shortcut is read at click time: the same button now opens the file's URL.
    Click(700 + 50, 10 + 15);
    EXPECT_EQ(LastOpenedURL(), "http://localhost/");
    std::filesystem::current_path(cwd);
}

// Without the logo pictures, no button may stand at the logo's x of 700 among the menu's widgets.
TEST_F(MainMenuTest, NoLogoPicturesNoLogoButton) {
    WithProfile("Ann");
    Open();
    for (const WidgetPtr& w : menu_->Widgets) {
        const auto* b = dynamic_cast<const TButtonWidget*>(w.get());
        EXPECT_FALSE(b && b->x == 700) << "a logo button without its pictures";
    }
}

// The probe font records each draw; joined together, the frame must contain entry 20, a space and
// the name.
TEST_F(MainMenuTest, TheFrameNamesThePlayer) {
    WithProfile("Ann");
    Open();
    Settle();
    font->drawn.clear();
    Shot();
    std::string said;
    for (const auto& d : font->drawn) said += d.text;
    EXPECT_NE(said.find("Player: Ann"), std::string::npos) << said;
}

// A player counts as new only while nothing at all was played and entry 23 exists. Then the
// greeting uses entry 23 ("Welcome, Ann") and must not contain "back". A level, score, star or
// prize, or an empty entry 23, falls back to entry 20.
TEST_F(MainMenuTest, ANewPlayerIsWelcomedAndAReturningOneWelcomedBack) {
    struct Case {
        const char* label;
        std::function<void(TGameData&)> played;
        bool newcomerLine;
        const char* greeting;
    };
    const Case cases[] = {
        {"nothing played", [](TGameData&) {}, true, "Welcome, Ann"},
        {"a second level open", [](TGameData& g) { g.CurrentLevel = 2; }, true, "Welcome back, Ann"},
        {"a score on the first level", [](TGameData& g) { g.SetHiScore(1, 1200); }, true, "Welcome back, Ann"},
        {"a star on the first level", [](TGameData& g) { g.SetLevelStars(1, 1); }, true, "Welcome back, Ann"},
        {"a prize", [](TGameData& g) { g.Prizes.push_back("TPrize1"); }, true, "Welcome back, Ann"},
        {"a text table without the newcomer's line", [](TGameData&) {}, false, "Welcome back, Ann"},
    };
    TextTable[20] = "Welcome back,";
    WithProfile("Ann");
    Open();
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets fresh game data and sets entry 23 anew, so no case inherits progress from
        // the one before.
        TextTable[23] = c.newcomerLine ? "Welcome," : "";
        CurrentUser->GameData = std::make_shared<TGameData>();
        c.played(*CurrentUser->GameData);
        font->drawn.clear();
        Shot();
        std::string said;
        for (const auto& d : font->drawn) said += d.text;
        EXPECT_NE(said.find(c.greeting), std::string::npos) << said;
        if (std::string(c.greeting) == "Welcome, Ann") {
            EXPECT_EQ(said.find("back"), std::string::npos) << said;
        }
    }
}

// The long name has to be cut so the greeting stays on one line. It must begin "Welcome back,
// Barth", end in "...", be at most 260 pixels wide and lie within 142 pixels of the menu's centre
// x of 400 (258 to 542).
TEST_F(MainMenuTest, ALongNameIsCutToOneLineInsideTheInset) {
    TextTable[20] = "Welcome back,";
    WithProfile("Bartholomew-Maximilian-Wolfgang");
    CurrentUser->GameData->CurrentLevel = 3;
    Open();
    Settle();
    font->drawn.clear();
    Shot();
    // The greeting is the line that starts with its first letter.
    const auto first = std::find_if(font->drawn.begin(), font->drawn.end(), [](const auto& d) { return d.text == "W"; });
    ASSERT_NE(first, font->drawn.end());
    std::string line;
    float left = first->x, right = first->x;
    // The probe font draws one glyph per entry, so the line is the run of entries sharing the
    // first glyph's y.
    for (auto d = first; d != font->drawn.end() && d->y == first->y; ++d) {
        line += d->text;
        left = std::min(left, d->x);
        // The right edge is the glyph's x plus its advance in the probe font, so the last
        // character's width counts.
        right = std::max(right, d->x + static_cast<float>(guitest::ProbeFont::Advance(static_cast<unsigned char>(d->text[0]))));
    }
    EXPECT_EQ(line.rfind("Welcome back, Barth", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 3), "...") << line;
    EXPECT_LE(right - left, 260) << line;
    // The inset's centre in this layout: the frame is centred on the 800-pixel menu.
    EXPECT_GE(left, 400 - 142) << line;
    EXPECT_LE(right, 400 + 142) << line;
    for (const auto& d : font->drawn)
        EXPECT_FALSE(d.y > first->y && d.y < first->y + 20 && d.text != " ") << "a second greeting line: " << d.text;
}

// Text of 3, 7, 11 and 15 words must wrap to 1, 2, 3 and 4 lines in a 187-pixel-wide help line.
// Lines are counted as the drawn height divided by the font height.
TEST_F(MainMenuTest, AHelpLineStaysOnItsParchmentHoweverManyLinesItTakes) {
    // The probe font's words "aaaa " are 45 pixels wide: four to a line of 187.
    struct Case {
        const char* label;
        int words, lines;
    };
    for (const Case& c : {Case{"one line", 3, 1}, Case{"two lines", 7, 2}, Case{"three lines", 11, 3},
                          Case{"four lines", 15, 4}}) {
        SCOPED_TRACE(c.label);
        THelpText help;
        // Same place and width as the menu's help line: x 310, y 290, 187 wide.
        help.Resize(310, 290, 187, 300);
        for (int w = 0; w < c.words; ++w) help.text += std::string(w ? " " : "") + "aaaa";
        help.alpha = 1;
        font->drawn.clear();
        help.Draw();
        ASSERT_FALSE(font->drawn.empty());
        float top = font->drawn.front().y, bottom = top;
        for (const auto& d : font->drawn) {
            top = std::min(top, d.y);
            bottom = std::max(bottom, d.y + static_cast<float>(font->Height));
        }
        EXPECT_EQ((bottom - top) / static_cast<float>(font->Height), c.lines);
        // Up to two lines keep TEXT_TOP; longer text may move up, but it must still lie between
        // PLATE_TOP and PLATE_BOTTOM.
        if (c.lines <= 2) {
            EXPECT_EQ(top, THelpText::TEXT_TOP) << "short lines keep their place";
        }
        EXPECT_GE(top, THelpText::PLATE_TOP);
        EXPECT_LE(bottom, THelpText::PLATE_BOTTOM) << "the last line is not cut by the stones below";
    }
}

}  // namespace
