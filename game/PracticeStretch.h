#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/ChartSections.h"
#include "game/TMidiNote.h"

// A stretch of a song a player can practise.
struct PracticeSection {
    std::string name;
    int32_t startMs = 0;
    int32_t endMs = 0;
};

// What a player picks a stretch of a song to practise from: its sections,
// the strip of its note density, its length. Worked out from a loaded chart's
// sections and notes alone, so every chart format and the game's own songs
// offer the same choice; reads no file and no clock, and never changes the
// notes it is given.
class PracticeStretch {
public:
    // Stretches shorter than this are too short to practise; they join the
    // one before (the first, having none, the one after).
    static constexpr int32_t MIN_SECTION_MS = 1000;
    // A song without sections is offered in stretches this long.
    static constexpr int32_t PLAIN_STRETCH_MS = 15000;

    // The song's practice sections: from its chart's sections when it has
    // any before songMs (the first starting at 0 — a stretch before the first
    // marker is called "Start" — each ending where the next starts, the last
    // at the song's end); otherwise PLAIN_STRETCH_MS stretches named "0:00",
    // "0:15", … up to songMs. Either way a stretch shorter than
    // MIN_SECTION_MS is merged as above, unless it is the only one.
    static std::vector<PracticeSection> Sections(const std::vector<ChartSection>& marks, int32_t songMs);
    // How many notes start in each of `buckets` equal slices of [0, songMs):
    // the strip of the song's note density the player drags two marks on.
    static std::vector<int> Density(const std::vector<MidiNotePtr>& notes, int32_t songMs, int buckets);
    // The length of the song to practise: the end of the last note (its
    // start plus its hold; TMidiNote::Length counts 30 ms steps) or trackMs,
    // whichever is later, at least 1 ms.
    static int32_t SongLength(const std::vector<MidiNotePtr>& notes, int32_t trackMs);
};
