/*
 * A horizontal slider whose Value (0 to 1) is drawn as the full picture, clipped by a viewport
 * over the empty track, with the marker at that fraction of the track. A left-button drag or a key
 * step sets Value and reports it through ScrollBarChanged.
 */
#include "gui/TScrollBarH.h"

#include <algorithm>

#include "core/TGraphicsState.h"
#include "gui/TWidgetmanager.h"
#include "media/Graphics.h"

int TScrollBarH::TrackWidth() const { return Image_Empty ? Image_Empty->width : 0; }

void TScrollBarH::SetPosition(int nx, int ny) {
    // Halving is done on ints first, so a marker 15 wide gives Offset_x 7.
    Offset_x = static_cast<float>((Image_Marker ? Image_Marker->width : 0) / 2);
    Resize(static_cast<int>(static_cast<float>(nx) - Offset_x), ny,
           static_cast<int>(static_cast<float>(TrackWidth()) + Offset_x), Height);
}

void TScrollBarH::AddedToManager() {
    if (Image_Marker) CentreImageHandle(Image_Marker);
}

void TScrollBarH::Draw() {
    const float wE = static_cast<float>(TrackWidth());
    auto atMiddle = [this](const ImagePtr& image) { return static_cast<float>(Height / 2 - image->height / 2); };
    if (Image_Empty) DrawImage(Image_Empty, Offset_x, atMiddle(Image_Empty));
    PushDrawState();
    // The clip reaches wE*Value+Offset_x pixels; a 200-wide track at Value 0.25 shows the full
    // picture 50 pixels past the offset.
    SetViewport(static_cast<int>(_x), static_cast<int>(_y), static_cast<int>(wE * Value + Offset_x), _height);
    if (Image_Full) DrawImage(Image_Full, Offset_x, atMiddle(Image_Full));
    SetViewport(static_cast<int>(_x - Offset_x), static_cast<int>(_y), static_cast<int>(_width + Offset_x * 2), _height);
    if (Image_Marker) DrawImage(Image_Marker, wE * Value + Offset_x, static_cast<float>(Height / 2));
    if (Image_Marker && Focused != 0) {
        // The focus: the knob once more, added on top.
        SetBlend(LIGHTBLEND);
        DrawImage(Image_Marker, wE * Value + Offset_x, static_cast<float>(Height / 2));
    }
    PopDrawState();
}

void TScrollBarH::MouseDown_(int button) {
    if (button == 1) IsDown = 1;
}

void TScrollBarH::MouseUp(int) { IsDown = 0; }

void TScrollBarH::MouseMove(int, int) {
    // A slider without a track has no travel to map the mouse onto.
    const int wE = TrackWidth();
    if (IsDown == 0 || wE <= 0 || !WidgetManager) return;
    const float mx = static_cast<float>(static_cast<int>(WidgetManager->Mouse.x())) - _x;
    // With Offset_x 7 and a 200-wide track, mouse positions 3.5 to 203.5 pixels from _x map to 0
    // to 1. Outside that range the move is ignored, not clamped.
    const float from = Offset_x / 2;
    if (mx < from || mx > from + static_cast<float>(wE)) return;
    Value = (mx - from) / static_cast<float>(wE);
    if (const WidgetPtr listener = Listener.lock()) listener->ScrollBarChanged(ID, Value);
}

bool TScrollBarH::KeyFocusable() const { return !Listener.expired(); }

bool TScrollBarH::KeyStep(int direction) {
    // The value is clamped to 0..1, and the method always returns true, so the sideways arrows
    // never move the focus away from a slider.
    Value = std::clamp(Value + KEY_STEP * static_cast<float>(direction), 0.0f, 1.0f);
    if (const WidgetPtr listener = Listener.lock()) listener->ScrollBarChanged(ID, Value);
    return true;
}

ScrollBarPtr CreateScrollBar(const ImagePtr& empty, const ImagePtr& full, const ImagePtr& marker, int height, int id,
                             const WidgetPtr& listener) {
    auto bar = std::make_shared<TScrollBarH>();
    bar->Image_Empty = empty;
    bar->Image_Full = full;
    bar->Image_Marker = marker;
    // The bar is as tall as the largest of `height` and its two pictures; SetPosition(0, 0) then
    // sizes it from them.
    bar->Height = std::max({height, empty ? empty->height : 0, marker ? marker->height : 0});
    bar->SetPosition(0, 0);
    bar->Listener = listener;
    bar->ID = id;
    return bar;
}
