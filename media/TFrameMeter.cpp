#include "media/TFrameMeter.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr double SECOND_MS = 1000.0;
}  // namespace

std::vector<std::string> TFrameMeter::Presented(double nowMs) {
    std::vector<std::string> lines;
    if (!started_) {
        // The first present only starts the count: there is no gap before it.
        started_ = true;
        secondStart_ = nowMs;
        lastPresent_ = nowMs;
        frames_ = 1;
        return lines;
    }
    // Seconds are counted from the first present, so one that ends while
    // nothing is presented (a stall, a level loading) is closed by the next.
    while (nowMs >= secondStart_ + SECOND_MS) {
        const bool empty = frames_ == 0;
        lines.push_back(Line(frames_, empty ? SECOND_MS : worstMs_, empty ? secondStart_ + SECOND_MS : worstEndMs_));
        secondStart_ += SECOND_MS;
        frames_ = 0;
        worstMs_ = 0;
    }
    // The gap belongs to the second the frame that ends it is shown in.
    if (nowMs - lastPresent_ >= worstMs_) {
        worstMs_ = nowMs - lastPresent_;
        worstEndMs_ = nowMs;
    }
    lastPresent_ = nowMs;
    ++frames_;
    return lines;
}

std::string TFrameMeter::Line(int frames, double worstMs, double worstEndMs) {
    char text[96];
    std::snprintf(text, sizeof text, "fps %d worst %.1f ms at %.1f", frames, worstMs, worstEndMs);
    return text;
}
