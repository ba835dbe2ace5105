/*
 * Turns changes in which windows are visible into trace lines. AfterFrame collects the sorted ids
 * of visible windows, compares them with the list kept from its last call, writes "closed" lines
 * before "open" lines, then keeps the new list.
 */
#include "app/ScreenTrace.h"

#include <algorithm>
#include <iterator>

#include "game/PlayTrace.h"
#include "gui/TWidgetmanager.h"
#include "gui/TWindow.h"

// Starts empty, so the first traced frame reports every visible window as open.
std::vector<std::string> ScreenTrace::shown_;

namespace {

// Ids of the visible windows, sorted; a window shown twice is listed twice.
std::vector<std::string> ShownWindows() {
    std::vector<std::string> ids;
    if (!WidgetManager) return ids;
    for (const WidgetPtr& widget : WidgetManager->WidgetsList) {
        const auto* window = dynamic_cast<const TWindow*>(widget.get());
        if (window && window->Visible != 0 && !window->id.empty()) ids.push_back(window->id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<std::string> Without(const std::vector<std::string>& all, const std::vector<std::string>& some) {
    std::vector<std::string> rest;
    // Needs both lists sorted. Duplicates count one by one, so a window listed twice and then once
    // gives a single "closed" line.
    std::set_difference(all.begin(), all.end(), some.begin(), some.end(), std::back_inserter(rest));
    return rest;
}

}  // namespace

void ScreenTrace::Shown(const std::string& screen) { TracePlay("screen " + screen); }

void ScreenTrace::AfterFrame() {
    if (!PlayTraceOn()) return;
    std::vector<std::string> now = ShownWindows();
    for (const std::string& id : Without(shown_, now)) TracePlay("dialog " + id + " closed");
    for (const std::string& id : Without(now, shown_)) TracePlay("dialog " + id + " open");
    shown_ = std::move(now);
}
