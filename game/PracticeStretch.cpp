/*
 * Splits a song into practice stretches and measures it. Sections turns markers into back-to-back
 * stretches from 0 to the song's end, or into fixed pieces when no marker falls inside the song,
 * and MergeShort folds short stretches into a neighbour.
 */
#include "game/PracticeStretch.h"

#include <algorithm>
#include <limits>

#include "core/TextHelpers.h"

namespace {

// Joins every stretch shorter than PracticeStretch::MIN_SECTION_MS to a
// neighbour; `stretches` cover the song end to end, in order.
std::vector<PracticeSection> MergeShort(std::vector<PracticeSection> stretches) {
    std::vector<PracticeSection> out;
    for (PracticeSection& s : stretches) {
        // A short stretch after the first extends the previous one to its end, so the stretches
        // still meet without gaps.
        if (!out.empty() && s.endMs - s.startMs < PracticeStretch::MIN_SECTION_MS) {
            out.back().endMs = s.endMs;
            continue;
        }
        // A short first stretch gives its start to the next one.
        if (out.size() == 1 && out[0].endMs - out[0].startMs < PracticeStretch::MIN_SECTION_MS) {
            s.startMs = out[0].startMs;
            out[0] = std::move(s);
            continue;
        }
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

std::vector<PracticeSection> PracticeStretch::Sections(const std::vector<ChartSection>& marks, int32_t songMs) {
    songMs = std::max<int32_t>(songMs, 1);
    std::vector<ChartSection> ordered = marks;
    std::stable_sort(ordered.begin(), ordered.end(), [](const ChartSection& a, const ChartSection& b) { return a.ms < b.ms; });
    std::vector<PracticeSection> stretches;
    for (const ChartSection& m : ordered) {
        // Markers past the end mark music the song never reaches.
        if (m.ms >= songMs) continue;
        const int32_t start = std::max<int32_t>(m.ms, 0);
        if (stretches.empty() && start > 0) stretches.push_back({"Start", 0, start});
        // Negative markers start at 0. Each marker closes the stretch before it, and the newest
        // stretch runs to songMs until another marker arrives.
        if (!stretches.empty()) stretches.back().endMs = start;
        stretches.push_back({m.name, start, songMs});
    }
    if (stretches.empty()) {
        // Counted in int64 so adding PLAIN_STRETCH_MS cannot overflow near the int32 limit.
        for (int64_t start = 0; start < songMs; start += PLAIN_STRETCH_MS) {
            const int32_t end = int32_t(std::min<int64_t>(start + PLAIN_STRETCH_MS, songMs));
            stretches.push_back({MinutesAndSeconds(int32_t(start)), int32_t(start), end});
        }
    }
    return MergeShort(std::move(stretches));
}

std::vector<int> PracticeStretch::Density(const std::vector<MidiNotePtr>& notes, int32_t songMs, int buckets) {
    std::vector<int> counts(size_t(std::max(buckets, 0)), 0);
    if (counts.empty() || songMs <= 0) return counts;
    for (const MidiNotePtr& n : notes) {
        if (!n || n->StartTime < 0 || n->StartTime >= songMs) continue;
        // Since start < songMs, the index stays below buckets: with songMs 60000 and 10 buckets, a
        // note at 59999 lands in bucket 9.
        ++counts[size_t(int64_t(n->StartTime) * buckets / songMs)];
    }
    return counts;
}

int32_t PracticeStretch::SongLength(const std::vector<MidiNotePtr>& notes, int32_t trackMs) {
    int64_t end = std::max<int64_t>(trackMs, 1);
    for (const MidiNotePtr& n : notes)
        if (n) end = std::max(end, int64_t(n->StartTime) + int64_t(std::max(n->Length, 0)) * 30);
    return int32_t(std::min<int64_t>(end, std::numeric_limits<int32_t>::max()));
}
