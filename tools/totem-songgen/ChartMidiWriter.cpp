/*
 * Turns a composed score and its difficulty charts into one MIDI track. Tempo, time signature and
 * section markers go at their ticks, and each chart item becomes a note-on and a note-off.
 * Everything is sorted by tick and written as delta times. The track closes at the later of the
 * score's end and the last note-off, and is wrapped in a single-track header.
 */
#include "tools/totem-songgen/ChartMidiWriter.h"

#include <algorithm>
#include <string>

#include "tools/totem-songgen/MidiBytes.h"
#include "tools/totem-songgen/SectionNames.h"

using midi_bytes::Be;
using midi_bytes::Event;
using midi_bytes::Meta;
using midi_bytes::VarLen;

std::vector<uint8_t> ChartMidiWriter::Write(const SongScore& score, const std::vector<ChartDifficulty>& charts) {
    std::vector<Event> events;
    events.push_back({0, 1, Meta(0x03, "chart")});
    events.push_back({0, 1, {0xFF, 0x51, 0x03, uint8_t(score.tempoUs >> 16), uint8_t(score.tempoUs >> 8),
                             uint8_t(score.tempoUs)}});
    // The numerator is beatsPerBar; 0x02 makes the denominator a quarter note (two to the power of
    // two).
    events.push_back({0, 1, {0xFF, 0x58, 0x04, uint8_t(score.beatsPerBar), 0x02, 0x18, 0x08}});
    const std::vector<std::string> names = SectionNames::ForPlayer(score.sections);
    for (size_t i = 0; i < score.sections.size(); ++i)
        events.push_back({score.sections[i].startTick, 1, Meta(0x01, "[section " + names[i] + "]")});
    long long last = score.endTick;
    for (const auto& chart : charts) {
        for (const auto& item : chart.items) {
            // Each complexity step moves the chart an octave down, so note 100 at complexity 2
            // becomes 76; any note shifted outside 0-127 is dropped.
            const int note = item.note - 12 * chart.complexity;
            if (note < 0 || note > 127) continue;
            const int length = std::max(1, item.length);
            events.push_back({item.tick, 2, {0x90, uint8_t(note), uint8_t(std::clamp(item.velocity, 0, 127))}});
            events.push_back({(long long)item.tick + length, 0, {0x80, uint8_t(note), 0x40}});
            last = std::max(last, (long long)item.tick + length);
        }
    }
    // Note-offs (order 0) come before note-ons (order 2) at the same tick, so a note ending where
    // the next one on that key begins is closed first.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> track;
    long long now = 0;
    for (const auto& e : events) {
        VarLen(track, uint32_t(e.tick - now));
        now = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    VarLen(track, uint32_t(last - now));
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
    Be(file, 6, 4);
    Be(file, 0, 2);  // format 0
    Be(file, 1, 2);
    Be(file, SongScore::kPpqn, 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    Be(file, uint32_t(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}
