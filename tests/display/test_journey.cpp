// A player's whole journey through the built game, on a real window system:
// the first start that asks for a name, the story map, a level played to its
// results and on to the next, the pause menu with its help pages, the way
// back to the map, the options, the profiles, and the end of the story. Each
// case starts from a fresh copy of the runtime folder with the test option's
// fast level on, so levels play themselves several times faster than real
// time; everything else is the game as a player has it. Each step looks at
// the screen where it matters and at the files the game keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/JourneyDriver.h"
#include "progress/ProgressGlobals.h"
#include "support/ToolTest.h"
#include "tests/game/SongFolderWriter.h"

namespace {

// The story map's first markers (top-left corners) and the last one.
struct Marker {
    int x, y;
};
constexpr Marker kMarkers[] = {{274, 364}, {305, 353}, {345, 327}, {388, 282}};
constexpr Marker kLastMarker = {469, 215};
// Where the main menu writes the profile's name, once its frame has landed,
// and the line of text under it.
constexpr int kNameX = 255, kNameY = 475, kNameW = 300, kNameH = 20;
// The profile link, once the menu has landed.
constexpr int kProfileLinkX = 405, kProfileLinkY = 530;
// Where the pointer rests when it must not hover over anything that lights up.
constexpr int kRestX = 790, kRestY = 590;
// An image counts as shown when nearly all its opaque pixels are on screen.
constexpr float kShown = 0.9f;

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (uint8_t b : bytes) {
        if (!s.empty()) s += ' ';
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// "Level N complete: P points, accuracy A, stars S": S.
int StarsOf(const std::string& line) {
    const size_t at = line.rfind("stars ");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 6);
}

class Journey : public testing::Test {
protected:
    std::unique_ptr<JourneyDriver> d;

    void SetUp() override {
        const std::string why = GameOnDisplay::WhyNotHere();
        if (!why.empty()) GTEST_SKIP() << why;
        d = std::make_unique<JourneyDriver>();
        std::string problem;
        ASSERT_TRUE(d->Prepare(problem)) << problem;
    }

    void Start() {
        std::string problem;
        ASSERT_TRUE(d->Start(problem)) << problem;
    }

    void Restart() {
        std::string problem;
        ASSERT_TRUE(d->Restart(problem)) << problem;
    }

    WindowShot WaitShot(const std::function<bool(const WindowShot&)>& ready,
                        int timeoutMs = JourneyDriver::kScreenWaitMs) {
        return d->WaitShot(ready, timeoutMs);
    }

    void SettledMenu(WindowShot& menu) {
        ASSERT_TRUE(d->WaitMenuLanded(menu)) << "the main menu did not land (" << JourneyDriver::Keep(menu, "menu")
                                             << ")";
    }

    // The first start: the name box, "Ann", Enter, the menu.
    void NameFirstProfile(const std::string& name) {
        ASSERT_TRUE(d->WaitOpen("window_inputbox", 0)) << "no name was asked for";
        const size_t mark = d->Mark();
        ASSERT_TRUE(d->Type(name));
        ASSERT_TRUE(d->Tap("Return"));
        ASSERT_TRUE(d->WaitClosed("window_inputbox", mark)) << "Enter did not close the name box";
    }

    // The share of the marker's own picture on screen.
    float MarkerShows(const WindowShot& shot, const std::string& image, const Marker& m) {
        const PicturePtr point = d->Picture("IMAGE_STORY_POINT");
        if (!point) return 0;
        return d->Shows(shot, image, m.x + point->Width() / 2, m.y + point->Height() / 2);
    }

    // Which of the marker pictures (the next level's star, an open level, a
    // locked one) a marker shows best; empty when none shows well. The small
    // stars drawn over open markers hide a part of them.
    std::string MarkerLook(const WindowShot& shot, const Marker& m) {
        std::string best;
        float bestShown = 0.6f;
        for (const char* image : {"IMAGE_STORY_STAR", "IMAGE_STORY_POINT", "IMAGE_STORY_LOCKED"}) {
            const float shown = MarkerShows(shot, image, m);
            if (shown > bestShown) {
                best = image;
                bestShown = shown;
            }
        }
        return best;
    }

    // The story map from the main menu, the pointer off the markers.
    void OpenMap(WindowShot& map) {
        const size_t mark = d->Mark();
        ASSERT_TRUE(d->ClickButton("window_main_menu", "mode1"));
        ASSERT_TRUE(d->WaitOpen("window_storymenu", mark)) << "the story map did not open";
        d->Display().PointAt(kRestX, kRestY);
        map = WaitShot([&](const WindowShot& shot) { return !MarkerLook(shot, kMarkers[0]).empty(); }, 10000);
    }

