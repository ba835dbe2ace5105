/*
 * Runs the play screen for one level at a time. The constructor registers the instance in the
 * global Game pointer, and AddedToManager creates the highway, melody row, score counter, practice
 * panel and the optional hint strip. StartLevel loads the level's skin when it changes, then its
 * chart and tracks through Load, and reports any failure through CannotStart or AbandonStart.
 * Update turns escape, P and the other menu input into pause, resume or the installed in-game
 * menu. LevelComplete turns the end of the song into stars, a recorded result and the results
 * screen. Every outside reaction goes through an InstalledLevelHooks() entry, and each is used
 * only when it is set.
 */
#include "game/TGame.h"

#include "gui/TWidgetmanager.h"
#include "content/ResourceCatalogue.h"
#include "content/TResManager.h"
#include "core/GameClock.h"
#include "core/QuitRequest.h"
#include "game/GameGlobals.h"
#include "game/LevelHooks.h"
#include "game/PlayTrace.h"
#include "game/SongLibrary.h"
#include "game/TFloatPoints.h"
#include "game/TGryph.h"
#include "game/TLevelStat.h"
#include "game/TNoteLineWidget.h"
#include "game/TPointsWindow.h"
#include "game/TPracticePanel.h"
#include "game/GameplayEvents.h"
#include "media/Input.h"
#include "media/System.h"

TGame* Game = nullptr;
std::string CurrentSkin;

TGame::TGame() { Game = this; }

TGame::~TGame() {
    // Cleared only while it still points here, so destroying an older instance never unsets a
    // newer one.
    if (Game == this) Game = nullptr;
}

// The rectangles are fixed screen positions on an 800×600 layout; the hint strip exists only when
// the hook is installed and returns a widget.
void TGame::AddedToManager() {
    Gryph = std::make_shared<TGryph>();
    Gryph->Resize(0, 0, 800, 600);
    WidgetManager->AddWidget(Gryph);
    NoteLineWidget = std::make_shared<TNoteLineWidget>();
    NoteLineWidget->Resize(261, 178, 278, 45);
    WidgetManager->AddWidget(NoteLineWidget);
    PointsWindow = std::make_shared<TPointsWindow>();
    PointsWindow->Resize(600, 20, 200, 40);
    WidgetManager->AddWidget(PointsWindow);
    PracticePanel = std::make_shared<TPracticePanel>();
    PracticePanel->Resize(8, 8, 300, 84);
    WidgetManager->AddWidget(PracticePanel);
    if (const auto& create = InstalledLevelHooks().CreateHintWindow) HintWindow = create();
    if (HintWindow) {
        HintWindow->Resize(370, 71, 430, 42);
        WidgetManager->AddWidget(HintWindow);
    }
}

void TGame::SetHided(int hide) {
    // The menus' song plays exactly while the play screen is hidden.
    if (MenuMusic) MenuMusic->SetPaused(hide == 0 ? 1 : 0);
    if (NoteLineWidget) NoteLineWidget->SetHided(hide);
    if (Gryph) Gryph->SetHided(hide);
    if (PointsWindow) PointsWindow->SetHided(hide);
    // Shown is 0: the hint strip shows only outside practice and the practice panel only in
    // practice.
    if (HintWindow) HintWindow->SetHided(hide != 0 || PractiseStarted ? 1 : 0);
    if (PracticePanel) PracticePanel->SetHided(hide != 0 || !PractiseStarted ? 1 : 0);
    TWidget::SetHided(hide);
}

void TGame::Update(float /*dt*/) {
    // In START_MODE_GAME, escape held down ends the program before any pause handling.
    if (KeyDown(KEY_ESCAPE) != 0 && StartMode == START_MODE_GAME) {
        RequestQuit(0);
        return;
    }
    const auto& openMenu = InstalledLevelHooks().OpenInGameMenu;
    if (MouseHitCount(2) != 0 || KeyHitCount(KEY_ESCAPE) != 0 || KeyHitCount(KEY_P) != 0) {
        // A finished level ignores pause input, so the results are never resumed into play.
        if (LevelEnded != 0) return;
        if (openMenu) openMenu();
        else if (GamePaused != 0) ResumeGame();
        else PauseGame();
        return;
    }
    // While the app is suspended, this fires only when the game is unpaused; with the menu hook
    // installed it opens the menu instead of pausing directly.
    if (AppSuspended() != 0 && GamePaused == 0) {
        if (openMenu) openMenu();
        else PauseGame();
    }
}

int TGame::AbandonStart() {
    RequestQuit(1);
    SetHided(1);
    return -1;
}

int TGame::CannotStart(const std::string& problem) {
    StartProblem = problem;
    SetHided(1);
    // Without the hook, the player is told through a plain notice.
    if (const auto& tell = InstalledLevelHooks().CannotStart) tell(problem);
    else Notify("The level cannot be played: " + problem, false);
    return -1;
}

