#pragma once
#include <cstdint>
#include <string>

// What a player chose to practise: a stretch of the song in chart time, the
// speed to start at, and whether a clean repeat earns 5 % more speed up to a
// top speed.
struct PracticePlan {
    static constexpr float MIN_SPEED = 0.5f;
    static constexpr float MAX_SPEED = 1.5f;
    static constexpr float SPEED_STEP = 0.05f;

    int32_t startMs = 0;  // chart time, like a note's StartTime
    int32_t endMs = 0;
    float speed = 1.0f;
    float topSpeed = 1.0f;
    bool speedUp = false;
    std::string title;  // the song as the setup showed it, for "change stretch"

    // The speed `steps` steps of 5 % from `speed`, kept within 50 %–150 % and
    // on the 5 % grid (so repeated steps never drift off it).
    static float Stepped(float speed, int steps);
};

// The score of a practice loop: how many repeats were played, how accurate
// the last and the best were, and the speed the next repeat plays at. The
// highway reports each repeat's end; this decides whether the speed goes
// up. It never touches the player's progress, scores or prizes: practice
// records nothing.
class PracticeLoop {
public:
    PracticeLoop() = default;
    explicit PracticeLoop(const PracticePlan& plan);

    const PracticePlan& Plan() const { return plan_; }
    float Speed() const { return speed_; }
    int Repeats() const { return repeats_; }
    // Per cent of the notes of the last / best repeat caught; −1 before the first.
    int LastAccuracy() const { return last_; }
    int BestAccuracy() const { return best_; }

    // A repeat ended with `caught` of its `notes` caught. True when the next
    // repeat plays faster (a clean repeat with speeding up chosen, below the top).
    bool RepeatEnded(int caught, int notes);

private:
    PracticePlan plan_;
    float speed_ = 1.0f;
    int repeats_ = 0;
    int last_ = -1;
    int best_ = -1;
};
