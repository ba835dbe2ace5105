/*
 * Turns section marker text into display names and times. FromMidiText strips one of two MIDI
 * prefixes and passes the rest to CleanName, which converts to UTF-8, blanks underscores and
 * control bytes, trims, and cuts on a character boundary. Tidy cleans and orders the marks and
 * settles those before 0.
 */
#include "game/ChartSections.h"

#include <algorithm>

#include "core/TextHelpers.h"
#include "game/Utf8Text.h"

namespace {

// `start` is lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    // Only the prefix is lowered, so any case of the marker matches.
    return text.size() >= start.size() && LowerAscii(std::string(text.substr(0, start.size()))) == start;
}

bool IsSpace(char c) { return c == ' '; }

}  // namespace

std::optional<std::string> ChartSections::FromMidiText(std::string_view text) {
    std::string_view name;
    for (const std::string_view start : {std::string_view("[section "), std::string_view("[prc_")}) {
        if (StartsWithIgnoringCase(text, start)) {
            name = text.substr(start.size());
            break;
        }
    }
    // A matched prefix leaves a view with non-null data even when nothing follows it, so null data
    // means neither prefix matched.
    if (name.data() == nullptr) return std::nullopt;
    if (!name.empty() && name.back() == ']') name.remove_suffix(1);
    std::string clean = CleanName(name);
    if (clean.empty()) return std::nullopt;
    return clean;
}

std::string ChartSections::CleanName(std::string_view raw) {
    std::string text = Utf8OrLatin1(raw);
    std::replace(text.begin(), text.end(), '_', ' ');
    // Control characters (tabs, line ends) draw as nothing, or as boxes.
    for (char& c : text)
        if (uint8_t(c) < 0x20 || c == 0x7F) c = ' ';
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    text = text.substr(begin, end - begin);
    if (text.size() > MAX_NAME_BYTES) {
        // Back to the first byte of a character, so the cut leaves UTF-8.
        size_t cut = MAX_NAME_BYTES;
        while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
        while (!text.empty() && IsSpace(text.back())) text.pop_back();
    }
    return text;
}

std::vector<ChartSection> ChartSections::Tidy(std::vector<ChartSection> marks) {
    std::vector<ChartSection> kept;
    for (ChartSection& m : marks) {
        m.name = CleanName(m.name);
        if (!m.name.empty()) kept.push_back(std::move(m));
    }
    std::stable_sort(kept.begin(), kept.end(), [](const ChartSection& a, const ChartSection& b) { return a.ms < b.ms; });
    const auto firstInSong = std::find_if(kept.begin(), kept.end(), [](const ChartSection& m) { return m.ms >= 0; });
    // Example: marks at -500, -200 and 3000 become -200 moved to 0, then 3000. With a further mark
    // at 0, both negative ones are dropped instead.
    if (firstInSong != kept.begin()) {
        const auto last = std::prev(firstInSong);
        last->ms = 0;
        // One at 0 already: the song opens with it, not with one that ended before.
        if (firstInSong != kept.end() && firstInSong->ms == 0) kept.erase(kept.begin(), firstInSong);
        else kept.erase(kept.begin(), last);
    }
    if (kept.size() > MAX_SECTIONS) kept.resize(MAX_SECTIONS);
    return kept;
}
