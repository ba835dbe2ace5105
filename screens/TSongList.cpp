/*
 * Keeps a list of song rows, a selection index and a first-shown row, and draws a page of
 * ROWS_SHOWN rows over the widget's box. SetRows, Select, TurnPages and Scroll all change First
 * and Selected, and all but Scroll keep the selection within the rows shown. Mouse clicks and key
 * steps pass through RowAt and those methods. Enter and a double click both end in KeyPress, which
 * tells the listener ListId.
 */
#include "screens/TSongList.h"

#include <algorithm>

#include "gui/DrawWrappedText.h"
#include "gui/FitText.h"
#include "gui/TWidgetmanager.h"
#include "media/Clock.h"
#include "media/Graphics.h"
#include "media/Input.h"

namespace {
// Room kept at the row's right end for the best result.
constexpr float kBestWidth = 170;
// Margin at both ends of a row and between the title room and the best column.
constexpr float kPad = 12;

}  // namespace

// Clears the pending click so a click on the old rows cannot pair with one on the new rows as a
// double click.
void TSongList::SetRows(std::vector<Row> rows, int select) {
    Rows = std::move(rows);
    First = 0;
    lastClickRow_ = -1;
    Selected = Rows.empty() ? -1 : 0;
    Select(select);
}

// Example: First 0 and index 9 give First 9 − 7 + 1 = 3, which makes row 9 the last row shown.
void TSongList::Select(int index) {
    if (Rows.empty()) {
        Selected = -1;
        First = 0;
        return;
    }
    Selected = std::clamp(index, 0, static_cast<int>(Rows.size()) - 1);
    if (Selected < First) First = Selected;
    if (Selected >= First + ROWS_SHOWN) First = Selected - ROWS_SHOWN + 1;
}

// Rounds up with at least one page: 15 rows give 3 pages, and 0 rows give 1.
int TSongList::PageCount() const {
    return std::max(1, (static_cast<int>(Rows.size()) + ROWS_SHOWN - 1) / ROWS_SHOWN);
}

// Rounds up, so a view scrolled partway counts as the next page: First 3 gives page 1.
int TSongList::Page() const { return (First + ROWS_SHOWN - 1) / ROWS_SHOWN; }

// Example with 15 rows, First 7 and Selected 10 (offset 3), turned by +1: First becomes 14, the
// last row is 14, and Selected is clamped from 17 down to 14.
void TSongList::TurnPages(int pages) {
    if (Rows.empty()) return;
    const int offset = Selected - First;
    First = std::clamp(Page() + pages, 0, PageCount() - 1) * ROWS_SHOWN;
    // The selection keeps its place on the page where the new page has it.
    const int last = std::min(First + ROWS_SHOWN, static_cast<int>(Rows.size())) - 1;
    Selected = std::clamp(First + std::clamp(offset, 0, ROWS_SHOWN - 1), First, last);
}

// Can leave the selection out of view, and never scrolls past the point where the last row sits at
// the bottom.
void TSongList::Scroll(int rows) {
    const int last = std::max(0, static_cast<int>(Rows.size()) - ROWS_SHOWN);
    First = std::clamp(First + rows, 0, last);
}

void TSongList::Update(float /*dt*/) {
    // Read every frame, so turns made elsewhere are not saved up for later.
    const int steps = MouseWheelSteps();
    if (steps != 0 && IsOver != 0) Scroll(steps);
}

// The rows are laid out from the box's top edge; points below the seventh slot or past the last
// row give −1.
int TSongList::RowAt(float px, float py) const {
    if (px < _x || px >= _x + static_cast<float>(_width) || py < _y) return -1;
    const int shown = static_cast<int>((py - _y) / ROW_HEIGHT);
    if (shown >= ROWS_SHOWN) return -1;
    const int row = First + shown;
    return row < static_cast<int>(Rows.size()) ? row : -1;
}

