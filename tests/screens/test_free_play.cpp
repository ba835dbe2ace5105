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
#include "progress/SongPlays.h"
#include "progress/SongScores.h"
#include "progress/TLevelComplete.h"
#include "screens/ScreenHooks.h"
#include "screens/TFreePlay.h"
#include "screens/TPracticeSetup.h"
#include "gui/TMessageBox.h"
#include "game/GameGlobals.h"
#include "media/Audio.h"
#include "media/Clock.h"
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
        Layout(std::string(R"(<window id="window_free_play" size="800 600" pos="0 0"/>
            <area id="panel" window_id="window_free_play" pos="20 10" size="760 580"/>
            <label id="folder" window_id="window_free_play" text="132" font="FONT_T" pos="400 80" x_centered="1"/>
            <label id="search" window_id="window_free_play" text="151" font="FONT_T" pos="400 90" x_centered="1"/>
            <button id="sort_less" window_id="window_free_play" image="IMG_ARROW" pos="420 350"/>
            <label id="sort" window_id="window_free_play" text="152" font="FONT_T" pos="560 360" x_centered="1"/>
            <button id="sort_more" window_id="window_free_play" image="IMG_ARROW" pos="700 350"/>
            <label id="about" window_id="window_free_play" font="FONT_T" pos="400 380" x_centered="1"/>
            <label id="levels" window_id="window_free_play" font="FONT_T" pos="400 390" x_centered="1"/>
            <area id="list" window_id="window_free_play" pos="60 100" size="680 238"/>
            <button id="page_up" window_id="window_free_play" image="IMG_ARROW" pos="60 350"/>
            <label id="page" window_id="window_free_play" text="141" font="FONT_T" pos="400 360" x_centered="1"/>
            <button id="page_down" window_id="window_free_play" image="IMG_ARROW" pos="340 350"/>
            <label id="detail" window_id="window_free_play" text="137" font="FONT_T" pos="400 400" x_centered="1"/>
            <button id="difficulty_less" window_id="window_free_play" image="IMG_ARROW" pos="60 440"/>
            <label id="difficulty" window_id="window_free_play" text="134" font="FONT_T" pos="220 450" x_centered="1"/>
            <button id="difficulty_more" window_id="window_free_play" image="IMG_ARROW" pos="340 440"/>
            <button id="skin_less" window_id="window_free_play" image="IMG_ARROW" pos="420 440"/>
            <label id="skin" window_id="window_free_play" text="135" font="FONT_T" pos="560 450" x_centered="1"/>
            <button id="skin_more" window_id="window_free_play" image="IMG_ARROW" pos="700 440"/>
            <button id="back" window_id="window_free_play" image="IMG_BTN" pos="200 520"/>
            <button id="practice" window_id="window_free_play" image="IMG_BTN" pos="330 520"/>
            <button id="play" window_id="window_free_play" image="IMG_BTN" pos="460 520"/>)") +
               screens_test::PracticeLayout());
        AddImage("IMG_ARROW", guitest::Solid(40, 40, 200, 200, 200));
        const std::pair<int, const char*> texts[] = {
            {132, "from %s"},        {133, "no songs"},      {134, "difficulty %s"},
            {135, "skin %s"},        {136, "best %s %s %s"}, {137, "not played"},
            {138, "cannot: %s"},     {139, "no notes"},      {141, "page %s of %s"},
            {142, "Easy"},           {143, "Medium"},        {144, "Hard"},
            {145, "Expert"},         {150, "find %s (%s of %s)"}, {151, "type (%s)"},
            {152, "sort %s"},        {153, "reading %s of %s"}, {154, "reading %s"},
            {155, "none match %s"},  {156, "by %s"},        {157, "rated %s"},
            {160, "Title"},          {161, "Artist"},       {162, "Album"},
            {163, "Genre"},          {164, "Year"},         {165, "Length"},
            {166, "Best"},           {167, "Recent"}};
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
        savedPlays_ = SongPlaysPath;
        SongPlaysPath = (dir_ / "songplays.txt").string();
        TFreePlay::SongsFolder = (dir_ / "songs").string();
        CurrentUser = std::make_shared<TUser>();
        CurrentUser->name = "Ann";
        game = std::make_shared<RecordingGame>();
    }
    void TearDown() override {
        if (IsSkipped()) return;
        FreePlayPreview().Stop(false);
        // Hidden, it stops the library's reading before the folder goes.
        if (screen) screen->SetHided(1);
        screen.reset();
        game.reset();
        CurrentUser = nullptr;
        FONT_HELP = nullptr;
        TGryph::SkinsFile = savedSkins_;
        SongScoresPath = savedScores_;
        SongPlaysPath = savedPlays_;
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
        WaitForSongs();
    }
    // The library reads on a thread of its own; the test waits for it.
    void WaitForSongs() {
        ASSERT_TRUE(screen->WaitForLibrary(20000));
        Frame();
    }
    // As a keyboard types: a space is a key press as well as text.
    void Type(const std::string& text) {
        for (const char c : text) {
            if (c == ' ') InjectKey(KEY_SPACE, true);
            InjectText(std::string(1, c));
            if (c == ' ') InjectKey(KEY_SPACE, false);
        }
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
    std::string savedSkins_, savedScores_, savedPlays_;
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
        WaitForSongs();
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
    WaitForSongs();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(screen->List->Selected, 2);
}

