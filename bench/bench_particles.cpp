#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "bench/Percentile.h"
#include "core/GameClock.h"
#include "fx/TEffect.h"
#include "fx/TEmitter.h"
#include "media/Clock.h"
#include "media/Graphics.h"
#include "media/System.h"

namespace {

ImagePtr SparkImage() {
    ImagePtr image = CreateImage(8, 8, 1);
    PicturePtr p = LockImage(image, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) p->WritePixel(x, y, 0xFFFFFFFFu);
    UnlockImage(image, 0);
    return image;
}

EffectPtr SparkEffect(bool glow) {
    std::string s = std::string("<fx><GenSpeed value=\"1000\"/><LifeTime min=\"1800\" max=\"2200\"/>") +
                    "<Image value=\"spark\" blend=\"3\"/><Speed min=\"0.5\" max=\"2\"/><Dir min=\"0\" max=\"360\"/>"
                    "<Rotation min=\"-5\" max=\"5\"/><Scale start=\"1\" end=\"0.2\"/>"
                    "<Red start=\"255\" End=\"255\"/><Green start=\"200\" End=\"50\"/><Alpha start=\"1\" end=\"0\"/>"
                    "<GravitationY value=\"0.01\"/>" +
                    (glow ? "<Glowing enabled=\"1\"/>" : "") + "</fx>";
    return TEffect::Load(OpenMemory(std::vector<uint8_t>(s.begin(), s.end()), "bench.xml"));
}

// Runs an emitter until generation and expiry balance: 1000 per second, ~2 s
// life. On the real clock that takes the particles' life in real time.
void RunToSteadyState(TEmitter& e) {
    if (ClockIsDriven()) {
        for (int i = 0; i < 300; ++i) {
            AdvanceClock(10);
            e.Update(1);
        }
        return;
    }
    const int32_t start = ClockMs();
    while (ClockMs() - start < 3000) {
        e.Update(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

// The benchmarks' one display, off screen unless the caller chose a driver;
// false (and the benchmark skipped) when none can be opened.
bool EnsureDisplay(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (DisplayIsOpen() || OpenDisplay(800, 600, 0, 85)) return true;
    state.SkipWithError("no display");
    return false;
}

// One frame of a busy screen: 2,000 live particles updated and drawn, on the
// test clock (the figure the goal is set for) or on the real clock, where
// every reading of the clock is a call into the system as in the game.
void ParticleFrames(benchmark::State& state, bool glow, bool realClock) {
    if (!EnsureDisplay(state)) return;
    if (realClock) UseRealClock(); else UseDrivenClock(1000);
    SeedRandom(1);
    ImagePtr spark = SparkImage();
    SetEffectImageResolver([spark](const std::string&) { return EffectImageRef{spark, nullptr}; });
    EffectPtr fx = SparkEffect(glow);
    auto e = TEmitter::Create(400, 300, fx);
    RunToSteadyState(*e);
    double cpuMs = 0, driverMs = 0;
    int64_t frames = 0;
    std::vector<double> frameMs;
    ResetFrameClock();
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        AdvanceClock(10);
        // On the real clock the step is the main loop's: the frame's whole
        // milliseconds in 17 ms units, read through the game's frame clock.
        const float dt = realClock ? static_cast<float>(AdvanceFrameClock()) / 17.0f : 1.0f;
        e->Update(dt);
        e->Draw();
        Flip(0);
        const double ms = ThreadCpuMs() - start;
        cpuMs += ms;
        driverMs += LastFrameStats().driverMs;
        ++frames;
        frameMs.push_back(ms);
    }
    const double n = static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["live"] = static_cast<double>(e->ParticleCount());
    state.counters["pool"] = static_cast<double>(e->PoolSize());
    // The frame's thread CPU split into the GL driver's share and ours.
    state.counters["driver_ms"] = driverMs / n;
    state.counters["our_ms"] = (cpuMs - driverMs) / n;
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    SetEffectImageResolver(nullptr);
    UseRealClock();
}

void BM_Particles2000UpdateDraw(benchmark::State& state) { ParticleFrames(state, state.range(0) != 0, false); }
BENCHMARK(BM_Particles2000UpdateDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Particles2000UpdateDrawRealClock(benchmark::State& state) { ParticleFrames(state, false, true); }
BENCHMARK(BM_Particles2000UpdateDrawRealClock)->Unit(benchmark::kMillisecond);

// The frame around the particles alone: the window cleared, nothing drawn,
// presented. What the two figures above spend beyond it is the particles' own.
void BM_EmptyFrame(benchmark::State& state) {
    if (!EnsureDisplay(state)) return;
    double cpuMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        Flip(0);
        cpuMs += ThreadCpuMs() - start;
        ++frames;
    }
    state.counters["cpu_ms"] = cpuMs / static_cast<double>(std::max<int64_t>(frames, 1));
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// The same without drawing: generation, motion and expiry alone.
void BM_Particles2000Update(benchmark::State& state) {
    UseDrivenClock(1000);
    SeedRandom(1);
    SetEffectImageResolver([](const std::string&) { return EffectImageRef{}; });
    auto e = TEmitter::Create(400, 300, SparkEffect(false));
    RunToSteadyState(*e);
    for (auto _ : state) {
        AdvanceClock(10);
        e->Update(1);
    }
    state.counters["live"] = static_cast<double>(e->ParticleCount());
    SetEffectImageResolver(nullptr);
    UseRealClock();
}
BENCHMARK(BM_Particles2000Update)->Unit(benchmark::kMicrosecond);

}  // namespace
