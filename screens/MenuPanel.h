#pragma once
#include "gui/TDialog.h"

// The look of the full-screen menus that are a panel over the landscape (the
// free play, the practice setup): the menu's landscape, dimmed, and the
// game's frame around the panel at (`x`, `y`) of `dialog`, `width` ×
// `height`. Leaves the drawing origin at the panel's corner. Draws only.
void DrawMenuPanel(const TDialog& dialog, int x, int y, int width, int height);
