// The free play's results: the best of each player on each song and
// difficulty, kept in "songscores.txt" read leniently and written whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/TLevelInfo.h"
#include "game/TLevelStat.h"
#include "ProgressTestSupport.h"
#include "progress/ProgressGlobals.h"
#include "progress/ProgressHooks.h"
#include "progress/SongScores.h"
#include "progress/TUser.h"
#include "progress/UserFile.h"

namespace {

// Copies each char of the string as one byte, so tabs, NULs and UTF-8 pass to Read unchanged.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A song is known by its folder's own name, however the path is written.
TEST(SongScores, ASongIsKnownByItsFoldersLastName) {
    // KeyOf keeps the last non-empty part of the path, so trailing or doubled slashes are skipped:
    // "songs//beach//" gives "beach". A path that is only "/" or empty gives "". A backslash is
    // not a separator, so "a/b c/d\\e" gives "d\\e".
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/songs/Beach Song", "Beach Song"}, {"songs/beach/", "beach"}, {"songs//beach//", "beach"},
        {"beach", "beach"}, {"/beach", "beach"}, {"/", ""}, {"", ""}, {"a/b c/d\\e", "d\\e"}};
    for (const auto& [folder, key] : cases) EXPECT_EQ(SongScores::KeyOf(folder), key) << folder;
}

// Only strictly more points make Record return true and replace the best; accuracy and stars are
// not weighed. For example, 1000 at 99% does not displace 1000 at 80%, while 1200 at 70% does and
// brings its own accuracy.
TEST(SongScores, OnlyABetterResultReplacesTheBest) {
    SongScores s;
    EXPECT_EQ(s.Best("Ann", "Surf", 3), nullptr);
    EXPECT_TRUE(s.Record("Ann", "Surf", 3, {1000, 80, 1}));
    EXPECT_FALSE(s.Record("Ann", "Surf", 3, {1000, 99, 3})) << "as many points is no better";
    EXPECT_FALSE(s.Record("Ann", "Surf", 3, {900, 100, 3}));
    EXPECT_TRUE(s.Record("Ann", "Surf", 3, {1200, 70, 1}));
    ASSERT_TRUE(s.Best("Ann", "Surf", 3));
    EXPECT_EQ(s.Best("Ann", "Surf", 3)->points, 1200);
    EXPECT_EQ(s.Best("Ann", "Surf", 3)->accuracy, 70);
    // Each player, song and difficulty apart.
    EXPECT_TRUE(s.Record("Ann", "Surf", 0, {10, 50, 0}));
    EXPECT_TRUE(s.Record("Bob", "Surf", 3, {5, 50, 0}));
    EXPECT_TRUE(s.Record("Ann", "Waves", 3, {7, 50, 0}));
    EXPECT_EQ(s.Best("Ann", "Surf", 3)->points, 1200);
    EXPECT_EQ(s.Size(), 4u);
    // What cannot be kept is not.
    EXPECT_FALSE(s.Record("Ann", "Surf", 4, {1, 1, 1}));
    EXPECT_FALSE(s.Record("Ann", "Surf", -1, {1, 1, 1}));
    EXPECT_FALSE(s.Record("", "Surf", 1, {1, 1, 1}));
    EXPECT_FALSE(s.Record("Ann", "", 1, {1, 1, 1}));
    EXPECT_EQ(s.Size(), 4u);
}

// Eight awkward names crossed give 64 results, each with its own points. The names include a
// carriage return and "%41", a name that itself looks like an escape, and both must read back
// exactly.
TEST(SongScores, WrittenAndReadBackTheSameEvenWithAwkwardNames) {
    SongScores s;
    const std::string names[] = {"Ann", "two\twords", "line\nbreak", "100% sure", "back\rslash", "Zoë ☂", "%41", "#1 fan"};
    int points = 1;
    for (const std::string& player : names)
        for (const std::string& song : names) s.Record(player, song, points % 4, {points++, 90, 2});
    // 999999 beats any points the loop gave (at most 64), so this pair's best at difficulty 1 is
    // this result whatever the loop left there.
    s.Record("two\twords", "line\nbreak", 1, {999999, 55, 1});
    SongScores again;
    const std::string text = s.Text();
    EXPECT_TRUE(again.Read(Bytes(text)));
    EXPECT_EQ(again.Size(), s.Size());
    EXPECT_EQ(again.Text(), text);
    ASSERT_TRUE(again.Best("two\twords", "line\nbreak", 1));
    EXPECT_EQ(again.Best("two\twords", "line\nbreak", 1)->points, 999999);
    EXPECT_EQ(again.Best("two\twords", "line\nbreak", 1)->accuracy, 55);
}

