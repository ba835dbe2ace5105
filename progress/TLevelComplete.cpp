/*
 * Shows the results after a level. OpenLevelComplete builds the window, starts Count with the
 * level's stats and fills the labels once. Each frame, Update hands the dialog to Count.Step and
 * refills the labels from Count.LabelValue. Draw then adds the high-score marker and three stars
 * as Count reports them. A full-screen effects layer plays the counter emitters that Burst places
 * at a label's text. Each button first removes the dialog, then leads to the map, a replay or the
 * next level.
 */
#include "progress/TLevelComplete.h"

#include <algorithm>

#include "content/ResourceCatalogue.h"
#include "core/QuitRequest.h"
#include "core/TGraphicsState.h"
#include "fx/TEmitter.h"
#include "game/GameGlobals.h"
#include "game/TGame.h"
#include "gui/TDialogHelper.h"
#include "gui/TLabel.h"
#include "gui/TWidgetmanager.h"
#include "media/Input.h"
#include "media/Graphics.h"

namespace {
// Empty until SetResultsExits is called, so LeaveToStoryMap and the last level's "next" test each
// callback before calling it.
ResultsExits exits;

// The three stars of the level, in the dialog's pixels.
constexpr float kStarPos[3][2] = {{197, 408}, {240, 405}, {283, 410}};
constexpr float kHiScoreX = 343, kHiScoreY = 351;

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement containing `what` is not
    // expanded again: replacing "%s" with "a%sb" in "%s" gives "a%sb" and stops.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Back to the story map, or, while there is none, out of the program.
void LeaveToStoryMap() {
    if (Game) Game->StopGame(0);
    if (exits.ShowStoryMap) exits.ShowStoryMap();
    else RequestQuit(0);
}
}  // namespace

void SetResultsExits(ResultsExits e) { exits = std::move(e); }

// ---- TLevelCompleteEffects ----------------------------------------------------

TLevelCompleteEffects::TLevelCompleteEffects() { MouseSensetive = 0; }

void TLevelCompleteEffects::Update(float dt) {
    // The loop runs over a copy, so changes to Emitters during an update cannot disturb it.
    // Emitters whose Death is set are removed only after every one has been stepped.
    const auto current = Emitters;
    for (const auto& e : current) e->Update(dt);
    std::erase_if(Emitters, [](const EmitterPtr& e) { return e->Death != 0; });
}

void TLevelCompleteEffects::Draw() {
    for (const auto& e : Emitters) e->Draw();
}

void TLevelCompleteEffects::AddPointsEffect(const VectorPtr& pos) {
    Emitters.push_back(TEmitter::Create(pos->x, pos->y, EFFECT_COUNTER, 0));
}

// ---- TLevelComplete -------------------------------------------------------------

TLevelComplete::TLevelComplete() { id = "window_levelcomplete"; }

void TLevelComplete::AddedToManager() {
    LoadStatics(*this, "");
    LoadButton(*this, "menu", Button_MENU_ID, 1);
    LoadButton(*this, "replay", Button_REPLAY_ID, 1);
    LoadButton(*this, "next", Button_NEXT_ID, 1);
    // The layer spans the whole 800 × 600 screen. It is set to (0, 0) after being added to the
    // manager, and it is also listed in Widgets.
    EffectsLayer = std::make_shared<TLevelCompleteEffects>();
    EffectsLayer->Resize(0, 0, 800, 600);
    if (WidgetManager) WidgetManager->AddWidget(EffectsLayer);
    EffectsLayer->x = 0;
    EffectsLayer->y = 0;
    Widgets.push_back(EffectsLayer);
    Count.StartPrizeRow();
    TDialog::AddedToManager();
}

void TLevelComplete::OnShow() { PlayGameSound(SOUND_MENU_DIALOGOPEN); }

void TLevelComplete::Update(float /*dt*/) {
    // Escape (a pad's east button) backs out as "menu" does.
    if (KeyHitCount(KEY_ESCAPE) != 0) {
        DePress(Button_MENU_ID);
        return;
    }
    // Count advances before the labels are rebuilt, so the text shows this frame's values.
    Count.Step(*this);
    UpdateLabels();
}

