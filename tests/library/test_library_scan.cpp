/*
 * Tests LibraryScan end to end on real folders under a temporary directory, where each test starts
 * with an empty songs folder and the cache and report files sit beside it. ScanAll starts a scan,
 * waits for it, takes the finished list and checks that progress ended with done equal to total.
 * The tests check which folders are listed and why some are left out, the text report, that the
 * cache file reads back through SongCache::Read, and that folders whose size and time stamps match
 * are served from the cache. Damaged caches and hostile trees must still end in a finished scan
 * that gives its reason.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/Utf8Text.h"
#include "library/LibraryScan.h"
#include "library/SongCache.h"
#include "support/ToolTest.h"
#include "tests/game/SongFolderWriter.h"

namespace fs = std::filesystem;
using song_test::SongFiles;

namespace {

// 120000 ms is two minutes; a scan not finished by then fails the test instead of hanging it.
constexpr int WAIT_MS = 120000;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, because the failed stream's iterator
    // already equals the end iterator.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    const std::string text = ReadText(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

SongFiles WithIni(const std::string& ini) {
    SongFiles f;
    f.ini = ini;
    return f;
}

class LibraryScanTest : public testing::Test {
protected:
    // Removing any leftover tree first means each test sees only what it writes; the cache and
    // report lie outside songs_, so the scan never lists them.
    void SetUp() override {
        root_ = TestTempPath("totem_library");
        fs::remove_all(root_);
        songs_ = root_ / "songs";
        fs::create_directories(songs_);
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner permissions are added back first so that a folder locked by the unreadable_folder
        // case can be removed; errors are ignored so teardown never throws.
        for (const auto& entry : fs::recursive_directory_iterator(root_, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    fs::path Cache() const { return root_ / "songcache.bin"; }
    fs::path Report() const { return root_ / "songs-report.txt"; }

    // A whole run: the list it ends with, as the song list would hold it.
    std::vector<SongEntry> ScanAll(LibraryScan& scan) {
        scan.Start(songs_.string(), Cache().string(), Report().string());
        EXPECT_TRUE(scan.WaitFinished(WAIT_MS));
        const auto songs = scan.TakeSongs();
        // A null list here would mean the finished scan offered nothing to take.
        EXPECT_NE(songs, nullptr);
        const LibraryScan::Progress now = scan.Now();
        EXPECT_TRUE(now.finished);
        EXPECT_EQ(now.done, now.total);
        return songs ? *songs : std::vector<SongEntry>{};
    }
    std::vector<SongEntry> ScanAll() {
        LibraryScan scan;
        return ScanAll(scan);
    }
    const SongEntry* Find(const std::vector<SongEntry>& songs, const std::string& inside) const {
        for (const SongEntry& s : songs)
            if (s.Folder == (songs_ / inside).string()) return &s;
        return nullptr;
    }
    // Rewrites a file's bytes while keeping its size and time, as nothing a
    // stamp sees: a folder read again would show the new bytes.
    static void ChangeUnseen(const fs::path& file, const std::string& text) {
        const auto time = fs::last_write_time(file);
        // The new text must match the old size, e.g. "name = Old1" against "name = New1", so that
        // the kept time leaves the stamp unchanged.
        ASSERT_EQ(fs::file_size(file), text.size());
        song_test::WriteText(file, text);
        fs::last_write_time(file, time);
    }
    fs::path root_, songs_;
};

TEST_F(LibraryScanTest, ListsEverySongFolderByFolderAndReportsThoseLeftOut) {
    song_test::WriteSongFolder(songs_ / "b-good", SongFiles{});
    // Community libraries nest Artist/Album/Song; the containers are not songs.
    song_test::WriteSongFolder(songs_ / "Artist" / "Album" / "deep", WithIni("[song]\nname = Deep\n"));
    SongFiles noChart;
    noChart.notes = false;
    song_test::WriteSongFolder(songs_ / "a-no-chart", noChart);
    // An empty folder is still listed with a reason, while readme.txt at the top level is not
    // listed at all.
    fs::create_directories(songs_ / "stray");
    song_test::WriteText(songs_ / "readme.txt", "songs go here");
    const std::vector<SongEntry> songs = ScanAll();
    std::vector<std::string> folders;
    for (const SongEntry& s : songs) folders.push_back(fs::relative(s.Folder, songs_).string());
    // Byte order puts "Artist" ('A' is 65) before "a-no-chart" ('a' is 97), and the containers
    // Artist and Artist/Album do not appear.
    EXPECT_EQ(folders, (std::vector<std::string>{"Artist/Album/deep", "a-no-chart", "b-good", "stray"}));
    EXPECT_TRUE(Find(songs, "b-good")->Playable);
    EXPECT_EQ(Find(songs, "Artist/Album/deep")->Title, "Deep");
    EXPECT_TRUE(Find(songs, "Artist/Album/deep")->Playable);
    EXPECT_EQ(Find(songs, "stray")->Problem, "no notes.mid or notes.chart (the chart) in the folder");
    // What the list holds is what a reading of each folder on its own gives.
    for (const SongEntry& s : songs) {
        const SongEntry alone = SongLibrary::ReadSong(s.Folder);
        EXPECT_EQ(s.Problem, alone.Problem);
        EXPECT_EQ(s.BandFiles, alone.BandFiles);
        EXPECT_EQ(s.Difficulties, alone.Difficulties);
    }
    // The report has one count line and then one line per left-out folder, named relative to the
    // songs folder.
    EXPECT_EQ(ReadText(Report()), "Songs in " + songs_.string() + ": 4 folders, 2 playable, 2 left out\n" +
                                      "a-no-chart: no notes.mid or notes.chart (the chart) in the folder\n" +
                                      "stray: no notes.mid or notes.chart (the chart) in the folder\n");
    std::vector<SongEntry> cached;
    std::vector<SongCache::Stamp> stamps;
    std::string error;
    ASSERT_TRUE(SongCache::Read(ReadBytes(Cache()), "songcache.bin", cached, stamps, error)) << error;
    EXPECT_EQ(cached.size(), 4u);
}

TEST_F(LibraryScanTest, OnlyNewAndChangedFoldersAreReadAgainAndGoneOnesDropped) {
    const std::string ini = "[song]\nname = Old1\n";
    for (const char* name : {"same", "changed", "gone"}) song_test::WriteSongFolder(songs_ / name, WithIni(ini));
    ScanAll();
    // Same size and time: the cache's entry stands, the new bytes unread.
    ChangeUnseen(songs_ / "same" / "song.ini", "[song]\nname = New1\n");
    // A file's new time is a change, even at the same size.
    ChangeUnseen(songs_ / "changed" / "song.ini", "[song]\nname = New2\n");
    // This moves the time 2 s past the one ChangeUnseen kept, so the size matches but the stamp
    // differs.
    fs::last_write_time(songs_ / "changed" / "song.ini",
                        fs::last_write_time(songs_ / "changed" / "song.ini") + std::chrono::seconds(2));
    fs::remove_all(songs_ / "gone");
    song_test::WriteSongFolder(songs_ / "new", WithIni("[song]\nname = Fresh\n"));
    const std::vector<SongEntry> songs = ScanAll();
    ASSERT_EQ(songs.size(), 3u);
    // The stamp matched, so the cached title stands although the file now says New1.
    EXPECT_EQ(Find(songs, "same")->Title, "Old1");
    EXPECT_EQ(Find(songs, "changed")->Title, "New2");
    EXPECT_EQ(Find(songs, "new")->Title, "Fresh");
    EXPECT_EQ(Find(songs, "gone"), nullptr);
    // A file taken away is a change too.
    fs::remove(songs_ / "same" / "guitar.ogg");
    EXPECT_EQ(Find(ScanAll(), "same")->Title, "New1");
}

TEST_F(LibraryScanTest, TheListIsOfferedOnceUntilItChanges) {
    song_test::WriteSongFolder(songs_ / "one", SongFiles{});
    ScanAll();
    LibraryScan scan;
    const auto first = ScanAll(scan);
    // A second take right after the first gives null because the list has not changed.
    EXPECT_EQ(scan.TakeSongs(), nullptr) << "nothing changed since the last take";
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(scan.CacheProblem(), "");
    // The report unchanged is not written again.
    const auto reportTime = fs::last_write_time(Report()) - std::chrono::hours(1);
    fs::last_write_time(Report(), reportTime);
    ScanAll(scan);
    EXPECT_EQ(fs::last_write_time(Report()), reportTime);
    // A second Stop after a finished scan must do no harm.
    scan.Stop();
    scan.Stop();
}

TEST_F(LibraryScanTest, StoppingHalfWayEndsAtOnceAndAStartAgainFinishes) {
    for (int i = 0; i < 60; ++i) song_test::WriteSongFolder(songs_ / ("s" + std::to_string(i)), SongFiles{});
    LibraryScan scan;
    scan.Start(songs_.string(), Cache().string(), Report().string());
    // Stop right after Start cuts the walk over 60 folders short, and ScanAll on the same object
    // must then list all 60.
    scan.Stop();
    EXPECT_EQ(ScanAll(scan).size(), 60u);
    // A scan left running is stopped by its end.
    LibraryScan().Start(songs_.string(), Cache().string(), Report().string());
}

// Each row holds a name for the test, a change made to the cache file, and the text CacheProblem
// must start with.
struct CacheDamage {
    const char* label;
    void (*damage)(const fs::path& cache);
    std::string problemStart;
};

class DamagedCacheFile : public LibraryScanTest, public testing::WithParamInterface<CacheDamage> {};

TEST_P(DamagedCacheFile, IsRebuiltAndTheReasonGiven) {
    song_test::WriteSongFolder(songs_ / "one", WithIni("[song]\nname = Old\n"));
    ScanAll();
    // The change is made unseen before the damage, so only a full reread gives "New"; any entry
    // used from the old cache would keep "Old".
    ChangeUnseen(songs_ / "one" / "song.ini", "[song]\nname = New\n");
    GetParam().damage(Cache());
    LibraryScan scan;
    const std::vector<SongEntry> songs = ScanAll(scan);
    // rfind with position 0 returning 0 is a starts-with check.
    EXPECT_EQ(scan.CacheProblem().rfind(GetParam().problemStart, 0), 0u) << scan.CacheProblem();
    EXPECT_NE(scan.CacheProblem().find("every song is read again"), std::string::npos) << scan.CacheProblem();
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0].Title, "New") << "nothing of the damaged cache is trusted";
    std::vector<SongEntry> cached;
    std::vector<SongCache::Stamp> stamps;
    std::string error;
    // The scan must have written a fresh cache that reads without error.
    EXPECT_TRUE(SongCache::Read(ReadBytes(Cache()), "songcache.bin", cached, stamps, error)) << "rebuilt: " << error;
}

void Resize(const fs::path& p, size_t size) { fs::resize_file(p, size); }
void Poke(const fs::path& p, size_t at) {
    std::vector<uint8_t> bytes = ReadBytes(p);
    // XOR with 0x41 always changes the byte, whatever it held.
    bytes[at] ^= 0x41;
    song_test::WriteBytes(p, bytes);
}

// Offset 0 falls in the magic, offset 8 in the version, and size - 30 lies inside the body under
// the checksum; cutting 3 bytes breaks the stated length.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedCacheFile,
    testing::Values(CacheDamage{"truncated", [](const fs::path& p) { Resize(p, fs::file_size(p) - 3); },
                                "songcache.bin is damaged (it holds"},
                    CacheDamage{"bad_magic", [](const fs::path& p) { Poke(p, 0); },
                                "songcache.bin is damaged (not a song cache of this game)"},
                    CacheDamage{"bad_checksum", [](const fs::path& p) { Poke(p, fs::file_size(p) - 30); },
                                "songcache.bin is damaged (its checksum does not match)"},
                    CacheDamage{"wrong_version", [](const fs::path& p) { Poke(p, 8); },
                                "songcache.bin was written by another version of the game"},
                    CacheDamage{"foreign", [](const fs::path& p) { song_test::WriteText(p, "[song]\nname = x\n"); },
                                "songcache.bin is damaged (not a song cache of this game)"}),
    [](const auto& info) { return std::string(info.param.label); });

// --- hostile trees -----------------------------------------------------------------

struct HostileCase {
    // The label becomes the test's name through the instantiation's name function.
    const char* label;
    std::function<void(const fs::path& songs)> build;
    std::string folder;         // the song folder looked for, inside the songs folder; empty: none
    std::string problemStart;   // its reason; empty when it plays
    size_t listed;              // folders listed in all
    // Set only for a case that depends on a permission being refused.
    bool needsPermissions = false;
};

class HostileTree : public LibraryScanTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileTree, FinishesAndSaysWhy) {
    const HostileCase& c = GetParam();
    // Root reads past permission bits, so the locked folder would play and the check would fail.
    if (c.needsPermissions && geteuid() == 0) GTEST_SKIP() << "root reads any folder";
    c.build(songs_);
    const std::vector<SongEntry> songs = ScanAll();
    EXPECT_EQ(songs.size(), c.listed);
    // Titles must come out as valid UTF-8 even when folder names are not.
    for (const SongEntry& s : songs) EXPECT_TRUE(IsValidUtf8(s.Title)) << s.Folder;
    if (c.folder.empty()) return;
    const SongEntry* s = Find(songs, c.folder);
    ASSERT_NE(s, nullptr) << c.folder;
    EXPECT_EQ(s->Playable, c.problemStart.empty()) << s->Problem;
    EXPECT_EQ(s->Problem.rfind(c.problemStart, 0), 0u) << s->Problem;
    // The report names every folder left out.
    if (!s->Playable) {
        // The report names folders through Utf8OrLatin1, so a name that is not UTF-8 appears
        // converted.
        EXPECT_NE(ReadText(Report()).find(Utf8OrLatin1(c.folder) + ": " + s->Problem), std::string::npos);
    }
}

void GoodSong(const fs::path& at) { song_test::WriteSongFolder(at, SongFiles{}); }

INSTANTIATE_TEST_SUITE_P(
    Table, HostileTree,
    testing::Values(
        HostileCase{"link_loop",
                    [](const fs::path& songs) {
                        GoodSong(songs / "Artist" / "song");
                        // "up" points back to the songs folder and "self" to Artist; a walk that
                        // followed either would loop, yet only one song is listed.
                        fs::create_directory_symlink("..", songs / "Artist" / "up");
                        fs::create_directory_symlink(songs / "Artist", songs / "Artist" / "self");
                    },
                    "Artist/song", "", 1},
        HostileCase{"unreadable_folder",
                    [](const fs::path& songs) {
                        GoodSong(songs / "locked");
                        // With no permissions at all the folder cannot be listed, and the scan
                        // must report that instead of failing.
                        fs::permissions(songs / "locked", fs::perms::none);
                    },
                    "locked", "the folder cannot be read", 1, true},
        HostileCase{"a_hundred_thousand_files",
                    [](const fs::path& songs) {
                        GoodSong(songs / "crowded");
                        for (int i = 0; i < 100000; ++i) {
                            const std::string name = (songs / "crowded" / ("f" + std::to_string(i))).string();
                            // close(open(...)) makes each empty file with the least work; the
                            // folder must still play amid them.
                            close(open(name.c_str(), O_CREAT | O_WRONLY, 0644));
                        }
                    },
                    "crowded", "", 1},
        HostileCase{"name_not_utf8", [](const fs::path& songs) { GoodSong(songs / "Caf\xE9 \xFF"); }, "Caf\xE9 \xFF",
                    "", 1},
        HostileCase{"garbage_chart",
                    [](const fs::path& songs) {
                        SongFiles files;
                        files.chart.assign(4096, 0);
                        // The bytes are filled from a fixed formula so each run writes the same
                        // content, which is not a valid chart.
                        for (size_t i = 0; i < files.chart.size(); ++i) files.chart[i] = uint8_t(i * 7919 >> 3);
                        song_test::WriteSongFolder(songs / "garbage", files);
                    },
                    "garbage", "the chart is damaged (notes.mid", 1},
        HostileCase{"huge_chart",
                    [](const fs::path& songs) {
                        SongFiles files;
                        files.notes = false;
                        files.textChart = {'[', 'S', 'o', 'n', 'g', ']'};
                        song_test::WriteSongFolder(songs / "huge", files);
                        // resize_file grows the text chart to 50 MB, past the 16 MB named in the
                        // expected reason.
                        fs::resize_file(songs / "huge" / "notes.chart", 50 * 1024 * 1024);
                    },
                    "huge", "the chart is damaged (notes.chart: is larger than 16 MB", 1},
        HostileCase{"huge_midi_chart",
                    [](const fs::path& songs) {
                        SongFiles files;
                        // "MThd" is the standard MIDI header tag, so the file starts like a MIDI
                        // chart before it is grown to 50 MB.
                        files.chart = {'M', 'T', 'h', 'd'};
                        song_test::WriteSongFolder(songs / "huge", files);
                        fs::resize_file(songs / "huge" / "notes.mid", 50 * 1024 * 1024);
                    },
                    "huge", "the chart is damaged (notes.mid", 1},
        // Eight folders deep is walked; the ninth is not.
        HostileCase{"too_deep",
                    [](const fs::path& songs) {
                        // The first path is eight folders deep and is found; the second is nine
                        // deep and is not, so one folder is listed.
                        GoodSong(songs / "1/2/3/4/5/6/7/8");
                        GoodSong(songs / "a/b/c/d/e/f/g/h/i");
                    },
                    "1/2/3/4/5/6/7/8", "", 1}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