    // Clicks a marker and waits for its level to end: the results' line.
    void PlayFromMarker(const Marker& m, int level, std::string& result) {
        const size_t mark = d->Mark();
        const PicturePtr point = d->Picture("IMAGE_STORY_POINT");
        ASSERT_TRUE(point && d->ClickAt(m.x + point->Width() / 2, m.y + point->Height() / 2));
        ASSERT_TRUE(d->Wait("level " + std::to_string(level) + " playing", mark)) << "level " << level
                                                                                    << " did not start";
        const auto done =
            d->Wait("Level " + std::to_string(level) + " complete: ", mark, JourneyDriver::kLevelWaitMs, true);
        ASSERT_TRUE(done) << "level " << level << " did not end";
        ASSERT_TRUE(d->WaitOpen("window_levelcomplete", mark)) << "no results";
        result = *done;
    }

    // How many of the results' three stars are lit.
    int LitResultStars(const WindowShot& shot) {
        static constexpr Marker kStars[3] = {{197, 408}, {240, 405}, {283, 410}};
        int lit = 0;
        for (const Marker& s : kStars) {
            int x = 0, y = 0;
            d->InWindow("window_levelcomplete", s.x, s.y, x, y);
            if (d->Shows(shot, "IMAGE_RESULT_STAR", x, y) > kShown) ++lit;
            else if (d->Shows(shot, "IMAGE_RESULT_STAR_EMPTHY", x, y) <= kShown) return -1;  // neither
        }
        return lit;
    }

    // The help page the help dialog shows, 1–6; 0 when none is.
    int HelpPage(const WindowShot& shot) {
        const PicturePtr first = d->Picture("IMAGE_HELP_01");
        if (!first) return 0;
        int x = 0, y = 0;
        d->InWindow("window_help", (640 - first->Width()) / 2, 110, x, y);
        for (int page = 1; page <= 6; ++page)
            if (d->Shows(shot, "IMAGE_HELP_0" + std::to_string(page), x, y) > kShown) return page;
        return 0;
    }

    void ExpectProfiles(const std::vector<std::string>& names, const std::string& current) {
        std::vector<UserPtr> users;
        UserPtr now;
        std::string error;
        ASSERT_TRUE(d->ReadProfiles(users, now, error)) << error;
        std::vector<std::string> read;
        for (const UserPtr& u : users) read.push_back(u->name);
        EXPECT_EQ(read, names);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->name, current);
    }

    GameDataPtr ProfileData() {
        std::vector<UserPtr> users;
        UserPtr now;
        std::string error;
        EXPECT_TRUE(d->ReadProfiles(users, now, error)) << error;
        return now ? now->GameData : nullptr;
    }
};

// A first start asks for a name; the menu then greets the new profile, which
// is on disk at once.
TEST_F(Journey, AFirstStartAsksForANameAndTheMenuShowsIt) {
    ASSERT_FALSE(d->Exists("User.dat"));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(NameFirstProfile("Ann"));
    WindowShot menu;
    ASSERT_NO_FATAL_FAILURE(SettledMenu(menu));
    // The name line is drawn over the menu's frame: where the frame's own
    // picture shows through unchanged, nothing is written.
    const PicturePtr frame = d->Picture("IMAGE_MENU_FRAME");
    ASSERT_TRUE(frame);
    const float frameShown = d->Shows(menu, "IMAGE_MENU_FRAME", 400 - frame->Width() / 2, 165);
    EXPECT_GT(frameShown, 0.5f) << "the menu's frame has not landed (" << JourneyDriver::Keep(menu, "menu") << ")";
    EXPECT_LT(frameShown, 1.0f);
    int written = 0;
    for (int y = kNameY; y < kNameY + kNameH; ++y)
        for (int x = kNameX; x < kNameX + kNameW; ++x) {
            const uint32_t argb = frame->ReadPixel(x - (400 - frame->Width() / 2), y - 165);
            if ((argb >> 24) == 0xFF && JourneyDriver::At(menu, x, y) != (argb & 0xFFFFFF)) ++written;
        }
    EXPECT_GT(written, 40) << "no name is written on the menu (" << JourneyDriver::Keep(menu, "menu") << ")";
    ExpectProfiles({"Ann"}, "Ann");
    const GameDataPtr data = ProfileData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->CurrentLevel, 1);
}

