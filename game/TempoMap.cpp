/*
 * Keeps tempo changes sorted, with a running total of microseconds times ticks up to each one.
 * Converting a tick then takes a binary search (SegmentAt) and one multiplication (Scaled), which
 * Ms, TempoAt and QuartersAtStart all build on.
 */
#include "game/TempoMap.h"

#include <algorithm>

// Ticks per quarter is held at 1 or more, so the divisions in Ms and QuartersAtStart never divide
// by zero.
TempoMap::TempoMap(std::vector<Change> changes, int ticksPerQuarter)
    : ticksPerQuarter_(std::max(ticksPerQuarter, 1)) {
    // stable_sort keeps the read order among changes at the same tick, so the replacement below
    // leaves the one read last.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.tick < b.tick; });
    for (const Change& c : changes) {
        // A zero tempo would stop time; such an event is passed over.
        if (c.tempo == 0) continue;
        if (!changes_.empty() && changes_.back().tick == c.tick) {
            changes_.back() = c;
            continue;
        }
        changes_.push_back(c);
    }
    scaledAt_.reserve(changes_.size());
    long double scaled = 0;
    int64_t tick = 0;
    uint32_t tempo = DEFAULT_TEMPO;
    for (const Change& c : changes_) {
        const int64_t from = std::max<int64_t>(c.tick, 0);
        // Each change adds the span since the previous change, at the previous tempo, and ticks
        // before 0 count from 0. With 480 ticks per quarter, 500000 at tick 0 and 250000 at tick
        // 960, scaledAt_ is 0 and 480000000, and Ms(1440) is (480000000 + 480×250000) / 480000 =
        // 1250.
        scaled += (long double)(from - tick) * tempo;
        scaledAt_.push_back(scaled);
        tick = from;
        tempo = c.tempo;
    }
}

int TempoMap::SegmentAt(int64_t tick) const {
    const auto after = std::upper_bound(changes_.begin(), changes_.end(), tick,
                                        [](int64_t t, const Change& c) { return t < c.tick; });
    // upper_bound finds the first change after tick, so the one before it is the change in force.
    return int(after - changes_.begin()) - 1;
}

long double TempoMap::Scaled(int64_t tick) const {
    const int segment = SegmentAt(tick);
    if (segment < 0) return (long double)tick * DEFAULT_TEMPO;
    const Change& c = changes_[size_t(segment)];
    return scaledAt_[size_t(segment)] + (long double)(tick - std::max<int64_t>(c.tick, 0)) * c.tempo;
}

double TempoMap::Ms(int64_t tick) const {
    return double(Scaled(tick) / ((long double)ticksPerQuarter_ * 1000.0L));
}

long double TempoMap::QuartersAtStart(int64_t from, int64_t to) const {
    return (Scaled(to) - Scaled(from)) / ((long double)TempoAt(from) * ticksPerQuarter_);
}

uint32_t TempoMap::TempoAt(int64_t tick) const {
    const int segment = SegmentAt(tick);
    return segment < 0 ? DEFAULT_TEMPO : changes_[size_t(segment)].tempo;
}
