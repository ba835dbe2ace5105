// Finding a player's song: text folded for search, every word found in the
// title, artist, album or genre, and orders that never shuffle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/FoldText.h"
#include "library/SongFinder.h"

namespace {

TEST(FoldForSearch, LowerCaseWithoutAccentsAndBadBytesAsLatin1) {
    struct Case {
        const char* in;
        const char* folded;
    };
    const Case cases[] = {
        {"", ""},
        {"Plain ASCII 123 !?", "plain ascii 123 !?"},
        {"Café Crème", "cafe creme"},
        {"ÀÁÂÃÄÅ àáâãäå Ç ç Ñ ñ Ý ÿ", "aaaaaa aaaaaa c c n n y y"},
        {"Straße Æon Œuvre Øre þorn Ĳssel", "strasse aeon oeuvre ore thorn ijssel"},
        {"Łódź Škoda Ğüneş İstanbul ſ", "lodz skoda gunes istanbul s"},
        {"× ÷ ¿ ©", "× ÷ ¿ ©"},                        // not letters: kept
        {"Ελλάδα Москва 日本 ☂", "Ελλάδα Москва 日本 ☂"},  // beyond the two blocks: kept
        {"Caf\xE9 na\xEFve", "cafe naive"},          // Latin-1 bytes in a UTF-8 world
        {"\xC3", "a"},                                 // a sequence cut short: Ã
        {"\xC0\xAF", "a\xC2\xAF"},                     // an overlong slash: two Latin-1 bytes
        {"\xED\xA0\x80", "i\xC2\xA0\xC2\x80"},         // a surrogate is no character
        {"\xF0\x9F\x8E\xB8 Riff", "\xF0\x9F\x8E\xB8 riff"},
    };
    for (const Case& c : cases) EXPECT_EQ(FoldForSearch(c.in), c.folded) << c.in;
}

SongEntry Song(const std::string& folder, const std::string& title, const std::string& artist = "",
               const std::string& album = "", const std::string& genre = "", const std::string& year = "",
               int lengthMs = -1) {
    SongEntry s;
    s.Folder = folder;
    s.Title = title;
    s.Artist = artist;
    s.Album = album;
    s.Genre = genre;
    s.Year = year;
    s.SongLengthMs = lengthMs;
    s.Playable = folder != "f";  // one greyed-out song among them
    return s;
}

// A small shelf with ties, unknowns and accents in every field.
std::shared_ptr<const std::vector<SongEntry>> Shelf() {
    return std::make_shared<const std::vector<SongEntry>>(std::vector<SongEntry>{
        Song("a", "Ölfass", "Zebra", "Tiere", "Rock", "1999", 200000),
        Song("b", "Apfel", "Émile", "Obst", "Jazz", "1987", 90000),
        Song("c", "apfel", "Anna", "Obst", "jazz", "", 150000),
        Song("d", "Birne", "Émile", "", "", "c. 1987", -1),
        Song("e", "Apfel", "Emile", "Obst", "Rock", "2001-03-04", 90000),
        Song("f", "Zoo", "Anna", "Tiere", "", "spring", 60000),
        Song("g", "Apfel", "Emile", "Obst", "Rock", "2001", 90000),
    });
}

std::string ShownFolders(const SongFinder& f) {
    std::string out;
    for (const int i : f.Shown()) out += f.Songs()[size_t(i)].Folder;
    return out;
}

TEST(SongFinder, EachOrderIsTotalWithTiesAndUnknownsInTheirPlace) {
    struct Case {
        SongSort sort;
        const char* name;
        const char* folders;
    };
    const Case cases[] = {
        // apfel/anna, then three "Apfel" by Emile/Émile (folded alike) by folder.
        {SongSort::Title, "title", "cbegdaf"},
        {SongSort::Artist, "artist", "cfbegda"},
        // Obst by anna, then the Emile ones; Tiere by anna before zebra;
        // songs with no album last.
        {SongSort::Album, "album", "cbegfad"},
        // Named genres first (jazz folded alike), by artist; none last.
        {SongSort::Genre, "genre", "cbegafd"},
        // Oldest first; "c. 1987" is 1987; no year or none to read last.
        {SongSort::Year, "year", "bdaegcf"},
        // Shortest first, same length by title then folder, unknown last.
        {SongSort::Length, "length", "fbegcad"},
    };
    SongFinder f;
    f.SetSongs(Shelf());
    for (const Case& c : cases) {
        f.SetSort(c.sort);
        EXPECT_EQ(f.Sort(), c.sort);
        EXPECT_STREQ(SongFinder::SortName(c.sort), c.name);
        EXPECT_EQ(ShownFolders(f), c.folders) << c.name;
    }
}

TEST(SongFinder, BestAndRecentHighestFirstThoseWithoutLastByTitle) {
    SongFinder f;
    f.SetSongs(Shelf());
    const auto rank = [](std::string ranks) {
        return [ranks](const SongEntry& s) -> int64_t { return ranks[size_t(s.Folder[0] - 'a')] - '0'; };
    };
    //                  a  b  c  d  e  f  g
    f.SetRanks(rank("5030901"), rank("0000120"));
    f.SetSort(SongSort::Best);
    EXPECT_STREQ(SongFinder::SortName(SongSort::Best), "best");
    EXPECT_EQ(ShownFolders(f), "eacgbdf") << "9, 5, 3, 1, then none by title";
    f.SetSort(SongSort::Recent);
    EXPECT_STREQ(SongFinder::SortName(SongSort::Recent), "recent");
    EXPECT_EQ(ShownFolders(f), "fecbgda");
    // A play later: told again, the order follows.
    f.SetRanks(rank("5030901"), rank("0300120"));
    EXPECT_EQ(ShownFolders(f), "bfecgda");
    // No ranks at all: every song by title.
    f.SetRanks(nullptr, nullptr);
    EXPECT_EQ(ShownFolders(f), "cbegdaf");
}

TEST(SongFinder, EveryWordFoundInTitleArtistAlbumOrGenre) {
    struct Case {
        const char* query;
        const char* folders;  // in title order
    };
    const Case cases[] = {
        {"", "cbegdaf"},
        {"   ", "cbegdaf"},
        {"apfel", "cbeg"},
        {"APFEL", "cbeg"},
        {"emile", "begd"},           // É typed plainly
        {"Émile birne", "d"},        // and with its accent; both words in one song
        {"ölf", "a"},                // inside a word
        {"olfass zebra", "a"},
        {"obst anna", "c"},          // album and artist
        {"rock", "ega"},             // genre
        {"tiere", "af"},             // album, the greyed-out song too
        {"apfel zebra", ""},         // the words in different songs
        {"1987", ""},                // the year is not searched
        {"nothing like it", ""},
    };
    SongFinder f;
    f.SetSongs(Shelf());
    for (const Case& c : cases) {
        f.SetQuery(c.query);
        EXPECT_EQ(f.Query(), c.query);
        EXPECT_EQ(ShownFolders(f), c.folders) << '"' << c.query << '"';
    }
}

TEST(SongFinder, FindFollowsResortAndRequery) {
    SongFinder f;
    EXPECT_EQ(f.Find("a"), -1) << "no songs yet";
    EXPECT_TRUE(f.Shown().empty());
    f.SetSongs(Shelf());
    EXPECT_EQ(f.Find("a"), 5);
    EXPECT_EQ(f.Find("nowhere"), -1);
    f.SetSort(SongSort::Length);
    EXPECT_EQ(f.Find("a"), 5);
    EXPECT_EQ(f.Find("f"), 0);
    f.SetQuery("tiere");
    EXPECT_EQ(f.Find("a"), 1);
    EXPECT_EQ(f.Find("b"), -1) << "not shown";
    f.SetQuery("");
    EXPECT_EQ(f.Find("b"), 1);
}

TEST(SongFinder, ReplacedSongsKeepQueryAndSortAndTakeChangesIntoAccount) {
    SongFinder f;
    f.SetSort(SongSort::Artist);
    f.SetQuery("apfel");
    // The library still being read: a part first, then all, then one song
    // renamed and one gone.
    auto all = *Shelf();
    f.SetSongs(std::make_shared<const std::vector<SongEntry>>(all.begin(), all.begin() + 3));
    EXPECT_EQ(ShownFolders(f), "cb");
    f.SetSongs(std::make_shared<const std::vector<SongEntry>>(all));
    EXPECT_EQ(f.Sort(), SongSort::Artist);
    EXPECT_EQ(ShownFolders(f), "cbeg");
    all[1].Artist = "Zack";   // b moves to the end
    all[2].Title = "Pear";    // c no longer found
    all.erase(all.begin() + 4);  // e gone
    all.push_back(Song("h", "Apfelbaum", "Bert"));
    f.SetSongs(std::make_shared<const std::vector<SongEntry>>(all));
    EXPECT_EQ(ShownFolders(f), "hgb");
    EXPECT_EQ(f.Find("b"), 2);
    // Two entries of one folder (a list read twice over) both stay listed.
    all.push_back(all.back());
    f.SetSongs(std::make_shared<const std::vector<SongEntry>>(all));
    EXPECT_EQ(ShownFolders(f), "hhgb");
    f.SetSongs(nullptr);
    EXPECT_TRUE(f.Shown().empty());
    EXPECT_TRUE(f.Songs().empty());
    EXPECT_EQ(f.Query(), "apfel");
}

}  // namespace
