/*
 * A dialog that measures how late the player hears the game's clicks and lets them adjust the
 * audio and video offsets. Start begins a run, and Update then collects mouse and space presses
 * each frame. PlayDueBeats plays the count-in and measured clicks and records when the measured
 * ones sounded, then calls Finish half a beat after the last. Finish turns the pairs into a
 * proposed audio offset through Proposal. AudioMs and VideoMs are working copies of the saved
 * offsets. Only OK writes them back and saves the timing, and Cancel or Escape leaves the saved
 * offsets as they were.
 */
#include "progress/TCalibration.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/ResourceCatalogue.h"
#include "content/TextTable.h"
#include "core/TGraphicsState.h"
#include "core/TVisuals.h"
#include "game/GameGlobals.h"
#include "gui/TDialogHelper.h"
#include "gui/TWidgetmanager.h"
#include "media/Clock.h"
#include "media/Graphics.h"
#include "media/Input.h"
#include "progress/TimingFile.h"

namespace {

constexpr int kTextIdle = 121, kTextListening = 125, kTextTooFew = 126, kTextMeasured = 127;

// An id past the text table yields empty text rather than failing.
std::string Text(int id) { return id >= 0 && id < static_cast<int>(TextTable.size()) ? TextTable[id] : ""; }

// Only the first "%s" is replaced; text without one comes back unchanged.
std::string Filled(std::string text, const std::string& value) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

TCalibration::TCalibration() { id = "window_calibration"; }

// Each click is matched to its nearest recorded beat, and the signed difference is kept as how
// late it was. The count-in beats are never recorded, so count-in clicks only count when they fall
// within half a beat of the first measured beat.
bool TCalibration::Proposal(const std::vector<int32_t>& beats, const std::vector<int32_t>& clicks, int& proposalMs) {
    std::vector<int32_t> late;
    for (const int32_t click : clicks) {
        int32_t best = 0;
        bool found = false;
        for (const int32_t beat : beats)
            if (!found || std::abs(click - beat) < std::abs(best)) best = click - beat, found = true;
        // Half a beat off is as near the next beat as this one: no telling.
        if (found && std::abs(best) < BEAT_MS / 2) late.push_back(best);
    }
    if (static_cast<int>(late.size()) < MIN_CLICKS) return false;
    std::sort(late.begin(), late.end());
    const size_t mid = late.size() / 2;
    // The median, so a few stray clicks do not pull the result. For {5, 12, 30} it is 12; for
    // {-10, 20, 30, 40} it is (20 + 30) / 2 = 25.
    const double median = late.size() % 2 != 0 ? late[mid] : (late[mid - 1] + late[mid]) / 2.0;
    // The median is rounded to whole milliseconds and then held within ±MAX_OFFSET_MS, the same
    // range Nudge keeps.
    proposalMs = std::clamp(static_cast<int>(std::lround(median)), -MAX_OFFSET_MS, MAX_OFFSET_MS);
    return true;
}

void TCalibration::AddedToManager() {
    LoadStatics(*this, "");
    // Buttons that LoadButton returns null for are simply not kept, so SetButtonsEnabled only
    // touches those found.
    for (const auto& [name, buttonId] : {std::pair{"ok", Button_OK_ID}, std::pair{"cancel", Button_CANCEL_ID},
                                         std::pair{"start", Button_START_ID},
                                         std::pair{"audio_less", Button_AUDIO_LESS_ID},
                                         std::pair{"audio_more", Button_AUDIO_MORE_ID},
                                         std::pair{"video_less", Button_VIDEO_LESS_ID},
                                         std::pair{"video_more", Button_VIDEO_MORE_ID}})
        if (ButtonPtr b = LoadButton(*this, name, buttonId, 1)) buttons_.push_back(b);
    for (const WidgetPtr& child : Widgets) {
        auto label = std::dynamic_pointer_cast<TLabel>(child);
        if (!label) continue;
        if (label->id == "status") status_ = label;
        else if (label->id == "audio") audio_ = label;
        else if (label->id == "video") video_ = label;
    }
    TDialog::AddedToManager();
    ClearKeys();
    // The dialog edits copies; the saved offsets change only on OK.
    AudioMs = AudioOffsetMs;
    VideoMs = VideoOffsetMs;
    ShowValues();
    SetStatus(kTextIdle);
    TVisuals::ClearVisuals();
}

void TCalibration::RemovedFromManager() {
    // The menus' song rests while the clicks play; never leave it resting.
    if (measuring_ && MenuMusic) MenuMusic->SetPaused(0);
    measuring_ = false;
    TDialog::RemovedFromManager();
    TVisuals::ClearVisuals();
    ClearKeys();
}

void TCalibration::OnShow() { PlayGameSound(SOUND_MENU_DIALOGOPEN); }

void TCalibration::Start() {
    measuring_ = true;
    beats_.clear();
    clicks_.clear();
    // Clears everything from any earlier run, so a second run never mixes with the first.
    nextBeat_ = 0;
    // The first beat one beat from now, so the player hears it coming.
    startMs_ = ClockMs() + BEAT_MS;
    if (MenuMusic) MenuMusic->SetPaused(1);
    SetButtonsEnabled(0);
    SetStatus(kTextListening);
}

void TCalibration::PlayDueBeats(int32_t now) {
    constexpr int kAllBeats = COUNT_IN_BEATS + MEASURED_BEATS;
    // A loop rather than a test: after a long frame several due beats are played at once, each one
    // stamped with the same `now`.
    while (nextBeat_ < kAllBeats && now >= startMs_ + nextBeat_ * BEAT_MS) {
        PlayGameSound(SOUND_GRYPH_CLICK);
        flash_ = 1;
        // The time it was played, not the time it was due: a late frame
        // starts the click late, and the player follows what they hear.
        if (nextBeat_ >= COUNT_IN_BEATS) beats_.push_back(now);
        ++nextBeat_;
    }
    // Clicks for the last beat may come up to half a beat after it.
    if (nextBeat_ == kAllBeats && now >= startMs_ + (kAllBeats - 1) * BEAT_MS + BEAT_MS / 2) Finish();
}

void TCalibration::Finish() {
    measuring_ = false;
    finishedMs_ = ClockMs();
    if (MenuMusic) MenuMusic->SetPaused(0);
    SetButtonsEnabled(1);
    int proposal = 0;
    if (!Proposal(beats_, clicks_, proposal)) {
        SetStatus(kTextTooFew);
        return;
    }
    AudioMs = proposal;
    ShowValues();
    SetStatus(kTextMeasured, std::to_string(proposal));
}

void TCalibration::Update(float dt) {
    // The flash is set to 1 by each click and falls back linearly to 0 over time.
    flash_ = std::max(0.0f, flash_ - dt * 17.0f / 250.0f);
    if (measuring_) {
        const int32_t now = ClockMs();
        // Only clicks after the first beat is due count; one before is the
        // player still letting go of "start".
        const int presses = MouseHitCount(1) + KeyHitCount(KEY_SPACE);
        // The window opens half a beat before the first beat, which is the earliest a click could
        // still be nearest to it.
        if (now >= startMs_ - BEAT_MS / 2)
            for (int i = 0; i < presses; ++i) clicks_.push_back(now);
        PlayDueBeats(now);
    } else if (KeyHitCount(KEY_ENTER) != 0) {
        DePress(Button_OK_ID);
    } else if (KeyHitCount(KEY_ESCAPE) != 0) {
        DePress(Button_CANCEL_ID);
    }
    TVisuals::UpdateVisuals(dt);
}

void TCalibration::Draw() {
    TDialog::Draw();
    if (IMAGE_RESULT_STAR) {
        PushDrawState();
        // As the flash goes from 0 to 1, the star's scale goes from 1.4 to 2.2 and its alpha from
        // 0.35 to 1.
        const float pulse = 1.4f + 0.8f * flash_;
        SetScale(pulse, pulse);
        SetAlpha(0.35f + 0.65f * flash_);
        // The dialog draws in its own coordinates; the star grows about its
        // middle, which stays at (width / 2, 150).
        const float w = static_cast<float>(IMAGE_RESULT_STAR->width), h = static_cast<float>(IMAGE_RESULT_STAR->height);
        const float hx = static_cast<float>(IMAGE_RESULT_STAR->handle_x), hy = static_cast<float>(IMAGE_RESULT_STAR->handle_y);
        DrawImage(IMAGE_RESULT_STAR, static_cast<float>(_width) / 2 - (w / 2 - hx) * pulse, 150 - (h / 2 - hy) * pulse);
        PopDrawState();
    }
    TVisuals::DrawVisuals();
}

void TCalibration::Nudge(int& value, int by) {
    // Held within ±MAX_OFFSET_MS, so repeated presses stop at the edge instead of going beyond it.
    value = std::clamp(value + by, -MAX_OFFSET_MS, MAX_OFFSET_MS);
    ShowValues();
}

void TCalibration::DePress(int buttonId) {
    // Every button and key is ignored while a run is measuring, and the buttons are disabled then
    // as well.
    if (measuring_) return;
    switch (buttonId) {
        case Button_START_ID:
            // The pointer rests on "start" while the player clicks along; a
            // click meant for the last beat is no new run.
            if (!finishedMs_ || ClockMs() - *finishedMs_ >= BEAT_MS) Start();
            break;
        case Button_AUDIO_LESS_ID: Nudge(AudioMs, -NUDGE_MS); break;
        case Button_AUDIO_MORE_ID: Nudge(AudioMs, NUDGE_MS); break;
        case Button_VIDEO_LESS_ID: Nudge(VideoMs, -NUDGE_MS); break;
        case Button_VIDEO_MORE_ID: Nudge(VideoMs, NUDGE_MS); break;
        case Button_OK_ID:
            // The only place the working copies reach the saved offsets and the timing file.
            AudioOffsetMs = AudioMs;
            VideoOffsetMs = VideoMs;
            SaveTiming();
            Close();
            break;
        case Button_CANCEL_ID: Close(); break;
        default: break;
    }
}

void TCalibration::ShowValues() {
    // The label's own loaded text is the pattern, with its "%s" taking the value each time, so the
    // pattern is never lost.
    if (audio_) audio_->SetTextCentred(Filled(audio_->XMLText, std::to_string(AudioMs)));
    if (video_) video_->SetTextCentred(Filled(video_->XMLText, std::to_string(VideoMs)));
}

void TCalibration::SetStatus(int textId, const std::string& value) {
    if (status_) status_->SetTextCentred(Filled(Text(textId), value));
}


void TCalibration::SetButtonsEnabled(int flag) {
    for (const ButtonPtr& b : buttons_) b->SetEnable(flag);
}

void TCalibration::Close() {
    // weak_from_this only gives an owner when the dialog is held by a shared_ptr; otherwise, or
    // without a widget manager, Close does nothing.
    if (const auto self = weak_from_this().lock(); self && WidgetManager) WidgetManager->RemoveWidget(self);
}

std::shared_ptr<TCalibration> OpenCalibration() {
    // Made as a shared_ptr so that weak_from_this in Close can find its owner.
    auto dialog = std::make_shared<TCalibration>();
    LoadWindow(dialog);
    return dialog;
}
