#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/SongLibrary.h"

// The library's memory of the song folders it read last time ("songcache.bin"
// beside the players' results): each folder's stamp and the entry its reading
// gave, so the next opening of the song list reads only folders that changed.
// The file is a copy, never the truth: anything that does not check out (the
// magic, the version, the length, the checksum, every field's bounds) makes
// the whole file refused with a reason, and the library reads every folder
// again. Works on bytes only; never touches the disk or the folders.
class SongCache {
public:
    static constexpr uint32_t VERSION = 1;

    // What a folder's files looked like when it was read (see FolderWalk).
    struct Stamp {
        uint64_t Hash = 0;
        uint32_t FileCount = 0;
        bool operator==(const Stamp&) const = default;
    };

    // The file's bytes for `songs` (each entry's Folder is its folder's
    // path, each folder once, sorted) and their stamps, one for one.
    static std::vector<uint8_t> Write(const std::vector<SongEntry>& songs, const std::vector<Stamp>& stamps);
    // Reads `bytes` into `songs` and `stamps`. False with `error` naming
    // `fileName` and saying what is wrong, and both left empty, when the bytes
    // are not a whole cache this version of the game wrote.
    static bool Read(const std::vector<uint8_t>& bytes, const std::string& fileName, std::vector<SongEntry>& songs,
                     std::vector<Stamp>& stamps, std::string& error);
    // The checksum the header keeps of the songs' bytes; public so the fuzz
    // target can get past it to the fields behind.
    static uint64_t Checksum(const uint8_t* data, size_t size);
};
