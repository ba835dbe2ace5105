// libFuzzer entry point for "songcache.bin", the song library's memory of the
// folders it read: any bytes are refused with a reason naming the file and
// nothing kept, or read into songs within the reader's limits, each folder
// once and in order, that write out and read back the same. The input is
// tried twice: as it is, and as the songs' bytes behind a correct header, so
// the fuzzer reaches the fields behind the checksum.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "library/SongCache.h"

namespace {

void Check(const std::vector<uint8_t>& bytes) {
    std::vector<SongEntry> songs;
    std::vector<SongCache::Stamp> stamps;
    std::string error;
    if (!SongCache::Read(bytes, "songcache.bin", songs, stamps, error)) {
        if (!songs.empty() || !stamps.empty() || error.rfind("songcache.bin ", 0) != 0) std::abort();
        return;
    }
    if (!error.empty() || stamps.size() != songs.size()) std::abort();
    for (size_t i = 0; i < songs.size(); ++i) {
        const SongEntry& s = songs[i];
        if (s.Folder.empty() || s.Playable != s.Problem.empty() || s.BandFiles.size() > 32 || s.Difficulties.size() > 4)
            std::abort();
        if (i > 0 && !(songs[i - 1].Folder < s.Folder)) std::abort();
    }
    const std::vector<uint8_t> written = SongCache::Write(songs, stamps);
    std::vector<SongEntry> again;
    std::vector<SongCache::Stamp> stampsAgain;
    if (!SongCache::Read(written, "songcache.bin", again, stampsAgain, error) || stampsAgain != stamps) std::abort();
    if (SongCache::Write(again, stampsAgain) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    Check(bytes);
    // The input as the songs of a cache of this version; its first byte
    // says how many songs the header claims.
    if (size == 0) return 0;
    std::vector<uint8_t> wrapped = SongCache::Write({}, {});
    const std::vector<uint8_t> body(data + 1, data + size);
    const uint64_t count = data[0] % 8, length = body.size(), sum = SongCache::Checksum(body.data(), body.size());
    for (int i = 0; i < 4; ++i) wrapped[12 + i] = uint8_t(count >> (8 * i));
    for (int i = 0; i < 8; ++i) wrapped[16 + i] = uint8_t(length >> (8 * i));
    for (int i = 0; i < 8; ++i) wrapped[24 + i] = uint8_t(sum >> (8 * i));
    wrapped.insert(wrapped.end(), body.begin(), body.end());
    Check(wrapped);
    return 0;
}
