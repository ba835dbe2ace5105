// How steadily this machine runs a thread that sleeps a millisecond at a time,
// for about as long as the window's frame-rate figure plays (20 s): the
// longest wait and how many waits overshot 10 ms. No frame can be steadier
// than the machine it runs on, so scripts/bench-fps.sh's worst frame is read
// beside these: on a shared virtual machine whose own waits reach 50 ms, a
// worst frame of that size is the machine's, not the game's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

void BM_SleepHiccups(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double worstMs = 0, totalMs = 0;
    int64_t overTen = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        worstMs = std::max(worstMs, ms);
        totalMs += ms;
        overTen += ms > 10 ? 1 : 0;
    }
    state.counters["worst_wait_ms"] = worstMs;
    state.counters["waits_over_10ms"] = static_cast<double>(overTen);
    state.counters["seconds"] = totalMs / 1000;
}
// A wait of 1 ms takes a little longer than asked: 18,000 of them fill ~20 s.
BENCHMARK(BM_SleepHiccups)->Iterations(18000)->Unit(benchmark::kMillisecond);

}  // namespace
