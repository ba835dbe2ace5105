#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "game/SongLibrary.h"

// One song folder the walk found, with what tells whether it changed.
struct FoundFolder {
    std::string Path;       // as the file system spells it, from the songs folder down
    uint64_t Stamp = 0;     // its files' names, sizes and times, hashed
    uint32_t FileCount = 0;
    FolderListing Listing;  // its files, for the song reader
    bool Readable = true;   // false: its listing could not be read
};

// Walks a players' songs folder for its song folders, in the library's
// background thread. A folder holding a chart, a song.ini or a stem, or no
// sub-folders at all, is a song folder; any other folder is a container
// (Artist/Album/Song) and is walked into, at most MAX_DEPTH deep. Symbolic
// links are followed, each folder visited once, so a loop ends. Reads
// listings and file sizes and times only, never a file's bytes.
class FolderWalk {
public:
    static constexpr int MAX_DEPTH = 8;
    static constexpr uint64_t UNREADABLE_STAMP = ~uint64_t(0);
    // The song folders under `root`, sorted by Path. Ends early, with what it
    // has, once `stop` is set.
    static std::vector<FoundFolder> Walk(const std::string& root, const std::atomic<bool>& stop);
};
