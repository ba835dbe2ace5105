#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A named part of a song (intro, verse, chorus…) where it begins, in chart
// time like TMidiNote::StartTime.
struct ChartSection {
    int32_t ms = 0;
    std::string name;
    bool operator==(const ChartSection&) const = default;
};

// The one place where section markers, as any chart writes them, become the
// names and times a player picks a stretch to practise by: both MIDI readings
// and the text chart's [Events] end here, so every chart's sections read
// alike. Names come from players' files and go to the screen, so they are
// cleaned and bounded here. Touches no file and no timing; its callers give
// the times.
class ChartSections {
public:
    // Longest name kept, in bytes of UTF-8; long enough for "Guitar Solo 2
    // (double time)", short enough for a button.
    static constexpr size_t MAX_NAME_BYTES = 40;
    // A song has a few dozen sections at most; a chart with thousands of
    // markers marks something else, and the first ones are kept.
    static constexpr size_t MAX_SECTIONS = 200;

    // The name a MIDI text event marks a section with: "[section Chorus 2]"
    // or "[prc_verse_1]" (either case, the closing "]" optional), cleaned;
    // nothing for any other text, or when nothing of the name is left.
    static std::optional<std::string> FromMidiText(std::string_view text);
    // `raw` as a player reads it: UTF-8 (a file's Latin-1 turned into it),
    // underscores as spaces, spaces around it trimmed, cut to MAX_NAME_BYTES
    // on a character's boundary. Empty when nothing is left.
    static std::string CleanName(std::string_view raw);
    // Marks in time order (marks of one time in the order written), names
    // cleaned, empty ones dropped; of those before the song's start (a
    // negative delay) the last one moved to 0, as its music is playing
    // there, unless one starts at 0; at most MAX_SECTIONS, the first ones.
    static std::vector<ChartSection> Tidy(std::vector<ChartSection> marks);
};
