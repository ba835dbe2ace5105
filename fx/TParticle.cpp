/*
 * Moves and draws one particle of an emitter's pool, each with an optional child emitter that
 * travels with it. TEmitter calls Reset on a pooled slot before filling it and StartChild when the
 * effect names a child. It then calls Update each tick and Draw each frame, and DropChild when it
 * restarts. The child emitter is owned through childStore and reused across Reset and restart,
 * while Child is non-null only while that emitter is active.
 */
#include "fx/TParticle.h"

#include <cmath>
#include <utility>

#include "core/MathHelpers.h"
#include "core/TGraphicsState.h"
#include "fx/TEmitter.h"
#include "media/Clock.h"
#include "media/Graphics.h"

// The sprite drawn under glowing particles; while it is null the glow is skipped, but its alpha
// still fades.
ImagePtr GlowImage;

namespace {
inline float SinDeg(float d) { return std::sin(d * kDegToRad); }
inline float CosDeg(float d) { return std::cos(d * kDegToRad); }
}  // namespace

TParticle::TParticle() : TimeStart(ClockMs()) {}
TParticle::~TParticle() = default;
TParticle::TParticle(TParticle&&) noexcept = default;
TParticle& TParticle::operator=(TParticle&&) noexcept = default;

void TParticle::Reset() {
    // The child emitter and the salute string are moved out so that assigning a fresh particle
    // keeps their storage. The string is then cleared, so its text does not carry over.
    std::unique_ptr<TEmitter> keep = std::move(childStore);
    std::string keepSalute = std::move(SaluteEmitter);
    *this = TParticle();
    childStore = std::move(keep);
    SaluteEmitter = std::move(keepSalute);
    SaluteEmitter.clear();
}

TEmitter* TParticle::StartChild(float cx, float cy, const EffectPtr& effect) {
    if (!childStore) childStore = std::make_unique<TEmitter>();
    childStore->Restart(cx, cy, effect, 0);
    Child = childStore.get();
    return Child;
}

void TParticle::DropChild() {
    if (Child) Child->Restart(0, 0, nullptr, 0);  // lets go of the effect; storage stays
    Child = nullptr;
}

void TParticle::Update(float dt, int now) {
    if (Trajectory == TEmitter::SINUSOID) {
        const float amplitude = SinDeg(static_cast<float>(TrajectoryAngle)) * 30.0f;
        _x = SinDeg(Dir - 90.0f) * amplitude;
        _y = CosDeg(Dir - 90.0f) * amplitude;
        TrajectoryAngle = static_cast<int>(TrajectoryAngle + 5.0f * dt);
        if (TrajectoryAngle > 360) TrajectoryAngle = 0;
    }
    x += SpeedX * dt;
    y += SpeedY * dt;
    // Sine and cosine of Dir are cached and recomputed only when Dir changes. Written as !(==), a
    // NaN on either side also forces a recompute.
    if (!(Dir == dirOf_)) {
        dirSin_ = SinDeg(Dir);
        dirCos_ = CosDeg(Dir);
        dirOf_ = Dir;
    }
    const float dirX = dirSin_ * Speed * dt;
    const float dirY = dirCos_ * Speed * dt;
    x += dirX;
    y += dirY;
    angle += angleSpeed * dt;
    if (angle >= 360) angle -= 360;
    if (angle <= -360) angle += 360;
    SpeedX += GravitationX * dt;
    SpeedY += GravitationY * dt;

    const int e = now - TimeStart;
    // Scale moves by e/(Lifetime+e) of the way from StartScale to EndScale: with Lifetime 1000, at
    // e = 1000 it is halfway. The zero check covers Lifetime + e == 0.
    const float denom = static_cast<float>(Lifetime) + static_cast<float>(e);
    Scale = denom != 0 ? StartScale + (EndScale - StartScale) * static_cast<float>(e) / denom : StartScale;

    if (Child) {
        // The child is shifted by the same step the particle just took, so its spawn point follows
        // the particle.
        Child->x += SpeedX * dt;
        Child->y += SpeedY * dt;
        Child->x += dirX;
        Child->y += dirY;
        Child->_x = _x;
        Child->_y = _y;
        Child->Update(dt);
        // Once the child has stopped generating and has no particles left, it is released and
        // Child is nulled.
        if (Child->ParticleCount() == 0 && Child->GenerationStop) DropChild();
    }
}

void TParticle::Draw(int now) {
    if (!Hidden) {
        // The glow starts 180 ms after birth and loses 0.001 alpha on every draw.
        if (Glowing && now > TimeStart + 180) {
            if (GlowImage) {
                SetColor(255, 255, 255);
                SetScale(3, 3);
                SetAlpha(GlowingAlpha);
                DrawSprite(GlowImage, x + _x, y + _y, 0);
            }
            GlowingAlpha -= 0.001f;
        }
        const float sx = ScaleX * Scale, sy = ScaleY * Scale;
        SetScale(sx, sy);
        Color.SetCalcColor(now - TimeStart, Lifetime);
        // The frame steps once per AnimSpeed ms; a step out of range goes back to frame 0.
        if (Animated && Image && now >= updTime + AnimSpeed) {
            if (AnimDir) --Frame; else ++Frame;
            if (Frame < 0 || Frame >= Image->FrameCount()) Frame = 0;
            updTime = now;
        }
        const int frame = Animated ? Frame : 0;
        if (Shadow && Image) {
            PushDrawState();
            ApplyColor(ShadowColor);
            SetBlend(ALPHABLEND);
            SetAlpha(0.2f);
            SetRotation(angle);
            SetScale(sx, sy);
            DrawSprite(Image, x + ShadowOffcet + _x, y + ShadowOffcet + _y, frame);
            PopDrawState();
        }
        if (Image) {
            SetRotation(angle);
            DrawSprite(Image, x + _x, y + _y, frame);
            SetRotation(0);
        }
    }
    // A child is still drawn when the particle is Hidden, since the emitter hides an expired
    // particle whose child is still alive.
    if (Child) Child->Draw();
}