// The map opens with level 1 alone; it plays to its results, which count up
// to the stars the level earned, and "next" starts level 2. Escape there
// opens the pause menu, whose help turns six pages; "resume" plays on, and
// "exit_to_menu" leads back to the menu, and from there to a map that shows
// level 1's stars, level 2 as the next to play and level 3 locked.
TEST_F(Journey, TheFirstLevelFromTheMapThenThePauseMenuAndBackToTheMap) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(NameFirstProfile("Ann"));
    WindowShot map;
    ASSERT_NO_FATAL_FAILURE(SettledMenu(map));
    ASSERT_NO_FATAL_FAILURE(OpenMap(map));
    EXPECT_EQ(MarkerLook(map, kMarkers[0]), "IMAGE_STORY_STAR")
        << "level 1 is not the next to play (" << JourneyDriver::Keep(map, "map_first") << ")";
    for (int i = 1; i < 4; ++i) EXPECT_EQ(MarkerLook(map, kMarkers[i]), "IMAGE_STORY_LOCKED") << "marker " << i + 1;

    std::string result;
    ASSERT_NO_FATAL_FAILURE(PlayFromMarker(kMarkers[0], 1, result));
    const int stars = StarsOf(result);
    ASSERT_GE(stars, 1) << result;
    // The count-up ends with the earned stars lit; it starts with none.
    const WindowShot counted = WaitShot([&](const WindowShot& s) { return LitResultStars(s) == stars; });
    EXPECT_EQ(LitResultStars(counted), stars) << JourneyDriver::Keep(counted, "results");
    const GameDataPtr data = ProfileData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->CurrentLevel, 2);
    EXPECT_EQ(data->GetLevelStars(1), stars);

    size_t mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_levelcomplete", "next"));
    ASSERT_TRUE(d->Wait("level 2 playing", mark)) << "\"next\" did not start level 2";

    // The pause menu and its help.
    mark = d->Mark();
    ASSERT_TRUE(d->Tap("Escape"));
    ASSERT_TRUE(d->WaitOpen("window_ingamemenu", mark)) << "Escape did not open the pause menu";
    ASSERT_TRUE(d->Wait("paused", mark));
    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_ingamemenu", "help"));
    ASSERT_TRUE(d->WaitOpen("window_help", mark));
    for (int page = 1; page <= 6; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const WindowShot shot = WaitShot([&](const WindowShot& s) { return HelpPage(s) == page; }, 10000);
        ASSERT_EQ(HelpPage(shot), page) << JourneyDriver::Keep(shot, "help");
        if (page < 6) {
            ASSERT_TRUE(d->ClickButton("window_help", "right"));
        }
    }
    // A key pressed over the help never reaches the pause menu behind it: P
    // (which pauses and resumes) then "ok", and Escape, which closes the help
    // as "ok" does, each leave the level paused behind its menu.
    mark = d->Mark();
    ASSERT_TRUE(d->Tap("p"));
    ASSERT_TRUE(d->ClickButton("window_help", "ok"));
    ASSERT_TRUE(d->WaitClosed("window_help", mark));
    EXPECT_FALSE(d->Wait("resumed", mark, 1000)) << "the P pressed over the help resumed the level";
    EXPECT_FALSE(d->WaitClosed("window_ingamemenu", mark, 0)) << d->Said(mark);
    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_ingamemenu", "help"));
    ASSERT_TRUE(d->WaitOpen("window_help", mark));
    ASSERT_TRUE(d->Tap("Escape"));
    ASSERT_TRUE(d->WaitClosed("window_help", mark)) << "Escape did not close the help";
    EXPECT_FALSE(d->Wait("resumed", mark, 1000)) << "the Escape that closed the help resumed the level";
    EXPECT_FALSE(d->WaitClosed("window_ingamemenu", mark, 0)) << d->Said(mark);
    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_ingamemenu", "resume"));
    ASSERT_TRUE(d->Wait("resumed", mark)) << "\"resume\" did not play on";
    ASSERT_TRUE(d->WaitClosed("window_ingamemenu", mark));

    // Out to the menu and back to the map.
    mark = d->Mark();
    ASSERT_TRUE(d->Tap("Escape"));
    ASSERT_TRUE(d->WaitOpen("window_ingamemenu", mark));
    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_ingamemenu", "exit_to_menu"));
    ASSERT_TRUE(d->WaitOpen("window_main_menu", mark)) << "\"exit_to_menu\" did not show the main menu";
    ASSERT_NO_FATAL_FAILURE(SettledMenu(map));
    ASSERT_NO_FATAL_FAILURE(OpenMap(map));
    const std::string kept = JourneyDriver::Keep(map, "map_after");
    EXPECT_EQ(MarkerLook(map, kMarkers[0]), "IMAGE_STORY_POINT") << kept;
    EXPECT_EQ(MarkerLook(map, kMarkers[1]), "IMAGE_STORY_STAR") << "level 2 is not the next: " << kept;
    EXPECT_EQ(MarkerLook(map, kMarkers[2]), "IMAGE_STORY_LOCKED") << "level 3 is open: " << kept;
    // A marker's three small stars: earned ones opaque, the others half
    // transparent. Level 1 has `stars`, level 2 none.
    const PicturePtr point = d->Picture("IMAGE_STORY_POINT");
    ASSERT_TRUE(point);
    for (int level : {1, 2}) {
        const Marker m = kMarkers[level - 1];
        const int cx = m.x + point->Width() / 2, cy = m.y + point->Height() / 2;
        const int earned = level == 1 ? stars : 0;
        const Marker offsets[3] = {{-12, -7}, {-2, -10}, {8, -7}};
        for (int k = 0; k < 3; ++k) {
            const float shown = d->Shows(map, "IMAGE_STORY_LEVELSTAR", cx + offsets[k].x, cy + offsets[k].y);
            if (k < earned) EXPECT_GT(shown, 0.6f) << "level " << level << " star " << k + 1 << ": " << kept;
            else EXPECT_LT(shown, 0.3f) << "level " << level << " star " << k + 1 << ": " << kept;
        }
    }
}

