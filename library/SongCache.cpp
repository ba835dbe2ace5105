/*
 * Turns the library's song entries and their folder stamps into the cache file's bytes and back.
 * Write serialises every entry through Writer into a body, then puts the magic, version, count,
 * body length and checksum in front of it. Read checks the magic, header, version, length and
 * checksum before Reader parses any song. It then checks each entry's fields and the folders'
 * order, and refuses the whole file at the first failure. Numbers are little-endian both ways.
 */
#include "library/SongCache.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char MAGIC[8] = {'T', 'R', 'S', 'O', 'N', 'G', 'S', '\n'};
// 8 + 4 + 4 + 8 + 8 = 32 bytes, so the body always begins at byte 32, which Read relies on when it
// points at the body.
constexpr size_t HEADER_SIZE = 8 + 4 + 4 + 8 + 8;  // magic, version, count, body length, checksum
// No field of a song folder comes near these; a bigger number is damage.
constexpr uint32_t MAX_TEXT = 64 * 1024;
// Caps the band-file count a record may claim, checked before any of those texts is read.
constexpr uint32_t MAX_FILES = 32;

}  // namespace

// Words are copied out with memcpy so the body needs no alignment; a 13-byte body mixes one 8-byte
// word, then its 5 tail bytes one at a time.
uint64_t SongCache::Checksum(const uint8_t* data, size_t size) {
    // FNV-1a over 64-bit words then the tail: a flipped or moved byte shows.
    uint64_t h = 0xcbf29ce484222325ULL;
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        uint64_t word;
        std::memcpy(&word, data + at, 8);
        h = (h ^ word) * 0x100000001b3ULL;
        h ^= h >> 29;
    }
    for (; at < size; ++at) h = (h ^ data[at]) * 0x100000001b3ULL;
    return h;
}

namespace {

// Appends to the caller's vector; a text goes out as a 4-byte length followed by its bytes, with
// no terminator.
class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    void U32(uint32_t v) { Number(v); }
    void U64(uint64_t v) { Number(v); }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void Text(const std::string& s) {
        U32(uint32_t(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }

private:
    template <typename T>
    void Number(T v) {
        // Byte i holds bits 8i to 8i+7, so 0x01020304 is written 04 03 02 01.
        for (size_t i = 0; i < sizeof(T); ++i) out_.push_back(uint8_t(v >> (8 * i)));
    }
    std::vector<uint8_t>& out_;
};

// Every read checks what is left first; after the first failure all reads
// fail, so a caller checks once at the end of a record.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Ok() const { return ok_; }
    size_t Left() const { return size_ - at_; }
    const std::string& Why() const { return why_; }
    // Only the first reason is kept, so Why names the damage that was met first.
    void Fail(const std::string& why) {
        if (ok_) why_ = why;
        ok_ = false;
    }
    uint32_t U32() { return Number<uint32_t>(); }
    uint64_t U64() { return Number<uint64_t>(); }
    int32_t I32() { return int32_t(U32()); }
    std::string Text() {
        const uint32_t size = U32();
        // After this failure Need returns false, so an oversized length never allocates a string.
        if (size > MAX_TEXT) Fail("a text of " + std::to_string(size) + " bytes");
        if (!Need(size)) return {};
        std::string s(reinterpret_cast<const char*>(data_ + at_), size);
        at_ += size;
        return s;
    }

private:
    // Little-endian, whatever the machine.
    template <typename T>
    T Number() {
        if (!Need(sizeof(T))) return 0;
        T v = 0;
        for (size_t i = 0; i < sizeof(T); ++i) v |= T(data_[at_ + i]) << (8 * i);
        at_ += sizeof(T);
        return v;
    }
    bool Need(size_t n) {
        // A request past the end fails once; every later Need then returns false without looking.
        if (ok_ && n > Left()) Fail("it ends inside a song");
        return ok_;
    }
    const uint8_t* data_;
    size_t size_, at_ = 0;
    bool ok_ = true;
    std::string why_;
};

// A record is the stamp, ten length-prefixed texts, five int32 values, the band-file count and
// texts, and a difficulty bitmask, in exactly the order ReadSong reads them.
void WriteSong(Writer& w, const SongEntry& s, const SongCache::Stamp& stamp) {
    w.U64(stamp.Hash);
    w.U32(stamp.FileCount);
    for (const std::string* text : {&s.Folder, &s.Title, &s.Artist, &s.Album, &s.Genre, &s.Year, &s.Charter,
                                     &s.LoadingPhrase, &s.Problem, &s.LeadFile})
        w.Text(*text);
    for (const int v : {s.DelayMs, s.SongLengthMs, s.PreviewStartMs, s.GuitarDifficulty, int(s.Playable)}) w.I32(v);
    w.U32(uint32_t(s.BandFiles.size()));
    for (const std::string& file : s.BandFiles) w.Text(file);
    uint32_t difficulties = 0;
    // Difficulty d sets bit 1 << d; Read refuses any mask above 15, that is, any bit from 4 up.
    for (const SongDifficulty d : s.Difficulties) difficulties |= 1u << int(d);
    w.U32(difficulties);
}

// Fields are read blind and checked only afterwards, because a failed Reader yields zeros and
// empty texts rather than stopping.
bool ReadSong(Reader& r, SongEntry& s, SongCache::Stamp& stamp) {
    stamp.Hash = r.U64();
    stamp.FileCount = r.U32();
    for (std::string* text : {&s.Folder, &s.Title, &s.Artist, &s.Album, &s.Genre, &s.Year, &s.Charter,
                              &s.LoadingPhrase, &s.Problem, &s.LeadFile})
        *text = r.Text();
    for (int* v : {&s.DelayMs, &s.SongLengthMs, &s.PreviewStartMs, &s.GuitarDifficulty}) *v = r.I32();
    const int32_t playable = r.I32();
    const uint32_t bandFiles = r.U32();
    // Bounding the count first keeps a damaged number from looping billions of times.
    if (r.Ok() && bandFiles > MAX_FILES) r.Fail("a song of " + std::to_string(bandFiles) + " files");
    for (uint32_t i = 0; r.Ok() && i < bandFiles; ++i) s.BandFiles.push_back(r.Text());
    const uint32_t difficulties = r.U32();
    // Returns on truncation before the field checks, so the reason given is the truncation.
    if (!r.Ok()) return false;
    if (s.Folder.empty()) r.Fail("a song without its folder");
    else if (playable != 0 && playable != 1) r.Fail("a song neither playable nor not");
    else if (difficulties > 15) r.Fail("a difficulty the game does not have");
    // An entry says why it does not play exactly when it does not.
    else if ((playable == 1) != s.Problem.empty()) r.Fail("a song whose reason does not match it");
    // Filled in even when a check failed; Read discards the entry anyway.
    s.Playable = playable == 1;
    for (const SongDifficulty d : ALL_SONG_DIFFICULTIES)
        if (difficulties & (1u << int(d))) s.Difficulties.push_back(d);
    return r.Ok();
}

}  // namespace