int TGame::StartLevel(int replay) {
    StartProblem.clear();
    // Copied before anything else so every SetHided call below already knows whether this start is
    // a practice.
    PractiseStarted = practiceAsked_;
    if (!LevelInfo) return CannotStart("it is not in the level table");
    // Said while the level loads, and only then.
    ResManager->LoadingLine = LevelInfo->OwnLoadingPhrase;
    // Its destructor clears the loading line on every return path, early failures included.
    const struct ClearLine {
        ~ClearLine() { ResManager->LoadingLine.clear(); }
    } clearLine;
    const std::string skin = LevelInfo->Skin;
    if (skin.empty()) {
        Notify("Skin is not set for the this level: " + std::to_string(LevelInfo->id), false);
        return AbandonStart();
    }
    if (skin != CurrentSkin) {
        PrintLine("Unload " + CurrentSkin);
        PrintLine("Load " + skin);
        // The new skin's positions are read before the old scope is unloaded, so a failure here
        // leaves the current skin loaded.
        if (Gryph->LoadGlazPos(skin) != 0) return AbandonStart();
        ResManager->UnLoadScope(CurrentSkin);
        ResManager->ResetLoadingPanel();
        ResManager->LoadingPanelAddScope(skin);
        ResManager->LoadingMax = ResManager->LoadingMax * 4;
        ResManager->LoadScope(skin);
        // A skin picture that is missing ends the program, and so does the
        // window closed during the loading, which then stops short: don't
        // start playing for the one frame that is left.
        if (QuitRequested()) return AbandonStart();
        FetchSkinGroup();
        // Recorded only after a complete load, so a failed load is attempted again on the next
        // start.
        CurrentSkin = skin;
    }
    // A speed of zero or less falls back to 1.
    LevelSpeed = LevelInfo->speed > 0 ? LevelInfo->speed : 1.0f;
    LevelEnded = 0;
    SetHided(0);
    ResManager->ShowLoading(25);
    // Practice earns nothing: the prizes and hints hear none of its events.
    HoldGameplayEvents(practiceAsked_);
    // The prizes are armed and the hints reset before the chart loads.
    if (const auto& starting = InstalledLevelHooks().LevelStarting; starting && !practiceAsked_) starting();
    if (Load(replay) != 0) {
        // Nothing is playing; leave the player where they were.
        StopGame(0);
        // StopGame(0) hides the screen, then CannotStart passes on the reason Gryph's load left in
        // LoadProblem.
        return CannotStart(Gryph->LoadProblem);
    }
    if (practiceAsked_) Gryph->BeginPractice(LastPractice);
    if (PointsWindow) PointsWindow->Points = 0;
    Points = 0;
    GamePaused = 0;
    TracePlay("level " + std::to_string(LevelInfo->id) + " playing");
    return 0;
}

int TGame::StartPractice(const LevelInfoPtr& level, const PracticePlan& plan) {
    LevelInfo = level;
    LastPractice = plan;
    // The flag is raised only for this one StartLevel call; PractiseStarted keeps the answer
    // afterwards.
    practiceAsked_ = true;
    const int started = StartLevel(0);
    practiceAsked_ = false;
    return started;
}

int TGame::Load(int replay) {
    if (!LevelInfo->IsOwnSong()) return Gryph->Load(LevelInfo->song, LevelInfo->complexity, replay);
    SongSource source;
    // On failure OwnSongSource has already written the reason into LoadProblem, which StartLevel
    // reports.
    if (!OwnSongSource(*LevelInfo, source, Gryph->LoadProblem)) return -1;
    return Gryph->LoadFrom(source, replay);
}

bool TGame::OwnSongSource(const TLevelInfo& song, SongSource& source, std::string& problem) {
    source.Folder = song.OwnFolder;
    // Guarantees a trailing '/' so file names can be appended; an empty folder becomes "/".
    if (source.Folder.empty() || source.Folder.back() != '/') source.Folder += '/';
    source.Shift = song.OwnShift;
    source.PlayersChart = true;
    source.DelayMs = song.OwnDelayMs;
    // Asked again at the start, as the list asked it: the folder may have
    // changed since the list was read.
    const SongTracks tracks = SongLibrary::ChooseTracks(source.Folder);
    if (tracks.BandFiles.empty()) {
        problem = song.OwnFolder + " has " + tracks.Problem;
        return false;
    }
    source.BandFiles = tracks.BandFiles;
    source.LeadFile = tracks.LeadFile;
    return true;
}

void TGame::PauseGame() {
    GamePaused = 1;
    // The clock is stored truncated to whole units: 1234.7 is kept as 1234.
    PauseStartTime = static_cast<int32_t>(GameClock);
    Gryph->Pause();
    TracePlay("paused");
}