// Free play: the plaque beside the sign opens the player's songs, named with
// --songs; a song without music it can play is faded and stays put, one whose
// music went bad after the list was read says why in a box and leaves the
// player on the list, and a song with one good track (its band's file cut to
// nothing) plays to its results, which are kept in the free play's own file;
// "menu" leads back to the list, Escape on to the main menu.
TEST_F(Journey, FreePlayPlaysAPlayersOwnSongAndLeadsBackToTheList) {
    namespace fs = std::filesystem;
    const fs::path songs = TestTempPath("journey_songs");
    std::error_code error;
    fs::remove_all(songs, error);
    song_test::WriteSongFolder(songs / "beach", {.ini = "[song]\nname = Beach Song\nartist = Sand Band\ndelay = 0\n"});
    song_test::WriteBytes(songs / "beach" / "song.ogg", {});
    song_test::WriteSongFolder(songs / "broken", {.song = false,
                                                  .guitar = false,
                                                  .ini = "[song]\nname = Broken Song\nartist = Zed Band\n"});
    song_test::WriteSongFolder(songs / "soured", {.ini = "[song]\nname = Soured Song\nartist = Zz Band\n"});
    d->ExtraArgs = {"--songs", songs.string()};
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(NameFirstProfile("Ann"));
    WindowShot menu;
    ASSERT_NO_FATAL_FAILURE(SettledMenu(menu));
    // Its caption is written over its face, hiding a part of the picture.
    EXPECT_GT(d->ButtonShows(menu, "window_main_menu", "freeplay"), 0.75f)
        << "the free-play plaque does not hang beside the sign: " << JourneyDriver::Keep(menu, "menu_freeplay");

    size_t mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_main_menu", "freeplay"));
    ASSERT_TRUE(d->WaitOpen("window_free_play", mark)) << d->Said(mark);
    ASSERT_TRUE(d->Wait("free play songs 3", mark)) << "the library was not read: " << d->Said(mark);
    const WindowShot list = WaitShot([&](const WindowShot& s) {
        return d->ButtonShows(s, "window_free_play", "play") > kShown &&
               d->ButtonShows(s, "window_free_play", "back") > kShown;
    });
    const std::string kept = JourneyDriver::Keep(list, "free_play");
    ASSERT_GT(d->ButtonShows(list, "window_free_play", "play"), kShown) << kept;
    // The list's area, seven rows of 34 pixels: the songs' names are written
    // on the first three rows, the rest are bare; the selected first row is lit.
    const int listX = 72, listY = 132, row = 34;
    int written[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int y = listY + r * row + 6; y < listY + (r + 1) * row - 6; ++y)
            for (int x = listX + 10; x < listX + 200; ++x) {
                const uint32_t p = JourneyDriver::At(list, x, y);
                const int bright = ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
                if (bright > 3 * 200) ++written[r];
            }
    EXPECT_GT(written[0], 100) << "the song with one good track is not offered: " << kept;
    EXPECT_LT(written[1], written[0] / 2) << "the song that cannot play is not faded: " << kept;
    EXPECT_GT(written[2], 100) << "the third song's name is not written: " << kept;
    EXPECT_EQ(written[3], 0) << "a row without a song shows text: " << kept;

    // The song that cannot be played: selected, "play" starts nothing.
    ASSERT_TRUE(d->ClickAt(listX + 100, listY + row + row / 2));
    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_free_play", "play"));
    EXPECT_FALSE(d->Wait("level 0 playing", mark, 1500)) << "a song without its music started";

    // Offered when the list was read, its music spoilt since: "play" says why
    // in a box naming the files, and the list is still there behind it.
    const std::string spoilt = "OggS and then nothing a player could hear";
    for (const char* track : {"song.ogg", "guitar.ogg"})
        song_test::WriteBytes(songs / "soured" / track, song_test::Bytes(spoilt.begin(), spoilt.end()));
    ASSERT_TRUE(d->ClickAt(listX + 100, listY + 2 * row + row / 2));
    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_free_play", "play"));
    ASSERT_TRUE(d->WaitOpen("messagebox", mark)) << "a song that cannot start told nothing: " << d->Said(mark);
    const auto told = d->Wait("This song cannot be played: ", mark, 0, true);
    ASSERT_TRUE(told) << d->Said(mark);
    EXPECT_NE(told->find((songs / "soured").string()), std::string::npos) << *told;
    EXPECT_NE(told->find("guitar.ogg"), std::string::npos) << *told;
    EXPECT_FALSE(d->Wait("level 0 playing", mark, 0));
    const WindowShot box = d->Shot();
    JourneyDriver::Keep(box, "free_play_cannot_start");
    mark = d->Mark();
    ASSERT_TRUE(d->Tap("Return"));
    ASSERT_TRUE(d->WaitClosed("messagebox", mark));
    EXPECT_FALSE(d->Wait("dialog window_free_play closed", mark, 500)) << "the player was taken off the list";

    // The good one, to its results.
    ASSERT_TRUE(d->ClickAt(listX + 100, listY + row / 2));
    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_free_play", "play"));
    ASSERT_TRUE(d->Wait("level 0 playing", mark)) << d->Said(mark);
    const auto done = d->Wait("Song ", mark, JourneyDriver::kLevelWaitMs, true);
    ASSERT_TRUE(done) << d->Said(mark);
    EXPECT_NE(done->find("complete:"), std::string::npos) << *done;
    ASSERT_TRUE(d->WaitOpen("window_levelcomplete", mark));
    const std::vector<uint8_t> scores = d->Bytes("songscores.txt");
    const std::string text(scores.begin(), scores.end());
    EXPECT_NE(text.find("Ann\tbeach\tmedium\t"), std::string::npos) << "the result was not kept: " << text;

    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_levelcomplete", "menu"));
    ASSERT_TRUE(d->WaitOpen("window_free_play", mark)) << "\"menu\" did not lead back to the list: " << d->Said(mark);
    const WindowShot back = WaitShot([&](const WindowShot& s) {
        return d->ButtonShows(s, "window_free_play", "play") > kShown;
    });
    JourneyDriver::Keep(back, "free_play_after");
    mark = d->Mark();
    ASSERT_TRUE(d->Tap("Escape"));
    ASSERT_TRUE(d->WaitOpen("window_main_menu", mark)) << "Escape did not lead to the main menu";
    fs::remove_all(songs, error);
}

