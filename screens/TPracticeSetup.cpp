/*
 * The practice setup window, where the player picks a stretch of a song's sections and the speeds,
 * then starts a practice. Choose reads the chart and the first band track, and derives the song
 * length, sections and note density. Keep restores an earlier plan, each setter clamps or steps
 * its value and then refreshes the labels through ShowAll, and Plan builds the PracticePlan the
 * game receives. OpenPracticeSetup is the entry point: on failure it shows a message box and
 * returns null. openSetup tracks the window that is in the manager. StartPractice closes the
 * window before starting, and reopens it with the same plan if the game refuses.
 */
#include "screens/TPracticeSetup.h"

#include <algorithm>
#include <cmath>

#include "content/ResourceCatalogue.h"
#include "core/TextHelpers.h"
#include "game/GameGlobals.h"
#include "game/PlayTrace.h"
#include "game/TGame.h"
#include "game/TGryph.h"
#include "game/TMidiFile.h"
#include "gui/TDialogHelper.h"
#include "gui/TMessageBox.h"
#include "gui/TWidgetmanager.h"
#include "media/Audio.h"
#include "media/Graphics.h"
#include "media/Input.h"
#include "media/System.h"
#include "screens/MenuPanel.h"
#include "screens/ScreenText.h"
#include "screens/TFreePlay.h"
#include "screens/TStoryMenu.h"

namespace {
// Ids in the screen text table; every use goes through Or, so an empty entry falls back to the
// English text given beside it.
constexpr int TEXT_OK = 30, TEXT_FROM = 176, TEXT_TO = 177, TEXT_STRETCH = 178, TEXT_SPEED = 179,
              TEXT_SPEED_UP = 180, TEXT_ON = 181, TEXT_OFF = 182, TEXT_TOP = 183, TEXT_LEVEL = 185,
              TEXT_CANNOT = 189;

constexpr int kScreenW = 800, kScreenH = 600;

// Set when the window is added to the manager, and cleared by Close only if it is still this
// window.
TPracticeSetup* openSetup = nullptr;

std::string Or(const std::string& text, const char* fallback) { return text.empty() ? fallback : text; }

// For example, 1.25 gives "125".
std::string Percent(float speed) { return std::to_string(std::lround(speed * 100)); }

// The song's chart as the highway would play it, and its first band
// track's length; false with the reason naming the file.
bool ReadSong(const TLevelInfo& level, TMidiFile& midi, int32_t& trackMs, std::string& problem) {
    // An empty logger keeps the reader's messages out of the log.
    midi.Log = [](const std::string&) {};
    SongSource source = TGryph::StorySource(level.song, level.complexity);
    // An own song replaces the story source, and a failure there fills problem.
    if (level.IsOwnSong() && !TGame::OwnSongSource(level, source, problem)) return false;
    if (!TGryph::ReadChart(source, midi, problem)) return false;
    // The track's length is taken from the first band file, with the folder prefixed.
    const std::string track = source.Folder + source.BandFiles.front();
    const SoundPtr sound = LoadSound(track, 0);
    if (!sound || sound->Rate() <= 0) {
        problem = track + " cannot be read as sound";
        return false;
    }
    // Frames times 1000 over the rate: 441000 frames at 44100 gives 10000 ms, capped at INT32_MAX.
    trackMs = static_cast<int32_t>(std::min<int64_t>(sound->Frames() * 1000 / sound->Rate(), INT32_MAX));
    return true;
}
}  // namespace

std::string StoryLevelTitle(int id) {
    const LevelInfoPtr level = GetLevelById(id);
    // An unknown id gives an empty name, but the title still carries the id.
    std::string name = level ? level->song : "";
    // "neon_lagoon" is shown "Neon Lagoon".
    bool start = true;
    for (char& c : name) {
        if (c == '_') c = ' ';
        if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // A letter is capitalised only at the start or after a space (underscores have become
        // spaces by then), so "2nd_wind" stays "2nd Wind".
        start = c == ' ';
    }
    // Id first, then name, e.g. "Level 3: Neon Lagoon".
    return Filled(Or(ScreenText(TEXT_LEVEL), "Level %s: %s"), {std::to_string(id), name});
}

