#include "screens/ScreenHooks.h"

#include "game/LevelHooks.h"
#include "progress/TLevelComplete.h"
#include "game/GameGlobals.h"
#include "game/TGame.h"
#include "screens/TFreePlay.h"
#include "screens/TGameOver.h"
#include "screens/TInGameMenu.h"
#include "screens/TMainMenu.h"
#include "screens/TStoryMenu.h"

namespace {
// A player's own song was started from the free play: its way out leads there.
bool FromFreePlay() { return Game && Game->LevelInfo && Game->LevelInfo->IsOwnSong() && FreePlay; }
}  // namespace

void InstallScreenHooks() {
    LevelHooks hooks = InstalledLevelHooks();
    hooks.OpenInGameMenu = [] { OpenInGameMenu(); };
    hooks.ShowMainMenu = [] {
        if (FromFreePlay()) ReturnToFreePlay();
        else if (MainMenu) MainMenu->Show();
    };
    SetLevelHooks(std::move(hooks));

    ResultsExits exits;
    exits.ShowStoryMap = [] {
        if (FromFreePlay()) ReturnToFreePlay();
        else if (StoryMenu) StoryMenu->SetHided(0);
    };
    exits.OpenGameOver = [] { OpenGameOver(); };
    SetResultsExits(std::move(exits));
}