void TSongList::Draw() {
    const float w = static_cast<float>(_width);
    if (Rows.empty() && !EmptyText.empty()) {
        SetFont(TitleFont);
        SetColor(235, 215, 170);
        const int width = _width - 80;
        const int height = DrawWrappedText(0, 0, EmptyText, width, 1, 0);
        // The first call gives only the text's height, which centres the text vertically here.
        DrawWrappedText(40, static_cast<float>(_height - height) / 2, EmptyText, width, 1, 1);
        SetColor(255, 255, 255);
        return;
    }
    for (int i = 0; i < ROWS_SHOWN; ++i) {
        const int index = First + i;
        const float y = static_cast<float>(i * ROW_HEIGHT);
        // Stripes are drawn for all seven slots, even past the last row, so the page keeps its
        // pattern.
        if (index % 2 == 1 || index == Selected) {
            // Every other row a shade darker, the selected one lit.
            if (index == Selected) SetColor(255, 214, 120);
            else SetColor(0, 0, 0);
            SetAlpha(index == Selected ? (Focused != 0 ? 0.42f : 0.28f) : 0.14f);
            DrawRect(0, y, w, ROW_HEIGHT);
            SetColor(255, 255, 255);
            SetAlpha(1);
        }
        if (index >= static_cast<int>(Rows.size())) continue;
        const Row& row = Rows[static_cast<size_t>(index)];
        SetAlpha(row.Playable ? 1.0f : 0.45f);
        SetFont(TitleFont);
        const float textY = y + static_cast<float>(ROW_HEIGHT - TextHeight("Xg")) / 2;
        // The title gets 58 % of the width left after the best column and both margins; the artist
        // takes the rest.
        const float titleRoom = (w - kBestWidth - 2 * kPad) * 0.58f;
        const std::string title = FitKeepingStart(row.Title, titleRoom);
        DrawText(title, kPad, textY);
        const float artistX = kPad + static_cast<float>(TextWidth(title)) + 16;
        SetFont(DetailFont);
        const float detailY = y + static_cast<float>(ROW_HEIGHT - TextHeight("Xg")) / 2 + 1;
        SetColor(235, 215, 170);
        if (!row.Artist.empty())
            DrawText(FitKeepingStart(row.Artist, w - kBestWidth - kPad - artistX), artistX, detailY);
        if (!row.Best.empty()) {
            const std::string best = FitKeepingStart(row.Best, kBestWidth);
            DrawText(best, w - kPad - static_cast<float>(TextWidth(best)), detailY);
        }
        SetColor(255, 255, 255);
        SetAlpha(1);
    }
}

// Only the left button selects, on press; the double click is judged on release.
void TSongList::MouseDown_(int button) {
    if (button != 1 || !WidgetManager) return;
    const int row = RowAt(WidgetManager->Mouse.x(), WidgetManager->Mouse.y());
    if (row >= 0) Selected = row;
}

void TSongList::MouseUp(int button) {
    if (button != 1 || !WidgetManager) return;
    const int row = RowAt(WidgetManager->Mouse.x(), WidgetManager->Mouse.y());
    const int32_t now = ClockMs();
    // A double click clears the remembered row, so a third quick click starts a new pair.
    const bool twice = row >= 0 && row == lastClickRow_ && now - lastClickMs_ <= DOUBLE_CLICK_MS;
    lastClickRow_ = twice ? -1 : row;
    lastClickMs_ = now;
    if (twice) KeyPress();
}

bool TSongList::KeyFocusable() const { return !Rows.empty(); }

bool TSongList::KeyFocusFirst() const { return !Rows.empty(); }

// Left and right always turn pages and are always consumed.
bool TSongList::KeyStep(int direction) {
    TurnPages(direction);
    return true;
}

void TSongList::KeyPress() {
    if (const WidgetPtr listener = Listener.lock()) listener->DePress(ListId);
}

// Returns false past either end, which lets the focus move to the next widget.
bool TSongList::KeyStepVertical(int direction) {
    const int next = Selected + direction;
    if (next < 0 || next >= static_cast<int>(Rows.size())) return false;
    Select(next);
    return true;
}