void TGame::ResumeGame() {
    GamePaused = 0;
    // The clock is set back to its value at the pause, so paused time is not counted in the song.
    GameClock = static_cast<float>(PauseStartTime);
    Gryph->Resume();
    TracePlay("resumed");
}

void TGame::StopGame(int keepShown) {
    if (NoteLineWidget) NoteLineWidget->StopGame();
    if (Gryph) Gryph->StopGame();
    TFloatPoints::RemoveAll();
    if (const auto& stopped = InstalledLevelHooks().LevelStopped) stopped();
    GamePaused = 0;
    // A non-zero keepShown leaves the screen visible, which StartNextLevel uses to go straight
    // into the next level.
    if (keepShown == 0) SetHided(1);
}

void TGame::ReplayGame() {
    StopGame(0);
    if (StartLevel(1) != 0) ShowWhereLevelsAreChosen();
}

void TGame::ShowWhereLevelsAreChosen() {
    // The results that led here are gone: back to where levels are chosen.
    if (const auto& show = InstalledLevelHooks().ShowMainMenu) show();
}

void TGame::StartNextLevel() {
    // A player's own song is no step of the story: after it comes no level.
    if (LevelInfo && LevelInfo->IsOwnSong()) {
        ExitToMainMenu();
        return;
    }
    StopGame(1);
    // When id + 1 is not in the table, LevelInfo becomes null and StartLevel refuses it, which
    // leads back to the menu.
    LevelInfo = LevelInfo ? GetLevelById(LevelInfo->id + 1) : nullptr;
    if (StartLevel(0) != 0) ShowWhereLevelsAreChosen();
}

void TGame::ExitToMainMenu() {
    StopGame(0);
    if (const auto& show = InstalledLevelHooks().ShowMainMenu) show();
}

// Without a highway, no gold rush (0) and a multiplier of 1.
int TGame::GoldRush() { return Gryph ? Gryph->GoldRush() : 0; }

int TGame::GetPointsMult() { return Gryph ? Gryph->GetPointsMult() : 1; }

int TGame::OwnSongStars(int accuracy) {
    if (accuracy >= 95) return 3;
    if (accuracy >= 80) return 2;
    // 95 gives 3, 80 gives 2, 51 gives 1, and 50 gives 0.
    return accuracy > 50 ? 1 : 0;
}

// Stars, then the profile (stars, unlocked level, high score) and its save,
// then the pause, then the results: the results show what the profile kept.
void TGame::LevelComplete() {
    const LevelStatPtr s = CurrentLevelStat;
    if (s && LevelInfo) {
        // A chart without notes has nothing to be accurate about.
        s->Accuracy = s->NotesAll > 0
                          ? static_cast<int32_t>(static_cast<double>(s->NotesCount) / s->NotesAll * 100.0)
                          : 0;
        // Computed in 64 bits so multiplying by 200 cannot overflow. With 100 notes caught at
        // complexity 2, base is 200, so more than 20000 points gives two stars and more than 40000
        // gives three.
        const int64_t base = static_cast<int64_t>(s->NotesCount) * LevelInfo->complexity;
        if (s->Accuracy > 50) s->StarsForLevel = 1;
        if (Points > base * 100) s->StarsForLevel = 2;
        // The point thresholds are tested after the accuracy check, so enough points give 2 or 3
        // stars even at 50% accuracy or less.
        if (Points > base * 200) s->StarsForLevel = 3;
        // A player's own song replaces whatever the thresholds gave.
        if (LevelInfo->IsOwnSong()) s->StarsForLevel = OwnSongStars(s->Accuracy);
        if (LevelInfo->IsOwnSong()) {
            if (const auto& record = InstalledLevelHooks().RecordOwnSongResult) record(*LevelInfo, Points, *s);
        } else if (const auto& record = InstalledLevelHooks().RecordResult) {
            record(LevelInfo->id, Points, *s);
        }
        const std::string what =
            LevelInfo->IsOwnSong() ? "Song " + LevelInfo->OwnFolder : "Level " + std::to_string(LevelInfo->id);
        PrintLine(what + " complete: " + std::to_string(Points) +
                  " points, accuracy " + std::to_string(s->Accuracy) + ", stars " +
                  std::to_string(s->StarsForLevel));
    }
    PauseGame();
    // Set after the pause, so Update's pause keys no longer act until the next StartLevel clears
    // it.
    LevelEnded = 1;
    // Counted even when no level stat exists and no results are shown.
    CompletedLevels += 1;
    const auto& show = InstalledLevelHooks().ShowResults;
    if (s && LevelInfo && show) show(s, LevelInfo->id);
}
