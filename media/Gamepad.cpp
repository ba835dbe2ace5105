/*
 * Turns SDL game-controller events into key presses through PadKey, and reads the left stick's
 * horizontal position by polling rather than from events. OpenPadSupport must run before events
 * arrive; HandlePadEvent then keeps `pads` in step with plugged and unplugged controllers, keyed
 * by SDL's instance ID. Virtual pads, made for tests, are SDL joysticks held in `virtualPads`
 * under handles counted up from 1. Their setters change the values SDL later reports, so they take
 * the same path as real input.
 */
#include "media/Gamepad.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "media/Input.h"
#include "media/detail/Pads.h"
#include "media/detail/SdlWindow.h"

namespace {

// A worn stick rests a little off its centre; a quarter of its travel
// ignores that without making a deliberate push feel late.
constexpr float kDeadZone = 0.25f;

// NotAsked until OpenPadSupport first runs; after that the state is never asked for again, so a
// failed start stays Missing.
enum class Support { NotAsked, Open, Missing };
Support support = Support::NotAsked;

struct OpenPad {
    // SDL's instance ID, which stays the same while device indices shift.
    SDL_JoystickID id;
    SDL_GameController* controller;
};
std::vector<OpenPad> pads;

// Test pads: handle → SDL's joystick for setting its values.
std::map<int, SDL_Joystick*> virtualPads;
// Handles are never reused, so a detached pad's handle finds nothing afterwards.
int nextVirtualPad = 1;

// Buttons with no key here give 0, which HandlePadEvent skips; the Back button is one of them.
int KeyOfButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KEY_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KEY_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KEY_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KEY_RIGHT;
        case SDL_CONTROLLER_BUTTON_A: return KEY_ENTER;
        case SDL_CONTROLLER_BUTTON_B: return KEY_ESCAPE;
        case SDL_CONTROLLER_BUTTON_START: return KEY_P;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KEY_PAGE_UP;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KEY_PAGE_DOWN;
        case SDL_CONTROLLER_BUTTON_Y: return KEY_F3;
        case SDL_CONTROLLER_BUTTON_X: return KEY_F4;
        default: return 0;
    }
}

SDL_GameControllerButton SdlButtonOf(PadButton button) {
    switch (button) {
        case PadButton::South: return SDL_CONTROLLER_BUTTON_A;
        case PadButton::East: return SDL_CONTROLLER_BUTTON_B;
        case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
        case PadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
        case PadButton::DpadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadButton::DpadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadButton::DpadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case PadButton::DpadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        case PadButton::LeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case PadButton::RightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
        case PadButton::North: return SDL_CONTROLLER_BUTTON_Y;
        case PadButton::West: return SDL_CONTROLLER_BUTTON_X;
    }
    // Reached only for a value outside the listed enumerators.
    return SDL_CONTROLLER_BUTTON_INVALID;
}

void PlugIn(int deviceIndex) {
    // A device SDL cannot open as a controller is left out of `pads`.
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL announces a pad plugged in before its support started twice.
    for (const OpenPad& p : pads)
        if (p.id == id) {
            SDL_GameControllerClose(controller);
            return;
        }
    pads.push_back({id, controller});
}

void PullOut(SDL_JoystickID id) {
    // An ID that is not open (for example, a controller that failed to open) is ignored.
    auto it = std::find_if(pads.begin(), pads.end(), [id](const OpenPad& p) { return p.id == id; });
    if (it == pads.end()) return;
    SDL_GameControllerClose(it->controller);
    pads.erase(it);
}

// The device index SDL gives the joystick now (indices shift as pads come and go).
int DeviceIndexOf(SDL_Joystick* joystick) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    // Gives -1 when SDL no longer lists the joystick.
    return -1;
}

SDL_Joystick* VirtualPad(int pad) {
    auto it = virtualPads.find(pad);
    return it == virtualPads.end() ? nullptr : it->second;
}

}  // namespace

namespace media_detail {

void OpenPadSupport() {
    if (support != Support::NotAsked) return;
    // The game pauses itself when its window goes to the background, so the
    // pad need not be silenced by SDL then; without this a window that never
    // gets the keyboard (a bare X server, a kiosk) would ignore every pad.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    support = EnsureSdl(SDL_INIT_GAMECONTROLLER) ? Support::Open : Support::Missing;
}

// Returns true for every controller event so the caller stops there, and false for all others.
bool HandlePadEvent(const SDL_Event& e) {
    switch (e.type) {
        // For an added device SDL passes a device index; for a removed one it passes an instance
        // ID, which is what PullOut matches.
        case SDL_CONTROLLERDEVICEADDED: PlugIn(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: PullOut(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const int key = KeyOfButton(e.cbutton.button)) PadKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        // Taken but not acted on, because PadStickX reads the axis itself.
        case SDL_CONTROLLERAXISMOTION: return true;
        default: return false;
    }
}

}  // namespace media_detail

int PadCount() { return static_cast<int>(pads.size()); }

float PadStickX() {
    float strongest = 0;
    for (const OpenPad& p : pads) {
        const float x =
            std::clamp(SDL_GameControllerGetAxis(p.controller, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f, -1.0f, 1.0f);
        // The pad pushed farthest wins, and a tie keeps the earlier pad; pads at 0.2 and -0.6 give
        // -0.6.
        if (std::fabs(x) > std::fabs(strongest)) strongest = x;
    }
    // The dead zone is applied to the winner only: a lone 0.2 gives 0, while 0.3 stays 0.3.
    return std::fabs(strongest) < kDeadZone ? 0.0f : strongest;
}

int AttachVirtualPad() {
    media_detail::OpenPadSupport();
    if (support != Support::Open) return -1;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Turns on every button and axis SDL defines for a controller, so any PadButton can be set.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Totem Riff test pad";
    const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex < 0) return -1;
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) {
        // Detaches the device again so that no joystick is left that nobody holds.
        SDL_JoystickDetachVirtual(deviceIndex);
        return -1;
    }
    const int pad = nextVirtualPad++;
    virtualPads[pad] = joystick;
    return pad;
}

void DetachVirtualPad(int pad) {
    SDL_Joystick* joystick = VirtualPad(pad);
    if (!joystick) return;
    // Looked up before the close, because finding the index needs the open joystick's instance ID.
    const int deviceIndex = DeviceIndexOf(joystick);
    SDL_JoystickClose(joystick);
    virtualPads.erase(pad);
    if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
}

void SetVirtualPadButton(int pad, PadButton button, bool down) {
    if (SDL_Joystick* joystick = VirtualPad(pad))
        SDL_JoystickSetVirtualButton(joystick, SdlButtonOf(button), down ? SDL_PRESSED : SDL_RELEASED);
}

void SetVirtualPadStickX(int pad, float x) {
    if (SDL_Joystick* joystick = VirtualPad(pad))
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX,
                                   static_cast<Sint16>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f)));
}
