#include "game/OwnChart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/TChartText.h"
#include "game/TMidiFile.h"
#include "media/Files.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int32_t OwnChart::RoundedMs(double ms) {
    const double rounded = std::round(ms);
    if (!(rounded < double(std::numeric_limits<int32_t>::max()))) return std::numeric_limits<int32_t>::max();
    if (!(rounded > double(std::numeric_limits<int32_t>::min()))) return std::numeric_limits<int32_t>::min();
    return int32_t(rounded);
}

PlayedChart OwnChart::Play(const OwnChartTicks& chart, SongDifficulty difficulty, int delayMs) {
    PlayedChart out;
    std::vector<OwnChartNote> notes = chart.notes[size_t(difficulty)];
    // Files list a chord's notes in any order: by tick, lowest lane first.
    std::stable_sort(notes.begin(), notes.end(), [](const OwnChartNote& a, const OwnChartNote& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.lane < b.lane;
    });
    const TempoMap map(chart.tempo, chart.tempoTicksPerQuarter);
    const double shift = chart.offsetMs + delayMs;
    out.notes.reserve(notes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        const OwnChartNote& n = notes[i];
        const int32_t start = RoundedMs(map.Ms(n.tick) + shift);
        int32_t hold = 0;
        // A note's length rounds up to the next tick in many editors; only
        // one held past a quarter note is meant to be held.
        // At the edge of time (a song hours long, times held at the largest
        // millisecond) the difference is taken wide and kept within a hold.
        if (n.lengthTicks > chart.ticksPerQuarter) {
            const int64_t end = RoundedMs(map.Ms(n.tick + n.lengthTicks) + shift);
            hold = int32_t(std::clamp<int64_t>(end - start, 0, std::numeric_limits<int32_t>::max()));
        }
        const PlayedNote played{start, n.lane + 1, hold};
        // The game shows one note at a time: of a chord, the lowest lane.
        if (i > 0 && notes[i - 1].tick == n.tick) {
            out.chordDropped.push_back(played);
            continue;
        }
        // Dropped, not held at 0: held, every early note would pile onto the
        // first millisecond while the band has not started.
        if (start < 0) {
            ++out.earlyDropped;
            continue;
        }
        out.notes.push_back(played);
    }
    // Notes a tick apart may round onto one millisecond.
    std::stable_sort(out.notes.begin(), out.notes.end(), [](const PlayedNote& a, const PlayedNote& b) {
        return a.startMs != b.startMs ? a.startMs < b.startMs : a.line < b.line;
    });
    return out;
}

std::vector<ChartSection> OwnChart::Sections(const OwnChartTicks& chart, int delayMs) {
    const TempoMap map(chart.tempo, chart.tempoTicksPerQuarter);
    const double shift = chart.offsetMs + delayMs;
    std::vector<ChartSection> marks;
    marks.reserve(chart.sections.size());
    for (const OwnChartSection& s : chart.sections) marks.push_back({RoundedMs(map.Ms(s.tick) + shift), s.name});
    return ChartSections::Tidy(std::move(marks));
}

std::string OwnChart::ChartPath(const std::string& folder) {
    for (const char* name : {MIDI_FILE, TEXT_FILE}) {
        const std::string path = PathInFolder(folder, name);
        if (PathKind(path) == 1) return path;
    }
    return "";
}

bool OwnChart::Read(const std::string& path, OwnChartTicks& out, std::string& error) {
    error.clear();
    if (EndsWith(path, ".chart")) {
        TChartText text;
        if (!text.Load(path)) {
            error = text.Error();
            return false;
        }
        out = text.Ticks();
        return true;
    }
    TMidiFile midi;
    midi.Log = nullptr;
    midi.CommunityChart = true;
    if (midi.Load(path, OctaveShiftFor(SongDifficulty::Hard)) != 0) {
        error = midi.Error;
        return false;
    }
    out = std::move(midi.Ticks);
    return true;
}

int OwnChart::LoadInto(TMidiFile& midi, const std::string& folder, SongDifficulty difficulty, int delayMs) {
    std::string path = ChartPath(folder);
    // Neither there: the MIDI reader names the file players most often miss.
    if (path.empty()) path = PathInFolder(folder, MIDI_FILE);
    midi.CommunityChart = true;
    midi.DelayMs = delayMs;
    if (!EndsWith(path, ".chart")) return midi.Load(path, OctaveShiftFor(difficulty));
    TChartText text;
    if (!text.Load(path)) {
        midi.notes.clear();
        midi.Sections.clear();
        midi.Error = text.Error();
        if (midi.Log) midi.Log(midi.Error);
        return -1;
    }
    midi.SetPlayed(text.Ticks(), difficulty);
    return 0;
}
