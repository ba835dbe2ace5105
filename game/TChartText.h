#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/OwnChart.h"
#include "media/TStream.h"

// Reads the text chart format ("notes.chart") many players' songs come in:
// "[Section]" headers each followed by a "{ }" block of "<tick> = <type>
// <values...>" lines. Only what the game needs is kept: [Song]'s resolution,
// offset and names, [SyncTrack]'s tempo changes, [Events]' named sections,
// and the five-lane guitar of the four difficulties. Written by many tools,
// so CRLF line ends, a UTF-8 byte order mark, spaces or tabs, unknown
// sections and unknown lines are passed over; a number that is not one, a
// block left open or a file that is no chart at all is refused with a reason
// naming the file. Work is bounded: a file over MAX_BYTES is refused unread
// and counts past the caps below refuse it, so garbage never hangs the song
// list. Never touches the game's own charts.
class TChartText {
public:
    // Far beyond any chart (a full band's expert charts run to a few MB).
    static constexpr int64_t MAX_BYTES = 16 * 1024 * 1024;
    static constexpr size_t MAX_NOTES = 200000;    // per difficulty
    static constexpr size_t MAX_TEMPOS = 20000;
    static constexpr size_t MAX_SECTIONS = 10000;
    static constexpr int64_t MAX_TICK = int64_t(1) << 40;
    static constexpr int MAX_RESOLUTION = 100000;
    // Slower than 1.5 beats a minute is no song's tempo.
    static constexpr int64_t MIN_MILLI_BPM = 1500;
    static constexpr int64_t MAX_MILLI_BPM = 1000000000;
    static constexpr double MAX_OFFSET_SECONDS = 3600;

    struct Tempo {
        int64_t tick = 0;
        int64_t milliBpm = 0;  // beats per minute × 1000, as written
    };
    struct Section {
        int64_t tick = 0;
        int32_t ms = 0;  // through the tempo map, plus the offset, rounded
        std::string name;
    };
    struct Note {
        int64_t tick = 0;
        int lane = 0;  // 0-4, or 7 for an open note
        int64_t sustain = 0;
    };

    // [Song]
    int Resolution = 192;  // ticks per quarter note
    double OffsetSeconds = 0;
    std::string Name, Artist, Album, Genre, Year, Charter;  // UTF-8, quotes removed
    // [SyncTrack], in the order read
    std::vector<Tempo> Tempos;
    // [Events]' "section <name>" events, in the order read
    std::vector<Section> Sections;
    // [EasySingle] … [ExpertSingle], index = SongDifficulty, in the order read
    std::array<std::vector<Note>, 4> Notes;

    // False when the file is missing, too big or refused; Error says why.
    bool Load(const std::string& path);
    bool Read(TStream& stream);
    // `name` names the file in the error.
    bool Read(const std::vector<uint8_t>& bytes, const std::string& name);

    // "<file>: <problem>" after a refusal, empty otherwise.
    const std::string& Error() const { return error_; }

    // What the play rule needs, in its terms.
    OwnChartTicks Ticks() const;

private:
    enum class Block { None, Song, Sync, Events, Guitar, Other };

    void Reset(const std::string& name);
    bool Refuse(const std::string& problem);
    bool ReadLine(std::string_view line);
    bool ReadSongLine(std::string_view key, std::string_view value);
    bool ReadTickLine(std::string_view key, std::string_view value);
    void TimeSections();

    std::string error_;
    std::string name_;
    size_t lineNumber_ = 0;
    Block block_ = Block::None;
    bool open_ = false;       // inside "{ }"
    bool sawSection_ = false;
    int difficulty_ = 0;      // of a Guitar block
};
