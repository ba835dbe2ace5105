#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/PracticeLoop.h"
#include "game/PracticeStretch.h"
#include "game/TLevelInfo.h"
#include "gui/TDialog.h"

// Where a practice is set up ("window_practice"), reached through
// "Practice" in the free play (a player's song, at the difficulty chosen
// there) and on the story map (any level reached, chosen here), and again
// through "Change stretch" in a practice's pause menu. The player picks the
// first and last section of the stretch (with the arrows, or by dragging its
// two marks along a strip of the song's note density), the speed, and
// whether a clean repeat speeds it up by 5 % up to a top speed. It reads the
// song's chart and first track to know its sections and length and never
// writes anything: practice records nothing.
class TPracticeSetup : public TDialog {
    TOTEM_CLASS(TPracticeSetup)

    static constexpr int Button_START_ID = 1;
    static constexpr int Button_BACK_ID = 2;
    static constexpr int Button_LEVEL_LESS_ID = 3;
    static constexpr int Button_LEVEL_MORE_ID = 4;
    static constexpr int Button_FROM_LESS_ID = 5;
    static constexpr int Button_FROM_MORE_ID = 6;
    static constexpr int Button_TO_LESS_ID = 7;
    static constexpr int Button_TO_MORE_ID = 8;
    static constexpr int Button_SPEED_LESS_ID = 9;
    static constexpr int Button_SPEED_MORE_ID = 10;
    static constexpr int Button_TOP_LESS_ID = 11;
    static constexpr int Button_TOP_MORE_ID = 12;
    static constexpr int Button_SPEEDUP_LESS_ID = 13;
    static constexpr int Button_SPEEDUP_MORE_ID = 14;

    TPracticeSetup();

    // The song to practise and the name it is shown by. False when its chart
    // or its first track cannot be read: Problem says why, naming the file.
    bool Choose(const LevelInfoPtr& level, const std::string& title);
    std::string Problem;
    // Takes the stretch and speeds of `plan`, the stretch fitted to the
    // sections this song has.
    void Keep(const PracticePlan& plan);
    // The practice the screen would start.
    PracticePlan Plan() const;
    const std::vector<PracticeSection>& Sections() const { return sections_; }
    const std::vector<int>& Density() const { return density_; }
    int32_t SongMs() const { return songMs_; }
    int First() const { return first_; }
    int Last() const { return last_; }
    // Sets the stretch's first and last section (kept in the song, first
    // never after last) and shows it.
    void SetStretch(int first, int last);
    void SetSpeed(float speed);
    void SetTopSpeed(float speed);
    void SetSpeedUp(bool on);
    // A story level reached before, `by` steps on (levels 1 … the profile's
    // next one). False when there is none.
    bool StepLevel(int by);
    // Closes the screen and starts the practice. 0, or −1 when it cannot
    // start (the game has told the player why; the screen the song was
    // chosen on shows again).
    int StartPractice();
    // Closes the screen, back where the song was chosen.
    void GoBack();

    void AddedToManager() override;
    void Draw() override;
    void DePress(int id) override;
    void Update(float dt) override;

private:
    void ShowAll();
    void Fill(const char* labelId, const std::string& text);
    void Close();
    // The section under design x `x` on the strip.
    int SectionAt(float x) const;
    float StripX(int32_t ms) const;

    LevelInfoPtr level_;
    std::string title_;
    std::vector<PracticeSection> sections_;
    std::vector<int> density_;
    int32_t songMs_ = 1;
    int first_ = 0, last_ = 0;
    float speed_ = 0.75f, top_ = 1.0f;
    bool speedUp_ = false;
    int stripX_ = 72, stripY_ = 140, stripW_ = 656, stripH_ = 70;
    int panelX_ = 0, panelY_ = 0, panelW_ = 0, panelH_ = 0;
    int dragging_ = -1;  // 0: the first mark, 1: the last, −1: none
};

// Opens the practice setup over the screen the song was chosen on, for
// `level` shown as `title`, with `keep`'s stretch and speeds when given.
// Null when the song cannot be practised: the player has been told why.
std::shared_ptr<TPracticeSetup> OpenPracticeSetup(const LevelInfoPtr& level, const std::string& title,
                                                  const PracticePlan* keep = nullptr);
// The practice setup open now, or null.
TPracticeSetup* OpenPractice();
// The story's level `id` as practice shows it: "Level 5: Neon Lagoon".
std::string StoryLevelTitle(int id);