// A library as players keep theirs: a text chart, a song in stems, one with a
// single track, one nested in an artist's folder. Typed words find a song,
// the arrows re-sort the list, the selected song is heard, and the text chart
// plays to its results, all through the window system's own input.
TEST_F(Journey, FreePlayFindsSortsPreviewsAndPlaysATextChart) {
    namespace fs = std::filesystem;
    const fs::path songs = TestTempPath("journey_library");
    std::error_code error;
    fs::remove_all(songs, error);
    song_test::WriteSongFolder(songs / "lagoon", {.notes = false,
                                                  .ini = "[song]\nname = Lagoon Tide\nartist = Reef Band\n"
                                                         "genre = Rock\nalbum = Shore\npreview_start_time = 0\n",
                                                  .textChart = song_test::AsTextChart(song_test::FullChart()).Build()});
    song_test::WriteSongFolder(songs / "stems", {.ini = "[song]\nname = Many Parts\nartist = Choir\ngenre = Pop\n"});
    for (const char* stem : {"drums.ogg", "bass.ogg", "vocals.ogg"}) fs::copy_file(songs / "stems" / "song.ogg", songs / "stems" / stem);
    song_test::WriteSongFolder(songs / "single", {.song = false, .ini = "[song]\nname = Lone Lead\nartist = Solo\n"});
    song_test::WriteSongFolder(songs / "Deep Artist" / "First Album" / "nested",
                               {.ini = "[song]\nname = Buried Song\nartist = Deep Artist\n"});
    d->ExtraArgs = {"--songs", songs.string()};
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(NameFirstProfile("Ann"));
    WindowShot menu;
    ASSERT_NO_FATAL_FAILURE(SettledMenu(menu));
    size_t mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_main_menu", "freeplay"));
    ASSERT_TRUE(d->WaitOpen("window_free_play", mark)) << d->Said(mark);
    ASSERT_TRUE(d->Wait("free play songs 4", mark)) << "not every folder was listed: " << d->Said(mark);

    const int listX = 72, listY = 132, row = 34;
    const auto writtenOnRow = [&](const WindowShot& shot, int r) {
        int lit = 0;
        for (int y = listY + r * row + 6; y < listY + (r + 1) * row - 6; ++y)
            for (int x = listX + 10; x < listX + 200; ++x) {
                const uint32_t p = JourneyDriver::At(shot, x, y);
                lit += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) > 3 * 200;
            }
        return lit;
    };
    const WindowShot all = WaitShot([&](const WindowShot& s) { return writtenOnRow(s, 3) > 100; });
    EXPECT_GT(writtenOnRow(all, 3), 100) << "four songs, four rows: " << JourneyDriver::Keep(all, "library_all");

    // Typed words, through the keyboard as X delivers it.
    mark = d->Mark();
    ASSERT_TRUE(d->Type("rock"));
    ASSERT_TRUE(d->Wait("free play search \"rock\" 1", mark)) << d->Said(mark);
    const WindowShot found = WaitShot([&](const WindowShot& s) { return writtenOnRow(s, 1) == 0; });
    const std::string keptFound = JourneyDriver::Keep(found, "library_found");
    EXPECT_GT(writtenOnRow(found, 0), 100) << keptFound;
    EXPECT_EQ(writtenOnRow(found, 1), 0) << "the search left other songs listed: " << keptFound;
    // The one song found is selected, and heard.
    ASSERT_TRUE(d->Wait("preview playing lagoon", mark)) << "no preview: " << d->Said(mark);

    // The sort arrow, then Escape clears the search and the list is whole.
    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_free_play", "sort_more"));
    ASSERT_TRUE(d->Wait("free play sort album", mark)) << d->Said(mark);
    mark = d->Mark();
    ASSERT_TRUE(d->Tap("Escape"));
    ASSERT_TRUE(d->Wait("free play search \"\" 4", mark)) << d->Said(mark);
    EXPECT_FALSE(d->Wait("dialog window_free_play closed", mark, 300)) << "Escape left the list with a search in it";

    // Found again and played: the preview gives way, the text chart plays.
    mark = d->Mark();
    ASSERT_TRUE(d->Type("lagoon"));
    ASSERT_TRUE(d->Wait("free play search \"lagoon\" 1", mark)) << d->Said(mark);
    // The song stayed selected through it all, and so kept sounding.
    EXPECT_FALSE(d->Wait("preview stopped", mark, 0)) << d->Said(mark);
    mark = d->Mark();
    ASSERT_TRUE(d->Tap("Return"));
    ASSERT_TRUE(d->Wait("level 0 playing", mark)) << d->Said(mark);
    EXPECT_TRUE(d->Wait("preview stopped", mark)) << d->Said(mark);
    const auto done = d->Wait("Song ", mark, JourneyDriver::kLevelWaitMs, true);
    ASSERT_TRUE(done) << d->Said(mark);
    EXPECT_NE(done->find("complete:"), std::string::npos) << *done;
    ASSERT_TRUE(d->WaitOpen("window_levelcomplete", mark));
    const std::vector<uint8_t> scores = d->Bytes("songscores.txt");
    EXPECT_NE(std::string(scores.begin(), scores.end()).find("Ann\tlagoon\t"), std::string::npos);
    EXPECT_TRUE(d->Exists("songcache.bin")) << "the library kept no cache";
    fs::remove_all(songs, error);
}

