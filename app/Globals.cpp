#include "app/Globals.h"

#include "content/TextTable.h"
#include "content/Xml.h"
#include "core/SharedVisuals.h"
#include "fx/EffectResourceHooks.h"
#include "game/HighwayLines.h"
#include "game/TLevelInfo.h"
#include "gui/GuiDocument.h"
#include "gui/TWidgetmanager.h"
#include "media/Audio.h"
#include "media/Clock.h"
#include "media/Files.h"
#include "media/Graphics.h"
#include "media/System.h"
#include "progress/ProgressHooks.h"
#include "screens/ScreenHooks.h"
#include "screens/TStoryMenu.h"

std::shared_ptr<TTimer> FrameTimer;
std::shared_ptr<TStoryMenu> StoryMapScreen;

namespace {
constexpr int FRAME_HZ = 75;
}  // namespace

void InitGlobals() {
    WidgetManager = std::make_shared<TWidgetmanager>();
    FrameTimer = CreateTimer(FRAME_HZ);
    InitSharedVisuals();
    SeedRandom(uint32_t(ClockMs()));
    InitHighwayLines();
    ConnectResourceHooks();
    InstallProgressHooks();
    InstallScreenHooks();
}

void LoadStartupContent() {
    GuiDocument = XmlLoad("gui.xml");
    LoadLevelInfoList();
    StoryMapScreen = std::make_shared<TStoryMenu>();
    TextTable.assign(300, std::string());
    LoadTextTable();
    // Without a text table the caption keeps the game's own name.
    if (TextTable.size() > 110 && !TextTable[110].empty()) SetAppTitle(TextTable[110]);
    // The launcher has its own icon; this one marks the window itself. A
    // folder without it (or with a damaged one) only leaves the window plain.
    if (PathKind("media/icon.png") == 1) {
        const PicturePtr icon = LoadPicture("media/icon.png");
        if (icon) SetAppIcon(icon);
        else PrintLine("media/icon.png: damaged, the window goes without its icon");
    }
    OpenAudio();
}
