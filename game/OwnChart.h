#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/ChartSections.h"
#include "game/SongDifficulty.h"
#include "game/TempoMap.h"

class TMidiFile;

// One guitar note of a player's chart as its file holds it, before any time
// is worked out.
struct OwnChartNote {
    int64_t tick = 0;
    int lane = 0;              // 0-4, lowest first; an open note is on 2, the middle
    int64_t lengthTicks = 0;   // to its end; 0 when it has none
};

// A section marker as a player's chart writes it, before any time is worked
// out; its name as written.
struct OwnChartSection {
    int64_t tick = 0;
    std::string name;
};

// What either chart format of a player's song says about the guitar: its
// notes by difficulty in ticks, and what turns ticks into time.
struct OwnChartTicks {
    int ticksPerQuarter = 480;                  // decides which notes are long
    std::vector<TempoMap::Change> tempo;        // in the units tempoTicksPerQuarter gives
    int tempoTicksPerQuarter = 480;             // ticks per quarter as the tempo map counts them
    double offsetMs = 0;                        // added to every time before the delay
    std::array<std::vector<OwnChartNote>, 4> notes;  // index = SongDifficulty
    std::vector<OwnChartSection> sections;           // in the order read
    // What the chart says of the song (its name, artist, album, genre, year,
    // charter), for a folder whose song.ini gives none; empty when the format
    // has no place for them.
    std::string title, artist, album, genre, year, charter;
};

// A note as the game plays it.
struct PlayedNote {
    int32_t startMs = 0;
    int line = 1;         // 1-5
    int32_t holdMs = 0;   // 0 = a short note
    bool operator==(const PlayedNote&) const = default;
};

struct PlayedChart {
    std::vector<PlayedNote> notes;       // by start, then line
    int earlyDropped = 0;                // notes the delay moved before the song's start
    std::vector<PlayedNote> chordDropped;  // chord notes above the one played
};

// The one rule for what the game plays from a player's own chart, whichever
// format it comes in (notes.mid, or notes.chart when there is no notes.mid),
// so the song list, the highway and the modders' tool never disagree about a
// note. Lives apart from both readers; never touches the game's own charts,
// which keep their reader and its rules.
class OwnChart {
public:
    static constexpr const char* MIDI_FILE = "notes.mid";
    static constexpr const char* TEXT_FILE = "notes.chart";

    // The notes difficulty `difficulty` plays: ticks to ms through the tempo
    // map, plus the offset and `delayMs`, rounded to the nearest ms; notes
    // then before 0 dropped; of a chord (notes on one tick) the lowest lane
    // with its own end; a note long only when it lasts more ticks than a
    // quarter note, its hold its rounded end minus its rounded start.
    static PlayedChart Play(const OwnChartTicks& chart, SongDifficulty difficulty, int delayMs);
    // The chart's sections, timed as Play times notes (so a section begins
    // in the millisecond of the note on its tick), then tidied by
    // ChartSections.
    static std::vector<ChartSection> Sections(const OwnChartTicks& chart, int delayMs);
    // `ms` to the nearest millisecond (halves away from zero), held within
    // int32 so absurdly long charts never wrap into negative times.
    static int32_t RoundedMs(double ms);

    // The chart a folder plays: notes.mid when it is there, else notes.chart;
    // empty when neither is a file.
    static std::string ChartPath(const std::string& folder);
    // Reads the chart at `path` (either format, told by its name). False with
    // `error` naming the file when it is missing or damaged.
    static bool Read(const std::string& path, OwnChartTicks& out, std::string& error);
    // Fills `midi`'s notes with what `difficulty` of the folder's chart
    // plays, for the highway, and its sections. 0, or -1 with midi.Error
    // saying why.
    static int LoadInto(TMidiFile& midi, const std::string& folder, SongDifficulty difficulty, int delayMs);
};