// Practice from the free play, through real X input: "practice" on a song
// whose text chart marks an intro, a verse and a chorus opens its setup; the
// stretch is cut down to the intro and the verse and slowed to 70 %; it
// loops twice with its count-ins; the pause menu leads back to the list.
// Nothing is recorded: no result, no profile written.
TEST_F(Journey, PracticeLoopsAStretchOfAFreePlaySongSlowedDown) {
    namespace fs = std::filesystem;
    const fs::path songs = TestTempPath("journey_practice");
    std::error_code error;
    fs::remove_all(songs, error);
    song_test::TextChart chart;
    chart.Name = "Loop Me";
    chart.Sections = {{0, "Intro"}, {1536, "Verse"}, {3072, "Chorus"}};
    for (int d = 0; d < 4; ++d)
        for (int beat = 0; beat < 24; ++beat) chart.Notes[d].push_back({beat * 192, beat % 3, 0});
    song_test::WriteSongFolder(songs / "loop", {.notes = false, .ini = "", .textChart = chart.Build()});
    d->ExtraArgs = {"--songs", songs.string()};
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(NameFirstProfile("Ann"));
    WindowShot menu;
    ASSERT_NO_FATAL_FAILURE(SettledMenu(menu));
    const std::vector<uint8_t> profile = d->Bytes("User.dat");
    size_t mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_main_menu", "freeplay"));
    ASSERT_TRUE(d->Wait("free play songs 1", mark)) << d->Said(mark);

    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_free_play", "practice"));
    ASSERT_TRUE(d->WaitOpen("window_practice", mark)) << d->Said(mark);
    ASSERT_TRUE(d->Wait("practice setup 3 sections", mark)) << d->Said(mark);
    const WindowShot setup = d->Shot();
    JourneyDriver::Keep(setup, "practice_setup");
    // To the verse, and a step slower (from 75 % to 70 %).
    ASSERT_TRUE(d->ClickButton("window_practice", "to_less"));
    ASSERT_TRUE(d->ClickButton("window_practice", "speed_less"));
    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_practice", "start"));
    ASSERT_TRUE(d->Wait("practice setup start 0-8000 at 70%", mark)) << d->Said(mark);
    ASSERT_TRUE(d->Wait("practice 0-8000 ms at 70%", mark)) << d->Said(mark);
    // The journey's game plays itself (on a fast clock): every note caught.
    for (const char* line : {"practice music 1", "practice repeat 1 caught 16 of 16", "practice count-in 2",
                             "practice music 2", "practice repeat 2 caught 16 of 16"})
        ASSERT_TRUE(d->Wait(line, mark, 60000)) << line << ": " << d->Said(mark);
    const WindowShot playing = d->Shot();
    JourneyDriver::Keep(playing, "practice_playing");

    mark = d->Mark();
    ASSERT_TRUE(d->Tap("Escape"));
    ASSERT_TRUE(d->WaitOpen("window_practicemenu", mark)) << d->Said(mark);
    ASSERT_TRUE(d->ClickButton("window_practicemenu", "exit_to_menu"));
    ASSERT_TRUE(d->WaitOpen("window_free_play", mark)) << "leaving a practice goes back to the list: " << d->Said(mark);
    EXPECT_FALSE(d->Wait("Song ", mark, 0, true)) << "a practice ended as a song";
    EXPECT_FALSE(d->Exists("songscores.txt")) << "a practice kept a result";
    EXPECT_EQ(d->Bytes("User.dat"), profile) << "a practice changed the profile";
    fs::remove_all(songs, error);
}

