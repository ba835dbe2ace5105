#pragma once
// Writes players' song folders for the tests: a chart in the common layout of
// open-source guitar games (a tempo track, a named guitar part whose
// difficulties lie an octave apart, other parts and unused notes), the same
// music as a text chart, a song.ini, and tiny encoded music files.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/MidiBuilder.h"
#include "media/OggEncoder.h"

namespace song_test {

using midi_test::Bytes;

// The lowest lane of each difficulty: easy, medium, hard, expert.
inline constexpr int LANE_BASE[4] = {60, 72, 84, 96};
inline constexpr int STAR_POWER = 116;
inline constexpr int SOLO_MARKER = 103;

struct Note {
    int64_t tick = 0;
    int number = 0;
    int64_t lengthTicks = 0;
    int velocity = 100;
};

struct Part {
    std::string name;  // empty: no name event
    std::vector<Note> notes;
};

// A format 1 chart: track 0 holds the tempo changes, then one track per part.
class CommunityChart {
public:
    uint16_t Division = 480;
    std::vector<std::pair<int64_t, uint32_t>> Tempos = {{0, 500000}};  // tick, µs per quarter
    std::vector<Part> Parts;
    // Ends notes with a note-on of velocity 0 (with running status), as many
    // editors do, instead of a note-off.
    bool ZeroVelocityOffs = false;

    Part& AddPart(const std::string& name) {
        Parts.push_back({name, {}});
        return Parts.back();
    }

    Bytes Build() const {
        Bytes out = midi_test::Header(Division, uint16_t(Parts.size() + 1));
        midi_test::Track tempo;
        tempo.Meta(0, 0x03, "tempo");
        int64_t now = 0;
        std::vector<std::pair<int64_t, uint32_t>> sorted = Tempos;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [tick, micros] : sorted) {
            tempo.Tempo(uint32_t(tick - now), micros);
            now = tick;
        }
        tempo.End();
        midi_test::PutChunk(out, "MTrk", tempo.Data());
        for (const Part& part : Parts) midi_test::PutChunk(out, "MTrk", PartTrack(part).Data());
        return out;
    }

private:
    struct Event {
        int64_t tick;
        int rank;  // 0 = note end, so a note may end where the next begins
        size_t order;
        Bytes bytes;
    };

    midi_test::Track PartTrack(const Part& part) const {
        std::vector<Event> events;
        for (const Note& n : part.notes) {
            events.push_back({n.tick, 1, events.size(), {0x90, uint8_t(n.number), uint8_t(n.velocity)}});
            Bytes end = ZeroVelocityOffs ? Bytes{uint8_t(n.number), 0} : Bytes{0x80, uint8_t(n.number), 0x40};
            events.push_back({n.tick + n.lengthTicks, n.lengthTicks > 0 ? 0 : 2, events.size(), end});
        }
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            if (a.tick != b.tick) return a.tick < b.tick;
            if (a.rank != b.rank) return a.rank < b.rank;
            return a.order < b.order;
        });
        midi_test::Track track;
        if (!part.name.empty()) track.Meta(0, 0x03, part.name);
        int64_t now = 0;
        bool noteOnRunning = false;
        for (const Event& e : events) {
            // A bare pair of data bytes runs on the last note-on's status.
            Bytes bytes = e.bytes;
            if (bytes.size() == 2 && !noteOnRunning) bytes.insert(bytes.begin(), 0x90);
            noteOnRunning = bytes.size() == 2 || bytes[0] == 0x90;
            track.RawBytes(uint32_t(e.tick - now), bytes);
            now = e.tick;
        }
        track.End();
        return track;
    }
};

// A chart with every difficulty: in each, the five lanes one after another
// from `firstTick` a quarter note apart, the first one held for two quarter
// notes; around them the unused notes such charts carry (star power over the
// phrase, a solo marker, and the numbers just above each difficulty's lanes).
inline CommunityChart FullChart(bool withEasy = true) {
    CommunityChart chart;
    Part& guitar = chart.AddPart("PART GUITAR");
    for (int d = withEasy ? 0 : 1; d < 4; ++d) {
        const int64_t first = 4 * 480 + int64_t(d) * 8 * 480;
        for (int lane = 0; lane < 5; ++lane)
            guitar.notes.push_back({first + lane * 480, LANE_BASE[d] + lane, lane == 0 ? 960 : 120});
        for (int extra = 5; extra <= 8; ++extra) guitar.notes.push_back({first + 240, LANE_BASE[d] + extra, 60});
    }
    guitar.notes.push_back({0, STAR_POWER, 40 * 480});
    guitar.notes.push_back({480, SOLO_MARKER, 4 * 480});
    return chart;
}

