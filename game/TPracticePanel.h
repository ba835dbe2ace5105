#pragma once
#include <string>

#include "gui/TWidget.h"

class PracticeLoop;

// The small board in the top left corner of a practice: a "Practice" tag
// saying nothing is recorded, the speed and the repeat, and the last and
// best repeat's accuracy, or the count-in while it clicks. It only reads the
// highway's practice; the game controller shows it in practice alone.
class TPracticePanel : public TWidget {
    TOTEM_CLASS(TPracticePanel)

    // The three lines for `loop` (the count-in's words replace the scores
    // while `countingIn`), from the text table.
    static std::string TagLine();
    static std::string SpeedLine(const PracticeLoop& loop);
    static std::string ScoreLine(const PracticeLoop& loop, bool countingIn);

    void Update(float /*dt*/) override {}
    void Draw() override;
};
