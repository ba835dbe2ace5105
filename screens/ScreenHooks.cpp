#include "screens/ScreenHooks.h"

#include "game/LevelHooks.h"
#include "gui/TMessageBox.h"
#include "media/System.h"
#include "screens/ScreenText.h"
#include "progress/TLevelComplete.h"
#include "game/GameGlobals.h"
#include "game/TGame.h"
#include "screens/TFreePlay.h"
#include "screens/TGameOver.h"
#include "screens/TInGameMenu.h"
#include "screens/TMainMenu.h"
#include "screens/TStoryMenu.h"

namespace {
constexpr int TEXT_OK = 30, TEXT_SONG_CANNOT_START = 146, TEXT_LEVEL_CANNOT_START = 147;

// A player's own song was started from the free play: its way out leads there.
bool FromFreePlay() { return Game && Game->LevelInfo && Game->LevelInfo->IsOwnSong() && FreePlay; }

// `text` with its "%s" replaced by `value`; a table without the line gives
// the value alone.
std::string FilledOrAlone(const std::string& text, const std::string& value) {
    const size_t at = text.find("%s");
    if (at == std::string::npos) return value;
    return text.substr(0, at) + value + text.substr(at + 2);
}

void TellCannotStart(const std::string& reason) {
    const bool own = Game && Game->LevelInfo && Game->LevelInfo->IsOwnSong();
    const std::string text =
        FilledOrAlone(ScreenText(own ? TEXT_SONG_CANNOT_START : TEXT_LEVEL_CANNOT_START), reason);
    // A level asked for at launch ends the program before any screen shows:
    // only the system's own box can still be seen.
    if (StartMode == START_MODE_GAME && !own) {
        Notify(text, false);
        return;
    }
    PrintLine(text);
    const std::string ok = ScreenText(TEXT_OK);
    OpenMessageBox(nullptr, text, 1, ok.empty() ? "OK" : ok, "");
}
}  // namespace

void InstallScreenHooks() {
    LevelHooks hooks = InstalledLevelHooks();
    hooks.OpenInGameMenu = [] { OpenInGameMenu(); };
    hooks.CannotStart = TellCannotStart;
    hooks.ShowMainMenu = [] {
        if (FromFreePlay()) ReturnToFreePlay();
        // A story level's practice was chosen on the map.
        else if (Game && Game->PractiseStarted && StoryMenu) StoryMenu->SetHided(0);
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
