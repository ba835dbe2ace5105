/*
 * Checks how SongLibrary judges song folders. Each test builds folders under a fresh temporary
 * root with the song_test helpers. It then asks Scan, ReadSong, ChooseTracks or
 * DifficultiesWithNotes what they make of them. An entry carries a title and details from song.ini
 * or notes.chart, the band and lead audio files, and the difficulties that have notes. It is
 * either Playable or has a Problem that names files relative to their folder. Several tests call
 * ChooseTracks on the same folder to show that the list and the start of play agree on which files
 * play.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/SongFolderWriter.h"
#include "game/SongLibrary.h"
#include "game/TMidiFile.h"
#include "game/Utf8Text.h"
#include "media/TStream.h"
#include "support/OpusTestFile.h"
#include "support/ToolTest.h"

namespace fs = std::filesystem;
using song_test::SongFiles;

namespace {

class SongFolderTest : public testing::Test {
protected:
    // Clearing the root first keeps leftovers from an earlier run out of every Scan.
    void SetUp() override {
        root_ = TestTempPath("totem_songs");
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner access to the root is added back before removal, so a root whose permissions a
        // test changed can still be deleted. The error_code overloads keep cleanup from throwing.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    // Scan reports full folder paths, so the wanted name is joined to root_ before comparing; null
    // means no entry has that folder.
    const SongEntry* Find(const std::vector<SongEntry>& songs, const std::string& folderName) const {
        for (const SongEntry& s : songs) {
            if (s.Folder == (root_ / folderName).string()) return &s;
        }
        return nullptr;
    }
    fs::path root_;
};

// --- one folder each -----------------------------------------------------------

struct FolderCase {
    const char* label;
    // Which files WriteSongFolder writes; a default SongFiles writes a full, playable song.
    SongFiles files;
    bool playable;
    std::string problemStart;  // empty when playable
    // Whether guitar.ogg ends up as a separate lead track; LeadFile is expected to be guitar.ogg
    // exactly when this is true.
    bool hasGuitar;
    std::string title;
    std::string band = "song.ogg";  // the file that plays as the band
    // Contents written over the tracks after the folder: "" keeps them.
    std::string songOgg = "", guitarOgg = "";
};

// A pointer to a member lets one helper switch off any one of SongFiles' file flags and leave the
// rest at their defaults.
SongFiles Without(bool SongFiles::*file) {
    SongFiles f;
    f.*file = false;
    return f;
}

// Rows that pass an empty string here expect the folder name as the title.
SongFiles WithIni(const std::string& ini) {
    SongFiles f;
    f.ini = ini;
    return f;
}

SongFiles WithChart(const song_test::Bytes& chart) {
    SongFiles f;
    f.chart = chart;
    return f;
}

// notes.chart instead of notes.mid, or beside it.
SongFiles WithTextChart(const std::string& text, bool alsoMidi = false, const std::string& ini = SongFiles().ini) {
    // notes.mid is written only when alsoMidi is set, so by default the text chart is the folder's
    // only chart.
    SongFiles f;
    f.notes = alsoMidi;
    f.textChart = song_test::Bytes(text.begin(), text.end());
    f.ini = ini;
    return f;
}

// Turns FullChart into notes.chart text, so the MIDI rows and the text rows describe the same
// song.
std::string FullTextChart() { return song_test::AsTextChart(song_test::FullChart()).Text(); }

// Keeping only the first half of the built MIDI bytes gives a chart the reader reports as damaged.
song_test::Bytes HalfAChart() {
    song_test::Bytes bytes = song_test::FullChart().Build();
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// The first part becomes drums, and the only guitar part holds a single star-power note, which
// must not count as a guitar note.
song_test::Bytes DrumsOnly() {
    song_test::CommunityChart chart = song_test::FullChart();
    chart.Parts[0].name = "PART DRUMS";
    chart.AddPart("PART GUITAR").notes.push_back({480, song_test::STAR_POWER, 480});
    return chart.Build();
}

class SongFolder : public SongFolderTest, public testing::WithParamInterface<FolderCase> {};

TEST_P(SongFolder, SaysWhetherItPlaysAndWhyNot) {
    const FolderCase& c = GetParam();
    song_test::WriteSongFolder(root_ / "song", c.files);
    // "(empty)" writes a zero-byte file, any other non-empty string writes its bytes, and an empty
    // string keeps what WriteSongFolder wrote.
    const auto overwrite = [this](const char* name, const std::string& bytes) {
        if (bytes == "(empty)") song_test::WriteBytes(root_ / "song" / name, {});
        else if (!bytes.empty()) song_test::WriteBytes(root_ / "song" / name, song_test::Bytes(bytes.begin(), bytes.end()));
    };
    overwrite("song.ogg", c.songOgg);
    overwrite("guitar.ogg", c.guitarOgg);
    const std::vector<SongEntry> songs = SongLibrary::Scan(root_.string());
    // Scan lists exactly one entry for the one folder under the root.
    ASSERT_EQ(songs.size(), 1u);
    const SongEntry& s = songs[0];
    EXPECT_EQ(s.Folder, (root_ / "song").string());
    EXPECT_EQ(s.Playable, c.playable);
    // rfind at position 0 checks that Problem starts with problemStart, so a row need give only
    // the start of a long message.
    EXPECT_EQ(s.Problem.rfind(c.problemStart, 0), 0u) << s.Problem;
    EXPECT_EQ(s.Problem.empty(), c.playable) << s.Problem;
    // Problems are shown beside the song's name, so a full path must never appear in them.
    EXPECT_EQ(s.Problem.find(root_.string()), std::string::npos) << "the list names the song already: " << s.Problem;
    EXPECT_EQ(s.HasGuitar(), c.hasGuitar);
    EXPECT_EQ(s.Title, c.title);
    // A row expects at most one band file: the named one, or none when band is empty.
    EXPECT_EQ(s.BandFiles, c.band.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.band});
    EXPECT_EQ(s.LeadFile, c.hasGuitar ? "guitar.ogg" : "");
    // What the list says is what the start will find.
    const SongTracks tracks = SongLibrary::ChooseTracks(s.Folder);
    EXPECT_EQ(tracks.BandFiles, s.BandFiles);
    EXPECT_EQ(tracks.LeadFile, s.LeadFile);
}

// When song.ogg is missing, empty or not a readable sound, guitar.ogg becomes the band and no lead
// remains, so hasGuitar is false. A song.ini that can't be read or has no [song] section makes the
// folder unplayable, and its title falls back to the folder name. A missing ini or one without a
// name still plays. When both notes.mid and notes.chart exist, the text chart is never judged, so
// its junk text does no harm.
INSTANTIATE_TEST_SUITE_P(
    Table, SongFolder,
    testing::Values(FolderCase{"good", SongFiles{}, true, "", true, "Test Song"},
                    FolderCase{"no_guitar", Without(&SongFiles::guitar), true, "", false, "Test Song"},
                    FolderCase{"no_notes", Without(&SongFiles::notes), false, "no notes.mid", true, "Test Song"},
                    // One readable track plays as the band, with nothing to mute.
                    FolderCase{"no_song", Without(&SongFiles::song), true, "", false, "Test Song", "guitar.ogg"},
                    FolderCase{"empty_song", SongFiles{}, true, "", false, "Test Song", "guitar.ogg", "(empty)"},
                    FolderCase{"garbage_song", SongFiles{}, true, "", false, "Test Song", "guitar.ogg",
                               "OggS but nothing of a sound after it"},
                    FolderCase{"empty_guitar", SongFiles{}, true, "", false, "Test Song", "song.ogg", "", "(empty)"},
                    // No track that reads: nothing to play, each file's reason given.
                    FolderCase{"no_tracks", Without(&SongFiles::song), false,
                               "no music it can play (song.ogg: not in the folder; guitar.ogg: the file is empty)", false,
                               "Test Song", "", "", "(empty)"},
                    FolderCase{"unreadable_tracks", SongFiles{}, false,
                               "no music it can play (song.ogg: not a sound the game can read (Ogg Vorbis, Opus or WAV); "
                               "guitar.ogg: not a sound", false, "Test Song", "", "RIFF?", "just text"},
                    FolderCase{"broken_ini", WithIni(std::string("[song]\nname=x\0\1\2", 16)), false,
                               "song.ini cannot be read", true, "song"},
                    FolderCase{"ini_without_section", WithIni("name = Lost\n"), false, "song.ini cannot be read",
                               true, "song"},
                    FolderCase{"no_ini", WithIni(""), true, "", true, "song"},
                    FolderCase{"ini_without_name", WithIni("[song]\nartist = Someone\n"), true, "", true, "song"},
                    FolderCase{"damaged_chart", WithChart(HalfAChart()), false, "the chart is damaged", true,
                               "Test Song"},
                    FolderCase{"no_guitar_notes", WithChart(DrumsOnly()), false, "the chart has no guitar notes",
                               true, "Test Song"},
                    FolderCase{"text_chart", WithTextChart(FullTextChart()), true, "", true, "Test Song"},
                    // Its own name stands in for song.ini's.
                    FolderCase{"text_chart_names_the_song", WithTextChart(FullTextChart(), false, "[song]\ndelay = 0\n"),
                               true, "", true, "Chart Song"},
                    FolderCase{"text_chart_without_ini", WithTextChart(FullTextChart(), false, ""), true, "", true,
                               "Chart Song"},
                    FolderCase{"damaged_text_chart", WithTextChart("[Song]\n{\n  Resolution = 192\n"), false,
                               "the chart is damaged (notes.chart: ends inside a section", true, "Test Song"},
                    FolderCase{"text_chart_without_guitar", WithTextChart("[Song]\n{\n}\n[ExpertDrums]\n{\n0 = N 0 0\n}\n"),
                               false, "the chart has no guitar notes", true, "Test Song"},
                    // With both, notes.mid is the chart.
                    FolderCase{"both_charts", WithTextChart("not a chart", true), true, "", true, "Test Song"}),
    [](const auto& info) { return std::string(info.param.label); });

// In the reader's words, its file named without the song's folder.
TEST_F(SongFolderTest, ADamagedChartIsExplainedInTheChartReadersWords) {
    const song_test::Bytes half = HalfAChart();
    song_test::WriteSongFolder(root_ / "song", WithChart(half));
    TMidiFile reader;
    reader.Log = nullptr;
    reader.CommunityChart = true;
    const std::string path = (root_ / "song" / "notes.mid").string();
    // Load returns non-zero here because the file is damaged; the test needs that error text.
    ASSERT_NE(reader.Load(path, 0), 0);
    ASSERT_EQ(reader.Error.rfind(path + ": ", 0), 0u) << reader.Error;
    const std::vector<SongEntry> songs = SongLibrary::Scan(root_.string());
    ASSERT_EQ(songs.size(), 1u);
    // If the reader's Error is "<path>: X", the Problem must be "the chart is damaged (notes.mid:
    // X)". The folder path is dropped and only the file name stays.
    EXPECT_EQ(songs[0].Problem, "the chart is damaged (notes.mid" + reader.Error.substr(path.size()) + ")");
}

TEST_F(SongFolderTest, TheTextChartsDescriptionStandsInForSongInis) {
    // The chart's [Song] also names its album, genre, year and charter.
    std::string chart = FullTextChart();
    const std::string artistLine = "  Artist = \"Chart Band\"\n";
    ASSERT_NE(chart.find(artistLine), std::string::npos);
    // The new keys go right after the Artist line, so they stay inside the chart's [Song] block.
    chart.insert(chart.find(artistLine) + artistLine.size(),
                 "  Album = \"Chart Album\"\n  Genre = \"rock\"\n  Year = \", 1987\"\n  Charter = \"Chart Hand\"\n");
    song_test::WriteSongFolder(root_ / "a", WithTextChart(chart, false, "[song]\nname = N\n"));
    song_test::WriteSongFolder(root_ / "b",
                               WithTextChart(chart, false, "[song]\nartist = A\nalbum = Al\ngenre = G\nyear = 1999\n"
                                                           "charter = C\n"));
    // Folder a's song.ini gives only a name, so that name beats the chart's, and every other field
    // comes from the chart.
    const SongEntry a = SongLibrary::ReadSong((root_ / "a").string());
    EXPECT_EQ(a.Title, "N");
    EXPECT_EQ(a.Artist, "Chart Band");
    EXPECT_EQ(a.Album, "Chart Album");
    EXPECT_EQ(a.Genre, "rock");
    EXPECT_EQ(a.Year, "1987");  // the comma charts often keep is left out
    EXPECT_EQ(a.Charter, "Chart Hand");
    // Folder b's song.ini has no name, so the chart supplies the title. Its other keys override
    // the chart's values.
    const SongEntry b = SongLibrary::ReadSong((root_ / "b").string());
    EXPECT_EQ(b.Title, "Chart Song");
    EXPECT_EQ(b.Artist, "A");
    EXPECT_EQ(b.Album, "Al");
    EXPECT_EQ(b.Genre, "G");
    EXPECT_EQ(b.Year, "1999");
    EXPECT_EQ(b.Charter, "C");
}

TEST_F(SongFolderTest, AHugeTextChartIsRefusedUnread) {
    // 50 MB of nothing: refused by its size before a byte is read.
    song_test::WriteSongFolder(root_ / "song", WithTextChart("[Song]\n{\n}\n"));
    // resize_file pads notes.chart with zero bytes up to 50 MB, past the 16 MB limit that the
    // expected message names.
    std::filesystem::resize_file(root_ / "song" / "notes.chart", 50 * 1024 * 1024);
    const SongEntry s = SongLibrary::ReadSong((root_ / "song").string());
    EXPECT_FALSE(s.Playable);
    EXPECT_EQ(s.Problem, "the chart is damaged (notes.chart: is larger than 16 MB, too big for a chart)");
}

TEST_F(SongFolderTest, TheSongIniGivesWhatTheListShows) {
    song_test::WriteSongFolder(root_ / "song",
                               WithIni("[song]\nname = N\nartist = A\ndelay = -75\nalbum = Al\ngenre = G\nyear = 1999\n"
                                       "frets = F\nsong_length = 27000\npreview_start_time = 5000\n"
                                       "diff_guitar = 3\nloading_phrase = Tune up!\n"));
    const SongEntry s = SongLibrary::ReadSong((root_ / "song").string());
    EXPECT_EQ(s.Title, "N");
    EXPECT_EQ(s.Artist, "A");
    EXPECT_EQ(s.DelayMs, -75);
    EXPECT_EQ(s.Album, "Al");
    EXPECT_EQ(s.Genre, "G");
    EXPECT_EQ(s.Year, "1999");
    // The ini has frets but no charter, so frets supplies Charter.
    EXPECT_EQ(s.Charter, "F");
    EXPECT_EQ(s.SongLengthMs, 27000);
    EXPECT_EQ(s.PreviewStartMs, 5000);
    EXPECT_EQ(s.GuitarDifficulty, 3);
    EXPECT_EQ(s.LoadingPhrase, "Tune up!");
    EXPECT_TRUE(s.Playable) << s.Problem;
}

// --- stems -----------------------------------------------------------------------

struct StemCase {
    const char* label;
    // File name → contents: "ogg", "opus", "empty" or "junk".
    std::vector<std::pair<std::string, std::string>> files;
    // The band files expected from ChooseTracks, in the library's own order and not the order the
    // row writes them in.
    std::vector<std::string> band;
    // Empty when no separate lead track is expected.
    std::string lead;
    std::string problem;  // empty when something plays
};

class SongStems : public SongFolderTest, public testing::WithParamInterface<StemCase> {};

// The band is every readable stem but the guitar, in one order whatever the
// folder lists first; an Opus stem counts as an Ogg one; the guitar is the
// lead, or the band when it alone reads; a folder with none names its files.
TEST_P(SongStems, ChooseTracksTakesEveryReadableStem) {
    const StemCase& c = GetParam();
    SongFiles files;
    // Turns off the default song.ogg and guitar.ogg, so only the row's files are in the folder
    // besides the chart and ini.
    files.song = files.guitar = false;
    song_test::WriteSongFolder(root_ / "song", files);
    // Static, so the Opus tone is built once and shared by every row.
    static const song_test::Bytes opus = opus_test::ToneOpus(0.2);
    for (const auto& [name, kind] : c.files) {
        // Starts like an Ogg file but holds no sound, so it is reported as unreadable rather than
        // as empty.
        const song_test::Bytes junk = {'O', 'g', 'g', 'S', 0, 1, 2};
        song_test::WriteBytes(root_ / "song" / name, kind == "ogg"     ? song_test::SilentOgg()
                                                     : kind == "opus"  ? opus
                                                     : kind == "junk"  ? junk
                                                                       : song_test::Bytes{});
    }
    // ChooseTracks looks only at the audio, and gives the band, the lead and a Problem that is
    // empty when something plays.
    const SongTracks tracks = SongLibrary::ChooseTracks((root_ / "song").string());
    EXPECT_EQ(tracks.BandFiles, c.band);
    EXPECT_EQ(tracks.LeadFile, c.lead);
    EXPECT_EQ(tracks.Problem, c.problem);
    const SongEntry s = SongLibrary::ReadSong((root_ / "song").string());
    EXPECT_EQ(s.BandFiles, c.band) << "the list and the start ask the same question";
    EXPECT_EQ(s.Playable, c.problem.empty()) << s.Problem;
}

// every_stem writes its files in the reverse order. The band comes back as song, rhythm, bass,
// keys, drums and its numbered parts, vocals and its numbered parts, then crowd, with guitar kept
// apart as the lead. When nothing plays, the stems that exist but can't be read are listed first,
// followed by song.ogg or guitar.ogg when they are absent. Song.mp3 counts as no stem at all.
INSTANTIATE_TEST_SUITE_P(
    Table, SongStems,
    testing::Values(
        StemCase{"every_stem",
                 {{"crowd.ogg", "ogg"}, {"vocals_2.opus", "opus"}, {"vocals_1.ogg", "ogg"}, {"vocals.ogg", "ogg"},
                  {"drums_4.ogg", "ogg"}, {"drums_3.ogg", "ogg"}, {"drums_2.opus", "opus"}, {"drums_1.ogg", "ogg"},
                  {"drums.ogg", "ogg"}, {"keys.opus", "opus"}, {"bass.ogg", "ogg"}, {"rhythm.ogg", "ogg"},
                  {"song.opus", "opus"}, {"guitar.opus", "opus"}},
                 {"song.opus", "rhythm.ogg", "bass.ogg", "keys.opus", "drums.ogg", "drums_1.ogg", "drums_2.opus",
                  "drums_3.ogg", "drums_4.ogg", "vocals.ogg", "vocals_1.ogg", "vocals_2.opus", "crowd.ogg"},
                 "guitar.opus",
                 ""},
        StemCase{"stems_without_song", {{"drums.ogg", "ogg"}, {"bass.opus", "opus"}, {"guitar.ogg", "ogg"}},
                 {"bass.opus", "drums.ogg"}, "guitar.ogg", ""},
        StemCase{"no_lead", {{"drums.ogg", "ogg"}, {"vocals.opus", "opus"}}, {"drums.ogg", "vocals.opus"}, "", ""},
        StemCase{"guitar_alone_is_the_band", {{"guitar.opus", "opus"}, {"drums.ogg", "empty"}}, {"guitar.opus"}, "", ""},
        // A broken .ogg beside a good .opus of the same stem: the one that plays.
        StemCase{"the_ending_that_plays", {{"song.ogg", "junk"}, {"song.opus", "opus"}}, {"song.opus"}, "", ""},
        StemCase{"unreadable_stems_say_why",
                 {{"song.opus", "junk"}, {"drums.ogg", "empty"}, {"crowd.opus", "junk"}},
                 {},
                 "",
                 "no music it can play (song.opus: not a sound the game can read (Ogg Vorbis, Opus or WAV); "
                 "drums.ogg: the file is empty; crowd.opus: not a sound the game can read (Ogg Vorbis, Opus or "
                 "WAV); guitar.ogg: not in the folder)"},
        StemCase{"no_stem_at_all", {{"Song.mp3", "junk"}}, {}, "",
                 "no music it can play (song.ogg: not in the folder; guitar.ogg: not in the folder)"}),
    [](const auto& info) { return std::string(info.param.label); });

// --- difficulties ----------------------------------------------------------------

struct DifficultyCase {
    const char* label;
    std::vector<int> withNotes;  // difficulties FullChart writes, 0 = easy
};

class SongDifficulties : public SongFolderTest, public testing::WithParamInterface<DifficultyCase> {};

TEST_P(SongDifficulties, OnlyDifficultiesWithNotesAreOffered) {
    const DifficultyCase& c = GetParam();
    song_test::CommunityChart chart = song_test::FullChart();
    auto& notes = chart.Parts[0].notes;
    std::vector<song_test::Note> kept;
    // A note belongs to difficulty d when its number falls in the 12 numbers from LANE_BASE[d];
    // notes of difficulties not in the row are dropped.
    for (const song_test::Note& n : notes) {
        for (const int d : c.withNotes) {
            if (n.number >= song_test::LANE_BASE[d] && n.number < song_test::LANE_BASE[d] + 12) kept.push_back(n);
        }
    }
    notes = kept;
    // A star-power note across the whole chart must not make any difficulty count as having notes.
    notes.push_back({0, song_test::STAR_POWER, 4800});  // unused notes never count
    song_test::WriteSongFolder(root_ / "song", WithChart(chart.Build()));
    const SongEntry s = SongLibrary::ReadSong((root_ / "song").string());
    std::vector<SongDifficulty> expected;
    for (const int d : c.withNotes) expected.push_back(SongDifficulty(d));
    EXPECT_EQ(s.Difficulties, expected);
    // A chart with no notes in any difficulty leaves the folder unplayable.
    EXPECT_EQ(s.Playable, !expected.empty()) << s.Problem;
    // The error starts out with text, so the check below proves DifficultiesWithNotes clears it on
    // success.
    std::string error = "stale";
    EXPECT_EQ(SongLibrary::DifficultiesWithNotes((root_ / "song" / "notes.mid").string(), 0, error), expected);
    EXPECT_EQ(error, "");
}

INSTANTIATE_TEST_SUITE_P(Table, SongDifficulties,
                         testing::Values(DifficultyCase{"all", {0, 1, 2, 3}}, DifficultyCase{"no_easy", {1, 2, 3}},
                                         DifficultyCase{"expert_only", {3}}, DifficultyCase{"easy_hard", {0, 2}},
                                         DifficultyCase{"none", {}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SongFolderTest, ADelayThatMovesEveryNoteOfADifficultyBeforeTheSongTakesItAway) {
    // FullChart's easy notes end at 4 s; its medium notes start at 6 s.
    song_test::WriteSongFolder(root_ / "song", WithIni("[song]\nname = x\ndelay = -5000\n"));
    // A -5000 ms delay puts easy's last note before the start, at -1 s, so easy is dropped.
    // Medium's first note still lands at 1 s.
    const SongEntry s = SongLibrary::ReadSong((root_ / "song").string());
    const std::vector<SongDifficulty> expected = {SongDifficulty::Medium, SongDifficulty::Hard,
                                                  SongDifficulty::Expert};
    EXPECT_EQ(s.Difficulties, expected);
}

TEST_F(SongFolderTest, AMissingChartIsNamedWhenAskedForDifficulties) {
    std::string error;
    const std::string path = (root_ / "none" / "notes.mid").string();
    EXPECT_TRUE(SongLibrary::DifficultiesWithNotes(path, 0, error).empty());
    // A missing chart gives no difficulties, and the error names the full path.
    EXPECT_EQ(error, path + ": cannot be opened");
}

// --- the whole folder ------------------------------------------------------------

TEST_F(SongFolderTest, SongsAreSortedByArtistThenTitleIgnoringCase) {
    // The folders are written in an order that differs from the expected one, so the sort alone
    // decides the result.
    const std::vector<std::pair<std::string, std::string>> written = {
        {"beta", "one"}, {"Alpha", "zulu"}, {"alpha", "Mike"}, {"ALPHA", "echo"}, {"Beta", "Two"}};
    for (size_t i = 0; i < written.size(); ++i) {
        WriteSongFolder(root_ / ("folder" + std::to_string(i)),
                        WithIni("[song]\nartist = " + written[i].first + "\nname = " + written[i].second + "\n"));
    }
    const std::vector<SongEntry> songs = SongLibrary::Scan(root_.string());
    std::vector<std::string> titles;
    for (const SongEntry& s : songs) titles.push_back(s.Title);
    // Artists compare without case, so all three alpha spellings come before both beta ones.
    // Within alpha, the titles sort as echo, Mike, zulu.
    EXPECT_EQ(titles, (std::vector<std::string>{"echo", "Mike", "zulu", "one", "Two"}));
}

TEST_F(SongFolderTest, EveryFolderIsListedFilesBesideThemAreNot) {
    song_test::WriteSongFolder(root_ / "good", SongFiles{});
    fs::create_directories(root_ / "empty");
    song_test::WriteText(root_ / "readme.txt", "songs go here");
    const std::vector<SongEntry> songs = SongLibrary::Scan(root_.string());
    // Both folders count, including the empty one, while readme.txt is not a folder and is
    // skipped.
    ASSERT_EQ(songs.size(), 2u);
    const SongEntry* empty = Find(songs, "empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->Playable);
    // With no ini or chart, the empty folder's title is its folder name.
    EXPECT_EQ(empty->Title, "empty");
    ASSERT_NE(Find(songs, "good"), nullptr);
    EXPECT_TRUE(Find(songs, "good")->Playable);
}

TEST_F(SongFolderTest, AFolderNameThatIsNotUtf8BecomesATitleThatIs) {
    const std::string name = "Caf\xE9 \xFF\xFE";
    song_test::WriteSongFolder(root_ / name, WithIni(""));
    const std::vector<SongEntry> songs = SongLibrary::Scan(root_.string());
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_TRUE(IsValidUtf8(songs[0].Title));
    // The title is the folder name turned into UTF-8, one two-byte sequence for each byte above
    // 127.
    EXPECT_EQ(songs[0].Title, "Caf\xC3\xA9 \xC3\xBF\xC3\xBE");
    // The folder keeps the file system's own spelling, so its files open.
    EXPECT_EQ(songs[0].Folder, (root_ / name).string());
    // Playable shows that the folder's files still open through its raw-byte path.
    EXPECT_TRUE(songs[0].Playable) << songs[0].Problem;
}

TEST_F(SongFolderTest, NoFolderOrAnUnreadableOneGivesAnEmptyList) {
    // A missing path, a plain file and an empty string each give an empty list rather than an
    // error.
    EXPECT_TRUE(SongLibrary::Scan((root_ / "missing").string()).empty());
    song_test::WriteText(root_ / "file", "not a folder");
    EXPECT_TRUE(SongLibrary::Scan((root_ / "file").string()).empty());
    EXPECT_TRUE(SongLibrary::Scan("").empty());
    song_test::WriteSongFolder(root_ / "locked" / "song", SongFiles{});
    // Removing every permission makes locked unreadable. Access is given back at the end, because
    // TearDown reopens only root_ and remove_all must enter locked.
    fs::permissions(root_ / "locked", fs::perms::none);
    // Root reads any folder; the lock only holds for everyone else.
    if (geteuid() != 0) {
        EXPECT_TRUE(SongLibrary::Scan((root_ / "locked").string()).empty());
    }
    fs::permissions(root_ / "locked", fs::perms::owner_all);
}

}  // namespace
