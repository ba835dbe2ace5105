#include "screens/THelpText.h"

#include <algorithm>

#include "content/ResourceCatalogue.h"
#include "gui/DrawWrappedText.h"
#include "media/Graphics.h"

void THelpText::SetText(const std::string& s) {
    if (state == HIDDEN && !s.empty()) {
        text = s;
        state = FADING_IN;
    } else if (state == SHOWN && s != text) {
        state = FADING_OUT;
    }
}

void THelpText::Update(float dt) {
    if (state == FADING_IN) {
        alpha += dt / 10.0f;
        // It overshoots to 1.5 so the text holds full strength a little before
        // counting as shown.
        if (alpha > 1.5f) {
            alpha = 1;
            state = SHOWN;
        }
    } else if (state == FADING_OUT) {
        alpha -= dt / 10.0f;
        if (alpha <= 0) {
            alpha = 0;
            state = HIDDEN;
        }
    }
}

int THelpText::TextTop() {
    SetFont(FONT_HELP_B);
    // Measured once per text: the line is drawn every frame of the menu.
    if (text != measuredText_ || FONT_HELP_B.get() != measuredFont_) {
        const int height = DrawWrappedText(0, 0, text, _width, 1, 0);
        // A longer text (a translation, or a long hint) is centred on the
        // parchment instead, so its last line is not cut by the stones below.
        const int centred = (PLATE_TOP + PLATE_BOTTOM - height) / 2;
        measuredTop_ = std::max(PLATE_TOP, std::min(TEXT_TOP, centred));
        measuredText_ = text;
        measuredFont_ = FONT_HELP_B.get();
    }
    return measuredTop_;
}

void THelpText::Draw() {
    if (text.empty()) return;
    const int top = TextTop();
    SetAlpha(alpha);
    SetColor(0, 0, 0);
    DrawWrappedText(0, static_cast<float>(top), text, _width, 1, 1);
    SetColor(255, 255, 255);
    SetAlpha(1);
}