// The options: the volume slider pushed to its left end and full screen
// off, confirmed, are five zero bytes on disk; the next start is windowed and
// silent.
TEST_F(Journey, OptionsTurnTheSoundOffAndTheGameIntoAWindow) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(NameFirstProfile("Ann"));
    WindowShot fullScreen;
    ASSERT_NO_FATAL_FAILURE(SettledMenu(fullScreen));
    EXPECT_EQ(Hex(d->Bytes("options.dat")), "00 00 00 3f 01") << "a first start writes the default options";

    size_t mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_main_menu", "options"));
    ASSERT_TRUE(d->WaitOpen("window_options", mark));
    // The slider: held a pixel or two from the left end of its track, where
    // the value is below 0.03 (the slider's marker sticks out half its width
    // to the left of the track and the value counts from half of that).
    const PicturePtr track = d->Picture("IMAGE_FORMS_SCROLL_EMPTY");
    const PicturePtr marker = d->Picture("IMAGE_FORMS_SCROLL_MARKER");
    ASSERT_TRUE(track && marker);
    const int lean = marker->Width() / 2;
    int x = 0, y = 0;
    ASSERT_TRUE(d->InWindow("window_options", 60 - lean + (lean + 1) / 2 + 2, 130 + track->Height() / 2, x, y));
    ASSERT_LT(3.0f / static_cast<float>(track->Width()), 0.03f);
    ASSERT_TRUE(d->ClickAt(x, y));
    // The full-screen box.
    const PicturePtr box = d->Picture("IMAGE_FORMS_CHECKBOX_ON");
    ASSERT_TRUE(box);
    ASSERT_TRUE(d->InWindow("window_options", 60 + box->Width() / 2, 190 + box->Height() / 2, x, y));
    ASSERT_TRUE(d->ClickAt(x, y));
    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_options", "ok"));
    ASSERT_TRUE(d->WaitClosed("window_options", mark));
    EXPECT_EQ(Hex(d->Bytes("options.dat")), "00 00 00 00 00");

    ASSERT_NO_FATAL_FAILURE(Restart());
    const WindowShot windowed = d->Shot();
    EXPECT_EQ(fullScreen.width, 1024) << "the first start is full screen on the test's 1024 × 768 screen";
    EXPECT_EQ(windowed.width, 800);
    EXPECT_EQ(windowed.height, 600);
    EXPECT_TRUE(d->Wait("options: sound volume 0, full screen 0", 0, 0)) << "the start-up did not read the options";
}

