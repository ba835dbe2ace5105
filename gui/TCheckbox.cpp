/*
 * Draws, flips and builds check boxes. The face follows Checked. A left release over the box, or a
 * key press while it is focused, flips it and reports the new state to the listener if the
 * listener still exists.
 */
#include "gui/TCheckbox.h"

#include "media/Graphics.h"

void TCheckbox::Draw() {
    SetBlend(ALPHABLEND);
    const ImagePtr& face = Checked != 0 ? CheckedImage : UnCheckedImage;
    if (face) DrawImage(face, 0, 0, 0);
    if (!face || Focused == 0) return;
    // The focus: the box once more, added on top.
    SetBlend(LIGHTBLEND);
    DrawImage(face, 0, 0, 0);
    // Puts the blend back to ALPHABLEND, so drawing after a focused box matches drawing after an
    // unfocused one.
    SetBlend(ALPHABLEND);
}

void TCheckbox::SetPosition(int nx, int ny) { TWidget::SetPosition(nx, ny); }

void TCheckbox::MouseUp(int button) {
    if (button == 1 && IsOver != 0) Flip();
}

bool TCheckbox::KeyFocusable() const { return !Listener.expired(); }

void TCheckbox::KeyPress() { Flip(); }

void TCheckbox::Flip() {
    // Any non-zero state counts as checked, so a box created with state 2 flips to 0.
    Checked = Checked != 0 ? 0 : 1;
    if (const WidgetPtr listener = Listener.lock()) listener->CheckBoxChecked(id, Checked);
}

CheckboxPtr CreateCheckBox(const ImagePtr& checked, const ImagePtr& unchecked, int state, int x, int y, int id,
                           const WidgetPtr& listener) {
    auto box = std::make_shared<TCheckbox>();
    box->Resize(x, y, checked ? checked->width : 0, checked ? checked->height : 0);
    box->Checked = state;
    box->CheckedImage = checked;
    box->UnCheckedImage = unchecked;
    box->id = id;
    box->Listener = listener;
    return box;
}
