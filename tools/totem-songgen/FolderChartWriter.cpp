/*
 * Lays out charts as a three-track MIDI file: a tempo track, a guitar track and an events track.
 * Each difficulty's five lines go on lanes an octave apart. Star-power phrases from the hardest
 * chart and solo markers over B sections are then added as extra notes on the guitar track.
 * PutTrack sorts every track and ends each at the same last tick.
 */
#include "tools/totem-songgen/FolderChartWriter.h"

#include <algorithm>
#include <cmath>

#include "tools/totem-songgen/MidiBytes.h"
#include "tools/totem-songgen/SectionNames.h"

namespace {

using midi_bytes::Be;
using midi_bytes::Event;
using midi_bytes::Meta;
using midi_bytes::VarLen;

// Velocity is fixed at 100; a zero or negative length still gets a one-tick note, so the note-off
// follows its note-on.
void AddNote(std::vector<Event>& events, long long tick, long long length, int note) {
    events.push_back({tick, 2, {0x90, uint8_t(note), 100}});
    events.push_back({tick + std::max(1ll, length), 0, {0x80, uint8_t(note), 0x40}});
}

// One track chunk of the events in time order, ended at `end` or after its last event.
void PutTrack(std::vector<uint8_t>& file, std::vector<Event> events, long long end) {
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> track;
    long long now = 0;
    for (const Event& e : events) {
        VarLen(track, uint32_t(e.tick - now));
        now = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    // Notes added after last was measured, such as a solo marker over a closing section, can end
    // later; max keeps the final delta from going negative.
    VarLen(track, uint32_t(std::max(end, now) - now));
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    Be(file, uint32_t(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
}

// Velocities of starred notes in the game's charts run from here to 127.
constexpr int kStarredFrom = 121;

bool IsLine(int note) { return note >= ChartNote::kLine0 && note <= ChartNote::kLine0 + 4; }

}  // namespace

std::vector<uint8_t> FolderChartWriter::Write(const SongScore& score, const std::vector<ChartDifficulty>& charts) {
    std::vector<Event> tempo = {
        {0, 1, Meta(0x03, "totem-songgen")},
        {0, 1, {0xFF, 0x51, 0x03, uint8_t(score.tempoUs >> 16), uint8_t(score.tempoUs >> 8), uint8_t(score.tempoUs)}},
        {0, 1, {0xFF, 0x58, 0x04, uint8_t(score.beatsPerBar), 0x02, 0x18, 0x08}}};

    std::vector<Event> guitar = {{0, 1, Meta(0x03, "PART GUITAR")}};
    long long last = score.endTick;
    const ChartDifficulty* hardest = nullptr;
    for (const ChartDifficulty& chart : charts) {
        // Complexity 1 starts at 60, 2 at 72, 3 at 84 and 4 at 96; a lane set that would pass 127
        // is skipped whole.
        const int lane0 = kEasyLane0 + 12 * (chart.complexity - 1);
        for (const ChartItem& item : chart.items) {
            if (!IsLine(item.note) || lane0 + 4 > 127 || lane0 < 0) continue;
            AddNote(guitar, item.tick, item.length, lane0 + item.note - ChartNote::kLine0);
            last = std::max(last, (long long)item.tick + item.length);
        }
        // When two charts have equal complexity, the first one stays the hardest.
        if (!hardest || chart.complexity > hardest->complexity) hardest = &chart;
    }
    if (hardest) {
        // A phrase lasts a quarter note; one that would begin inside the last
        // is already covered by it.
        long long phraseEnd = -1;
        for (const ChartItem& item : hardest->items) {
            if (!IsLine(item.note) || item.velocity < kStarredFrom) continue;
            // Items are taken in their stored order: starred notes at tick 0 and half a kPpqn
            // later give one phrase, and a starred note at kPpqn opens the next.
            if (item.tick < phraseEnd) continue;
            AddNote(guitar, item.tick, SongScore::kPpqn, kStarPower);
            phraseEnd = (long long)item.tick + SongScore::kPpqn;
        }
    }
    std::vector<Event> sections;
    sections.push_back({0, 1, Meta(0x03, "EVENTS")});
    const std::vector<std::string> names = SectionNames::ForPlayer(score.sections);
    for (size_t i = 0; i < score.sections.size(); ++i) {
        const ScoreSection& s = score.sections[i];
        sections.push_back({s.startTick, 1, Meta(0x01, "[section " + names[i] + "]")});
        if (s.name == "B") AddNote(guitar, s.startTick, (long long)s.bars * score.ticksPerBar, kSoloMarker);
    }
    sections.push_back({last, 1, Meta(0x01, "[end]")});

    // Format 1 with three tracks, and a division of kPpqn ticks per quarter note.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
    Be(file, 6, 4);
    Be(file, 1, 2);  // format 1
    Be(file, 3, 2);
    Be(file, SongScore::kPpqn, 2);
    PutTrack(file, tempo, last);
    PutTrack(file, guitar, last);
    PutTrack(file, sections, last);
    return file;
}

std::string FolderChartWriter::IniText(const std::string& title, int delayMs, const SongScore& score) {
    // The delay counts toward the length, and a negative delay adds nothing: 90.4 s with delay 250
    // gives 90650.
    const long long lengthMs = std::llround(score.DurationSeconds() * 1000.0) + std::max(delayMs, 0);
    return "[song]\nname = " + title + "\nartist = Totem Riff\ncharter = totem-songgen\ndelay = " +
           std::to_string(delayMs) + "\nsong_length = " + std::to_string(lengthMs) + "\n";
}
