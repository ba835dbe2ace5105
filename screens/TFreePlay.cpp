#include "screens/TFreePlay.h"

#include <algorithm>
#include <cstdlib>

#include "content/ResourceCatalogue.h"
#include "core/TGraphicsState.h"
#include "game/GameGlobals.h"
#include "game/TGame.h"
#include "game/TGryph.h"
#include "gui/FitText.h"
#include "gui/TDialogHelper.h"
#include "gui/TWidgetmanager.h"
#include "media/Clock.h"
#include "media/Graphics.h"
#include "media/Input.h"
#include "progress/ProgressGlobals.h"
#include "screens/ScreenText.h"
#include "screens/TMainMenu.h"

TFreePlay* FreePlay = nullptr;
std::string TFreePlay::SongsFolder;

namespace {
constexpr int kScreenW = 800, kScreenH = 600;
constexpr int TEXT_FOLDER = 132, TEXT_NO_SONGS = 133, TEXT_DIFFICULTY = 134, TEXT_SKIN = 135;
constexpr int TEXT_BEST = 136, TEXT_NOT_PLAYED = 137, TEXT_PROBLEM = 138, TEXT_NO_NOTES = 139;
constexpr int TEXT_PAGE = 141, TEXT_EASY = 142;

// `text` with each "%s" filled in turn by `values`.
std::string Filled(std::string text, std::initializer_list<std::string> values) {
    size_t from = 0;
    for (const std::string& value : values) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

std::string DifficultyWord(SongDifficulty difficulty) {
    const std::string text = ScreenText(TEXT_EASY + static_cast<int>(difficulty));
    return text.empty() ? DifficultyName(difficulty) : text;
}

// "sunrise" → "Sunrise": skins are named by their ids.
std::string SkinWord(std::string id) {
    if (!id.empty() && id[0] >= 'a' && id[0] <= 'z') id[0] = static_cast<char>(id[0] - 'a' + 'A');
    return id;
}

// `text` in `font` within `width` pixels, cut as `fit` cuts it.
std::string FitWithFont(const std::string& text, const FontPtr& font, float width,
                        std::string (*fit)(const std::string&, float)) {
    PushDrawState();
    if (font) SetFont(font);
    std::string fitted = fit(text, width);
    PopDrawState();
    return fitted;
}

// The nearest of `offered` to `wanted`, the easier one on a tie.
bool Nearest(const std::vector<SongDifficulty>& offered, SongDifficulty wanted, SongDifficulty& found) {
    int best = -1;
    for (const SongDifficulty d : offered) {
        const int distance = std::abs(static_cast<int>(d) - static_cast<int>(wanted));
        const int bestDistance = best < 0 ? 99 : std::abs(best - static_cast<int>(wanted));
        if (distance < bestDistance) best = static_cast<int>(d);
    }
    if (best < 0) return false;
    found = static_cast<SongDifficulty>(best);
    return true;
}
}  // namespace

TFreePlay::TFreePlay() {
    id = "window_free_play";
    // A screen, not a box over one: the menus it leads to and from must run.
    Modal = 0;
    FreePlay = this;
}

TFreePlay::~TFreePlay() {
    if (FreePlay == this) FreePlay = nullptr;
}

void TFreePlay::AddedToManager() {
    LoadStatics(*this, "");
    for (const auto& [name, buttonId] :
         {std::pair{"play", Button_PLAY_ID}, std::pair{"back", Button_BACK_ID},
          std::pair{"page_up", Button_PAGE_UP_ID}, std::pair{"page_down", Button_PAGE_DOWN_ID},
          std::pair{"difficulty_less", Button_DIFFICULTY_LESS_ID},
          std::pair{"difficulty_more", Button_DIFFICULTY_MORE_ID}, std::pair{"skin_less", Button_SKIN_LESS_ID},
          std::pair{"skin_more", Button_SKIN_MORE_ID}})
        if (ButtonPtr b = LoadButton(*this, name, buttonId, 1)) buttons_.push_back(b);
    panelX_ = 0, panelY_ = 0, panelW_ = _width, panelH_ = _height;
    LoadArea(*this, "panel", panelX_, panelY_, panelW_, panelH_);
    List = std::make_shared<TSongList>();
    int lx = 40, ly = 110, lw = kScreenW - 80, lh = TSongList::ROWS_SHOWN * TSongList::ROW_HEIGHT;
    LoadArea(*this, "list", lx, ly, lw, lh);
    List->x = lx;
    List->y = ly;
    List->_width = lw;
    List->_height = lh;
    List->TitleFont = FONT_MAIN;
    List->DetailFont = FONT_HELP;
    List->Listener = weak_from_this();
    List->ListId = SONG_LIST_ID;
    WidgetManager->AddWidget(List);
    Widgets.push_back(List);
    TDialog::AddedToManager();
    // Sized by the manager's placing: keep the list's own size.
    List->_width = lw;
    List->_height = lh;
}

void TFreePlay::SetHided(int hide) {
    TDialog::SetHided(hide);
    if (hide != 0) return;
    // Nothing held over from the menu's buttons may press one of ours.
    ClearKeys();
    ClearMouse();
    Refresh();
}

void TFreePlay::Refresh() {
    Songs = SongsFolder.empty() ? std::vector<SongEntry>{} : SongLibrary::Scan(SongsFolder);
    scores_ = SongScores();
    LoadSongScores(scores_);
    Skins = TGryph::SkinIds();
    if (Skins.empty()) Skins.push_back("sunrise");
    SkinIndex = std::clamp(SkinIndex, 0, static_cast<int>(Skins.size()) - 1);
    int select = 0;
    for (size_t i = 0; i < Songs.size(); ++i)
        if (Songs[i].Folder == lastFolder_) select = static_cast<int>(i);
    ShowFolder();
    FillRows(select);
}

void TFreePlay::FillRows(int select) {
    if (List) {
        std::vector<TSongList::Row> rows;
        for (const SongEntry& song : Songs) {
            SongDifficulty difficulty{};
            const SongResult* best =
                Nearest(song.Difficulties, WantedDifficulty, difficulty) ? BestOf(song, difficulty) : nullptr;
            rows.push_back({song.Title, song.Artist, best ? std::to_string(best->points) : "", song.Playable});
        }
        List->SetRows(std::move(rows), select);
    }
    shownSelection_ = -2;
    ShowSelection();
}

const SongResult* TFreePlay::BestOf(const SongEntry& song, SongDifficulty difficulty) const {
    return CurrentUser ? scores_.Best(CurrentUser->name, SongScores::KeyOf(song.Folder), static_cast<int>(difficulty))
                       : nullptr;
}

const SongEntry* TFreePlay::SelectedSong() const {
    if (!List || List->Selected < 0 || List->Selected >= static_cast<int>(Songs.size())) return nullptr;
    return &Songs[static_cast<size_t>(List->Selected)];
}

bool TFreePlay::ChosenDifficulty(SongDifficulty& difficulty) const {
    const SongEntry* song = SelectedSong();
    return song && Nearest(song->Difficulties, WantedDifficulty, difficulty);
}

LevelInfoPtr TFreePlay::LevelForSelection() const {
    const SongEntry* song = SelectedSong();
    SongDifficulty difficulty{};
    if (!song || !song->Playable || !ChosenDifficulty(difficulty)) return nullptr;
    auto level = std::make_shared<TLevelInfo>();
    level->id = 0;
    level->song = song->Title;
    level->complexity = static_cast<int>(difficulty) + 1;
    level->Skin = Skins.empty() ? "" : Skins[static_cast<size_t>(SkinIndex)];
    level->speed = HighwaySpeedFor(difficulty);
    level->OwnFolder = song->Folder;
    level->OwnShift = OctaveShiftFor(difficulty);
    level->OwnDelayMs = song->DelayMs;
    level->OwnLoadingPhrase = song->LoadingPhrase;
    return level;
}

int TFreePlay::PlaySelected() {
    const LevelInfoPtr level = LevelForSelection();
    if (!level || !Game) return -1;
    lastFolder_ = level->OwnFolder;
    SetHided(1);
    Game->LevelInfo = level;
    if (Game->StartLevel(0) == 0) return 0;
    // The game has told the player why; the list is where they were.
    SetHided(0);
    return -1;
}

std::string TFreePlay::BestText(const SongEntry& song, SongDifficulty difficulty) const {
    const SongResult* best = BestOf(song, difficulty);
    if (!best) return ScreenText(TEXT_NOT_PLAYED);
    return Filled(ScreenText(TEXT_BEST),
                  {std::to_string(best->points), std::to_string(best->accuracy), std::to_string(best->stars)});
}

void TFreePlay::ShowFolder() {
    const std::string line = ScreenText(TEXT_FOLDER);
    for (const WidgetPtr& child : Widgets)
        if (auto* label = dynamic_cast<TLabel*>(child.get()); label && label->id == "folder") {
            // The room the line has inside the panel, less its own words.
            const int room = panelW_ - 60 - TextWidthWithFont(Filled(line, {""}), label->Font);
            Fill("folder", Filled(line, {FitWithFont(SongsFolder, label->Font, static_cast<float>(room), FitKeepingEnd)}));
        }
}

FontPtr TFreePlay::LabelFont(const char* labelId) const {
    for (const WidgetPtr& child : Widgets)
        if (auto* label = dynamic_cast<TLabel*>(child.get()); label && label->id == labelId) return label->Font;
    return nullptr;
}

void TFreePlay::Fill(const char* labelId, const std::string& text) {
    for (const WidgetPtr& child : Widgets)
        if (auto* label = dynamic_cast<TLabel*>(child.get()); label && label->id == labelId) {
            if (label->text != text) label->SetTextCentred(text);
            return;
        }
}

void TFreePlay::ShowSelection() {
    const int selected = List ? List->Selected : -1;
    const int page = List ? List->Page() : 0;
    if (selected == shownSelection_ && page == shownPage_) return;
    shownSelection_ = selected;
    shownPage_ = page;
    if (const SongEntry* song = SelectedSong()) lastFolder_ = song->Folder;
    Fill("page", Songs.empty() ? ""
                               : Filled(ScreenText(TEXT_PAGE),
                                        {std::to_string(page + 1), std::to_string(List ? List->PageCount() : 1)}));
    Fill("skin", Filled(ScreenText(TEXT_SKIN), {SkinWord(Skins.empty() ? "" : Skins[size_t(SkinIndex)])}));
    const SongEntry* song = SelectedSong();
    SongDifficulty difficulty{};
    const bool hasOne = ChosenDifficulty(difficulty);
    Fill("difficulty", Filled(ScreenText(TEXT_DIFFICULTY), {hasOne ? DifficultyWord(difficulty) : "-"}));
    std::string detail;
    if (List) List->EmptyText = ScreenText(TEXT_NO_SONGS);
    if (!song) detail.clear();
    else if (!song->Playable) detail = Filled(ScreenText(TEXT_PROBLEM), {song->Problem});
    else if (!hasOne) detail = ScreenText(TEXT_NO_NOTES);
    else detail = BestText(*song, difficulty);
    // A reason read from a player's file can be any length; the line stays
    // inside the panel.
    Fill("detail", FitWithFont(detail, LabelFont("detail"), static_cast<float>(panelW_ - 60), FitKeepingStart));
    const bool playable = LevelForSelection() != nullptr;
    for (const ButtonPtr& b : buttons_) {
        if (b->ID == Button_PLAY_ID) b->SetEnable(playable ? 1 : 0);
        if (b->ID == Button_PAGE_UP_ID || b->ID == Button_PAGE_DOWN_ID)
            b->SetVisible(List && List->PageCount() > 1 ? 1 : 0);
    }
}

void TFreePlay::StepDifficulty(int by) {
    const SongEntry* song = SelectedSong();
    SongDifficulty current{};
    if (!song || !ChosenDifficulty(current)) return;
    // Steps through what this song offers; the choice then holds for others.
    const auto& offered = song->Difficulties;
    const auto at = std::find(offered.begin(), offered.end(), current);
    const int index = static_cast<int>(at - offered.begin()) + by;
    if (index < 0 || index >= static_cast<int>(offered.size())) return;
    WantedDifficulty = offered[static_cast<size_t>(index)];
    // Only the rows' best results change: the folder need not be read again.
    FillRows(List->Selected);
}

void TFreePlay::StepSkin(int by) {
    if (Skins.empty()) return;
    const int n = static_cast<int>(Skins.size());
    SkinIndex = ((SkinIndex + by) % n + n) % n;
    shownSelection_ = -2;
    ShowSelection();
}

void TFreePlay::DePress(int buttonId) {
    switch (buttonId) {
        case Button_PLAY_ID:
        case SONG_LIST_ID:
            PlaySelected();
            break;
        case Button_BACK_ID:
            SetHided(1);
            if (MainMenu) MainMenu->Show();
            break;
        case Button_PAGE_UP_ID:
            if (List) List->TurnPages(-1);
            break;
        case Button_PAGE_DOWN_ID:
            if (List) List->TurnPages(1);
            break;
        case Button_DIFFICULTY_LESS_ID: StepDifficulty(-1); break;
        case Button_DIFFICULTY_MORE_ID: StepDifficulty(1); break;
        case Button_SKIN_LESS_ID: StepSkin(-1); break;
        case Button_SKIN_MORE_ID: StepSkin(1); break;
        default: break;
    }
    ShowSelection();
}

void TFreePlay::Update(float dt) {
    TDialog::Update(dt);
    if (Visible == 0) return;
    // Escape (a pad's east button) backs out, Enter plays, as the buttons do,
    // for a player who never moves the keyboard's focus.
    if (KeyHitCount(KEY_ESCAPE) != 0) {
        DePress(Button_BACK_ID);
        return;
    }
    if (KeyHitCount(KEY_ENTER) != 0) {
        DePress(Button_PLAY_ID);
        return;
    }
    ShowSelection();
    MenuMusicFollowsFocus();
}

void TFreePlay::Draw() {
    // The menu's landscape behind, the game's frame around the list.
    DrawImage(IMAGE_MENU_BACK, 0, 0, 0);
    DrawImage(IMAGE_MENU_BACK_LAYER1, 0, 0, 0);
    SetColor(0, 0, 0);
    SetAlpha(0.35f);
    DrawRect(0, 0, kScreenW, kScreenH);
    SetAlpha(1);
    SetColor(255, 255, 255);
    // The frame's corners are drawn from the origin: put it at the panel.
    const float px = _x + static_cast<float>(panelX_), py = _y + static_cast<float>(panelY_);
    SetOrigin(px, py);
    DrawDialogFrame(*this, px, py, panelW_, panelH_);
}

std::shared_ptr<TFreePlay> MakeFreePlay() {
    auto screen = std::make_shared<TFreePlay>();
    GiveGameFrame(*screen);
    screen->Resize(0, 0, kScreenW, kScreenH);
    return screen;
}

bool ReturnToFreePlay() {
    if (!FreePlay) return false;
    FreePlay->SetHided(0);
    return true;
}
