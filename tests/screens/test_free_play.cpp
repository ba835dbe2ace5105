// The free play over a layout of the test's own and song folders the test
// writes: what the list shows, which level "play" starts, what a song that
// cannot be played says, the keyboard's way through it, and where a
// free-play song leads back to.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "core/TGraphicsState.h"
#include "game/LevelHooks.h"
#include "game/TGryph.h"
#include "game/TLevelInfo.h"
#include "progress/ProgressGlobals.h"
#include "progress/SongScores.h"
#include "progress/TLevelComplete.h"
#include "screens/ScreenHooks.h"
#include "screens/TFreePlay.h"
#include "tests/game/SongFolderWriter.h"

namespace {

namespace fs = std::filesystem;
using screens_test::CentreOf;
using screens_test::RecordingGame;
using song_test::SongFiles;
using song_test::WriteSongFolder;

std::string Ini(const std::string& name, const std::string& artist) {
    return "[song]\nname = " + name + "\nartist = " + artist + "\ndelay = 0\n";
}

// A chart whose guitar has notes at one difficulty only.
song_test::Bytes OnlyAt(int difficulty) {
    song_test::CommunityChart chart;
    song_test::Part& guitar = chart.AddPart("PART GUITAR");
    for (int lane = 0; lane < 5; ++lane)
        guitar.notes.push_back({1920 + lane * 480, song_test::LANE_BASE[difficulty] + lane, 120});
    return chart.Build();
}

class FreePlayTest : public guitest::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        if (IsSkipped()) return;
        Layout(R"(<window id="window_free_play" size="800 600" pos="0 0"/>
            <area id="panel" window_id="window_free_play" pos="20 10" size="760 580"/>
            <label id="folder" window_id="window_free_play" text="132" font="FONT_T" pos="400 80" x_centered="1"/>
            <area id="list" window_id="window_free_play" pos="60 100" size="680 238"/>
            <button id="page_up" window_id="window_free_play" image="IMG_ARROW" pos="60 350"/>
            <label id="page" window_id="window_free_play" text="141" font="FONT_T" pos="400 360" x_centered="1"/>
            <button id="page_down" window_id="window_free_play" image="IMG_ARROW" pos="700 350"/>
            <label id="detail" window_id="window_free_play" text="137" font="FONT_T" pos="400 400" x_centered="1"/>
            <button id="difficulty_less" window_id="window_free_play" image="IMG_ARROW" pos="60 440"/>
            <label id="difficulty" window_id="window_free_play" text="134" font="FONT_T" pos="220 450" x_centered="1"/>
            <button id="difficulty_more" window_id="window_free_play" image="IMG_ARROW" pos="340 440"/>
            <button id="skin_less" window_id="window_free_play" image="IMG_ARROW" pos="420 440"/>
            <label id="skin" window_id="window_free_play" text="135" font="FONT_T" pos="560 450" x_centered="1"/>
            <button id="skin_more" window_id="window_free_play" image="IMG_ARROW" pos="700 440"/>
            <button id="back" window_id="window_free_play" image="IMG_BTN" pos="200 520"/>
            <button id="play" window_id="window_free_play" image="IMG_BTN" pos="460 520"/>)");
        AddImage("IMG_ARROW", guitest::Solid(40, 40, 200, 200, 200));
        const std::pair<int, const char*> texts[] = {
            {132, "from %s"},        {133, "no songs"},      {134, "difficulty %s"},
            {135, "skin %s"},        {136, "best %s %s %s"}, {137, "not played"},
            {138, "cannot: %s"},     {139, "no notes"},      {141, "page %s of %s"},
            {142, "Easy"},           {143, "Medium"},        {144, "Hard"},
            {145, "Expert"}};
        for (const auto& [n, text] : texts) TextTable[size_t(n)] = text;
        FONT_HELP = font;
        dir_ = fs::temp_directory_path() / ("totem-freeplay-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "songs");
        song_test::WriteText(dir_ / "skins.xml",
                             "<skins><skin id=\"sunrise\"/><skin id=\"lagoon\"/><skin id=\"volcano\"/></skins>");
        savedSkins_ = TGryph::SkinsFile;
        TGryph::SkinsFile = (dir_ / "skins.xml").string();
        savedScores_ = SongScoresPath;
        SongScoresPath = (dir_ / "songscores.txt").string();
        TFreePlay::SongsFolder = (dir_ / "songs").string();
        CurrentUser = std::make_shared<TUser>();
        CurrentUser->name = "Ann";
        game = std::make_shared<RecordingGame>();
    }
    void TearDown() override {
        if (IsSkipped()) return;
        screen.reset();
        game.reset();
        CurrentUser = nullptr;
        FONT_HELP = nullptr;
        TGryph::SkinsFile = savedSkins_;
        SongScoresPath = savedScores_;
        TFreePlay::SongsFolder.clear();
        fs::remove_all(dir_);
        LayoutTest::TearDown();
    }

