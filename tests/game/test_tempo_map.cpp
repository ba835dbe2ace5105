/*
 * Checks TempoMap, built from tempo changes in microseconds per quarter note at 480 ticks per
 * quarter. Ms turns a tick into milliseconds by adding up each stretch at the tempo in force.
 * TempoAt gives that tempo, and QuartersAtStart measures a span in quarters of the tempo where the
 * span starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/TempoMap.h"

namespace {

struct MsCase {
    const char* label;
    std::vector<TempoMap::Change> changes;  // in the order read
    int64_t tick;
    double ms;
    uint32_t tempo;  // in force at the tick
};

class TempoMapTimes : public testing::TestWithParam<MsCase> {};

TEST_P(TempoMapTimes, TicksBecomeMillisecondsThroughEveryChange) {
    const MsCase& c = GetParam();
    const TempoMap map(c.changes, 480);
    EXPECT_DOUBLE_EQ(map.Ms(c.tick), c.ms);
    EXPECT_EQ(map.TempoAt(c.tick), c.tempo);
}

// Before any change the tempo is 500000, so tick 960, two quarters, is 1000 ms. In after_two,
// three stretches of 480 ticks at 1000, 250 and 500 ms give 1750 ms. Changes given out of order
// give the same times, the later of two changes at one tick wins, and a zero tempo is skipped.
INSTANTIATE_TEST_SUITE_P(
    Table, TempoMapTimes,
    testing::Values(MsCase{"none", {}, 960, 1000, 500000},
                    MsCase{"one", {{0, 250000}}, 960, 500, 250000},
                    MsCase{"before_the_first", {{960, 250000}}, 480, 500, 500000},
                    MsCase{"at_a_change", {{0, 1000000}, {480, 250000}}, 480, 1000, 250000},
                    MsCase{"after_two", {{0, 1000000}, {480, 250000}, {960, 500000}}, 1440, 1750, 500000},
                    // Another track's tempo events may be read after the notes' track.
                    MsCase{"read_out_of_order", {{960, 500000}, {0, 1000000}, {480, 250000}}, 1440, 1750, 500000},
                    MsCase{"same_tick_last_read_holds", {{0, 1000000}, {0, 250000}}, 480, 250, 250000},
                    MsCase{"zero_tempo_passed_over", {{0, 1000000}, {480, 0}}, 960, 2000, 1000000},
                    MsCase{"fraction", {{0, 500000}}, 1, 500.0 / 480, 500000}),
    [](const auto& info) { return std::string(info.param.label); });

struct QuarterCase {
    const char* label;
    std::vector<TempoMap::Change> changes;
    int64_t from, to;
    long double quarters;
};

class TempoMapQuarters : public testing::TestWithParam<QuarterCase> {};

TEST_P(TempoMapQuarters, SpansAreMeasuredInQuarterNotesOfTheTempoWhereTheyStart) {
    const QuarterCase& c = GetParam();
    // The comparison is exact, so the long double result must equal each value without rounding
    // error.
    EXPECT_EQ(TempoMap(c.changes, 480).QuartersAtStart(c.from, c.to), c.quarters);
}

// into_a_slower_one: 240 ticks at 250 ms per quarter give 125 ms, and 60 ticks at 1000 ms give
// another 125 ms. The total of 250 ms is one quarter of the 250 ms tempo where the span starts.
INSTANTIATE_TEST_SUITE_P(
    Table, TempoMapQuarters,
    testing::Values(QuarterCase{"one_quarter", {{0, 500000}}, 960, 1440, 1.0L},
                    QuarterCase{"none", {{0, 500000}}, 960, 960, 0.0L},
                    // Half at 1000 ms and half at 250 ms a quarter: 625 ms,
                    // 0.625 of the 1000 ms quarter where it starts.
                    QuarterCase{"across_a_change", {{0, 1000000}, {720, 250000}}, 480, 960, 0.625L},
                    // 480 ticks at 250 ms a quarter: one of them.
                    QuarterCase{"starting_after_it", {{0, 1000000}, {720, 250000}}, 720, 1200, 1.0L},
                    QuarterCase{"into_a_slower_one", {{0, 250000}, {720, 1000000}}, 480, 780, 1.0L}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