// Typing finds songs by any words of their title, artist, album or genre,
// case and accents ignored; Backspace takes a letter back, Escape clears the
// search before it leaves. Space types while there is a search, so a player
// who walked the list with the arrows cannot start a song by typing two words.
TEST_F(FreePlayTest, TypingFindsSongsAndEscapeClearsTheSearchBeforeLeaving) {
    WriteSongFolder(Song("a"), {.ini = Ini("Caf\xc3\xa9 Night", "The Lanes") + "album = Roads\ngenre = Rock\n"});
    WriteSongFolder(Song("b"), {.ini = Ini("Morning", "Sun Band") + "album = Open Roads\ngenre = Pop\n"});
    WriteSongFolder(Song("c"), {.ini = Ini("Evening", "Moon Band") + "genre = rock\n"});
    Show();
    EXPECT_EQ(LabelText("search"), "type (3)");
    Key(KEY_DOWN);  // the list has the keyboard's focus
    ASSERT_EQ(screen->List->Focused, 1);
    const struct {
        const char* typed;
        int backspaces;
        std::vector<std::string> titles;
    } steps[] = {
        {"ROCK", 0, {"Evening", "Caf\xc3\xa9 Night"}},  // the genre, either case; by artist as before
        {" lan", 0, {"Caf\xc3\xa9 Night"}},             // a second word narrows it
        {"", 4, {"Evening", "Caf\xc3\xa9 Night"}},      // Backspace takes " lan" back
        {"", 4, {"Evening", "Morning", "Caf\xc3\xa9 Night"}},
        {"cafe", 0, {"Caf\xc3\xa9 Night"}},             // accents ignored
        {"", 4, {"Evening", "Morning", "Caf\xc3\xa9 Night"}},
        {"roads", 0, {"Morning", "Caf\xc3\xa9 Night"}},  // the album
        {"zzz", 0, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string("typed \"") + step.typed + "\", " + std::to_string(step.backspaces) + " back");
        if (*step.typed) Type(step.typed);
        for (int i = 0; i < step.backspaces; ++i) Key(KEY_BACKSPACE);
        EXPECT_EQ(Titles(), step.titles);
    }
    EXPECT_EQ(screen->Query(), "roadszzz");
    EXPECT_EQ(LabelText("search"), "find roadszzz_ (0 of 3)");
    EXPECT_EQ(screen->List->EmptyText, "none match roadszzz");
    EXPECT_TRUE(game->started.empty()) << "the space typed in \" lan\" pressed nothing";
    Key(KEY_ESCAPE);
    EXPECT_EQ(screen->Query(), "");
    EXPECT_EQ(Titles().size(), 3u);
    EXPECT_EQ(screen->Visible, 1) << "the first Escape only clears the search";
    Key(KEY_ESCAPE);
    EXPECT_EQ(screen->Visible, 0);
}

