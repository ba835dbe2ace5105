#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Where the highway takes a level's chart and tracks from: a song of the
// game's own (its folder under the songs folder, its chart read as this
// game's charts are) or a player's own song (its folder wherever the player
// keeps it, its chart read as that format means it, maybe without a lead
// track).
struct SongSource {
    std::string Folder;          // ends with '/'
    int32_t Shift = 0;           // the chart's octave shift
    bool PlayersChart = false;   // read as a player's own song's chart
    int32_t DelayMs = 0;         // players' charts: song.ini's delay
    // The tracks' file names inside the folder: the band's stems, all started
    // on the same sample, and the lead. No lead: the band plays alone and
    // nothing mutes.
    std::vector<std::string> BandFiles = {"song.ogg"};
    std::string LeadFile = "guitar.ogg";
};