    fs::path Song(const std::string& folder) const { return dir_ / "songs" / folder; }

    // The screen as start-up makes it, then shown as the menu shows it.
    void Show() {
        screen = MakeFreePlay();
        WidgetManager->AddWidget(screen);
        screen->SetHided(1);
        screen->SetHided(0);
        Frame();
    }

    std::string LabelText(const std::string& id) const {
        for (const WidgetPtr& w : screen->Widgets)
            if (auto* label = dynamic_cast<TLabel*>(w.get()); label && label->id == id) return label->text;
        return "<no label " + id + ">";
    }
    ButtonPtr ButtonOf(int id) const {
        for (const WidgetPtr& w : screen->Widgets)
            if (auto b = std::dynamic_pointer_cast<TButtonWidget>(w); b && b->ID == id) return b;
        return nullptr;
    }
    void ClickButton(int id) {
        const ButtonPtr b = ButtonOf(id);
        ASSERT_TRUE(b) << id;
        int x = 0, y = 0;
        CentreOf(*b, x, y);
        Click(x, y);
    }
    void ClickRow(int shownRow) {
        const TSongList& list = *screen->List;
        Click(static_cast<int>(list._x) + 100, static_cast<int>(list._y) + shownRow * TSongList::ROW_HEIGHT + 10);
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const TSongList::Row& r : screen->List->Rows) titles.push_back(r.Title);
        return titles;
    }

    std::shared_ptr<RecordingGame> game;
    std::shared_ptr<TFreePlay> screen;
    fs::path dir_;

private:
    std::string savedSkins_, savedScores_;
};

TEST_F(FreePlayTest, ListsEverySongFolderByArtistWithTheUnplayableOnesFadedSayingWhy) {
    WriteSongFolder(Song("zed"), {.ini = Ini("Zed Song", "Band B")});
    WriteSongFolder(Song("alpha"), {.ini = Ini("Alpha Song", "Band A")});
    WriteSongFolder(Song("no_chart"), {.notes = false, .ini = Ini("Lost Chart", "Band C")});
    WriteSongFolder(Song("no_notes"), {.ini = Ini("Silent", "Band D"), .chart = song_test::CommunityChart().Build()});
    Show();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Alpha Song", "Zed Song", "Lost Chart", "Silent"}));
    const auto& rows = screen->List->Rows;
    EXPECT_EQ(rows[0].Artist, "Band A");
    EXPECT_TRUE(rows[0].Playable);
    EXPECT_FALSE(rows[2].Playable);
    EXPECT_FALSE(rows[3].Playable);
    EXPECT_NE(LabelText("folder").find((dir_ / "songs").string()), std::string::npos) << LabelText("folder");
    EXPECT_EQ(LabelText("detail"), "not played");
    EXPECT_EQ(ButtonOf(TFreePlay::Button_PLAY_ID)->Enable, 1);

    ClickRow(2);
    EXPECT_EQ(screen->List->Selected, 2);
    EXPECT_NE(LabelText("detail").find("cannot: no notes.mid"), std::string::npos) << LabelText("detail");
    EXPECT_EQ(ButtonOf(TFreePlay::Button_PLAY_ID)->Enable, 0) << "a song that cannot play cannot be started";
    ClickRow(3);
    EXPECT_NE(LabelText("detail").find("no guitar notes"), std::string::npos) << LabelText("detail");
    Key(KEY_ENTER);
    EXPECT_TRUE(game->started.empty()) << "Enter does not start it either";
    EXPECT_EQ(screen->Visible, 1);
}

