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

    struct Folder {
        uint64_t Stamp = 0;
        uint32_t FileCount = 0;
        SongEntry Song;  // Song.Folder is the folder's path
    };

    // The file's bytes for `folders`.
    static std::vector<uint8_t> Write(const std::vector<Folder>& folders);
    // Reads `bytes` into `folders`. False with `error` naming `fileName` and
    // saying what is wrong, and `folders` empty, when the bytes are not a
    // whole cache this version of the game wrote.
    static bool Read(const std::vector<uint8_t>& bytes, const std::string& fileName, std::vector<Folder>& folders,
                     std::string& error);
    // The checksum the header keeps of the songs' bytes; public so the fuzz
    // target can get past it to the fields behind.
    static uint64_t Checksum(const uint8_t* data, size_t size);
};
