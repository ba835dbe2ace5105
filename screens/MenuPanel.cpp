#include "screens/MenuPanel.h"

#include "content/ResourceCatalogue.h"
#include "gui/DialogFrame.h"
#include "media/Graphics.h"

void DrawMenuPanel(const TDialog& dialog, int x, int y, int width, int height) {
    constexpr float kScreenW = 800, kScreenH = 600;
    DrawImage(IMAGE_MENU_BACK, 0, 0, 0);
    DrawImage(IMAGE_MENU_BACK_LAYER1, 0, 0, 0);
    SetColor(0, 0, 0);
    SetAlpha(0.35f);
    DrawRect(0, 0, kScreenW, kScreenH);
    SetAlpha(1);
    SetColor(255, 255, 255);
    // The frame's corners are drawn from the origin: put it at the panel.
    const float px = dialog._x + static_cast<float>(x), py = dialog._y + static_cast<float>(y);
    SetOrigin(px, py);
    DrawDialogFrame(dialog, px, py, width, height);
}
