// Which of a player's own songs were played last: "songplays.txt", numbered
// by a counter kept in the file, read leniently and written whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgressTestSupport.h"
#include "progress/SongPlays.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The three Played calls leave three entries: Ann/Surf, Ann/Waves and Bob/Surf. "/songs/Waves/"
// and "/songs/Waves" name one song, because the lookup without the trailing slash finds a play
// later than Surf's.
TEST(SongPlays, EachPlayIsLaterThanEveryOneBeforeIt) {
    SongPlays p;
    EXPECT_EQ(p.LastPlayed("Ann", "/songs/Surf"), 0) << "never played";
    p.Played("Ann", "/songs/Surf");
    p.Played("Ann", "/songs/Waves/");
    p.Played("Bob", "/songs/Surf");
    EXPECT_GT(p.LastPlayed("Ann", "/songs/Waves"), p.LastPlayed("Ann", "/songs/Surf"));
    EXPECT_GT(p.LastPlayed("Ann", "/songs/Surf"), 0);
    // "/elsewhere/Surf" moves Ann/Surf's play up instead of adding an entry, which is why Size is
    // still 3 below.
    p.Played("Ann", "/elsewhere/Surf");
    EXPECT_GT(p.LastPlayed("Ann", "/songs/Surf"), p.LastPlayed("Ann", "/songs/Waves"))
        << "known by the folder's own name, so a moved songs folder keeps its order";
    EXPECT_EQ(p.LastPlayed("Cy", "/songs/Surf"), 0) << "each player apart";
    EXPECT_EQ(p.Size(), 3u);
    // Each of these calls has an empty player or an empty song, so it is dropped without a trace.
    p.Played("", "/songs/Surf");
    p.Played("Ann", "");
    EXPECT_EQ(p.Size(), 3u) << "nothing kept without a player or a song";
}

// Every name is crossed with every name, giving 6 × 6 = 36 entries. The tab, newline, percent
// sign, non-ASCII letters and leading '#' must all cross the text form without splitting a field
// or a line and without being taken as a comment.
TEST(SongPlays, WrittenAndReadBackTheSameAndCountingOn) {
    SongPlays p;
    const std::string names[] = {"Ann", "two\twords", "line\nbreak", "100% sure", "Zoë ☂", "#1 fan"};
    for (const std::string& player : names)
        for (const std::string& song : names) p.Played(player, song);
    const std::string text = p.Text();
    SongPlays again;
    EXPECT_TRUE(again.Read(Bytes(text)));
    // Writing out what was read gives the very same text, so Read keeps each play number and the
    // counter unchanged.
    EXPECT_EQ(again.Text(), text);
    EXPECT_EQ(again.LastPlayed("two\twords", "line\nbreak"), p.LastPlayed("two\twords", "line\nbreak"));
    // The counter read back goes on where it was, so the next play is the latest.
    again.Played("Ann", "Ann");
    EXPECT_GT(again.LastPlayed("Ann", "Ann"), again.LastPlayed("Zoë ☂", "Zoë ☂"));
}

// Each damaged line sits after a comment and a counter line, between two good lines, one of which
// ends in CRLF. Read must return false, yet still keep Bob/Waves at 4 and Cy/Surf at 9.
TEST(SongPlays, ADamagedLineLosesThatSongsPlaceOnly) {
    struct Case {
        const char* what;
        std::string line;
    };
    const Case cases[] = {
        {"too few fields", "Ann\tSurf"},
        {"too many fields", "Ann\tSurf\t3\t4"},
        {"a number that is not one", "Ann\tSurf\tlast"},
        {"play number 0", "Ann\tSurf\t0"},
        {"a negative play", "Ann\tSurf\t-2"},
        {"past any play count", "Ann\tSurf\t99999999999999999999"},
        {"an empty song", "Ann\t\t3"},
        {"a broken escape", "Ann%4\tSurf\t3"},
        {"a counter that is not a number", "plays\tmany"},
        {"random bytes", std::string("\x01\xff\x00\t\x80", 5)},
    };
    for (const Case& c : cases) {
        SongPlays p;
        const std::string text = "# plays\nplays\t9\nBob\tWaves\t4\r\n" + c.line + "\nCy\tSurf\t9\n";
        // A false result only means some line was dropped; the lines around it are still taken.
        EXPECT_FALSE(p.Read(Bytes(text))) << c.what;
        EXPECT_EQ(p.Size(), 2u) << c.what;
        EXPECT_EQ(p.LastPlayed("Bob", "Waves"), 4) << c.what;
        EXPECT_EQ(p.LastPlayed("Cy", "Surf"), 9) << c.what;
        EXPECT_EQ(p.LastPlayed("Ann", "Surf"), 0) << c.what;
    }
    // A counter behind the plays (lost or hand-edited) cannot make a new play
    // look older than a kept one; two lines for one song keep the later play.
    SongPlays behind;
    // The counter says 2 while the plays reach 40. Ann/Surf appears twice, with 40 and 12, and 40
    // stands. Because of this, the next play of Waves must come out above 40 instead of continuing
    // from the stale counter.
    EXPECT_TRUE(behind.Read(Bytes("plays\t2\nAnn\tSurf\t40\nAnn\tSurf\t12\nAnn\tWaves\t30\n")));
    EXPECT_EQ(behind.LastPlayed("Ann", "Surf"), 40);
    behind.Played("Ann", "Waves");
    EXPECT_GT(behind.LastPlayed("Ann", "Waves"), 40);
    // Far bigger than any such file: not one of ours, nothing read.
    SongPlays huge;
    // The 9 MiB of '#' put the whole input past what Read takes, so even the valid first line is
    // not kept.
    EXPECT_FALSE(huge.Read(Bytes("Ann\tSurf\t3\n" + std::string(9 * 1024 * 1024, '#'))));
    EXPECT_EQ(huge.Size(), 0u);
}

using SongPlaysOnDisk = progress_test::SavedFileTest<&SongPlaysPath>;

// Loading with no file present empties the object, so the Old/Song entry made just before does not
// survive.
TEST_F(SongPlaysOnDisk, SavedWholeAndLoadedAgain) {
    SongPlays none;
    none.Played("Old", "Song");
    LoadSongPlays(none);
    EXPECT_EQ(none.Size(), 0u) << "no file, no plays";
    EXPECT_FALSE(std::filesystem::exists(SongPlaysPath)) << "reading creates nothing";

    SongPlays p;
    p.Played("Ann", "Surf");
    p.Played("Ann", "Waves");
    ASSERT_TRUE(SaveSongPlays(p));
    SongPlays loaded;
    LoadSongPlays(loaded);
    EXPECT_EQ(loaded.LastPlayed("Ann", "Waves"), p.LastPlayed("Ann", "Waves"));
    // After the save the folder holds songplays.txt alone, so a file written beside it on the way
    // must be gone.
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename(), "songplays.txt") << "no temporary file is left behind";

    // Appending one bad line still loads both saved plays; loading goes on past the line rather
    // than rejecting the file.
    std::ofstream(SongPlaysPath, std::ios::app) << "garbage\n";
    SongPlays damaged;
    LoadSongPlays(damaged);
    EXPECT_EQ(damaged.Size(), 2u) << "a damaged line costs that line only";

    SongPlaysPath = (dir_ / "missing" / "songplays.txt").string();
    EXPECT_FALSE(SaveSongPlays(p)) << "a save folder that went away is not made again";
}

}  // namespace
