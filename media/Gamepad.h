#pragma once

// Game controllers. Pads are opened as they are plugged in and let go when
// pulled out, at any moment, through PollEvents. Their buttons reach the game
// as the keys a keyboard player presses for the same thing, so every menu,
// dialog and the highway answer a pad without knowing it is there:
//   d-pad                 arrow keys (move the focus; step the catcher a line)
//   south button (A)      Enter (press the focused button; click on the highway)
//   east button (B)       Escape (back out of a dialog or screen)
//   Start                 P (pause and resume a level)
//   shoulders             Page Up, Page Down (a list's pages)
//   north button (Y)      F3 (the next order of a list)
//   west button (X)       F4 (on to the next initial of a list)
// The left stick is read as a position instead (PadStickX). While the game
// window is in the background (AppSuspended) pads are ignored, as the keys are.

// The buttons tests press on a virtual pad.
enum class PadButton { South, East, Start, Back, DpadUp, DpadDown, DpadLeft, DpadRight, LeftShoulder, RightShoulder, North, West };

// Pads open now.
int PadCount();
// The left stick's sideways position on any open pad, −1 (left) … 1 (right);
// the pad pushed furthest wins. 0 inside the dead zone every stick has at rest.
float PadStickX();

// ---- Driving pads from tests -------------------------------------------------
// A pad made by SDL itself, with every button and axis of a common controller;
// it is plugged in (announced to PollEvents like a real one) and returns its
// handle, or -1 when the system has no controller support.
int AttachVirtualPad();
// Pulls the pad out, as a player unplugging it.
void DetachVirtualPad(int pad);
// Button and stick changes reach the game at the next PollEvents.
void SetVirtualPadButton(int pad, PadButton button, bool down);
// x in −1 … 1.
void SetVirtualPadStickX(int pad, float x);
