// libFuzzer entry point for the chart reader: any bytes must load or be
// reported in one line, never crash, hang or read outside the input, and a
// loaded chart must hold only the notes the game understands. Every input is
// read a second time as a player's own song, which must hold only plain line
// notes in time order. Either way its sections are in time order, within
// the song, and named in short, non-empty UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/ChartSections.h"
#include "game/SongDifficulty.h"
#include "game/TMidiFile.h"
#include "game/Utf8Text.h"
#include "media/TStream.h"

namespace {

void CheckSections(const TMidiFile& file) {
    if (file.Sections.size() > ChartSections::MAX_SECTIONS) std::abort();
    int32_t last = 0;
    for (const ChartSection& s : file.Sections) {
        if (s.ms < last || s.name.empty() || s.name.size() > ChartSections::MAX_NAME_BYTES || !IsValidUtf8(s.name))
            std::abort();
        last = s.ms;
    }
}

void CheckCommunityChart(const uint8_t* data, size_t size) {
    StreamPtr chart = OpenMemory(std::vector<uint8_t>(data, data + size), "fuzz.mid");
    TMidiFile file;
    file.Log = nullptr;
    file.CommunityChart = true;
    file.DelayMs = size > 1 ? (int(data[0]) - 128) * 40 : 0;
    const SongDifficulty difficulty = ALL_SONG_DIFFICULTIES[size > 0 ? data[size - 1] % 4 : 0];
    if (file.Load(*chart, OctaveShiftFor(difficulty)) != 0) {
        if (file.Error.empty() || !file.notes.empty() || !file.Sections.empty()) std::abort();
        return;
    }
    CheckSections(file);
    int32_t last = 0;
    for (const MidiNotePtr& n : file.notes) {
        const bool line = n->note >= 84 && n->note <= 88;
        if (!line || n->StartTime < last || n->Length < 0 || n->single != 1 || n->Starred != 0 || n->next_)
            std::abort();
        last = n->StartTime;
    }
    if (!file.Messages.empty() || file.StarredCount != 0 || file.FretsCount != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckCommunityChart(data, size);
    StreamPtr chart = OpenMemory(std::vector<uint8_t>(data, data + size), "fuzz.mid");
    int lines = 0;
    TMidiFile file;
    file.Log = [&lines](const std::string&) { ++lines; };
    const int shift = size > 0 ? int(data[size - 1] % 5) - 2 : 0;
    if (file.Load(*chart, shift) != 0) {
        if (lines != 1 || file.Error.empty() || !file.notes.empty() || !file.Sections.empty()) std::abort();
        return 0;
    }
    CheckSections(file);
    for (const MidiNotePtr& n : file.notes) {
        const bool known = (n->note >= 84 && n->note <= 89) || n->note == 91 || n->note == 92;
        if (!known || n->StartTime < 0 || n->Length < 0) std::abort();
    }
    for (const MidiNotePtr& m : file.Messages) {
        // Message lengths are whole 30 ms steps unless held at the largest time.
        if (m->note != 90 || (m->Length % 30 != 0 && m->Length != INT32_MAX)) std::abort();
    }
    return 0;
}
