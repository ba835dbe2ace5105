#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/SongCache.h"

namespace {

// Two folders as the cache holds them: a playable song with every field
// set, and one that cannot be played.
struct Folders {
    std::vector<SongEntry> songs;
    std::vector<SongCache::Stamp> stamps;
    std::vector<uint8_t> Bytes() const { return SongCache::Write(songs, stamps); }
};

Folders TwoFolders() {
    SongEntry s;
    s.Folder = "/songs/Caf\xE9/one";  // the file system's bytes, not UTF-8
    s.Title = "One";
    s.Artist = "Band";
    s.DelayMs = -75;
    s.Album = "Al";
    s.Genre = "G";
    s.Year = "1999";
    s.Charter = "C";
    s.SongLengthMs = 27000;
    s.PreviewStartMs = 5000;
    s.GuitarDifficulty = 3;
    s.LoadingPhrase = "Tune up!";
    s.Playable = true;
    s.BandFiles = {"song.ogg", "drums.opus"};
    s.LeadFile = "guitar.ogg";
    s.Difficulties = {SongDifficulty::Medium, SongDifficulty::Expert};
    SongEntry bad;
    bad.Folder = "/songs/two";
    bad.Title = "two";
    bad.Problem = "no notes.mid or notes.chart (the chart) in the folder";
    return {{s, bad}, {{0x0123456789abcdefULL, 4}, {7, 0}}};
}

void ExpectSame(const SongEntry& x, const SongEntry& y) {
    EXPECT_EQ(x.Folder, y.Folder);
    EXPECT_EQ(x.Title, y.Title);
    EXPECT_EQ(x.Artist, y.Artist);
    EXPECT_EQ(x.DelayMs, y.DelayMs);
    EXPECT_EQ(x.Album, y.Album);
    EXPECT_EQ(x.Genre, y.Genre);
    EXPECT_EQ(x.Year, y.Year);
    EXPECT_EQ(x.Charter, y.Charter);
    EXPECT_EQ(x.SongLengthMs, y.SongLengthMs);
    EXPECT_EQ(x.PreviewStartMs, y.PreviewStartMs);
    EXPECT_EQ(x.GuitarDifficulty, y.GuitarDifficulty);
    EXPECT_EQ(x.LoadingPhrase, y.LoadingPhrase);
    EXPECT_EQ(x.Playable, y.Playable);
    EXPECT_EQ(x.Problem, y.Problem);
    EXPECT_EQ(x.BandFiles, y.BandFiles);
    EXPECT_EQ(x.LeadFile, y.LeadFile);
    EXPECT_EQ(x.Difficulties, y.Difficulties);
}

TEST(SongCache, EveryFieldReadsBackAsWritten) {
    const Folders written = TwoFolders();
    Folders read;
    std::string error = "stale";
    ASSERT_TRUE(SongCache::Read(written.Bytes(), "songcache.bin", read.songs, read.stamps, error)) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(read.songs.size(), written.songs.size());
    for (size_t i = 0; i < read.songs.size(); ++i) ExpectSame(read.songs[i], written.songs[i]);
    EXPECT_EQ(read.stamps, written.stamps);
    ASSERT_TRUE(SongCache::Read(SongCache::Write({}, {}), "songcache.bin", read.songs, read.stamps, error)) << error;
    EXPECT_TRUE(read.songs.empty());
}

// The fuzz corpus's seed is written by a script of its own: it must stay a
// cache the game reads, or the fuzzer never gets past the header.
TEST(SongCache, TheFuzzSeedIsACacheTheGameReads) {
    std::ifstream in(std::string(TOTEM_SOURCE_DIR) + "/fuzz/corpus/songcache/songcache.bin", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Folders read;
    std::string error;
    ASSERT_TRUE(SongCache::Read(bytes, "songcache.bin", read.songs, read.stamps, error)) << error;
    ASSERT_EQ(read.songs.size(), 3u);
    EXPECT_EQ(read.songs[0].BandFiles, (std::vector<std::string>{"song.ogg", "drums.opus"}));
    EXPECT_EQ(read.songs[0].Difficulties,
              (std::vector<SongDifficulty>{SongDifficulty::Easy, SongDifficulty::Medium, SongDifficulty::Expert}));
    EXPECT_FALSE(read.songs[1].Playable);
    EXPECT_EQ(read.Bytes(), bytes);
}

struct DamageCase {
    const char* label;
    void (*damage)(std::vector<uint8_t>&);
    std::string reason;  // what the error holds after "songcache.bin "
};

// Offsets into the header: magic 8 bytes, version, count, body length, checksum.
constexpr size_t VERSION_AT = 8, COUNT_AT = 12, BODY_AT = 32;

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

class DamagedCache : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedCache, IsRefusedWholeWithItsReason) {
    std::vector<uint8_t> bytes = TwoFolders().Bytes();
    GetParam().damage(bytes);
    Folders read = TwoFolders();
    std::string error;
    EXPECT_FALSE(SongCache::Read(bytes, "songcache.bin", read.songs, read.stamps, error));
    EXPECT_TRUE(read.songs.empty() && read.stamps.empty()) << "nothing of a damaged cache is kept";
    EXPECT_EQ(error.rfind("songcache.bin ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedCache,
    testing::Values(
        DamageCase{"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "is damaged (not a song cache of this game)"},
        DamageCase{"bad_magic", [](std::vector<uint8_t>& b) { b[1] ^= 0x20; }, "is damaged (not a song cache"},
        DamageCase{"cut_in_header", [](std::vector<uint8_t>& b) { b.resize(20); },
                   "is damaged (it ends inside its header)"},
        DamageCase{"truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() - 9); }, "is damaged (it holds"},
        DamageCase{"longer", [](std::vector<uint8_t>& b) { b.push_back(0); }, "is damaged (it holds"},
        DamageCase{"bad_checksum", [](std::vector<uint8_t>& b) { b[BODY_AT + 20] ^= 1; },
                   "is damaged (its checksum does not match)"},
        DamageCase{"wrong_version", [](std::vector<uint8_t>& b) { PutU32(b, VERSION_AT, SongCache::VERSION + 1); },
                   "was written by another version of the game"},
        DamageCase{"count_beyond_the_body", [](std::vector<uint8_t>& b) { PutU32(b, COUNT_AT, 1000000); },
                   "is damaged (1000000 songs in"},
        // One song fewer than written: the second is left over.
        // The same folder twice, or two out of order: the lookups by halves would miss.
        DamageCase{"out_of_order",
                   [](std::vector<uint8_t>& b) {
                       Folders f = TwoFolders();
                       std::swap(f.songs[0], f.songs[1]);
                       b = f.Bytes();
                   },
                   "is damaged (its songs are out of order)"},
        DamageCase{"count_too_small", [](std::vector<uint8_t>& b) { PutU32(b, COUNT_AT, 1); },
                   "bytes after the last song)"}),
    [](const auto& info) { return std::string(info.param.label); });

// A cache whose header and checksum are right over fields that are not: each
// is refused by the field's own check, never read beyond the bytes.
std::vector<uint8_t> Wrapped(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes = SongCache::Write({}, {});
    PutU32(bytes, COUNT_AT, 1);
    const uint64_t size = body.size(), sum = SongCache::Checksum(body.data(), body.size());
    for (int i = 0; i < 8; ++i) bytes[16 + i] = uint8_t(size >> (8 * i));
    for (int i = 0; i < 8; ++i) bytes[24 + i] = uint8_t(sum >> (8 * i));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

struct FieldCase {
    const char* label;
    size_t at;  // offset into the one song's bytes, as TwoFolders' second writes them
    uint32_t value;
    std::string reason;
};

class DamagedField : public testing::TestWithParam<FieldCase> {};

TEST_P(DamagedField, IsRefusedByItsOwnCheck) {
    const Folders two = TwoFolders();
    const std::vector<uint8_t> whole = SongCache::Write({two.songs[1]}, {two.stamps[1]});
    std::vector<uint8_t> body(whole.begin() + BODY_AT, whole.end());
    PutU32(body, GetParam().at < body.size() ? GetParam().at : body.size() - 4, GetParam().value);
    Folders read;
    std::string error;
    EXPECT_FALSE(SongCache::Read(Wrapped(body), "songcache.bin", read.songs, read.stamps, error));
    EXPECT_EQ(error, "songcache.bin is damaged (" + GetParam().reason + ")");
}

// The second folder: stamp 8 bytes, file count 4, then its folder's text
// ("/songs/two", 10 bytes) at 12, then the title ("two"), six empty texts, the
// reason, the empty lead, five numbers (playable last), the band files' count
// and the difficulties, which end the song.
constexpr size_t TITLE_AT = 26;
constexpr size_t PLAYABLE_AT = TITLE_AT + 4 + 3 + 6 * 4 + 4 + 53 + 4 + 4 * 4;

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedField,
    testing::Values(FieldCase{"text_beyond_the_bytes", TITLE_AT, 5000, "it ends inside a song"},
                    FieldCase{"text_beyond_any_song", TITLE_AT, 70000, "a text of 70000 bytes"},
                    FieldCase{"neither_playable_nor_not", PLAYABLE_AT, 2, "a song neither playable nor not"},
                    FieldCase{"playable_with_a_reason", PLAYABLE_AT, 1, "a song whose reason does not match it"},
                    FieldCase{"too_many_files", PLAYABLE_AT + 4, 33, "a song of 33 files"},
                    FieldCase{"a_fifth_difficulty", size_t(-1), 16, "a difficulty the game does not have"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
