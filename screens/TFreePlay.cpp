#include "screens/TFreePlay.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "content/ResourceCatalogue.h"
#include "core/TGraphicsState.h"
#include "core/TextHelpers.h"
#include "game/GameGlobals.h"
#include "game/TGame.h"
#include "game/TGryph.h"
#include "game/PlayTrace.h"
#include "gui/FitText.h"
#include "gui/TKeyboardFocus.h"
#include "gui/TDialogHelper.h"
#include "gui/TWidgetmanager.h"
#include "media/Clock.h"
#include "media/Graphics.h"
#include "media/Input.h"
#include "media/TStream.h"
#include "library/FoldText.h"
#include "progress/ProgressGlobals.h"
#include "screens/ScreenText.h"
#include "screens/MenuPanel.h"
#include "screens/TMainMenu.h"
#include "screens/TPracticeSetup.h"

TFreePlay* FreePlay = nullptr;
std::string TFreePlay::SongsFolder;

namespace {
constexpr int kScreenW = 800, kScreenH = 600;
constexpr int TEXT_FOLDER = 132, TEXT_NO_SONGS = 133, TEXT_DIFFICULTY = 134, TEXT_SKIN = 135;
constexpr int TEXT_BEST = 136, TEXT_NOT_PLAYED = 137, TEXT_PROBLEM = 138, TEXT_NO_NOTES = 139;
constexpr int TEXT_PAGE = 141, TEXT_EASY = 142;
constexpr int TEXT_FIND = 150, TEXT_FIND_HINT = 151, TEXT_SORT = 152, TEXT_READING = 153;
constexpr int TEXT_READING_FOUND = 154, TEXT_NO_MATCH = 155, TEXT_CHARTED_BY = 156, TEXT_RATED = 157;
constexpr int TEXT_SORT_NAMES = 160;  // title, artist, album, genre, year, length, best, recent
// Longer than anyone types to find a song, short enough to stay on its line.
constexpr size_t MAX_QUERY_BYTES = 60;
// The orders "sort" steps through, as the text table names them.
constexpr SongSort SORTS[] = {SongSort::Title, SongSort::Artist, SongSort::Album, SongSort::Genre,
                              SongSort::Year,  SongSort::Length, SongSort::Best,  SongSort::Recent};

// 12345 → "12,345": a library's counts are read at a glance.
std::string Thousands(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}


// Where the library keeps its cache and report: beside the free play's
// results, which follow the player's save folder.
std::string LibraryFile(const char* name) {
    return (std::filesystem::path(SongScoresPath).parent_path() / name).string();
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
    // By artist, as a record shelf is, until the player picks another order.
    finder_.SetSort(SongSort::Artist);
}

TFreePlay::~TFreePlay() {
    if (FreePlay == this) FreePlay = nullptr;
}

void TFreePlay::AddedToManager() {
    LoadStatics(*this, "");
    for (const auto& [name, buttonId] :
         {std::pair{"play", Button_PLAY_ID}, std::pair{"back", Button_BACK_ID}, std::pair{"practice", Button_PRACTICE_ID},
          std::pair{"page_up", Button_PAGE_UP_ID}, std::pair{"page_down", Button_PAGE_DOWN_ID},
          std::pair{"difficulty_less", Button_DIFFICULTY_LESS_ID},
          std::pair{"difficulty_more", Button_DIFFICULTY_MORE_ID}, std::pair{"skin_less", Button_SKIN_LESS_ID},
          std::pair{"skin_more", Button_SKIN_MORE_ID}, std::pair{"sort_less", Button_SORT_LESS_ID},
          std::pair{"sort_more", Button_SORT_MORE_ID}})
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
    if (hide != 0) {
        TKeyboardFocus::SpaceTypes = false;
        FreePlayPreview().Stop(true);
        // A level must not share the machine with the library's reading.
        library_.Stop();
        return;
    }
    // Nothing held over from the menu's buttons may press one of ours.
    ClearKeys();
    ClearMouse();
    Refresh();
}

void TFreePlay::Refresh() {
    scores_ = SongScores();
    LoadSongScores(scores_);
    plays_ = SongPlays();
    LoadSongPlays(plays_);
    const auto best = [this](const SongEntry& song) -> int64_t {
        int64_t most = 0;
        for (const SongDifficulty d : ALL_SONG_DIFFICULTIES)
            if (const SongResult* r = BestOf(song, d)) most = std::max<int64_t>(most, r->points);
        return most;
    };
    const auto recent = [this](const SongEntry& song) -> int64_t {
        return CurrentUser ? plays_.LastPlayed(CurrentUser->name, song.Folder) : 0;
    };
    finder_.SetRanks(best, recent);
    Skins = TGryph::SkinIds();
    if (Skins.empty()) Skins.push_back("sunrise");
    SkinIndex = std::clamp(SkinIndex, 0, static_cast<int>(Skins.size()) - 1);
    shownProgress_ = {-1, -1, false};
    if (SongsFolder.empty()) {
        library_.Stop();
        finder_.SetSongs(std::make_shared<const std::vector<SongEntry>>());
    } else {
        // The list keeps what it shows until the library has something newer.
        library_.Start(SongsFolder, LibraryFile("songcache.bin"), LibraryFile("songs-report.txt"));
    }
    ShowFolder();
    Relist();
}

bool TFreePlay::WaitForLibrary(int timeoutMs) {
    const bool finished = SongsFolder.empty() || library_.WaitFinished(timeoutMs);
    TakeLibrary();
    return finished;
}

void TFreePlay::TakeLibrary() {
    if (auto songs = library_.TakeSongs()) {
        finder_.SetSongs(std::move(songs));
        Relist();
    }
    const LibraryScan::Progress now = SongsFolder.empty() ? LibraryScan::Progress{0, 0, true} : library_.Now();
    if (now.done != shownProgress_.done || now.total != shownProgress_.total ||
        now.finished != shownProgress_.finished) {
        if (now.finished && !shownProgress_.finished)
            TracePlay("free play songs " + std::to_string(finder_.Songs().size()));
        shownProgress_ = now;
        ShowFolder();
    }
}

void TFreePlay::Relist() {
    const int at = finder_.Find(lastFolder_);
    const std::string keep = lastFolder_;
    FillRows(at < 0 ? 0 : at);
    // A song the search hides is still the one to find again when it shows.
    if (at < 0) lastFolder_ = keep;
    ShowSearch();
}

std::vector<const SongEntry*> TFreePlay::ShownSongs() const {
    std::vector<const SongEntry*> shown;
    for (const int i : finder_.Shown()) shown.push_back(&finder_.Songs()[static_cast<size_t>(i)]);
    return shown;
}

void TFreePlay::SetQuery(const std::string& query) {
    query_ = query;
    finder_.SetQuery(query_);
    Relist();
    TracePlay("free play search \"" + query_ + "\" " + std::to_string(finder_.Shown().size()));
}

void TFreePlay::SetSort(SongSort sort) {
    finder_.SetSort(sort);
    Relist();
    TracePlay(std::string("free play sort ") + SongFinder::SortName(sort));
}

void TFreePlay::StepSort(int by) {
    const int n = static_cast<int>(std::size(SORTS));
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (SORTS[i] == finder_.Sort()) at = i;
    SetSort(SORTS[((at + by) % n + n) % n]);
}

void TFreePlay::JumpToNextInitial() {
    const std::vector<const SongEntry*> shown = ShownSongs();
    if (!List || shown.empty()) return;
    const auto fieldOf = [this](const SongEntry& song) -> const std::string& {
        switch (finder_.Sort()) {
            case SongSort::Artist: return song.Artist;
            case SongSort::Album: return song.Album;
            case SongSort::Genre: return song.Genre;
            default: return song.Title;
        }
    };
    const bool byText = finder_.Sort() == SongSort::Title || finder_.Sort() == SongSort::Artist ||
                        finder_.Sort() == SongSort::Album || finder_.Sort() == SongSort::Genre;
    const int from = std::max(0, List->Selected), n = static_cast<int>(shown.size());
    int to = from;
    if (byText) {
        // The first song whose initial differs from the selected one's, round
        // to the top after the last.
        const std::string initial = FoldForSearch(fieldOf(*shown[size_t(from)])).substr(0, 1);
        to = (from + 1) % n;
        while (to != from && FoldForSearch(fieldOf(*shown[size_t(to)])).substr(0, 1) == initial) to = (to + 1) % n;
    } else {
        // Numbers have no initials: a tenth of the list on.
        to = (from + std::max(1, n / 10)) % n;
    }
    List->Select(to);
    ShowSelection();
}

void TFreePlay::TypeInSearch() {
    std::string query = query_;
    for (int c = NextTypedChar(); c != 0; c = NextTypedChar()) {
        // A space leads nowhere at the start; control characters never type.
        if (c < 32 || c == 127 || (c == ' ' && query.empty())) continue;
        std::string one;
        AppendUtf8(one, static_cast<char32_t>(c));
        if (query.size() + one.size() <= MAX_QUERY_BYTES) query += one;
    }
    for (int n = KeyHitCount(KEY_BACKSPACE); n > 0 && !query.empty(); --n) {
        while (!query.empty() && (static_cast<unsigned char>(query.back()) & 0xC0) == 0x80) query.pop_back();
        if (!query.empty()) query.pop_back();
    }
    if (query != query_) SetQuery(query);
}

void TFreePlay::ShowSearch() {
    const size_t all = finder_.Songs().size(), shown = finder_.Shown().size();
    Fill("search", query_.empty() ? Filled(ScreenText(TEXT_FIND_HINT), {Thousands(int64_t(all))})
                                  : Filled(ScreenText(TEXT_FIND), {query_ + "_", Thousands(int64_t(shown)),
                                                                   Thousands(int64_t(all))}));
    const int sortIndex = static_cast<int>(std::find(std::begin(SORTS), std::end(SORTS), finder_.Sort()) - SORTS);
    std::string sortName = ScreenText(TEXT_SORT_NAMES + sortIndex);
    if (sortName.empty()) sortName = SongFinder::SortName(finder_.Sort());
    Fill("sort", Filled(ScreenText(TEXT_SORT), {sortName}));
    if (List) {
        List->EmptyText = all > 0 && shown == 0 ? Filled(ScreenText(TEXT_NO_MATCH), {query_}) : ScreenText(TEXT_NO_SONGS);
    }
}

void TFreePlay::FillRows(int select) {
    if (List) {
        // The selected row stays where it was on the screen, if it can.
        const int onScreen = List->Selected - List->First;
        std::vector<TSongList::Row> rows;
        rows.reserve(finder_.Shown().size());
        const bool anyResults = scores_.Size() > 0;
        for (const SongEntry* song : ShownSongs()) {
            SongDifficulty difficulty{};
            const SongResult* best = anyResults && Nearest(song->Difficulties, WantedDifficulty, difficulty)
                                         ? BestOf(*song, difficulty)
                                         : nullptr;
            rows.push_back({song->Title, song->Artist, best ? std::to_string(best->points) : "", song->Playable});
        }
        List->SetRows(std::move(rows), select);
        if (onScreen >= 0 && onScreen < TSongList::ROWS_SHOWN && List->Selected >= 0) {
            const int last = std::max(0, static_cast<int>(List->Rows.size()) - TSongList::ROWS_SHOWN);
            List->First = std::clamp(List->Selected - onScreen, 0, std::min(last, List->Selected));
        }
    }
    shownSelection_ = -2;
    ShowSelection();
}

const SongResult* TFreePlay::BestOf(const SongEntry& song, SongDifficulty difficulty) const {
    return CurrentUser ? scores_.Best(CurrentUser->name, SongScores::KeyOf(song.Folder), static_cast<int>(difficulty))
                       : nullptr;
}

const SongEntry* TFreePlay::SelectedSong() const {
    const std::vector<int>& shown = finder_.Shown();
    if (!List || List->Selected < 0 || List->Selected >= static_cast<int>(shown.size())) return nullptr;
    return &finder_.Songs()[static_cast<size_t>(shown[static_cast<size_t>(List->Selected)])];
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
    if (CurrentUser) {
        plays_.Played(CurrentUser->name, level->OwnFolder);
        SaveSongPlays(plays_);
    }
    FreePlayPreview().Stop(true);
    SetHided(1);
    Game->LevelInfo = level;
    if (Game->StartLevel(0) == 0) return 0;
    // The game has told the player why; the list is where they were.
    SetHided(0);
    return -1;
}

int TFreePlay::PractiseSelected() {
    const LevelInfoPtr level = LevelForSelection();
    const SongEntry* song = SelectedSong();
    SongDifficulty difficulty{};
    if (!level || !song || !ChosenDifficulty(difficulty)) return -1;
    lastFolder_ = level->OwnFolder;
    const std::string title = song->Title + "  (" + DifficultyWord(difficulty) + ")";
    FreePlayPreview().Stop(true);
    SetHided(1);
    if (OpenPracticeSetup(level, title)) return 0;
    // The player has been told why; the list is where they were.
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
    // While the library reads, the line tells how far it has come.
    if (!SongsFolder.empty() && shownProgress_.done >= 0 && !shownProgress_.finished) {
        Fill("folder", shownProgress_.total > 0
                           ? Filled(ScreenText(TEXT_READING),
                                    {Thousands(shownProgress_.done), Thousands(shownProgress_.total)})
                           : Filled(ScreenText(TEXT_READING_FOUND), {Thousands(shownProgress_.done)}));
        return;
    }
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

void TFreePlay::Fill(const char* labelId, const std::string& text) { FillLabel(*this, labelId, text); }

void TFreePlay::ShowSelection() {
    const int selected = List ? List->Selected : -1;
    const int page = List ? List->Page() : 0;
    if (selected == shownSelection_ && page == shownPage_) return;
    shownSelection_ = selected;
    shownPage_ = page;
    if (const SongEntry* song = SelectedSong()) lastFolder_ = song->Folder;
    if (Visible != 0) FreePlayPreview().Select(SelectedSong());
    Fill("page", finder_.Shown().empty() ? ""
                               : Filled(ScreenText(TEXT_PAGE),
                                        {std::to_string(page + 1), std::to_string(List ? List->PageCount() : 1)}));
    Fill("skin", Filled(ScreenText(TEXT_SKIN), {SkinWord(Skins.empty() ? "" : Skins[size_t(SkinIndex)])}));
    const SongEntry* song = SelectedSong();
    SongDifficulty difficulty{};
    const bool hasOne = ChosenDifficulty(difficulty);
    Fill("difficulty", Filled(ScreenText(TEXT_DIFFICULTY), {hasOne ? DifficultyWord(difficulty) : "-"}));
    std::string detail;
    Fill("about", song ? FitWithFont(AboutText(*song), LabelFont("about"), static_cast<float>(panelW_ - 60),
                                     FitKeepingStart)
                       : "");
    Fill("levels", song ? LevelsText(*song) : "");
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

std::string TFreePlay::AboutText(const SongEntry& song) const {
    std::string about;
    const auto add = [&about](const std::string& part) {
        if (!part.empty()) about += (about.empty() ? "" : "  \xc2\xb7  ") + part;
    };
    add(song.Album);
    add(song.Year);
    add(song.Genre);
    if (song.SongLengthMs > 0) add(MinutesAndSeconds(song.SongLengthMs));
    if (!song.Charter.empty()) add(Filled(ScreenText(TEXT_CHARTED_BY), {song.Charter}));
    return about;
}

std::string TFreePlay::LevelsText(const SongEntry& song) const {
    std::string levels;
    for (const SongDifficulty d : song.Difficulties) levels += (levels.empty() ? "" : ", ") + DifficultyWord(d);
    if (song.GuitarDifficulty >= 0 && !levels.empty())
        levels += "  \xc2\xb7  " + Filled(ScreenText(TEXT_RATED), {std::to_string(song.GuitarDifficulty)});
    return levels;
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
        case Button_PRACTICE_ID:
            PractiseSelected();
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
        case Button_SORT_LESS_ID: StepSort(-1); break;
        case Button_SORT_MORE_ID: StepSort(1); break;
        default: break;
    }
    ShowSelection();
}

void TFreePlay::Update(float dt) {
    TDialog::Update(dt);
    if (Visible == 0) return;
    TakeLibrary();
    // Escape (a pad's east button) clears the search, then backs out; Enter
    // plays, as the buttons do, for a player who never moves the keyboard's
    // focus.
    if (KeyHitCount(KEY_ESCAPE) != 0) {
        if (!query_.empty()) {
            SetQuery("");
        } else {
            DePress(Button_BACK_ID);
            return;
        }
    }
    if (KeyHitCount(KEY_ENTER) != 0) {
        DePress(Button_PLAY_ID);
        return;
    }
    // F3 (a pad's north button) tries the next order, Page Up and Page Down
    // (the shoulders) turn the list's pages.
    if (KeyHitCount(KEY_F3) != 0) StepSort(1);
    if (KeyHitCount(KEY_F4) != 0) JumpToNextInitial();
    if (List && KeyHitCount(KEY_PAGE_UP) != 0) List->TurnPages(-1);
    if (List && KeyHitCount(KEY_PAGE_DOWN) != 0) List->TurnPages(1);
    // A space typed into the search is no press for anything later on.
    if (!query_.empty()) KeyHitCount(KEY_SPACE);
    TypeInSearch();
    TKeyboardFocus::SpaceTypes = !query_.empty();
    ShowSelection();
    // The preview rests while the game's window is in the background, as
    // the menu's song does, and the selected song comes back with the window.
    if (AppSuspended() != 0) {
        if (!previewResting_) FreePlayPreview().Stop(true);
        previewResting_ = true;
    } else if (previewResting_) {
        previewResting_ = false;
        FreePlayPreview().Select(SelectedSong());
    }
    // The preview is the music while it sounds.
    if (!FreePlayPreview().Playing()) MenuMusicFollowsFocus();
}

void TFreePlay::Draw() {
    // The menu's landscape behind, the game's frame around the list.
    DrawMenuPanel(*this, panelX_, panelY_, panelW_, panelH_);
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

SongPreview& FreePlayPreview() {
    // Made once and never destroyed: its channels must not outlive the mixer
    // in the order statics are torn down at exit.
    static SongPreview* const preview = [] {
        auto* made = new SongPreview;
        made->OnSounding = [made](bool sounding) {
            // The menu's song rests while a preview is heard; the free play
            // lets it play on once the preview has gone quiet.
            if (sounding && MenuMusic) MenuMusic->SetPaused(1);
            TracePlay(sounding ? "preview playing " + SongScores::KeyOf(made->PlayingFolder())
                               : std::string("preview stopped"));
        };
        return made;
    }();
    return *preview;
}

void UpdateFreePlayPreview() {
    SongPreview& preview = FreePlayPreview();
    preview.SetVolume(SoundVolume);
    preview.Update(ClockMs());
}
