// libFuzzer entry point for a player's text chart ("notes.chart"): any bytes
// must read or be refused with one reason naming the file, never crash, hang
// or read outside the input; what is read stays within the reader's caps, and
// every difficulty plays by the rule only lines 1-5 in time order, none
// before the song's start, with holds never negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/OwnChart.h"
#include "game/TChartText.h"
#include "game/Utf8Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    TChartText chart;
    if (!chart.Read(bytes, "fuzz/notes.chart")) {
        if (chart.Error().rfind("fuzz/notes.chart: ", 0) != 0) std::abort();
        for (const auto& notes : chart.Notes)
            if (!notes.empty()) std::abort();
        return 0;
    }
    if (!chart.Error().empty() || chart.Resolution < 1 || chart.Resolution > TChartText::MAX_RESOLUTION) std::abort();
    if (chart.Tempos.size() > TChartText::MAX_TEMPOS || chart.Sections.size() > TChartText::MAX_SECTIONS) std::abort();
    if (!IsValidUtf8(chart.Name) || !IsValidUtf8(chart.Artist)) std::abort();
    const OwnChartTicks ticks = chart.Ticks();
    const int delayMs = size > 1 ? (int(data[0]) - 128) * 40 : 0;
    for (const SongDifficulty difficulty : ALL_SONG_DIFFICULTIES) {
        if (chart.Notes[size_t(difficulty)].size() > TChartText::MAX_NOTES) std::abort();
        const PlayedChart played = OwnChart::Play(ticks, difficulty, delayMs);
        int32_t last = 0;
        for (const PlayedNote& n : played.notes) {
            if (n.line < 1 || n.line > 5 || n.startMs < last || n.holdMs < 0) std::abort();
            last = n.startMs;
        }
    }
    return 0;
}
