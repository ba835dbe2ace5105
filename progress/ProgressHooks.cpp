/*
 * Connects the progress side to the game. InstallProgressHooks registers receivers for gameplay
 * events and fills a LevelHooks with callbacks, which SetLevelHooks then takes over. The two
 * recording functions are handed over as two of those callbacks. Both work on CurrentUser and save
 * the profiles through SaveUserList; the own-song one also loads, updates and saves the song
 * scores file.
 */
#include "progress/ProgressHooks.h"

#include <memory>
#include <string>

#include "game/GameplayEvents.h"
#include "game/LevelHooks.h"
#include "progress/ProgressGlobals.h"
#include "progress/SongScores.h"
#include "progress/THintWindow.h"
#include "progress/TLevelComplete.h"
#include "progress/TPrizeWidget.h"
#include "progress/TPrizesControl.h"
#include "progress/UserFile.h"

void RecordLevelResult(int levelId, int32_t points, TLevelStat& stat) {
    if (!CurrentUser || !CurrentUser->GameData) return;
    TGameData& data = *CurrentUser->GameData;
    data.SetLevelStars(levelId, stat.StarsForLevel);
    // Only playing the furthest level moves progress on. With CurrentLevel 2, finishing level 3
    // sets it to 4, while replaying level 1 leaves it at 2.
    if (levelId >= data.CurrentLevel) data.CurrentLevel = levelId + 1;
    if (data.SetHiScore(levelId, points) != 0) stat.IsHiScore = 1;
    SaveUserList();
}

void RecordOwnSongResult(const TLevelInfo& song, int32_t points, TLevelStat& stat) {
    if (!CurrentUser) return;
    // Prizes won in the song sit in the profile: keep them now, as a story
    // level does, so quitting before the next story level cannot lose them.
    // The song's result itself goes to its own file, never to the story.
    SaveUserList();
    const std::string name = SongScores::KeyOf(song.OwnFolder);
    SongScores scores;
    LoadSongScores(scores);
    // The song's complexity is counted from 1 here and difficulties from 0, so complexity 1 to 4
    // becomes 0 to 3. Any other complexity is refused by Record, and nothing is marked or saved.
    if (!scores.Record(CurrentUser->name, name, song.complexity - 1, {points, stat.Accuracy, stat.StarsForLevel}))
        return;
    stat.IsHiScore = 1;
    SaveSongScores(scores);
}

void InstallProgressHooks() {
    SetGameplayEventReceiver(EventTarget::Prizes, [](const std::string& name) { TPrizesControl::SendEvent(name); });
    SetGameplayEventReceiver(EventTarget::Hints, [](const std::string& name) {
        if (ActiveHintWindow) ActiveHintWindow->SendEvent(name);
    });
    LevelHooks hooks;
    hooks.CreateHintWindow = [] { return std::make_shared<THintWindow>(); };
    hooks.LevelStarting = [] {
        TPrizesControl::CreatePrizes();
        if (ActiveHintWindow) ActiveHintWindow->Reset();
    };
    hooks.RecordResult = RecordLevelResult;
    hooks.RecordOwnSongResult = RecordOwnSongResult;
    hooks.ShowResults = [](const LevelStatPtr& stat, int levelId) {
        // The last flag is 1 only for level number LevelCount, the final one.
        OpenLevelComplete(stat, levelId == LevelCount ? 1 : 0);
    };
    hooks.LevelStopped = [] { TPrizeWidget::RemoveAll(); };
    SetLevelHooks(std::move(hooks));
}
