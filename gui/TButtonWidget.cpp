/*
 * Fades a button's hover highlight, ages its particle emitters and paints its faces and label.
 * Every click, hover and key press is reported to a listener that is held weakly, so once the
 * listener is gone the button reacts to nothing. The pressed look needs button 1 held down over
 * the button, but any button released over it counts as a click.
 */
#include "gui/TButtonWidget.h"

#include <algorithm>

#include "content/TPNGFont.h"
#include "core/TGraphicsState.h"
#include "fx/TEmitter.h"
#include "media/Graphics.h"

TButtonWidget::TButtonWidget() = default;

void TButtonWidget::Update(float dt) {
    // OverAlpha moves toward 1 while the button is hovered or focused and toward 0 otherwise, by
    // OverAlphaSpeed × dt and clamped. For example, a speed of 4 with dt 0.1 climbs 0.4, 0.8, 1.
    if (IsOver != 0 || Focused != 0)
        OverAlpha = std::min(1.0f, OverAlpha + OverAlphaSpeed * dt);
    else
        OverAlpha = std::max(0.0f, OverAlpha - OverAlphaSpeed * dt);
    // The listener hears EventMouseOver on every update while the pointer stays over the button,
    // not only when it enters.
    if (IsOver != 0)
        if (const WidgetPtr listener = Listener.lock()) listener->EventMouseOver(ID);
    for (const auto& e : Emitters) e->Update(dt);
    std::erase_if(Emitters, [](const std::shared_ptr<TEmitter>& e) { return e->Death != 0; });
}

void TButtonWidget::DrawFace(const ImagePtr& face) const {
    if (face) DrawImageRect(face, 0, 0, static_cast<float>(_width), static_cast<float>(_height), 0);
}

void TButtonWidget::DrawLabel(float alpha) const {
    SetAlpha(alpha);
    SetColor(255, 255, 255);
    // A bitmap font measures in fractions under a scale; the caption is
    // centred on that width.
    const auto* png = dynamic_cast<const TPNGFont*>(GetFont().get());
    const float tw = png ? png->TextWidth(Label) : static_cast<float>(TextWidth(Label));
    const int ty = _height / 2 - TextHeight(Label) / 2;
    int tx = 0;
    // LabelJustify 2 centres the label, 3 aligns it right, and any other value leaves it at the
    // left edge. A width of 200 and a text width of 80 give tx = 60.
    if (LabelJustify == 2) tx = static_cast<int>(static_cast<float>(_width / 2) - tw / 2);
    if (LabelJustify == 3) tx = static_cast<int>(static_cast<float>(_width) - tw);
    DrawText(Label, static_cast<float>(tx), static_cast<float>(ty + LabelYDef));
}

void TButtonWidget::Draw() {
    // The particles live in screen coordinates and may leave the button.
    PushDrawState();
    SetViewport(0, 0, DisplayWidth(), DisplayHeight());
    SetOrigin(0, 0);
    for (const auto& e : Emitters) e->Draw();
    PopDrawState();

    // The pressed look shows only while the button is held and the pointer is still over it, so
    // dragging off the button shows it released.
    const bool pressedLook = IsDown != 0 && IsOver != 0;
    int vx = 0, vy = 0, vw = 0, vh = 0;
    if (pressedLook) {
        GetViewport(vx, vy, vw, vh);
        // Shifting both the viewport and the origin moves the faces and the label together, and
        // both are put back at the end.
        SetViewport(vx + TranslateX, vy + TranslateY, vw, vh);
        SetOrigin(static_cast<float>(vx + TranslateX), static_cast<float>(vy + TranslateY));
    }
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    // A button that cannot be pressed now is drawn faded, so a click that
    // does nothing is not a surprise.
    const float shade = Enable != 0 ? 1.0f : DISABLED_ALPHA;
    SetAlpha(shade);
    DrawFace(ButtonImage);
    if (OverAlpha > 0) {
        // The hover face is multiplied by the shade, so a disabled button stays faded even under
        // the pointer.
        SetAlpha(OverAlpha * shade);
        DrawFace(OverImage);
    }
    if (pressedLook) {
        SetAlpha(shade);
        DrawFace(DownImage);
    }
    if (Font) SetFont(Font);
    if (!Label.empty()) DrawLabel(shade);
    SetAlpha(1);
    if (pressedLook) {
        SetViewport(vx, vy, vw, vh);
        SetOrigin(static_cast<float>(vx), static_cast<float>(vy));
    }
}

void TButtonWidget::MouseDown_(int button) {
    if (button == 1) IsDown = 1;
}

void TButtonWidget::MouseUp(int) {
    // Whichever button pressed it: a right click clicks too, without ever
    // having shown the pressed face.
    if (IsOver != 0)
        if (const WidgetPtr listener = Listener.lock()) {
            OverAlpha = 0;
            listener->DePress(ID);
        }
    // IsDown is cleared even on a release outside the button, so the press ends without a click.
    IsDown = 0;
}

// Only a button whose listener still exists takes keyboard focus, and a key press then clicks it
// just as a mouse release would.
bool TButtonWidget::KeyFocusable() const { return !Listener.expired(); }

void TButtonWidget::KeyPress() {
    if (const WidgetPtr listener = Listener.lock()) listener->DePress(ID);
}

void TButtonWidget::MouseEnter() {
    if (const WidgetPtr listener = Listener.lock()) listener->EventMouseEnter(ID);
    if (EffectOver)
        Emitters.push_back(TEmitter::Create(_x + static_cast<float>(_width / 2), _y + static_cast<float>(_height / 2),
                                            EffectOver, 0));
}

void TButtonWidget::MouseLeave() {
    if (const WidgetPtr listener = Listener.lock()) listener->EventMouseLeave(ID);
}

void TButtonWidget::SetHided(int hide) {
    // The hover state is cleared so that a button shown again does not keep its glow or count as
    // hovered.
    OverAlpha = 0;
    IsOver = 0;
    TWidget::SetHided(hide);
}

ButtonPtr CreateButton(int x, int y, const ImagePtr& image, const std::string& label, int id,
                       const WidgetPtr& listener, int translateX, int translateY) {
    auto button = std::make_shared<TButtonWidget>();
    // The button takes the image's size, or 0 by 0 when there is no image.
    button->Resize(x, y, image ? image->width : 0, image ? image->height : 0);
    button->ButtonImage = image;
    button->Listener = listener;
    button->ID = id;
    button->TranslateX = translateX;
    button->TranslateY = translateY;
    button->Label = label;
    return button;
}
