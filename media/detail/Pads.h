#pragma once
// Shared between the media layer's own modules only; never included outside media/.
#include <SDL2/SDL.h>

namespace media_detail {
// Starts SDL's controller support on the first call (pads already plugged in
// are then announced like new ones); a system without it is asked once only.
void OpenPadSupport();
// Takes the controller events (plug, unplug, buttons); false for any other.
bool HandlePadEvent(const SDL_Event& e);
// A pad's button as the key it stands for (Input.cpp keeps the key state).
void PadKey(int virtualKey, bool down);
}  // namespace media_detail