TPracticeSetup::TPracticeSetup() {
    id = "window_practice";
    Modal = 0;
}

// Fields are assigned only after ReadSong succeeds, so a failed Choose leaves the earlier song and
// stretch in place; StepLevel relies on this. Speeds are not touched.
bool TPracticeSetup::Choose(const LevelInfoPtr& level, const std::string& title) {
    Problem.clear();
    if (!level) {
        Problem = "the song is not known";
        return false;
    }
    TMidiFile midi;
    int32_t trackMs = 0;
    if (!ReadSong(*level, midi, trackMs, Problem)) return false;
    level_ = level;
    title_ = title;
    songMs_ = PracticeStretch::SongLength(midi.notes, trackMs);
    sections_ = PracticeStretch::Sections(midi.Sections, songMs_);
    density_ = PracticeStretch::Density(midi.notes, songMs_, 96);
    first_ = 0;
    // The whole song is chosen, and 0 when there are no sections, which ShowAll then skips.
    last_ = std::max(0, static_cast<int>(sections_.size()) - 1);
    ShowAll();
    return true;
}

void TPracticeSetup::Keep(const PracticePlan& plan) {
    // The last section starting at or before the stretch's start, and the
    // first one reaching its end.
    int first = 0;
    // With sections 0–10000, 10000–25000 and 25000–40000, a plan of 12000–30000 gives first 1 and
    // last 2; SetStretch clamps both afterwards.
    for (size_t i = 0; i < sections_.size(); ++i)
        if (sections_[i].startMs <= plan.startMs) first = static_cast<int>(i);
    const auto reaching = std::find_if(sections_.begin(), sections_.end(), [&plan](const PracticeSection& s) {
        return s.endMs >= plan.endMs && s.startMs < plan.endMs;
    });
    const int last = static_cast<int>(reaching == sections_.end() ? sections_.size() - 1
                                                                   : static_cast<size_t>(reaching - sections_.begin()));
    // Speeds pass through Stepped with no step, as every setter here does.
    speed_ = PracticePlan::Stepped(plan.speed, 0);
    top_ = PracticePlan::Stepped(plan.topSpeed, 0);
    speedUp_ = plan.speedUp;
    SetStretch(first, last);
}

PracticePlan TPracticeSetup::Plan() const {
    PracticePlan plan;
    if (!sections_.empty()) {
        plan.startMs = sections_[static_cast<size_t>(first_)].startMs;
        plan.endMs = sections_[static_cast<size_t>(last_)].endMs;
    }
    plan.speed = speed_;
    // The top speed is never below the start speed, as ShowAll also shows it.
    plan.topSpeed = std::max(top_, speed_);
    plan.speedUp = speedUp_;
    plan.title = title_;
    return plan;
}

void TPracticeSetup::SetStretch(int first, int last) {
    const int most = std::max(0, static_cast<int>(sections_.size()) - 1);
    // With 3 sections, SetStretch(-1, 5) gives first 0 and last 2; last never falls below first.
    first_ = std::clamp(first, 0, most);
    last_ = std::clamp(last, first_, most);
    ShowAll();
}

void TPracticeSetup::SetSpeed(float speed) {
    speed_ = PracticePlan::Stepped(speed, 0);
    ShowAll();
}

void TPracticeSetup::SetTopSpeed(float speed) {
    top_ = PracticePlan::Stepped(speed, 0);
    ShowAll();
}

void TPracticeSetup::SetSpeedUp(bool on) {
    speedUp_ = on;
    ShowAll();
}

bool TPracticeSetup::StepLevel(int by) {
    if (!level_ || level_->IsOwnSong()) return false;
    // The highest level reached, kept within 1 and the list size. At level 4 with 4 reached, +1
    // refuses.
    const int reached = std::clamp(TStoryMenu::CurrentLevel(), 1, std::max<int>(1, LevelInfoList.size()));
    const int next = level_->id + by;
    if (next < 1 || next > reached) return false;
    const LevelInfoPtr level = GetLevelById(next);
    // On success the new song's whole length is chosen, while the speeds carry over.
    if (!level || !Choose(level, StoryLevelTitle(next))) return false;
    return true;
}