// Difficulties are words in the file. "hard" comes back as 2 and "easy" as 0, as the Best lookups
// below show. A good line needs six fields, points that are a non-negative integer, accuracy of at
// most 100 and stars of at most 3.
TEST(SongScores, ADamagedLineLosesThatResultOnly) {
    struct Case {
        const char* what;
        std::string line;
    };
    const Case cases[] = {
        {"too few fields", "Ann\tSurf\texpert\t100\t90"},
        {"too many fields", "Ann\tSurf\texpert\t100\t90\t2\t7"},
        {"an unknown difficulty", "Ann\tSurf\tnightmare\t100\t90\t2"},
        {"points not a number", "Ann\tSurf\texpert\tlots\t90\t2"},
        {"negative points", "Ann\tSurf\texpert\t-5\t90\t2"},
        {"points past any integer", "Ann\tSurf\texpert\t99999999999999999999\t90\t2"},
        {"an accuracy past 100", "Ann\tSurf\texpert\t100\t101\t2"},
        {"four stars", "Ann\tSurf\texpert\t100\t90\t4"},
        {"an empty player", "\tSurf\texpert\t100\t90\t2"},
        {"a broken escape", "Ann%4\tSurf\texpert\t100\t90\t2"},
        {"an escape cut short", "Ann\tSurf%\texpert\t100\t90\t2"},
        {"random bytes", std::string("\x01\xff\x00\t\x80", 5)},
    };
    for (const Case& c : cases) {
        SongScores s;
        // The Bob line ends in CRLF, so the carriage return has to be dropped before the stars
        // field is parsed, or Bob's result would be lost too.
        const std::string text = "# results\nBob\tWaves\thard\t500\t80\t1\r\n" + c.line + "\nCy\tSurf\teasy\t7\t100\t3\n";
        // False reports that a line was dropped, while the two good lines are still kept.
        EXPECT_FALSE(s.Read(Bytes(text))) << c.what;
        EXPECT_EQ(s.Size(), 2u) << c.what;
        ASSERT_TRUE(s.Best("Bob", "Waves", 2)) << c.what;
        EXPECT_EQ(s.Best("Bob", "Waves", 2)->points, 500) << c.what;
        ASSERT_TRUE(s.Best("Cy", "Surf", 0)) << c.what;
        EXPECT_EQ(s.Best("Cy", "Surf", 0)->stars, 3) << c.what;
    }
    // Two lines for one result, as a hand edit leaves them: the better stands.
    SongScores twice;
    // Three lines share one key, with 10, 30 and 20 points. The line with 30 stands even though
    // the line after it has better accuracy and stars, since only points decide.
    EXPECT_TRUE(twice.Read(Bytes("Ann\tSurf\teasy\t10\t50\t1\nAnn\tSurf\teasy\t30\t40\t0\nAnn\tSurf\teasy\t20\t60\t2\n")));
    ASSERT_TRUE(twice.Best("Ann", "Surf", 0));
    EXPECT_EQ(twice.Best("Ann", "Surf", 0)->points, 30);
    // Far bigger than any such file: not one of ours, nothing read.
    SongScores huge;
    // The 9 MiB of '#' push the input past what Read takes, so the valid line before them is not
    // kept either.
    EXPECT_FALSE(huge.Read(Bytes("Ann\tSurf\teasy\t10\t50\t1\n" + std::string(9 * 1024 * 1024, '#'))));
    EXPECT_EQ(huge.Size(), 0u);
}

using SongScoresOnDisk = progress_test::SavedFileTest<&SongScoresPath>;