// The profile dialog: a new profile "Bo", then "Ann" selected and deleted
// with the confirmation; after a restart "Bo" is the profile greeted.
TEST_F(Journey, ANewProfileAndTheOldOneDeleted) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(NameFirstProfile("Ann"));
    WindowShot ann;
    ASSERT_NO_FATAL_FAILURE(SettledMenu(ann));

    size_t mark = d->Mark();
    ASSERT_TRUE(d->ClickAt(kProfileLinkX, kProfileLinkY));
    // The Enter that named the first profile must not close the profiles
    // as they open.
    ASSERT_TRUE(d->WaitOpen("window_users", mark))
        << "the profile link did not open the profiles (" << JourneyDriver::Keep(d->Shot(), "profile_link") << ")";
    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_users", "new"));
    ASSERT_TRUE(d->WaitOpen("window_inputbox", mark));
    ASSERT_TRUE(d->Type("Bo"));
    ASSERT_TRUE(d->Tap("Return"));
    ASSERT_TRUE(d->WaitClosed("window_inputbox", mark));
    ASSERT_FALSE(d->Wait("dialog window_users closed", mark, 1000)) << "the Enter for the name closed the profiles";
    ExpectProfiles({"Ann", "Bo"}, "Bo");

    // "Ann" is the first row of the list.
    int x = 0, y = 0;
    ASSERT_TRUE(d->InWindow("window_users", 94 + 40, 100 + 6, x, y));
    const size_t listed = d->Mark();
    ASSERT_TRUE(d->ClickAt(x, y));
    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_users", "delete"));
    ASSERT_TRUE(d->WaitOpen("messagebox", mark, 10000))
        << "deleting asked nothing (" << JourneyDriver::Keep(d->Shot(), "delete") << "); the game said:"
        << d->Said(listed);
    ASSERT_TRUE(d->Tap("Return"));  // the first button: yes
    ASSERT_TRUE(d->WaitClosed("messagebox", mark));
    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_users", "ok"));
    ASSERT_TRUE(d->WaitClosed("window_users", mark));
    ExpectProfiles({"Bo"}, "Bo");

    ASSERT_NO_FATAL_FAILURE(Restart());
    WindowShot bo;
    ASSERT_NO_FATAL_FAILURE(SettledMenu(bo));
    EXPECT_FALSE(d->Wait("dialog window_inputbox open", 0, 0)) << "a start with a profile asked for a name";
    EXPECT_GT(JourneyDriver::Differing(ann, bo, kNameX, kNameY, kNameW, kNameH), 20)
        << "the menu greets the same name (" << JourneyDriver::Keep(ann, "ann") << ", "
        << JourneyDriver::Keep(bo, "bo") << ")";
    ExpectProfiles({"Bo"}, "Bo");
}

// A profile with 27 levels behind it plays the last; its "next" is the end of
// the story, whose "ok" leads back to the map.
TEST_F(Journey, TheLastLevelEndsTheStory) {
    auto cy = std::make_shared<TUser>();
    cy->name = "Cy";
    cy->GameData->CurrentLevel = LevelCount;
    for (int level = 1; level < LevelCount; ++level) {
        cy->GameData->SetLevelStars(level, 3);
        cy->GameData->SetHiScore(level, 10000 + level);
    }
    ASSERT_TRUE(d->WriteProfiles({cy}, cy));
    ASSERT_NO_FATAL_FAILURE(Start());
    WindowShot map;
    ASSERT_NO_FATAL_FAILURE(SettledMenu(map));
    EXPECT_FALSE(d->Wait("dialog window_inputbox open", 0, 0)) << "a start with a profile asked for a name";
    ASSERT_NO_FATAL_FAILURE(OpenMap(map));
    EXPECT_EQ(MarkerLook(map, kLastMarker), "IMAGE_STORY_STAR")
        << "level 28 is not the next to play (" << JourneyDriver::Keep(map, "map_last") << ")";

    std::string result;
    ASSERT_NO_FATAL_FAILURE(PlayFromMarker(kLastMarker, LevelCount, result));
    ASSERT_GE(StarsOf(result), 1) << result;
    size_t mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_levelcomplete", "next"));
    ASSERT_TRUE(d->WaitOpen("window_gameover", mark)) << "the last level's \"next\" did not end the story";
    mark = d->Mark();
    ASSERT_TRUE(d->ClickButton("window_gameover", "ok"));
    ASSERT_TRUE(d->WaitOpen("window_storymenu", mark)) << "the end of the story did not lead back to the map";
    const GameDataPtr data = ProfileData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->CurrentLevel, LevelCount + 1);
    EXPECT_GE(data->GetLevelStars(LevelCount), 1);
}

}  // namespace