void TPracticeSetup::AddedToManager() {
    LoadStatics(*this, "");
    for (const auto& [name, buttonId] :
         {std::pair{"start", Button_START_ID}, std::pair{"back", Button_BACK_ID},
          std::pair{"level_less", Button_LEVEL_LESS_ID}, std::pair{"level_more", Button_LEVEL_MORE_ID},
          std::pair{"from_less", Button_FROM_LESS_ID}, std::pair{"from_more", Button_FROM_MORE_ID},
          std::pair{"to_less", Button_TO_LESS_ID}, std::pair{"to_more", Button_TO_MORE_ID},
          std::pair{"speed_less", Button_SPEED_LESS_ID}, std::pair{"speed_more", Button_SPEED_MORE_ID},
          std::pair{"top_less", Button_TOP_LESS_ID}, std::pair{"top_more", Button_TOP_MORE_ID},
          std::pair{"speedup_less", Button_SPEEDUP_LESS_ID}, std::pair{"speedup_more", Button_SPEEDUP_MORE_ID}}) {
        // A name the layout lacks gives a null button, which is skipped.
        ButtonPtr b = LoadButton(*this, name, buttonId, 1);
        // Only a story level has other levels to step to.
        if (b && level_ && level_->IsOwnSong() && (buttonId == Button_LEVEL_LESS_ID || buttonId == Button_LEVEL_MORE_ID))
            b->SetHided(1);
    }
    // The panel starts as the whole window, and these stay unless LoadArea sets others.
    panelX_ = 0, panelY_ = 0, panelW_ = _width, panelH_ = _height;
    LoadArea(*this, "panel", panelX_, panelY_, panelW_, panelH_);
    LoadArea(*this, "strip", stripX_, stripY_, stripW_, stripH_);
    TDialog::AddedToManager();
    ShowAll();
    openSetup = this;
}

void TPracticeSetup::Fill(const char* labelId, const std::string& text) { FillLabel(*this, labelId, text); }

void TPracticeSetup::ShowAll() {
    // With no sections, the labels keep whatever they held.
    if (sections_.empty()) return;
    const PracticeSection& from = sections_[static_cast<size_t>(first_)];
    const PracticeSection& to = sections_[static_cast<size_t>(last_)];
    Fill("song", title_);
    Fill("from", Filled(Or(ScreenText(TEXT_FROM), "From: %s"), {from.name}));
    Fill("to", Filled(Or(ScreenText(TEXT_TO), "To: %s"), {to.name}));
    // Shows the length together with its start and end, e.g. 12000 to 40000 is a length of 28000
    // ms.
    Fill("stretch", Filled(Or(ScreenText(TEXT_STRETCH), "Stretch: %s   (%s to %s)"),
                           {MinutesAndSeconds(to.endMs - from.startMs), MinutesAndSeconds(from.startMs),
                            MinutesAndSeconds(to.endMs)}));
    Fill("speed", Filled(Or(ScreenText(TEXT_SPEED), "Speed: %s %"), {Percent(speed_)}));
    Fill("top", Filled(Or(ScreenText(TEXT_TOP), "Up to: %s %"), {Percent(std::max(top_, speed_))}));
    Fill("speedup", Filled(Or(ScreenText(TEXT_SPEED_UP), "Speed up 5 % after a clean repeat: %s"),
                           {speedUp_ ? Or(ScreenText(TEXT_ON), "on") : Or(ScreenText(TEXT_OFF), "off")}));
}

float TPracticeSetup::StripX(int32_t ms) const {
    // Linear in ms: with stripX_ 100, stripW_ 600 and a song of 120000 ms, 30000 ms maps to 250. A
    // zero length counts as 1.
    return static_cast<float>(stripX_) + static_cast<float>(stripW_) * static_cast<float>(ms) /
                                             static_cast<float>(std::max(songMs_, 1));
}

int TPracticeSetup::SectionAt(float x) const {
    // The inverse of StripX, clamped to the strip: x 250 gives 30000 ms, and the result is the
    // first section ending after that.
    const float at = (x - static_cast<float>(stripX_)) / static_cast<float>(std::max(stripW_, 1));
    const auto ms = static_cast<int32_t>(std::clamp(at, 0.0f, 1.0f) * static_cast<float>(songMs_));
    for (size_t i = 0; i < sections_.size(); ++i)
        if (ms < sections_[i].endMs) return static_cast<int>(i);
    return std::max(0, static_cast<int>(sections_.size()) - 1);
}

