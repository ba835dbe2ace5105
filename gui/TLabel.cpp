/*
 * Draws a label at its screen position and swaps its text about the same centre.
 */
#include "gui/TLabel.h"

#include <cmath>

#include "core/TGraphicsState.h"
#include "media/Graphics.h"

TLabel::TLabel() { Clip = 0; }

void TLabel::Draw() {
    SetScale(1, 1);
    if (Font) SetFont(Font);
    ApplyColor(LabelColor);
    DrawText(text, _x, _y);
}

void TLabel::SetTextCentred(const std::string& newText) {
    PushDrawState();
    if (Font) SetFont(Font);
    // Widths are measured in the label's font inside a pushed state. With _x 100, old width 40 and
    // new width 20, the centre is 120 and left becomes 110.
    const float centre = _x + static_cast<float>(TextWidth(text)) / 2;
    const float left = centre - static_cast<float>(TextWidth(newText)) / 2;
    PopDrawState();
    // The offset follows, so the window placing its children again keeps it.
    const float windowX = _x - static_cast<float>(x);
    x = static_cast<int>(std::lround(left - windowX));
    _x = left;
    text = newText;
}