TEST_F(SongScoresOnDisk, SavedWholeAndLoadedAgain) {
    SongScores none;
    none.Record("Old", "Song", 1, {1, 1, 1});
    // Loading with no file empties the object, dropping the Old/Song result recorded just before.
    LoadSongScores(none);
    EXPECT_EQ(none.Size(), 0u) << "no file, no results";
    EXPECT_FALSE(std::filesystem::exists(SongScoresPath)) << "reading creates nothing";

    SongScores s;
    s.Record("Ann", "Surf", 3, {1234, 97, 3});
    ASSERT_TRUE(SaveSongScores(s));
    SongScores loaded;
    LoadSongScores(loaded);
    ASSERT_TRUE(loaded.Best("Ann", "Surf", 3));
    EXPECT_EQ(loaded.Best("Ann", "Surf", 3)->points, 1234);
    // After the save only songscores.txt is in the folder, so nothing written beside it on the way
    // may remain.
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename(), "songscores.txt") << "no temporary file is left behind";

    // A damaged line in the file costs that line only.
    std::ofstream(SongScoresPath, std::ios::app) << "garbage\n";
    // With the garbage line appended, the single saved result still loads, so Size is 1.
    SongScores damaged;
    LoadSongScores(damaged);
    EXPECT_EQ(damaged.Size(), 1u);
}

// The end of a player's own song: kept for the profile by the song folder's
// name and the difficulty, marked as a high score when it beats the best.
TEST_F(SongScoresOnDisk, AnOwnSongsResultIsKeptForTheProfileBesideTheStory) {
    // The hooks read the global profile path, current user and user list; their old values are
    // kept here and put back at the end.
    const std::string savedUserPath = UserFilePath;
    UserFilePath = (dir_ / "User.dat").string();
    const UserPtr savedUser = CurrentUser;
    const std::vector<UserPtr> savedList = UserList;
    CurrentUser = CreateUser("Ann");
    TLevelInfo song;
    song.OwnFolder = "/songs/My Band - Tune/";
    // Complexity 4 is kept under difficulty 3, as the Best lookups below show, so the stored
    // difficulty is one below the level's complexity.
    song.complexity = 4;  // expert
    const struct {
        int32_t points;
        bool best;
    } results[] = {{1500, true}, {900, false}, {2500, true}};
    for (const auto& r : results) {
        TLevelStat stat;
        stat.Accuracy = 88;
        stat.StarsForLevel = 2;
        RecordOwnSongResult(song, r.points, stat);
        EXPECT_EQ(stat.IsHiScore, r.best ? 1 : 0) << r.points;
    }
    SongScores kept;
    LoadSongScores(kept);
    ASSERT_TRUE(kept.Best("Ann", "My Band - Tune", 3));
    EXPECT_EQ(kept.Best("Ann", "My Band - Tune", 3)->points, 2500);
    EXPECT_EQ(kept.Best("Ann", "My Band - Tune", 3)->accuracy, 88);
    // The prizes won in the song are saved with the profile, and the story's
    // progress in it stays as it was.
    CurrentUser->GameData->Prizes.push_back("TPrizeFirstSong");
    TLevelStat lowResult;
    // Ten points is far below the best, yet this call still writes the profiles' file, and that
    // write is what carries the prize just pushed.
    RecordOwnSongResult(song, 10, lowResult);
    std::vector<UserPtr> users;
    UserPtr current;
    std::string error;
    StreamPtr file = OpenRead(UserFilePath);
    ASSERT_TRUE(file) << "the profiles' file is written when the song ends";
    ASSERT_TRUE(ReadUserList(*file, users, current, error)) << error;
    ASSERT_TRUE(current);
    EXPECT_EQ(current->GameData->Prizes, std::vector<std::string>{"TPrizeFirstSong"});
    EXPECT_EQ(current->GameData->CurrentLevel, 1) << "no story level is unlocked by an own song";
    EXPECT_EQ(current->GameData->GetHiScore(1), 0);
    EXPECT_EQ(current->GameData->GetLevelStars(1), 0);
    // Without a profile nothing is kept.
    CurrentUser = nullptr;
    TLevelStat stat;
    // With no profile, even 99999 points is reported as no high score.
    RecordOwnSongResult(song, 99999, stat);
    EXPECT_EQ(stat.IsHiScore, 0);
    CurrentUser = savedUser;
    UserList = savedList;
    UserFilePath = savedUserPath;
}

TEST_F(SongScoresOnDisk, AFolderThatIsGoneFailsTheSaveAndSaysSo) {
    // The path points into a folder that does not exist, and SaveSongScores must report that with
    // false.
    SongScoresPath = (dir_ / "missing" / "songscores.txt").string();
    SongScores s;
    s.Record("Ann", "Surf", 3, {1, 1, 1});
    EXPECT_FALSE(SaveSongScores(s));
}

}  // namespace
