#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/TWidget.h"
#include "media/TImageFont.h"

// The free play's list of a player's own songs: a page of rows, each the
// song's title, its artist and the player's best beside it. A song that
// cannot be played stays in the list, faded, so the player can select it and
// read why. A click selects a row, a second click on it soon after plays it;
// the first arrow key gives the list the keyboard's focus, then up and down
// move the selection (past either end the focus moves on), left and right
// turn the pages and Enter plays; the wheel over it scrolls it a row a
// notch. Its screen reads Selected.
class TSongList : public TWidget {
    TOTEM_CLASS(TSongList)

    struct Row {
        std::string Title, Artist, Best;
        bool Playable = true;
    };

    static constexpr int ROWS_SHOWN = 7;
    static constexpr int ROW_HEIGHT = 34;

    std::vector<Row> Rows;
    int Selected = -1;  // index into Rows; −1 when the list is empty
    int First = 0;      // the first row shown
    FontPtr TitleFont, DetailFont;
    // Written in the list's place while it has no rows.
    std::string EmptyText;
    // Told DePress(ListId) when Enter is pressed on the list.
    WidgetRef Listener;
    int ListId = 0;
    // Two clicks on one row this close together (ms) play it.
    static constexpr int DOUBLE_CLICK_MS = 400;

    // New rows; the selection goes to `select` (clamped) and into view.
    void SetRows(std::vector<Row> rows, int select);
    // Selects row `index` (clamped) and scrolls it into view.
    void Select(int index);
    // Shows the page `pages` away, keeping the selection on it.
    void TurnPages(int pages);
    // Moves the rows shown `rows` on (back when negative), the selection
    // left where it is, as a wheel scrolls a list.
    void Scroll(int rows);
    int PageCount() const;
    int Page() const;  // 0-based, of the first row shown
    // The row under the screen point (x, y), or −1.
    int RowAt(float x, float y) const;

    void Update(float dt) override;
    void Draw() override;
    void MouseDown_(int button) override;
    void MouseUp(int button) override;
    bool KeyFocusable() const override;
    void KeyPress() override;
    bool KeyStepVertical(int direction) override;
    bool KeyStep(int direction) override;
    bool KeyFocusFirst() const override;

private:
    int lastClickRow_ = -1;
    int32_t lastClickMs_ = 0;
};

using SongListPtr = std::shared_ptr<TSongList>;