void TPracticeSetup::Draw() {
    DrawMenuPanel(*this, panelX_, panelY_, panelW_, panelH_);
    // Back at the screen's corner for the strip drawn over the panel.
    SetOrigin(_x, _y);
    SetColor(0, 0, 0);
    // The strip: the song's note density, the chosen stretch lit, the
    // sections' borders, and the two marks the player drags.
    SetAlpha(0.6f);
    DrawRect(static_cast<float>(stripX_), static_cast<float>(stripY_), static_cast<float>(stripW_),
             static_cast<float>(stripH_));
    if (!sections_.empty()) {
        const float x0 = StripX(sections_[static_cast<size_t>(first_)].startMs);
        const float x1 = StripX(sections_[static_cast<size_t>(last_)].endMs);
        SetColor(90, 160, 200);
        SetAlpha(0.45f);
        DrawRect(x0, static_cast<float>(stripY_), x1 - x0, static_cast<float>(stripH_));
        // The tallest bar fills the strip less 8 px: with density {2, 4} and stripH_ 40, the bars
        // are 16 and 32 tall.
        const int most = std::max(1, *std::max_element(density_.begin(), density_.end()));
        // Bars split the strip evenly, with 1 px of gap on each side.
        const float bar = static_cast<float>(stripW_) / static_cast<float>(std::max<size_t>(density_.size(), 1));
        SetColor(255, 214, 110);
        SetAlpha(0.9f);
        for (size_t i = 0; i < density_.size(); ++i) {
            const float h = static_cast<float>(stripH_ - 8) * static_cast<float>(density_[i]) / static_cast<float>(most);
            DrawRect(static_cast<float>(stripX_) + bar * static_cast<float>(i) + 1,
                     static_cast<float>(stripY_ + stripH_ - 4) - h, std::max(bar - 2, 1.0f), h);
        }
        SetColor(255, 255, 255);
        SetAlpha(0.35f);
        for (const PracticeSection& s : sections_)
            DrawRect(StripX(s.startMs), static_cast<float>(stripY_), 1, static_cast<float>(stripH_));
        SetColor(255, 90, 60);
        SetAlpha(1);
        // Marks are 4 px wide, centred on the stretch's edges, and reach 6 px beyond the strip.
        DrawRect(x0 - 2, static_cast<float>(stripY_ - 6), 4, static_cast<float>(stripH_ + 12));
        DrawRect(x1 - 2, static_cast<float>(stripY_ - 6), 4, static_cast<float>(stripH_ + 12));
    }
    SetAlpha(1);
    SetColor(255, 255, 255);
}

void TPracticeSetup::Update(float /*dt*/) {
    if (KeyHitCount(KEY_ESCAPE) != 0) {
        GoBack();
        return;
    }
    // The marks follow the mouse along the strip, a section at a time.
    const float mx = VirtualMouseX() - _x, my = VirtualMouseY() - _y;
    // dragging_ is -1 for no mark, 0 for the start mark and 1 for the end mark. A grab needs a
    // fresh click within 8 px of the strip, takes the nearer mark, and a tie goes to the start.
    if (MouseDown(1) == 0) dragging_ = -1;
    else if (dragging_ < 0 && MouseHitCount(1) != 0 && !sections_.empty() && my >= static_cast<float>(stripY_ - 8) &&
             my <= static_cast<float>(stripY_ + stripH_ + 8) && mx >= static_cast<float>(stripX_ - 8) &&
             mx <= static_cast<float>(stripX_ + stripW_ + 8)) {
        const float x0 = StripX(sections_[static_cast<size_t>(first_)].startMs);
        const float x1 = StripX(sections_[static_cast<size_t>(last_)].endMs);
        dragging_ = std::fabs(mx - x0) <= std::fabs(mx - x1) ? 0 : 1;
    }
    if (dragging_ < 0) return;
    const int at = SectionAt(mx);
    // Dragging the start past the end pushes the end along, and the other way round: with first 1
    // and last 2, dragging the start to 3 gives 3–3.
    if (dragging_ == 0 && at != first_) SetStretch(at, std::max(at, last_));
    if (dragging_ == 1 && at != last_) SetStretch(std::min(first_, at), at);
}

