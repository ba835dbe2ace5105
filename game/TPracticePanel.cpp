/*
 * Builds the practice board's three lines from the text table and draws them over a translucent
 * black panel while the game's highway is practising. Speed, repeat and accuracies are read from
 * the loop on every draw, so nothing is kept between frames.
 */
#include "game/TPracticePanel.h"

#include <cmath>

#include "content/ResourceCatalogue.h"
#include "content/TextTable.h"
#include "core/TextHelpers.h"
#include "game/PracticeLoop.h"
#include "game/TGame.h"
#include "game/TGryph.h"
#include "media/Graphics.h"

namespace {
constexpr int TEXT_TAG = 170, TEXT_SPEED = 171, TEXT_SCORE = 172, TEXT_COUNT_IN = 173, TEXT_FIRST = 174;

// The table's line, or `fallback` when a translation lacks it.
std::string Line(int n, const char* fallback) {
    const std::string text = n < static_cast<int>(TextTable.size()) ? TextTable[static_cast<size_t>(n)] : "";
    // A line that is past the end of the table, empty, or starts with "!!!" counts as lacking, and
    // the English fallback is shown instead.
    return text.empty() || text.rfind("!!!", 0) == 0 ? fallback : text;
}
}  // namespace

std::string TPracticePanel::TagLine() { return Line(TEXT_TAG, "Practice: nothing is recorded"); }

std::string TPracticePanel::SpeedLine(const PracticeLoop& loop) {
    // A speed of 0.75 shows as 75, and Repeats() of 0 shows as repeat 1, so the count the player
    // sees starts at one.
    return Filled(Line(TEXT_SPEED, "Speed %s %   Repeat %s"),
                  {std::to_string(std::lround(loop.Speed() * 100)), std::to_string(loop.Repeats() + 1)});
}

std::string TPracticePanel::ScoreLine(const PracticeLoop& loop, bool countingIn) {
    // The count-in words take precedence over everything else, and with Repeats() at 0 the
    // first-repeat line stands in for the accuracies.
    if (countingIn) return Line(TEXT_COUNT_IN, "Count-in: listen for the clicks");
    if (loop.Repeats() == 0) return Line(TEXT_FIRST, "First repeat");
    return Filled(Line(TEXT_SCORE, "Last %s %   Best %s %"),
                  {std::to_string(loop.LastAccuracy()), std::to_string(loop.BestAccuracy())});
}

void TPracticePanel::Draw() {
    const TGryph* highway = Game && Game->Gryph ? Game->Gryph.get() : nullptr;
    // Without a game, a highway or a practice running, nothing is drawn at all, not even the
    // backdrop.
    if (!highway || !highway->Practising()) return;
    SetAlpha(0.55f);
    SetColor(0, 0, 0);
    DrawRect(0, 0, _width, _height);
    SetAlpha(1);
    SetColor(255, 222, 120);
    SetFont(FONT_HELP_B);
    DrawText(TagLine(), 10, 8);
    SetColor(255, 240, 210);
    SetFont(FONT_HELP);
    DrawText(SpeedLine(highway->Practice()), 10, 34);
    DrawText(ScoreLine(highway->Practice(), highway->CountingIn()), 10, 58);
    SetColor(255, 255, 255);
}
