#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/totem-songgen/ChartBuilder.h"
#include "tools/totem-songgen/SongScore.h"

// Writes a song's charts the way players' own songs lay them out, so the
// song folder reader can be tried on a real song: format 1, a tempo track, a
// "PART GUITAR" track with the easiest difficulty's five lanes on 60-64 and
// each harder one an octave higher, and an "EVENTS" track naming the
// sections. A note is held only by its length (its note-off); velocities
// say nothing. Frets, bonuses, messages and flashes have no place in that
// layout and are left out. Besides the lanes it carries what such charts
// carry and the game does not use: a star-power phrase (116) over each
// starred note of the hardest chart and a solo marker (103) over every
// section named "B".
class FolderChartWriter {
public:
    static constexpr int kStarPower = 116;
    static constexpr int kSoloMarker = 103;
    // The lowest lane of complexity 1 (the easiest); each step is an octave up.
    static constexpr int kEasyLane0 = 60;

    static std::vector<uint8_t> Write(const SongScore& score, const std::vector<ChartDifficulty>& charts);
    // The song.ini beside it: the title, this game as the artist, the delay.
    static std::string IniText(const std::string& title, int delayMs, const SongScore& score);
};
