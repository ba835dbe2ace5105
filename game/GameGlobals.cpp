/*
 * Defines the level and audio globals with their starting values, pauses the menu song while the
 * app is suspended, and starts sound effects at SoundVolume.
 */
#include "game/GameGlobals.h"
#include "game/TBat.h"
#include "media/Input.h"

int StartMode = 0;
float LevelSpeed = 1.0f;
float HighwayClock = 0;
bool HighwayOwnClock = false;
int AudioOffsetMs = 0;
int VideoOffsetMs = 0;
LevelStatPtr CurrentLevelStat;
std::shared_ptr<TBat> Bat;
float SoundVolume = 0.5f;
ChannelPtr MenuMusic;

void MenuMusicFollowsFocus() {
    if (!MenuMusic) return;
    const bool suspended = AppSuspended() != 0;
    // Each branch acts only when the state differs, so calling every frame sends no repeated pause
    // or resume.
    if (suspended && MenuMusic->Playing() != 0) MenuMusic->SetPaused(1);
    if (!suspended && MenuMusic->Playing() == 0) MenuMusic->SetPaused(0);
}

ChannelPtr PlayGameSound(const SoundPtr& sound, const ChannelPtr& channel) {
    ChannelPtr played = PlaySound(sound, channel);
    if (played) played->SetVolume(SoundVolume);
    return played;
}