// The sort arrows and F3 (a pad's north button) step through the orders; the
// selected song stays selected wherever it moves; the best and recently
// played orders come from the player's results and plays.
TEST_F(FreePlayTest, SortingKeepsTheSelectedSongSelected) {
    WriteSongFolder(Song("a"), {.ini = Ini("Zebra", "Abba") + "year = 1990\nsong_length = 100000\nalbum = B\n"});
    WriteSongFolder(Song("b"), {.ini = Ini("Apple", "Mango") + "year = 1970\nsong_length = 300000\nalbum = C\n"});
    WriteSongFolder(Song("c"), {.ini = Ini("Mid", "Kiwi") + "year = 1980\nsong_length = 200000\nalbum = A\n"});
    SongScores scores;
    scores.Record("Ann", SongScores::KeyOf(Song("c").string()), 1, {500, 90, 2});
    scores.Record("Ann", SongScores::KeyOf(Song("b").string()), 0, {900, 90, 2});
    ASSERT_TRUE(SaveSongScores(scores));
    Show();
    EXPECT_EQ(LabelText("sort"), "sort Artist");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Zebra", "Mid", "Apple"}));
    ClickRow(1);  // "Mid"
    const struct {
        int by;  // a click on an arrow, or F3 for +2
        const char* name;
        std::vector<std::string> titles;
    } steps[] = {
        {1, "Album", {"Mid", "Zebra", "Apple"}},
        {1, "Genre", {"Zebra", "Mid", "Apple"}},  // none has a genre: by artist
        {1, "Year", {"Apple", "Mid", "Zebra"}},
        {1, "Length", {"Zebra", "Mid", "Apple"}},
        {1, "Best", {"Apple", "Mid", "Zebra"}},
        {-1, "Length", {"Zebra", "Mid", "Apple"}},
        {2, "Recent", {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.by == 2) {
            Key(KEY_F3);
            Key(KEY_F3);
        } else {
            ClickButton(step.by > 0 ? TFreePlay::Button_SORT_MORE_ID : TFreePlay::Button_SORT_LESS_ID);
        }
        EXPECT_EQ(LabelText("sort"), std::string("sort ") + step.name);
        if (!step.titles.empty()) {
            EXPECT_EQ(Titles(), step.titles);
        }
        ASSERT_TRUE(screen->SelectedSong());
        EXPECT_EQ(screen->SelectedSong()->Title, "Mid") << "the selection follows its song";
    }
    // F4 (a pad's west button) moves on to the next initial of the order.
    ClickButton(TFreePlay::Button_SORT_MORE_ID);  // round to the first order
    ASSERT_EQ(LabelText("sort"), "sort Title");
    for (const char* next : {"Zebra", "Apple", "Mid"}) {
        Key(KEY_F4);
        ASSERT_TRUE(screen->SelectedSong());
        EXPECT_EQ(screen->SelectedSong()->Title, next);
    }
    ClickButton(TFreePlay::Button_SORT_LESS_ID);
    ASSERT_EQ(LabelText("sort"), "sort Recent");
    // Played last comes first in the recent order, kept in the player's file.
    ClickButton(TFreePlay::Button_PLAY_ID);
    screen->SetHided(0);
    WaitForSongs();
    EXPECT_EQ(Titles().front(), "Mid");
    SongPlays plays;
    LoadSongPlays(plays);
    EXPECT_GT(plays.LastPlayed("Ann", Song("c").string()), 0);
    EXPECT_EQ(plays.LastPlayed("Ann", Song("a").string()), 0);
}

// Re-sorted, the list keeps the selected song on the row of the screen where
// it was, so the player's eye does not have to look for it.
TEST_F(FreePlayTest, ResortingKeepsTheSelectedSongOnItsRowOfTheScreen) {
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i);
        const std::string reversed = std::to_string(11 - i);
        WriteSongFolder(Song("s" + n), {.ini = Ini("T" + std::string(11 - i < 10 ? "0" : "") + reversed,
                                                   "A" + std::string(i < 10 ? "0" : "") + n)});
    }
    Show();
    for (int i = 0; i < 9; ++i) Key(KEY_DOWN);  // the focus, then eight rows down
    for (int i = 0; i < 4; ++i) Key(KEY_UP);
    ASSERT_EQ(screen->List->Selected, 4);
    ASSERT_EQ(screen->List->First, 2);
    ClickButton(TFreePlay::Button_SORT_LESS_ID);  // by title: the order turned round
    ASSERT_EQ(screen->SelectedSong()->Title, "T07");
    EXPECT_EQ(screen->List->Selected, 7);
    EXPECT_EQ(screen->List->Selected - screen->List->First, 2) << "the selection jumped on the screen";
}