// The same music as a text chart (notes.chart): a [Song] block, the tempo
// changes in [SyncTrack], [Events] with the sections, and one block per
// difficulty with notes. Lane 7 is an open note; `extraLines` go into each
// guitar block as written (flags, star power), `extraBlocks` after all.
struct TextNote {
    int64_t tick = 0;
    int lane = 0;
    int64_t sustain = 0;
};

class TextChart {
public:
    int Resolution = 192;
    std::string Offset;  // as written; empty: no Offset line
    std::string Name = "Chart Song", Artist = "Chart Band";
    std::vector<std::pair<int64_t, int64_t>> Tempos = {{0, 120000}};  // tick, beats a minute × 1000
    std::vector<std::pair<int64_t, std::string>> Sections;
    std::vector<TextNote> Notes[4];  // by difficulty
    std::vector<std::string> ExtraLines;
    std::string ExtraBlocks;
    bool Crlf = false;
    bool Bom = false;

    std::string Text() const {
        static const char* const blocks[4] = {"EasySingle", "MediumSingle", "HardSingle", "ExpertSingle"};
        std::string out = Bom ? "\xEF\xBB\xBF" : "";
        const std::string end = Crlf ? "\r\n" : "\n";
        auto line = [&](const std::string& text) { out += text + end; };
        line("[Song]");
        line("{");
        line("  Name = \"" + Name + "\"");
        line("  Artist = \"" + Artist + "\"");
        if (!Offset.empty()) line("  Offset = " + Offset);
        line("  Resolution = " + std::to_string(Resolution));
        line("}");
        line("[SyncTrack]");
        line("{");
        line("  0 = TS 4");
        for (const auto& [tick, milliBpm] : Tempos) line("  " + std::to_string(tick) + " = B " + std::to_string(milliBpm));
        line("}");
        line("[Events]");
        line("{");
        for (const auto& [tick, name] : Sections) line("  " + std::to_string(tick) + " = E \"section " + name + "\"");
        line("}");
        for (int d = 0; d < 4; ++d) {
            if (Notes[d].empty()) continue;
            line(std::string("[") + blocks[d] + "]");
            line("{");
            for (const TextNote& n : Notes[d])
                line("  " + std::to_string(n.tick) + " = N " + std::to_string(n.lane) + " " + std::to_string(n.sustain));
            for (const std::string& extra : ExtraLines) line(extra);
            line("}");
        }
        out += ExtraBlocks;
        return out;
    }
    Bytes Build() const {
        const std::string text = Text();
        return Bytes(text.begin(), text.end());
    }
};

// A MIDI chart's guitar lanes, tempo and ticks written as a text chart, so
// the same music can be read in both formats.
inline TextChart AsTextChart(const CommunityChart& midi) {
    TextChart text;
    text.Resolution = midi.Division;
    text.Tempos.clear();
    for (const auto& [tick, micros] : midi.Tempos) text.Tempos.push_back({tick, int64_t(60000000000LL / micros)});
    for (const Part& part : midi.Parts) {
        if (part.name != "PART GUITAR") continue;
        for (const Note& n : part.notes) {
            const int fromEasy = n.number - LANE_BASE[0];
            if (fromEasy < 0 || fromEasy >= 48 || fromEasy % 12 > 4) continue;
            text.Notes[fromEasy / 12].push_back({n.tick, fromEasy % 12, n.lengthTicks});
        }
    }
    return text;
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    WriteBytes(path, Bytes(text.begin(), text.end()));
}

// A tenth of a second of encoded silence.
inline Bytes SilentOgg() {
    OggEncodeSettings settings;
    settings.channels = 1;
    settings.rate = 22050;
    const std::vector<float> silence(2205, 0.0f);
    Bytes out;
    EncodeOggVorbis(silence.data(), silence.size(), settings, out, nullptr);
    return out;
}

struct SongFiles {
    bool notes = true;
    bool song = true;
    bool guitar = true;
    std::string ini = "[song]\nname = Test Song\nartist = Test Band\ndelay = 0\n";  // empty: no song.ini
    Bytes chart = FullChart().Build();
    // Written as notes.chart when not empty.
    Bytes textChart = {};
};

// Makes `folder` and writes the files `files` asks for.
inline void WriteSongFolder(const std::filesystem::path& folder, const SongFiles& files) {
    std::filesystem::create_directories(folder);
    static const Bytes ogg = SilentOgg();
    if (files.notes) WriteBytes(folder / "notes.mid", files.chart);
    if (files.song) WriteBytes(folder / "song.ogg", ogg);
    if (files.guitar) WriteBytes(folder / "guitar.ogg", ogg);
    if (!files.ini.empty()) WriteText(folder / "song.ini", files.ini);
    if (!files.textChart.empty()) WriteBytes(folder / "notes.chart", files.textChart);
}

}  // namespace song_test
