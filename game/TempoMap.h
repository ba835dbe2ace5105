#pragma once
#include <cstdint>
#include <vector>

// Tick-to-time conversion that follows every tempo change of a chart, for
// players' own songs: their charts change tempo freely, and a note must land
// where the band plays it. (The game's own charts keep one tempo, and their
// reader applies the last one read to the whole song.)
class TempoMap {
public:
    static constexpr uint32_t DEFAULT_TEMPO = 500000;  // µs per quarter before the first change

    struct Change {
        int64_t tick = 0;
        uint32_t tempo = DEFAULT_TEMPO;  // µs per quarter note
    };

    // `changes` in the order read; at one tick the one read last holds.
    TempoMap(std::vector<Change> changes, int ticksPerQuarter);

    // Milliseconds from the start of the song to `tick`.
    double Ms(int64_t tick) const;
    // µs per quarter note in force at `tick`.
    uint32_t TempoAt(int64_t tick) const;
    // How long `from` to `to` lasts, in quarter notes at the tempo in force
    // at `from`. Exactly 1 for a span of one quarter note's ticks under one
    // tempo, so "longer than a quarter note" is decided without rounding.
    long double QuartersAtStart(int64_t from, int64_t to) const;

private:
    // µs × ticks per quarter from the start of the song to `tick`.
    long double Scaled(int64_t tick) const;
    // First change at or before `tick`, or -1 before the first.
    int SegmentAt(int64_t tick) const;

    std::vector<Change> changes_;
    // µs × ticks per quarter from the start to each change, summed in long
    // double so that a time that comes out whole is not lost to rounding.
    std::vector<long double> scaledAt_;
    int ticksPerQuarter_;
};
