/*
 * The pause menu of a level: it builds its buttons from the layout, maps each button id to an
 * action on the global Game, and removes itself from the widget manager when it is done.
 * OpenInGameMenu pauses the game before it loads the window, and picks the practice layout when a
 * practice is running. Actions that leave the menu tell Game first and then Close. The quit button
 * opens a question box owned by the menu, and the menu quits when it gets Button_CONFIRM_QUIT_ID.
 */
#include "screens/TInGameMenu.h"

#include "content/ResourceCatalogue.h"
#include "game/GameGlobals.h"
#include "game/TGame.h"
#include "gui/TDialogHelper.h"
#include "gui/TMessageBox.h"
#include "gui/TWidgetmanager.h"
#include "media/Input.h"
#include "screens/QuitGame.h"
#include "screens/ScreenText.h"
#include "screens/THelp.h"
#include "screens/TPracticeSetup.h"
#include "game/TGryph.h"

namespace {
constexpr int TEXT_QUIT_QUESTION = 62, TEXT_YES = 60, TEXT_NO = 61;
}  // namespace

TInGameMenu::TInGameMenu() { id = "window_ingamemenu"; }

void TInGameMenu::AddedToManager() {
    LoadStatics(*this, "");
    // Kept so Update can tell whether this layout has a resume button at all.
    BUTTON_RESUME = LoadButton(*this, "resume", Button_RESUME_ID, 1);
    BUTTON_EXIT_TO_MENU = LoadButton(*this, "exit_to_menu", Button_EXIT_TO_MENU_ID, 1);
    LoadButton(*this, "quitgame", Button_QUIT_GAME_ID, 1);
    LoadButton(*this, "help", Button_HELP_ID, 1);
    LoadButton(*this, "change_stretch", Button_CHANGE_STRETCH_ID, 1);
    TDialog::AddedToManager();
}

void TInGameMenu::RemovedFromManager() {
    TDialog::RemovedFromManager();
    // The key that chose here must not reach the level as well.
    ClearKeys();
}

void TInGameMenu::OnShow() { PlayGameSound(SOUND_MENU_DIALOGOPEN); }

void TInGameMenu::Update(float /*dt*/) {
    // The key that paused resumes (Escape backs out, P and a pad's Start
    // toggle); Enter presses the focused button, but a layout without
    // "resume" would otherwise hold the level paused for ever.
    const bool back = KeyHitCount(KEY_ESCAPE) + KeyHitCount(KEY_P) != 0;
    if (back || (!BUTTON_RESUME && KeyHitCount(KEY_ENTER) != 0)) DePress(Button_RESUME_ID);
}

void TInGameMenu::DePress(int buttonId) {
    switch (buttonId) {
        case Button_RESUME_ID:
            // A missing Game is skipped, but the menu still closes.
            if (Game) Game->ResumeGame();
            Close();
            break;
        case Button_EXIT_TO_MENU_ID:
            if (Game) Game->ExitToMainMenu();
            Close();
            break;
        case Button_HELP_ID:
            OpenHelp();
            break;
        case Button_CHANGE_STRETCH_ID:
            ChangeStretch();
            break;
        case Button_QUIT_GAME_ID:
            // Dressed with the "window_exit" statics only when a box was actually made.
            if (const MessageBoxPtr box = OpenMessageBox(weak_from_this().lock(), ScreenText(TEXT_QUIT_QUESTION), 2,
                                                         ScreenText(TEXT_YES), ScreenText(TEXT_NO)))
                LoadStatics(*box, "window_exit");
            break;
        case Button_CONFIRM_QUIT_ID:
            QuitGame();
            break;
        default:
            break;
    }
}

void TInGameMenu::Close() {
    // Does nothing when no shared_ptr owns the menu or there is no widget manager.
    if (const auto self = weak_from_this().lock(); self && WidgetManager) WidgetManager->RemoveWidget(self);
}

void TInGameMenu::ChangeStretch() {
    if (!Game || !Game->LevelInfo) return;
    const LevelInfoPtr level = Game->LevelInfo;
    PracticePlan plan = Game->LastPractice;
    // Offered again at the speed the repeats had reached.
    if (Game->Gryph && Game->Gryph->Practising()) plan.speed = Game->Gryph->Practice().Speed();
    // Level and plan are copied before StopGame, so nothing below reads the stopped game's state.
    Game->StopGame(0);
    Close();
    // OpenPracticeSetup has already shown why it failed, so the player is sent to where levels are
    // chosen rather than left with no screen.
    if (!OpenPracticeSetup(level, plan.title, &plan)) Game->ShowWhereLevelsAreChosen();
}

std::shared_ptr<TInGameMenu> OpenInGameMenu() {
    if (Game) Game->PauseGame();
    auto menu = std::make_shared<TInGameMenu>();
    // The id is changed before LoadWindow, so the practice layout with the Stretch button is the
    // one loaded.
    if (Game && Game->PractiseStarted) menu->id = "window_practicemenu";
    LoadWindow(menu);
    return menu;
}
