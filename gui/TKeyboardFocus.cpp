#include "gui/TKeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/TButtonWidget.h"
#include "media/Input.h"

namespace {

float CentreX(const TWidget& b) { return b._x + static_cast<float>(b._width) / 2; }
float CentreY(const TWidget& b) { return b._y + static_cast<float>(b._height) / 2; }

// Where the focus starts: a widget that asks for it (a list), else the
// largest button, the first listed of equals. A screen's main action is its
// biggest button (the menu's "play"); a dialog's row of equal buttons starts
// at the first, its "ok". The largest of the others (a slider, a check box,
// the map's markers) only where there is no button.
WidgetPtr Primary(const std::vector<WidgetPtr>& candidates) {
    for (const auto& w : candidates)
        if (w->KeyFocusFirst()) return w;
    const auto largest = [&candidates](bool buttonsOnly) {
        WidgetPtr best;
        for (const auto& w : candidates) {
            if (buttonsOnly && dynamic_cast<const TButtonWidget*>(w.get()) == nullptr) continue;
            if (!best || w->_width * w->_height > best->_width * best->_height) best = w;
        }
        return best;
    };
    const WidgetPtr button = largest(true);
    return button ? button : largest(false);
}

}  // namespace

std::vector<WidgetPtr> TKeyboardFocus::Candidates(const std::vector<WidgetPtr>& list, const WidgetPtr& topModal) {
    std::vector<WidgetPtr> buttons;
    // Widgets listed before the modal one are frozen behind it.
    const auto from = topModal ? std::find(list.begin(), list.end(), topModal) : list.begin();
    for (auto it = from; it != list.end(); ++it) {
        const WidgetPtr& w = *it;
        // A widget out of the mouse's reach (no size) is out of a player's too.
        if (w->KeyFocusable() && w->Enable != 0 && w->Visible != 0 && w->_width > 0 && w->_height > 0)
            buttons.push_back(w);
    }
    return buttons;
}

void TKeyboardFocus::Set(const WidgetPtr& button) {
    const auto old = focused_.lock();
    if (old == button) return;
    // Focus comes and goes as the mouse's hover does, so a screen shows
    // what it shows for a button under the mouse (its help line, its sparks).
    if (old) {
        old->Focused = 0;
        old->MouseLeave();
    }
    focused_ = button;
    if (button) {
        button->Focused = 1;
        button->MouseEnter();
    }
}

void TKeyboardFocus::Clear() { Set(nullptr); }

void TKeyboardFocus::Next(const std::vector<WidgetPtr>& buttons) {
    const auto current = std::find(buttons.begin(), buttons.end(), focused_.lock());
    if (current == buttons.end() || current + 1 == buttons.end()) Set(buttons.front());
    else Set(*(current + 1));
}

void TKeyboardFocus::Move(const std::vector<WidgetPtr>& buttons, int dx, int dy) {
    const auto current = focused_.lock();
    if (!current || std::find(buttons.begin(), buttons.end(), current) == buttons.end()) {
        Set(Primary(buttons));
        return;
    }
    // The nearest button whose centre lies that way, within 60° of the
    // arrow; a button straight ahead wins over a nearer one off to the side.
    WidgetPtr best;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& b : buttons) {
        if (b == current) continue;
        const float ox = CentreX(*b) - CentreX(*current), oy = CentreY(*b) - CentreY(*current);
        const float along = ox * static_cast<float>(dx) + oy * static_cast<float>(dy);
        const float across = std::fabs(ox * static_cast<float>(dy) - oy * static_cast<float>(dx));
        if (along <= 0 || across > along * 1.75f) continue;
        const float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = b;
    }
    if (best) Set(best);
}

bool TKeyboardFocus::SpaceTypes = false;

void TKeyboardFocus::Update(const std::vector<WidgetPtr>& list, const WidgetPtr& topModal, bool mouseMoved) {
    const auto buttons = Candidates(list, topModal);
    auto current = focused_.lock();
    if (current && (mouseMoved || std::find(buttons.begin(), buttons.end(), current) == buttons.end())) {
        Clear();
        current = nullptr;
    }
    if (buttons.empty()) return;
    if (!current) {
        // Only a navigation key gives the focus; the others are left to the
        // widgets untouched.
        const int tab = KeyHitCount(KEY_TAB);
        const int left = KeyHitCount(KEY_LEFT), right = KeyHitCount(KEY_RIGHT);
        const int up = KeyHitCount(KEY_UP), down = KeyHitCount(KEY_DOWN);
        if (tab + left + right + up + down > 0) Set(Primary(buttons));
        return;
    }
    if (KeyHitCount(KEY_TAB) > 0) Next(buttons);
    // A slider with the focus takes the sideways arrows for its value.
    const auto sideways = [this, &buttons](int direction) {
        const auto now = focused_.lock();
        if (!now || !now->KeyStep(direction)) Move(buttons, direction, 0);
    };
    if (KeyHitCount(KEY_LEFT) > 0) sideways(-1);
    if (KeyHitCount(KEY_RIGHT) > 0) sideways(1);
    // A list with the focus takes them up and down, until it runs out.
    const auto upDown = [this, &buttons](int direction) {
        const auto now = focused_.lock();
        if (!now || !now->KeyStepVertical(direction)) Move(buttons, 0, direction);
    };
    if (KeyHitCount(KEY_UP) > 0) upDown(-1);
    if (KeyHitCount(KEY_DOWN) > 0) upDown(1);
    // A typed space is read here all the same, or it would press later.
    const int spaces = KeyHitCount(KEY_SPACE);
    if (KeyHitCount(KEY_ENTER) + (SpaceTypes ? 0 : spaces) > 0)
        if (const auto pressed = focused_.lock()) pressed->KeyPress();
}