// Only min(songs, stamps) records are written; the longer list's extra entries are dropped. The
// body is built first because the header needs its length and checksum.
std::vector<uint8_t> SongCache::Write(const std::vector<SongEntry>& songs, const std::vector<Stamp>& stamps) {
    std::vector<uint8_t> body;
    Writer w(body);
    const size_t count = std::min(songs.size(), stamps.size());
    for (size_t i = 0; i < count; ++i) WriteSong(w, songs[i], stamps[i]);
    std::vector<uint8_t> out(MAGIC, MAGIC + sizeof MAGIC);
    out.reserve(HEADER_SIZE + body.size());
    Writer header(out);
    header.U32(VERSION);
    header.U32(uint32_t(count));
    header.U64(body.size());
    header.U64(Checksum(body.data(), body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool SongCache::Read(const std::vector<uint8_t>& bytes, const std::string& fileName, std::vector<SongEntry>& songs,
                     std::vector<Stamp>& stamps, std::string& error) {
    songs.clear();
    stamps.clear();
    error.clear();
    // Every refusal empties both outputs, so a caller never sees half a cache.
    const auto refuse = [&](const std::string& why) {
        songs.clear();
        stamps.clear();
        error = fileName + " is damaged (" + why + ")";
        return false;
    };
    if (bytes.size() < sizeof MAGIC || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0)
        return refuse("not a song cache of this game");
    Reader header(bytes.data() + sizeof MAGIC, bytes.size() - sizeof MAGIC);
    const uint32_t version = header.U32();
    const uint32_t count = header.U32();
    const uint64_t bodySize = header.U64();
    const uint64_t checksum = header.U64();
    if (!header.Ok()) return refuse("it ends inside its header");
    // A version mismatch is reported as foreign rather than damaged; the outputs are already empty
    // from the clears above.
    if (version != VERSION) {
        error = fileName + " was written by another version of the game (cache version " + std::to_string(version) +
                ", this one reads " + std::to_string(VERSION) + ")";
        return false;
    }
    // The body must fill the file exactly: a 1000-byte file whose header says 968 passes, while
    // any other number is refused.
    if (bodySize != header.Left())
        return refuse("it holds " + std::to_string(header.Left()) + " bytes of songs where it should hold " +
                      std::to_string(bodySize));
    const uint8_t* body = bytes.data() + HEADER_SIZE;
    if (Checksum(body, size_t(bodySize)) != checksum) return refuse("its checksum does not match");
    // The smallest song takes 76 bytes: a count beyond what the body can hold is damage.
    if (count > bodySize / 76) return refuse(std::to_string(count) + " songs in " + std::to_string(bodySize) + " bytes");
    Reader r(body, size_t(bodySize));
    songs.resize(count);
    stamps.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (!ReadSong(r, songs[i], stamps[i])) return refuse(r.Why());
        // The library looks folders up by halves: each once, in order.
        if (i > 0 && !(songs[i - 1].Folder < songs[i].Folder)) return refuse("its songs are out of order");
    }
    // Bytes left over mean the count and the body disagree.
    if (r.Left() != 0) return refuse(std::to_string(r.Left()) + " bytes after the last song");
    return true;
}