// What the list knows of the selected song: album, year, genre, length,
// charter, and the difficulties it offers with its author's rating.
TEST_F(FreePlayTest, TheSelectedSongsDetailsShowBelowTheList) {
    WriteSongFolder(Song("a"), {.ini = Ini("Full", "A") + "album = Roads\nyear = 2019\ngenre = rock\n"
                                                          "song_length = 205000\ncharter = Kim\ndiff_guitar = 4\n",
                                .chart = OnlyAt(2)});
    WriteSongFolder(Song("b"), {.ini = Ini("Bare", "B")});
    Show();
    EXPECT_EQ(LabelText("about"), "Roads  \xc2\xb7  2019  \xc2\xb7  rock  \xc2\xb7  3:25  \xc2\xb7  by Kim");
    EXPECT_EQ(LabelText("levels"), "Hard  \xc2\xb7  rated 4");
    ClickRow(1);
    EXPECT_EQ(LabelText("about"), "");
    EXPECT_EQ(LabelText("levels"), "Easy, Medium, Hard, Expert");
}

// The selected song is heard once the selection rests, the menu's song
// resting meanwhile; moving on brings the next; starting a song silences it.
TEST_F(FreePlayTest, TheSelectedSongIsHeardUntilASongStarts) {
    WriteSongFolder(Song("one"), {.ini = Ini("One", "A")});
    WriteSongFolder(Song("two"), {.ini = Ini("Two", "B")});
    UseManualMixer();
    UseDrivenClock();
    const SoundPtr tune = LoadSound((Song("one") / "song.ogg").string(), SOUND_LOOP);
    ASSERT_TRUE(tune);
    MenuMusic = PlaySound(tune);
    Show();
    // Frames of 20 ms, as the main loop runs them, the mixer keeping up.
    const auto run = [](int ms) {
        for (int t = 0; t < ms; t += 20) {
            AdvanceClock(20);
            Frame();
            UpdateFreePlayPreview();
            MixerRender(nullptr, MIXER_RATE / 50);
        }
    };
    run(200);
    EXPECT_FALSE(FreePlayPreview().Playing()) << "heard before the selection rested";
    EXPECT_EQ(MenuMusic->Playing(), 1);
    run(600);
    EXPECT_TRUE(FreePlayPreview().Playing());
    EXPECT_EQ(fs::path(FreePlayPreview().PlayingFolder()), Song("one"));
    EXPECT_EQ(MenuMusic->Playing(), 0) << "the menu's song plays over the preview";
    ClickRow(1);
    run(1200);
    EXPECT_EQ(fs::path(FreePlayPreview().PlayingFolder()), Song("two"));
    // Another window in front: it rests, and comes back with the game's.
    InjectFocus(false);
    run(600);
    EXPECT_FALSE(FreePlayPreview().Playing()) << "heard behind another window";
    InjectFocus(true);
    run(1200);
    EXPECT_TRUE(FreePlayPreview().Playing()) << "not heard again when the game came back";
    ClickButton(TFreePlay::Button_PLAY_ID);
    ASSERT_EQ(game->started.size(), 1u);
    run(600);
    EXPECT_FALSE(FreePlayPreview().Playing()) << "the preview went on under the song";
    MenuMusic = nullptr;
    UseRealClock();
    CloseAudio();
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

// ---- Practice ----------------------------------------------------------------

// A text chart at 120 beats a minute (a beat is 500 ms): an intro of 4 s, a
// verse of 4 s and a chorus to the end, a note on every beat to 12 s.
song_test::Bytes ChartWithSections() {
    song_test::TextChart chart;
    chart.Name = "Loop Me";
    chart.Sections = {{0, "Intro"}, {1536, "Verse"}, {3072, "Chorus"}};
    for (int beat = 0; beat < 24; ++beat) chart.Notes[1].push_back({beat * 192, beat % 5, 0});
    return chart.Build();
}

class PracticeFromFreePlay : public FreePlayTest {
protected:
    template <class T>
    static std::shared_ptr<T> Top() {
        for (auto it = WidgetManager->WidgetsList.rbegin(); it != WidgetManager->WidgetsList.rend(); ++it)
            if (auto d = std::dynamic_pointer_cast<T>(*it)) return d;
        return nullptr;
    }
    std::string SetupLabel(const std::string& id) const {
        for (const WidgetPtr& w : OpenPractice()->Widgets)
            if (auto* label = dynamic_cast<TLabel*>(w.get()); label && label->id == id) return label->text;
        return "<no label " + id + ">";
    }
    void ClickSetup(int id) {
        for (const WidgetPtr& w : OpenPractice()->Widgets)
            if (auto b = std::dynamic_pointer_cast<TButtonWidget>(w); b && b->ID == id) {
                int x = 0, y = 0;
                CentreOf(*b, x, y);
                Click(x, y);
                return;
            }
        ADD_FAILURE() << "no button " << id;
    }
};

// "Practice" opens the setup on the selected song with the sections its
// chart marks; the arrows and the strip's marks choose the stretch, the
// speed and speeding up; "start" hands the game that plan.
TEST_F(PracticeFromFreePlay, OpensOnTheSelectedSongsSectionsAndStartsTheChosenStretch) {
    WriteSongFolder(Song("loop"), {.notes = false, .ini = "", .textChart = ChartWithSections()});
    Show();
    ClickButton(TFreePlay::Button_PRACTICE_ID);
    TPracticeSetup* setup = OpenPractice();
    ASSERT_TRUE(setup);
    EXPECT_EQ(screen->Visible, 0) << "the list makes way for the setup";
    std::vector<std::string> names;
    for (const PracticeSection& s : setup->Sections()) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Intro", "Verse", "Chorus"}));
    EXPECT_EQ(setup->Sections()[1].startMs, 4000);
    EXPECT_EQ(setup->Sections()[2].startMs, 8000);
    EXPECT_NE(SetupLabel("song").find("Loop Me"), std::string::npos) << SetupLabel("song");
    // The whole song to start with, at three quarters of its speed.
    EXPECT_EQ(SetupLabel("from"), "From: Intro");
    EXPECT_EQ(SetupLabel("to"), "To: Chorus");
    EXPECT_EQ(SetupLabel("speed"), "Speed: 75 %");

    ClickSetup(TPracticeSetup::Button_FROM_MORE_ID);
    ClickSetup(TPracticeSetup::Button_TO_LESS_ID);
    EXPECT_EQ(SetupLabel("from"), "From: Verse");
    EXPECT_EQ(SetupLabel("to"), "To: Verse");
    EXPECT_EQ(SetupLabel("stretch"), "Stretch: 0:04   (0:04 to 0:08)");
    // The last mark cannot go before the first: it takes the first along.
    ClickSetup(TPracticeSetup::Button_TO_LESS_ID);
    EXPECT_EQ(setup->First(), 0);
    EXPECT_EQ(setup->Last(), 0);
    // Dragged along the strip, the mark nearest the press follows the mouse
    // a section at a time.
    const int stripY = static_cast<int>(setup->_y) + 175;
    MoveTo(static_cast<int>(setup->_x) + 100 + 180, stripY);  // the last mark, at the intro's end (4 s of 12)
    Press();
    MoveTo(static_cast<int>(setup->_x) + 100 + 500, stripY);  // 10 s: the chorus
    Release();
    EXPECT_EQ(setup->First(), 0);
    EXPECT_EQ(setup->Last(), 2);
    MoveTo(static_cast<int>(setup->_x) + 100 + 10, stripY);  // the first mark, at 0
    Press();
    MoveTo(static_cast<int>(setup->_x) + 100 + 300, stripY);  // 6 s: the verse
    Release();
    EXPECT_EQ(setup->First(), 1);
    EXPECT_EQ(setup->Last(), 2);

    for (int i = 0; i < 3; ++i) ClickSetup(TPracticeSetup::Button_SPEED_LESS_ID);
    EXPECT_EQ(SetupLabel("speed"), "Speed: 60 %");
    ClickSetup(TPracticeSetup::Button_SPEEDUP_MORE_ID);
    EXPECT_EQ(SetupLabel("speedup"), "Speed up 5 % after a clean repeat: on");
    for (int i = 0; i < 5; ++i) ClickSetup(TPracticeSetup::Button_TOP_MORE_ID);
    EXPECT_EQ(SetupLabel("top"), "Up to: 125 %");

    ClickSetup(TPracticeSetup::Button_START_ID);
    EXPECT_FALSE(OpenPractice()) << "the setup closes as the practice starts";
    ASSERT_EQ(game->started.size(), 1u);
    EXPECT_EQ(game->LevelInfo->OwnFolder, Song("loop").string());
    const PracticePlan& plan = game->LastPractice;
    EXPECT_EQ(plan.startMs, 4000);
    EXPECT_EQ(plan.endMs, 11500) << "the chorus runs to the song's last note";
    EXPECT_FLOAT_EQ(plan.speed, 0.6f);
    EXPECT_FLOAT_EQ(plan.topSpeed, 1.25f);
    EXPECT_TRUE(plan.speedUp);
    EXPECT_NE(plan.title.find("Loop Me"), std::string::npos);
}

// Escape (or "back") leaves the setup for the list it came from; a song
// whose chart went missing since the list was read cannot be practised, and
// the player is told which file, over the list.
TEST_F(PracticeFromFreePlay, BackReturnsToTheListAndAVanishedChartIsNamed) {
    WriteSongFolder(Song("loop"), {.notes = false, .ini = "", .textChart = ChartWithSections()});
    Show();
    ClickButton(TFreePlay::Button_PRACTICE_ID);
    ASSERT_TRUE(OpenPractice());
    Key(KEY_ESCAPE);
    EXPECT_FALSE(OpenPractice());
    EXPECT_EQ(screen->Visible, 1);
    EXPECT_TRUE(game->started.empty());

    fs::remove(Song("loop") / "notes.chart");
    ClickButton(TFreePlay::Button_PRACTICE_ID);
    EXPECT_FALSE(OpenPractice());
    EXPECT_EQ(screen->Visible, 1) << "the list stays where the player was";
    const auto box = Top<TMessageBox>();
    ASSERT_TRUE(box) << "the player is told why";
    EXPECT_NE(box->Text.find("cannot be practised"), std::string::npos) << box->Text;
    EXPECT_NE(box->Text.find(Song("loop").string()), std::string::npos) << box->Text;
    WidgetManager->RemoveWidget(box);
    EXPECT_TRUE(game->started.empty());
}

}  // namespace
