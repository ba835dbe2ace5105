// totem-stall-watch: when this machine kept a thread that wanted to run from
// running, so that a late frame of the game can be told from a stalled machine.
//
//   totem-stall-watch SECONDS
//
// One thread per CPU, each held to its CPU and, where the system allows it,
// real-time (it then runs the moment it wakes, ahead of every ordinary thread,
// the game's included), sleeps a millisecond at a time for SECONDS. A wake-up
// more than 2 ms late means that CPU ran nothing of ours for that long: on a
// shared virtual machine, the host had taken it away.
//
// Prints "stall-watch cpus N realtime yes|no", then a line per stall as it
// ends, "stall cpu C from F to T" (the steady clock's milliseconds since its
// epoch, which the game's "--fps" log maps its own times onto), and last
// "stall-watch done: S stalls, longest L ms". Without real-time threads the
// stalls include waits for the CPU behind other programs' threads. The exit
// status is 2 for a usage error, else 0.

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/common/ToolCommandLine.h"

namespace {

const ToolCommandLine kCommandLine{
    .tool = "totem-stall-watch",
    .forms = {"SECONDS"},
    .about = "Keeps an idle real-time thread on each CPU for SECONDS and prints every wake-up\n"
             "more than 2 ms late: when this machine kept a thread that wanted to run from\n"
             "running, to tell a late frame of the game from a stalled machine.",
    // The tool writes no file, and a negative length is its own mistake to tell.
    .negativeNumbers = true,
};

using Clock = std::chrono::steady_clock;

constexpr auto kNap = std::chrono::milliseconds(1);
constexpr double kStallMs = 2.0;  // lateness beyond this is a stall

double SteadyMs(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

struct Watch {
    std::mutex mutex;  // one line at a time on standard output
    int stalls = 0;
    double longestMs = 0;
};

// Holds the calling thread to `cpu` and makes it real-time; whether it became real-time.
bool PinAndRaise(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    sched_param param{};
    param.sched_priority = std::max(sched_get_priority_min(SCHED_FIFO), 1);
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

void WatchCpu(int cpu, Clock::time_point until, Watch& watch) {
    // Each wake-up is due a nap after the one before, so the time between
    // them is watched whole: a stop that falls between naps is seen too.
    Clock::time_point last = Clock::now();
    while (last < until) {
        std::this_thread::sleep_for(kNap);
        const Clock::time_point awake = Clock::now();
        const Clock::time_point due = last + kNap;
        last = awake;
        const double lateMs = std::chrono::duration<double, std::milli>(awake - due).count();
        if (lateMs <= kStallMs) continue;
        std::lock_guard<std::mutex> lock(watch.mutex);
        ++watch.stalls;
        watch.longestMs = std::max(watch.longestMs, lateMs);
        std::printf("stall cpu %d from %.1f to %.1f\n", cpu, SteadyMs(due), SteadyMs(awake));
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = kCommandLine.Check(argc, argv)) return *status;
    const double seconds = argc == 2 ? std::atof(argv[1]) : 0;
    if (argc != 2 || !(seconds > 0)) return kCommandLine.Refuse();
    const int cpus = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    Watch watch;
    std::vector<std::thread> threads;
    std::vector<char> realtime(static_cast<size_t>(cpus), 0);
    std::atomic<int> started{0};
    std::atomic<bool> go{false};
    for (int cpu = 0; cpu < cpus; ++cpu)
        threads.emplace_back([&, cpu] {
            realtime[static_cast<size_t>(cpu)] = PinAndRaise(cpu) ? 1 : 0;
            ++started;
            while (!go) std::this_thread::sleep_for(kNap);
            WatchCpu(cpu, until, watch);
        });
    // The first line says what the watch is worth, so the watching waits for
    // every thread's setting and for that line.
    while (started < cpus) std::this_thread::sleep_for(kNap);
    const bool all = std::all_of(realtime.begin(), realtime.end(), [](char r) { return r != 0; });
    std::printf("stall-watch cpus %d realtime %s\n", cpus, all ? "yes" : "no");
    std::fflush(stdout);
    go = true;
    for (std::thread& t : threads) t.join();
    std::printf("stall-watch done: %d stalls, longest %.1f ms\n", watch.stalls, watch.longestMs);
    return 0;
}
