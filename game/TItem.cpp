/*
 * Moves each highway item by HighwayNow(): Update adds the elapsed highway ms ÷ 30 × SpeedCoef to
 * `time`, then takes position and scale from HighwayGeometry at that progress plus the screen's
 * lead. A catch runs PickUp first and PickUpEnd once, which multiplies Points by the owner's
 * multiplier, counts them and floats them at the catch point. MarkOut finishes an item and awards
 * a catch still pending. DrawShown draws with `time` shifted by VideoLead and puts it back
 * afterwards.
 */
#include "game/TItem.h"

#include <utility>

#include "core/SharedVisuals.h"
#include "core/GameClock.h"
#include "fx/TEmitter.h"
#include "game/GameGlobals.h"
#include "game/HighwayGeometry.h"
#include "game/ItemOwner.h"
#include "media/Graphics.h"

// The fade-in colour runs from gold to white, and ApplyFadeIn chooses the step between them.
TItem::TItem() : SpeedCoef(1.0f * LevelSpeed) {
    color = TColor::Create(255, 255, 255);
    color->StartColor(254, 212, 48, 0);
    color->EndColor(255, 255, 255, 1);
    color->UseAlpha = 1;
}

TItem::~TItem() {
    // Moving Prev out and walking on while this is the last reference frees a melody one link at a
    // time: each freed link's Prev has already been taken, so its own destructor finds nothing to
    // follow. The walk stops at a link that something else still holds.
    ItemPtr prev = std::move(Prev);
    while (prev && prev.use_count() == 1) prev = std::move(prev->Prev);
}

float TItem::LineX(int line) { return HighwayGeometry::LineX(line); }

float TItem::LineY(float z) { return HighwayGeometry::LineY(z); }

VectorPtr TItem::to2d(float x, float y, float z) {
    const HighwayPoint p = HighwayGeometry::To2d(x, y, z);
    return MakeVector(p.x, p.y);
}

VectorPtr TItem::CatchPos() {
    return to2d(LineX(LineNum), -LineY(HighwayGeometry::kCatchProgress),
                HighwayGeometry::kCatchProgress + HighwayGeometry::kDepthOffset);
}

void TItem::Update(float /*dt*/) {
    // The first Update takes the current highway time as its base, so the item does not jump by
    // the whole clock.
    if (UpdTime == 0) UpdTime = HighwayNow();
    // Example: 60 highway ms at SpeedCoef 1 add 2 units of progress; at SpeedCoef 1.5 they add 3.
    time += (HighwayNow() - UpdTime) / 30.0f * SpeedCoef;
    const float shown = time + VideoLead();
    const HighwayPoint p = HighwayGeometry::ItemPosition(LineNum, shown);
    pos = MakeVector(p.x, p.y);
    scale = HighwayGeometry::ItemScale(LineNum, shown);
    UpdTime = HighwayNow();
    // A held item ends the moment the catcher leaves its line.
    if (PickUpStarted != 0 && owner && owner->BatLineNum() != LineNum) PickUpEnd();
    IsOutCheck();
}

// Example: VideoOffsetMs 90 at SpeedCoef 1 gives a lead of 3 units.
float TItem::VideoLead() const { return static_cast<float>(VideoOffsetMs) / 30.0f * SpeedCoef; }

void TItem::DrawShown() {
    const float lead = VideoLead();
    if (lead == 0) {
        Draw();
        return;
    }
    // Drawn where the screen's delay will have it when the picture is seen;
    // the catch rules keep the item's own progress, restored exactly.
    const float progress = time;
    time = progress + lead;
    Draw();
    time = progress;
}

void TItem::MarkOut() {
    IsOut = 1;
    // This stamps GameClock, not HighwayNow(), so it keeps running through highway pauses or
    // stretches.
    IsOutTime = static_cast<int32_t>(GameClock);
    if (PickUpStarted != 0 && PickUpEnded == 0) PickUpEnd();
}

void TItem::IsOutCheck() {
    if (IsOut != 0) return;
    // A caught item finishes at the catch point; one not caught travels on to the end of the
    // highway.
    const bool out = PickUpStarted != 0 ? time > HighwayGeometry::kCatchProgress
                                        : time > HighwayGeometry::kEndProgress;
    if (out) MarkOut();
}

void TItem::ApplyFadeIn() {
    if (time > 35) return;
    // Example: at progress 20, step 5 of 7 is applied to the colour.
    color->SetCalcColor(static_cast<int>(time - 15), 7);
    if (time <= HighwayGeometry::kVisibleProgress) SetAlpha(0);
}

void TItem::Draw() {
    if (!pos || time > HighwayGeometry::kEndProgress) return;
    // Once a caught item passes the catch point it is no longer drawn, while its points still
    // float.
    if (PickUpStarted != 0 && time > HighwayGeometry::kCatchProgress) return;
    SetScale(scale, scale);
    SetBlend(ALPHABLEND);
    ApplyFadeIn();
    if (Image) DrawImage(Image, pos->x, pos->y, 0);
    SetBlend(ALPHABLEND);
    if (AnimImage) AnimImage->Draw(static_cast<int>(pos->x), static_cast<int>(pos->y));
    SetScale(1, 1);
    SetColor(255, 255, 255);
    SetAlpha(1);
}

void TItem::DrawLine_() {
    const float x = LineX(LineNum);
    // Each line is drawn over the whole highway, from progress 0 to its end, as two edges at ± the
    // half width.
    const float far = -LineY(0), near = -LineY(HighwayGeometry::kEndProgress);
    const float farZ = HighwayGeometry::kDepthOffset;
    const float nearZ = HighwayGeometry::kEndProgress + HighwayGeometry::kDepthOffset;
    for (float edge : {-HighwayGeometry::kLineHalfWidth, HighwayGeometry::kLineHalfWidth}) {
        const VectorPtr a = to2d(x + edge, far, farZ);
        const VectorPtr b = to2d(x + edge, near, nearZ);
        DrawLine(a->x, a->y, b->x, b->y);
    }
}

int TItem::PickUp() {
    // A second PickUp returns 0 and adds no light, so only the first catch counts.
    if (PickUpStarted != 0) return 0;
    if (owner) owner->GryphLightNoteAlpha += 1;
    if (FastScalePulse) {
        FastScalePulse->dist = 1.1f;
        FastScalePulse->curve = 2;
    }
    PickUpStarted = 1;
    return 1;
}

void TItem::CountPoints() {
    if (CurrentLevelStat) CurrentLevelStat->Notes += Points;
}

void TItem::PickUpEnd() {
    if (PickUpEnded != 0) return;
    PickUpEnded = 1;
    const VectorPtr p = CatchPos();
    // Checked before the multiplier: a 100-point item stays small even after ×4 makes it 400.
    const int small = Points == 100 ? 1 : 0;
    if (owner) Points *= owner->GetPointsMult();
    CountPoints();
    if (owner) owner->FloatPoints(Points, p, small);
}

void TItem::Remove() {}

void TItem::SetPrevious(const ItemPtr& item) { Prev = item; }

void TItem::AddOwnerEmitter(const EmitterPtr& emitter) {
    if (owner && emitter) owner->Emitters.push_back(emitter);
}
