/*
 * Keeps practice speeds on a 5 % grid and decides after each repeat whether the loop speeds up.
 */
#include "game/PracticeLoop.h"

#include <algorithm>
#include <cmath>

float PracticePlan::Stepped(float speed, int steps) {
    // Counted in whole steps of 5 % so that 0.5 + 20 × 0.05 is exactly 1.5.
    const long grid = std::lround(speed / SPEED_STEP) + steps;
    const long lo = std::lround(MIN_SPEED / SPEED_STEP), hi = std::lround(MAX_SPEED / SPEED_STEP);
    return static_cast<float>(std::clamp(grid, lo, hi)) * SPEED_STEP;
}

PracticeLoop::PracticeLoop(const PracticePlan& plan) : plan_(plan) {
    plan_.speed = PracticePlan::Stepped(plan.speed, 0);
    // The top speed never falls below the start speed.
    plan_.topSpeed = std::max(plan_.speed, PracticePlan::Stepped(plan.topSpeed, 0));
    speed_ = plan_.speed;
}

bool PracticeLoop::RepeatEnded(int caught, int notes) {
    ++repeats_;
    caught = std::clamp(caught, 0, std::max(notes, 0));
    // A stretch without notes is played cleanly, trivially.
    last_ = notes > 0 ? static_cast<int>(static_cast<int64_t>(caught) * 100 / notes) : 100;
    best_ = std::max(best_, last_);
    const bool clean = caught >= notes;
    // The 0.001 margin absorbs float error at the top speed.
    if (!clean || !plan_.speedUp || speed_ >= plan_.topSpeed - 0.001f) return false;
    speed_ = std::min(PracticePlan::Stepped(speed_, 1), plan_.topSpeed);
    return true;
}