void TLevelComplete::Draw() {
    TDialog::Draw();
    if (Count.HiScoreMarkerShown()) DrawImage(IMAGE_RESULT_HISCORE, kHiScoreX, kHiScoreY, 0);
    for (int n = 1; n <= 3; ++n) {
        const ImagePtr& star = Count.StarLit(n) ? IMAGE_RESULT_STAR : IMAGE_RESULT_STAR_EMPTHY;
        DrawImage(star, kStarPos[n - 1][0], kStarPos[n - 1][1], 0);
    }
}

void TLevelComplete::DePress(int buttonId) {
    // Whatever comes next may open another dialog; this one is gone first.
    const auto self = weak_from_this().lock();
    if (WidgetManager && self) WidgetManager->RemoveWidget(self);
    switch (buttonId) {
        case Button_MENU_ID:
            LeaveToStoryMap();
            break;
        case Button_REPLAY_ID:
            if (Game) Game->ReplayGame();
            break;
        case Button_NEXT_ID:
            // A FinalLevel of 0 means more levels follow. Any other value ends the story here: the
            // game-over screen if one is installed, otherwise the map.
            if (Count.FinalLevel == 0) {
                if (Game) Game->StartNextLevel();
            } else if (exits.OpenGameOver) {
                exits.OpenGameOver();
            } else {
                // The journey's end belongs to the screens, which install it
                // at start-up; without them (this layer's own tests) the last
                // level leads back as "menu" does.
                LeaveToStoryMap();
            }
            break;
        default:
            break;
    }
}

void TLevelComplete::AddNextPrize() {
    // _x and _y are the dialog's position, truncated to whole pixels. The achievement sound plays
    // only when Count reports that it placed a prize.
    if (Count.PlaceNextPrize(static_cast<int>(_x), static_cast<int>(_y))) PlayGameSound(SOUND_RESULT_ACHIVEMENT);
}

void TLevelComplete::UpdateLabels() {
    for (const WidgetPtr& child : Widgets) {
        auto* label = dynamic_cast<TLabel*>(child.get());
        std::string value;
        // Only labels Count has a value for are touched. Each is rebuilt from XMLText, so its "%s"
        // is still there for the next frame's value.
        if (!label || !Count.LabelValue(label->id, value)) continue;
        label->text = ReplaceAll(label->XMLText, "%s", value);
    }
}

VectorPtr TLevelComplete::GetLabelPos(const std::string& labelId) {
    for (const WidgetPtr& child : Widgets) {
        auto* label = dynamic_cast<TLabel*>(child.get());
        if (!label || label->id != labelId) continue;
        PushDrawState();
        if (label->Font) SetFont(label->Font);
        // Relative to the dialog: the label's left edge plus its text width less one "X". With the
        // label at 400, the dialog at 100, text width 60 and "X" width 10, x comes to 350. The
        // font change is undone by PopDrawState.
        const float x = (label->_x - _x) + static_cast<float>(TextWidth(label->text) - TextWidth("X"));
        const float y = (label->_y - _y) + static_cast<float>(TextHeight("30000") / 2);
        PopDrawState();
        return MakeVector(x, y);
    }
    return nullptr;
}

void TLevelComplete::Ding() { PlayGameSound(SOUND_BONUSEAT); }

void TLevelComplete::Burst(const std::string& labelId) {
    if (const VectorPtr pos = GetLabelPos(labelId); pos && EffectsLayer) EffectsLayer->AddPointsEffect(pos);
}

std::shared_ptr<TLevelComplete> OpenLevelComplete(const LevelStatPtr& stat, int finalLevel) {
    auto dialog = std::make_shared<TLevelComplete>();
    LoadWindow(dialog);
    // Without stats, a default TLevelStat is counted instead, so the dialog still opens.
    TLevelStat none;
    dialog->Count.Start(stat ? *stat : none, finalLevel);
    dialog->UpdateLabels();
    return dialog;
}
