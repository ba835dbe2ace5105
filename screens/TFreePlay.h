#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/SongDifficulty.h"
#include "game/SongLibrary.h"
#include "game/TLevelInfo.h"
#include "library/LibraryScan.h"
#include "library/SongFinder.h"
#include "library/SongPreview.h"
#include "progress/SongPlays.h"
#include "gui/TButtonWidget.h"
#include "gui/TDialog.h"
#include "gui/TLabel.h"
#include "progress/SongScores.h"
#include "screens/TSongList.h"

// The free play ("window_free_play"), reached from the main menu: the songs
// of the player's own songs folder (a folder per song, nested as deep as the
// player keeps them), listed with title, artist and the player's best, found
// by typing any words of their title, artist, album or genre, sorted as the
// player chooses, heard as a preview while selected, and the chosen one
// played on the chosen skin at the chosen difficulty. A song that cannot be
// played is listed faded and says why when selected. The list opens from the
// library's cache; new and changed folders are read on the library's own
// thread each time the screen shows, with the progress on screen, while the
// list stays usable. Like the story map, a full-screen window made once at
// start-up and kept hidden; results and the pause menu of a free-play song
// come back here, "back" and Escape go to the main menu. It never touches
// the story's progress. "Practice" opens the practice setup for the
// selected song.
class TFreePlay : public TDialog {
    TOTEM_CLASS(TFreePlay)

    static constexpr int Button_PLAY_ID = 1;
    static constexpr int Button_BACK_ID = 2;
    static constexpr int Button_PAGE_UP_ID = 3;
    static constexpr int Button_PAGE_DOWN_ID = 4;
    static constexpr int Button_DIFFICULTY_LESS_ID = 5;
    static constexpr int Button_DIFFICULTY_MORE_ID = 6;
    static constexpr int Button_SKIN_LESS_ID = 7;
    static constexpr int Button_SKIN_MORE_ID = 8;
    static constexpr int SONG_LIST_ID = 9;
    static constexpr int Button_SORT_LESS_ID = 10;
    static constexpr int Button_SORT_MORE_ID = 11;
    static constexpr int Button_PRACTICE_ID = 12;

    // The players' songs folder (start-up sets it from --songs or the data
    // home); empty: none is known.
    static std::string SongsFolder;

    std::vector<std::string> Skins;
    SongListPtr List;
    // What the player asked for; a song without that difficulty plays the
    // nearest it has.
    SongDifficulty WantedDifficulty = SongDifficulty::Medium;
    int SkinIndex = 0;

    // Makes the new instance the one FreePlay refers to.
    TFreePlay();
    ~TFreePlay() override;

    // Reads the player's results again and starts reading the songs folder
    // again (new and changed folders only), keeping the selected song selected.
    void Refresh();
    // For tests and tools: waits until the library has read the whole folder,
    // then shows it. False when it took longer than `timeoutMs`.
    bool WaitForLibrary(int timeoutMs);
    // What the list shows: every word of `query` in a song's title, artist,
    // album or genre (case and accents ignored), in `sort`'s order.
    void SetQuery(const std::string& query);
    const std::string& Query() const { return query_; }
    void SetSort(SongSort sort);
    SongSort Sort() const { return finder_.Sort(); }
    // The songs as the list shows them, in its order.
    std::vector<const SongEntry*> ShownSongs() const;
    // The selected song, or null.
    const SongEntry* SelectedSong() const;
    // The difficulty the selected song would be played at (`WantedDifficulty`
    // or the nearest it has), false when it has none.
    bool ChosenDifficulty(SongDifficulty& difficulty) const;
    // The level the selected song makes: its folder, octave, delay, skin and
    // pace; null when it cannot be played.
    LevelInfoPtr LevelForSelection() const;
    // Hides the screen and starts the selected song; back here, with the
    // reason told by the game, when it cannot start. 0, or −1.
    virtual int PlaySelected();
    // Hides the screen and opens the practice setup for the selected song at
    // the chosen difficulty; back here when it cannot be practised. 0, or −1.
    int PractiseSelected();

    void AddedToManager() override;
    void Draw() override;
    void DePress(int id) override;
    void SetHided(int hide) override;
    void Update(float dt) override;

private:
    // The list again from the finder, the song last selected still selected.
    void Relist();
    // The library's newest reading, when there is one; its progress on screen.
    void TakeLibrary();
    void TypeInSearch();
    void StepSort(int by);
    // A pad has no letters to type: F4 (its west button) moves the selection
    // on to the first song of the next initial in the order shown.
    void JumpToNextInitial();
    void ShowSearch();
    std::string AboutText(const SongEntry& song) const;
    std::string LevelsText(const SongEntry& song) const;
    void ShowSelection();
    void ShowFolder();
    // The list's rows from Songs at the wanted difficulty, `select` selected.
    void FillRows(int select);
    const SongResult* BestOf(const SongEntry& song, SongDifficulty difficulty) const;
    void StepDifficulty(int by);
    void StepSkin(int by);
    std::string BestText(const SongEntry& song, SongDifficulty difficulty) const;
    void Fill(const char* labelId, const std::string& text);
    FontPtr LabelFont(const char* labelId) const;

    std::vector<ButtonPtr> buttons_;
    SongScores scores_;
    int panelX_ = 0, panelY_ = 0, panelW_ = 0, panelH_ = 0;
    int shownSelection_ = -2, shownPage_ = -1;
    // The folder of the song last played or selected, found again on return.
    std::string lastFolder_;
    LibraryScan library_;
    SongFinder finder_;
    SongPlays plays_;
    std::string query_;
    LibraryScan::Progress shownProgress_{-1, -1, false};
    bool previewResting_ = false;  // stopped while the window is in the background
};

// The one free-play screen (not owned here: the widget manager holds it);
// null before start-up made it.
extern TFreePlay* FreePlay;

// Makes the free-play screen over the whole screen with the game's frame;
// the main menu adds it to the widget manager, hidden.
std::shared_ptr<TFreePlay> MakeFreePlay();

// Shows the free play again after one of its songs (results, pause menu).
// False when there is no free-play screen.
bool ReturnToFreePlay();

// The one preview of the free play. The main loop moves it on every frame, so
// it fades out after the screen has gone (a song starting, back to the menu).
SongPreview& FreePlayPreview();
void UpdateFreePlayPreview();