// "play" hands the game a level made of the song: its folder, the chosen
// difficulty's octave and pace, the chosen skin, and no story id.
TEST_F(FreePlayTest, PlayStartsTheSelectedSongAtTheChosenDifficultyOnTheChosenSkin) {
    WriteSongFolder(Song("first"), {.ini = Ini("First", "A")});
    WriteSongFolder(Song("band_only"), {.guitar = false, .ini = Ini("Second", "B")});
    Show();
    struct Case {
        int row;
        int difficultySteps;  // from the starting Medium
        int skinSteps;
        SongDifficulty expected;
        const char* skin;
    };
    const Case cases[] = {
        {0, 0, 0, SongDifficulty::Medium, "sunrise"},
        {0, 1, 1, SongDifficulty::Hard, "lagoon"},
        {1, 2, -1, SongDifficulty::Expert, "volcano"},  // the skins go round
        {1, -1, 0, SongDifficulty::Easy, "sunrise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + ", difficulty steps " + std::to_string(c.difficultySteps));
        screen->SetHided(0);
        screen->WantedDifficulty = SongDifficulty::Medium;
        screen->SkinIndex = 0;
        screen->Refresh();
        ClickRow(c.row);
        for (int i = 0; i < std::abs(c.difficultySteps); ++i)
            ClickButton(c.difficultySteps > 0 ? TFreePlay::Button_DIFFICULTY_MORE_ID
                                              : TFreePlay::Button_DIFFICULTY_LESS_ID);
        for (int i = 0; i < std::abs(c.skinSteps); ++i)
            ClickButton(c.skinSteps > 0 ? TFreePlay::Button_SKIN_MORE_ID : TFreePlay::Button_SKIN_LESS_ID);
        EXPECT_EQ(LabelText("difficulty"), std::string("difficulty ") + DifficultyName(c.expected));
        ClickButton(TFreePlay::Button_PLAY_ID);
        ASSERT_TRUE(game->LevelInfo);
        const TLevelInfo& level = *game->LevelInfo;
        EXPECT_EQ(level.id, 0) << "never a story level";
        EXPECT_TRUE(level.IsOwnSong());
        EXPECT_EQ(fs::path(level.OwnFolder), Song(c.row == 0 ? "first" : "band_only"));
        EXPECT_EQ(level.OwnShift, OctaveShiftFor(c.expected));
        EXPECT_EQ(level.complexity, static_cast<int>(c.expected) + 1);
        EXPECT_FLOAT_EQ(level.speed, HighwaySpeedFor(c.expected));
        EXPECT_EQ(level.Skin, c.skin);
        EXPECT_EQ(screen->Visible, 0) << "the list gives way to the highway";
        game->LevelInfo = nullptr;
    }
    EXPECT_EQ(game->started.size(), std::size(cases));
}

// A chart with notes at one difficulty only plays at that one, whatever was
// chosen for other songs, and the arrows offer nothing else.
TEST_F(FreePlayTest, ASongPlaysAtTheNearestDifficultyItHasNotes) {
    WriteSongFolder(Song("expert_only"), {.ini = Ini("Hard One", "A"), .chart = OnlyAt(3)});
    WriteSongFolder(Song("easy_only"), {.ini = Ini("Soft One", "B"), .chart = OnlyAt(0)});
    Show();
    EXPECT_EQ(LabelText("difficulty"), "difficulty Expert");
    ClickButton(TFreePlay::Button_DIFFICULTY_LESS_ID);
    EXPECT_EQ(LabelText("difficulty"), "difficulty Expert");
    ClickRow(1);
    EXPECT_EQ(LabelText("difficulty"), "difficulty Easy");
    ClickButton(TFreePlay::Button_PLAY_ID);
    ASSERT_TRUE(game->LevelInfo);
    EXPECT_EQ(game->LevelInfo->OwnShift, OctaveShiftFor(SongDifficulty::Easy));
}

TEST_F(FreePlayTest, ThePlayersBestShowsBesideTheSongAndBelowTheList) {
    WriteSongFolder(Song("kept"), {.ini = Ini("Kept", "A")});
    WriteSongFolder(Song("fresh"), {.ini = Ini("Fresh", "B")});
    SongScores scores;
    scores.Record("Ann", "kept", static_cast<int>(SongDifficulty::Medium), {4321, 87, 2});
    scores.Record("Bea", "fresh", static_cast<int>(SongDifficulty::Medium), {999, 50, 1});
    ASSERT_TRUE(SaveSongScores(scores));
    Show();
    EXPECT_EQ(screen->List->Rows[0].Best, "4321");
    EXPECT_EQ(screen->List->Rows[1].Best, "") << "another player's result is theirs";
    EXPECT_EQ(LabelText("detail"), "best 4321 87 2");
    ClickButton(TFreePlay::Button_DIFFICULTY_MORE_ID);
    EXPECT_EQ(LabelText("detail"), "not played") << "each difficulty has its own best";
}

TEST_F(FreePlayTest, WithoutSongsItSaysWhereToPutThem) {
    for (const bool folderExists : {true, false}) {
        SCOPED_TRACE(folderExists ? "empty folder" : "no folder");
        if (!folderExists) fs::remove_all(dir_ / "songs");
        Show();
        EXPECT_TRUE(screen->List->Rows.empty());
        EXPECT_EQ(screen->List->Selected, -1);
        EXPECT_EQ(screen->List->EmptyText, "no songs") << "the list says where to put them";
        EXPECT_EQ(LabelText("detail"), "");
        EXPECT_NE(LabelText("folder").find((dir_ / "songs").string()), std::string::npos);
        EXPECT_EQ(ButtonOf(TFreePlay::Button_PLAY_ID)->Enable, 0);
        ClickButton(TFreePlay::Button_PLAY_ID);
        EXPECT_TRUE(game->started.empty());
        WidgetManager->RemoveWidget(screen);
    }
}

TEST_F(FreePlayTest, ALongSongsFolderKeepsItsEndInsideThePanel) {
    TFreePlay::SongsFolder = "/" + std::string(150, 'x') + "/my songs";
    Show();
    const std::string shown = LabelText("folder");
    EXPECT_EQ(shown.rfind("from ...", 0), 0u) << shown;
    EXPECT_TRUE(shown.ends_with("xx/my songs")) << shown;
    EXPECT_LE(TextWidthWithFont(shown, font), 760 - 60) << shown;
}

// A damaged chart's reason names notes.mid, not the folder the list already
// names, and a reason of any length stays on its line inside the panel.
TEST_F(FreePlayTest, AWhyNotStaysInsideThePanel) {
    song_test::Bytes half = song_test::FullChart().Build();
    half.resize(half.size() / 2);
    const std::string folder = "a folder with a very long name " + std::string(80, 'y');
    WriteSongFolder(Song(folder), {.ini = Ini("Broken", "Band"), .chart = half});
    TextTable[138] = "this song cannot be played here, and the reason the game was given for it is: %s";
    Show();
    ClickRow(0);
    const std::string shown = LabelText("detail");
    EXPECT_EQ(shown.find(folder), std::string::npos) << shown;
    EXPECT_EQ(shown.rfind("this song cannot be played", 0), 0u) << shown;
    EXPECT_TRUE(shown.ends_with("...")) << shown;
    EXPECT_LE(TextWidthWithFont(shown, font), 760 - 60) << shown;
}

// The arrows first reach the list, then walk it and turn its pages; Enter
// plays; Escape leaves. A pad's d-pad and buttons arrive as these keys.
TEST_F(FreePlayTest, TheKeyboardWalksTheListTurnsItsPagesAndPlays) {
    for (int i = 0; i < 9; ++i)
        WriteSongFolder(Song("song" + std::to_string(i)), {.ini = Ini("Song " + std::to_string(i), "A")});
    Show();
    EXPECT_EQ(screen->List->PageCount(), 2);
    Key(KEY_DOWN);
    EXPECT_EQ(screen->List->Focused, 1) << "the first arrow goes to the list";
    EXPECT_EQ(screen->List->Selected, 0);
    Key(KEY_DOWN);
    Key(KEY_DOWN);
    EXPECT_EQ(screen->List->Selected, 2);
    Key(KEY_UP);
    EXPECT_EQ(screen->List->Selected, 1);
    Key(KEY_RIGHT);
    EXPECT_EQ(screen->List->Page(), 1);
    EXPECT_EQ(screen->List->Selected, 8) << "the second page has two rows; the selection stays on the page";
    EXPECT_EQ(LabelText("page"), "page 2 of 2");
    Key(KEY_LEFT);
    EXPECT_EQ(screen->List->Page(), 0);
    for (int i = 0; i < 7; ++i) Key(KEY_DOWN);
    EXPECT_EQ(screen->List->Selected, 8);
    EXPECT_EQ(screen->List->First, 2) << "the list scrolls to keep the selection in view";
    Key(KEY_ENTER);
    ASSERT_TRUE(game->LevelInfo);
    EXPECT_EQ(fs::path(game->LevelInfo->OwnFolder), Song("song8"));

    screen->SetHided(0);
    Frame();
    Key(KEY_ESCAPE);
    EXPECT_EQ(screen->Visible, 0);
    EXPECT_EQ(game->started.size(), 1u);
}

TEST_F(FreePlayTest, TheWheelOverTheListScrollsItARowANotch) {
    for (int i = 0; i < 9; ++i)
        WriteSongFolder(Song("song" + std::to_string(i)), {.ini = Ini("Song " + std::to_string(i), "A")});
    Show();
    const TSongList& list = *screen->List;
    const auto wheel = [](int steps) {
        InjectMouseWheel(steps);
        Frame();
    };
    MoveTo(static_cast<int>(list._x) + 50, static_cast<int>(list._y) + 50);
    wheel(1);
    EXPECT_EQ(list.First, 1);
    wheel(5);
    EXPECT_EQ(list.First, 2) << "the last row stops at the bottom";
    EXPECT_EQ(list.Selected, 0) << "the selection stays where it was";
    wheel(-10);
    EXPECT_EQ(list.First, 0);
    MoveTo(10, 10);
    wheel(2);
    EXPECT_EQ(list.First, 0) << "the wheel away from the list leaves it";
    MoveTo(static_cast<int>(list._x) + 50, static_cast<int>(list._y) + 50);
    EXPECT_EQ(list.First, 0) << "nor is a turn made elsewhere kept for later";
}

TEST_F(FreePlayTest, ADoubleClickOnARowPlaysIt) {
    WriteSongFolder(Song("one"), {.ini = Ini("One", "A")});
    WriteSongFolder(Song("two"), {.ini = Ini("Two", "B")});
    Show();
    ClickRow(0);
    ClickRow(1);
    EXPECT_TRUE(game->started.empty()) << "two clicks on two rows are two selections";
    ClickRow(1);
    ASSERT_TRUE(game->LevelInfo);
    EXPECT_EQ(fs::path(game->LevelInfo->OwnFolder), Song("two"));
}

// A song the game cannot start (its files damaged since the list was read)
// leaves the player on the list, where the game's message finds them.
TEST_F(FreePlayTest, ASongThatFailsToStartLeavesThePlayerOnTheList) {
    struct RefusingGame : RecordingGame {
        int StartLevel(int replay) override {
            RecordingGame::StartLevel(replay);
            return -1;
        }
    };
    game = std::make_shared<RefusingGame>();
    WriteSongFolder(Song("one"), {.ini = Ini("One", "A")});
    Show();
    EXPECT_EQ(screen->PlaySelected(), -1);
    EXPECT_EQ(game->started.size(), 1u) << "it was asked";
    EXPECT_EQ(screen->Visible, 1);
    EXPECT_EQ(screen->List->Selected, 0);
}

// Songs copied in while the game runs appear the next time the screen shows,
// and the song played last is selected again.
TEST_F(FreePlayTest, ShowingAgainReadsTheFolderAgainAndKeepsTheSongSelected) {
    WriteSongFolder(Song("b"), {.ini = Ini("B", "B")});
    WriteSongFolder(Song("c"), {.ini = Ini("C", "C")});
    Show();
    ClickRow(1);
    ClickButton(TFreePlay::Button_PLAY_ID);
    WriteSongFolder(Song("a"), {.ini = Ini("A", "A")});
    screen->SetHided(0);
    Frame();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(screen->List->Selected, 2);
}

// A free-play song's ways out (the pause menu's "main menu", the results)
// lead back to the list; a story level's still lead to the menu and map.
TEST_F(FreePlayTest, AFreePlaySongLeadsBackToTheList) {
    WriteSongFolder(Song("one"), {.ini = Ini("One", "A")});
    const LevelHooks saved = InstalledLevelHooks();
    InstallScreenHooks();
    Show();
    ClickButton(TFreePlay::Button_PLAY_ID);
    ASSERT_EQ(screen->Visible, 0);
    InstalledLevelHooks().ShowMainMenu();
    EXPECT_EQ(screen->Visible, 1);

    screen->SetHided(1);
    game->LevelInfo = std::make_shared<TLevelInfo>();
    game->LevelInfo->id = 3;
    InstalledLevelHooks().ShowMainMenu();
    EXPECT_EQ(screen->Visible, 0) << "a story level goes back to the main menu";
    SetLevelHooks(saved);
    SetResultsExits({});
}

}  // namespace