void TPracticeSetup::DePress(int buttonId) {
    switch (buttonId) {
        case Button_START_ID: StartPractice(); break;
        case Button_BACK_ID: GoBack(); break;
        case Button_LEVEL_LESS_ID: StepLevel(-1); break;
        case Button_LEVEL_MORE_ID: StepLevel(1); break;
        case Button_FROM_LESS_ID: SetStretch(first_ - 1, last_); break;
        // These keep last no lower than first, e.g. with first 2 and last 2, "from more" gives
        // 3–3.
        case Button_FROM_MORE_ID: SetStretch(first_ + 1, std::max(first_ + 1, last_)); break;
        case Button_TO_LESS_ID: SetStretch(std::min(first_, last_ - 1), last_ - 1); break;
        case Button_TO_MORE_ID: SetStretch(first_, last_ + 1); break;
        case Button_SPEED_LESS_ID: SetSpeed(PracticePlan::Stepped(speed_, -1)); break;
        case Button_SPEED_MORE_ID: SetSpeed(PracticePlan::Stepped(speed_, 1)); break;
        // The steps start from the value shown, max(top_, speed_), so a press moves what the
        // player sees.
        case Button_TOP_LESS_ID: SetTopSpeed(PracticePlan::Stepped(std::max(top_, speed_), -1)); break;
        case Button_TOP_MORE_ID: SetTopSpeed(PracticePlan::Stepped(std::max(top_, speed_), 1)); break;
        case Button_SPEEDUP_LESS_ID:
        // Both buttons simply toggle.
        case Button_SPEEDUP_MORE_ID: SetSpeedUp(!speedUp_); break;
        default: break;
    }
}

void TPracticeSetup::Close() {
    if (openSetup == this) openSetup = nullptr;
    if (const auto self = weak_from_this().lock(); self && WidgetManager) WidgetManager->RemoveWidget(self);
}

void TPracticeSetup::GoBack() {
    // Read before Close removes the window from the manager, so nothing of the window is used
    // after it.
    const bool own = level_ && level_->IsOwnSong();
    Close();
    if (own) ReturnToFreePlay();
    else if (StoryMenu) StoryMenu->SetHided(0);
}

int TPracticeSetup::StartPractice() {
    if (!Game || !level_ || sections_.empty()) return -1;
    // Copied before Close for the same reason as in GoBack.
    const LevelInfoPtr level = level_;
    const std::string title = title_;
    const PracticePlan plan = Plan();
    Close();
    TracePlay("practice setup start " + std::to_string(plan.startMs) + "-" + std::to_string(plan.endMs) + " at " +
              Percent(plan.speed) + "%");
    // 0 from the game means the practice started.
    if (Game->StartPractice(level, plan) == 0) return 0;
    // The game has told the player why; back to the setup they came from.
    OpenPracticeSetup(level, title, &plan);
    return -1;
}

// Null when no setup window is open.
TPracticeSetup* OpenPractice() { return openSetup; }

std::shared_ptr<TPracticeSetup> OpenPracticeSetup(const LevelInfoPtr& level, const std::string& title,
                                                  const PracticePlan* keep) {
    auto setup = std::make_shared<TPracticeSetup>();
    if (!setup->Choose(level, title)) {
        const std::string text = Filled(Or(ScreenText(TEXT_CANNOT), "This song cannot be practised: %s"),
                                        {setup->Problem});
        PrintLine(text);
        // No owner and one button: just the reason, and OK.
        OpenMessageBox(nullptr, text, 1, Or(ScreenText(TEXT_OK), "OK"), "");
        return nullptr;
    }
    // Keep runs after Choose because it matches the plan against the new song's sections.
    if (keep) setup->Keep(*keep);
    LoadWindow(setup);
    // Resized after LoadWindow to cover the whole screen.
    setup->Resize(0, 0, kScreenW, kScreenH);
    TracePlay("practice setup " + std::to_string(setup->Sections().size()) + " sections");
    return setup;
}
