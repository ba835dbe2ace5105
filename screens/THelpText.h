#pragma once
#include <string>

#include "gui/TWidget.h"

// The main menu's help line: one text at a time that fades in, stays, and
// fades out before another may show. Buttons report the mouse over them every
// frame, so a new text simply waits until the old one has gone.
class THelpText : public TWidget {
    TOTEM_CLASS(THelpText)

    static constexpr int HIDDEN = 0, FADING_IN = 1, SHOWN = 2, FADING_OUT = 3;
    // The parchment the line is written on, in the widget's coordinates (the
    // menu frame's picture places it), and where a text of up to two lines
    // starts on it.
    static constexpr int PLATE_TOP = 33, PLATE_BOTTOM = 109, TEXT_TOP = 50;

    float alpha = 0;
    std::string text;
    int state = HIDDEN;

    virtual void SetText(const std::string& s);
    void Update(float dt) override;
    void Draw() override;
    // Where the text's first line starts in the help font: TEXT_TOP, or higher
    // for a text too tall to end on the parchment from there.
    int TextTop();

private:
    std::string measuredText_;
    const void* measuredFont_ = nullptr;
    int measuredTop_ = TEXT_TOP;
};
