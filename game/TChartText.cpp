/*
 * Reads a text chart into the public fields, refusing it with a reason when it breaks the format
 * or a cap. Load opens a file and Read(TStream) checks its size. Read(bytes, name) then cuts the
 * text at '\n', trims each line and passes it to ReadLine. ReadLine keeps track of whether a "{ }"
 * block is open and of which section it belongs to, and hands "key = value" lines to ReadSongLine
 * or ReadTickLine. Any refusal goes through Refuse, which wipes everything read so far. After the
 * last line, TimeSections gives each section its time through the same Ticks() conversion the play
 * rule gets.
 */
#include "game/TChartText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "game/Utf8Text.h"

namespace {

std::string_view Trim(std::string_view text) {
    // Carriage returns count as space, so a CRLF line such as "{\r" compares equal to "{" and "}".
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view Unquoted(std::string_view text) {
    // Only a pair of quotes at both ends is removed; a lone '"' of size 1 or a value quoted on one
    // side stays as it is.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Folds ASCII letters only; bytes outside A–Z must match exactly.
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool ParseInt(std::string_view text, int64_t& value) {
    if (text.empty()) return false;
    // from_chars takes a leading '-' but no '+' or space, and reports out-of-range values as an
    // error, so "12x", " 12" and a 20-digit number are all refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseReal(std::string_view text, double& value) {
    // One leading '+' is dropped because from_chars does not accept it; isfinite then refuses
    // "inf" and "nan", which from_chars would parse.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// The value's words, split at spaces and tabs.
std::vector<std::string_view> Words(std::string_view text, size_t most) {
    std::vector<std::string_view> words;
    // Stops at `most` words and ignores whatever follows: "N 2 0 extra" with most 3 gives N, 2, 0.
    while (words.size() < most) {
        text = Trim(text);
        if (text.empty()) break;
        const size_t end = text.find_first_of(" \t");
        words.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        // The separator is left in place and stripped by Trim on the next pass, so runs of spaces
        // or tabs never yield empty words.
        text.remove_prefix(end);
    }
    return words;
}

// The index is the difficulty, 0 easy to 3 expert, the same index Notes uses.
constexpr const char* GUITAR_BLOCKS[4] = {"EasySingle", "MediumSingle", "HardSingle", "ExpertSingle"};
constexpr int OPEN_NOTE = 7;
// The tempo map counts a .chart's time in 10 ns a quarter note, so a tempo
// in thousandths of a beat a minute keeps its precision.
constexpr int TEMPO_TICK_SCALE = 100;
constexpr double TEMPO_UNITS_PER_MILLI_BPM = 6e12;  // 60 s in 10 ns × 1000
constexpr int64_t DEFAULT_MILLI_BPM = 120000;

}  // namespace

// A failed open still records the path, so the error names the file.
bool TChartText::Load(const std::string& path) {
    StreamPtr file = OpenRead(path);
    if (!file) {
        Reset(path);
        return Refuse("cannot be opened");
    }
    return Read(*file);
}

bool TChartText::Read(TStream& stream) {
    // Refused before a byte is read, so a huge file costs nothing.
    if (stream.Size() > MAX_BYTES) {
        Reset(stream.Name());
        return Refuse("is larger than " + std::to_string(MAX_BYTES / (1024 * 1024)) + " MB, too big for a chart");
    }
    return Read(stream.ReadAll(), stream.Name());
}

void TChartText::Reset(const std::string& name) {
    *this = TChartText();
    name_ = name;
}

bool TChartText::Refuse(const std::string& problem) {
    // Copied first because Reset clears name_ before storing its argument, and passing name_
    // itself would store an emptied name.
    const std::string name = name_;
    // A refusal drops all parsed data, so a refused chart leaves only Error().
    Reset(name);
    error_ = name + ": " + problem;
    return false;
}

bool TChartText::Read(const std::vector<uint8_t>& bytes, const std::string& name) {
    // Checked again here because bytes can arrive without a stream; resetting first keeps a reused
    // object from mixing two files.
    Reset(name);
    if (int64_t(bytes.size()) > MAX_BYTES)
        return Refuse("is larger than " + std::to_string(MAX_BYTES / (1024 * 1024)) + " MB, too big for a chart");
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A text chart never holds a zero byte, so any zero byte ends the read at once.
    if (text.find('\0') != std::string_view::npos) return Refuse("is not a text chart (it holds zero bytes)");
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // A final line without '\n' is still read, and a trailing '\n' leaves the text empty, so no
    // extra empty line is counted.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        ++lineNumber_;
        // lineNumber_ counts from 1 and covers blank lines too, so the numbers in errors match an
        // editor's.
        if (!ReadLine(Trim(text.substr(0, end)))) return false;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    // Both checks run only after every line is read; a file of loose lines outside any section is
    // refused here.
    if (open_) return Refuse("ends inside a section, before its closing }");
    if (!sawSection_) return Refuse("is not a chart (no [section] in it)");
    TimeSections();
    return true;
}

bool TChartText::ReadLine(std::string_view line) {
    if (line.empty()) return true;
    const std::string at = "line " + std::to_string(lineNumber_) + ": ";
    const bool header = line.size() >= 2 && line.front() == '[' && line.back() == ']';
    if (!open_) {
        if (header) {
            // When several names match, the last match wins; an unknown name becomes Other so its
            // block is opened and skipped rather than refused.
            const std::string_view name = line.substr(1, line.size() - 2);
            block_ = Block::Other;
            if (SameIgnoringCase(name, "Song")) block_ = Block::Song;
            if (SameIgnoringCase(name, "SyncTrack")) block_ = Block::Sync;
            if (SameIgnoringCase(name, "Events")) block_ = Block::Events;
            for (int d = 0; d < 4; ++d) {
                if (SameIgnoringCase(name, GUITAR_BLOCKS[d])) {
                    block_ = Block::Guitar;
                    difficulty_ = d;
                }
            }
            sawSection_ = true;
        } else if (line == "{") {
            // A header only names the next block; a "{" is accepted once a header has been seen,
            // and a second header before it replaces the first.
            if (block_ == Block::None) return Refuse(at + "a { with no [section] before it");
            open_ = true;
        }
        // Anything else between sections is no part of the format; passed over.
        return true;
    }
    if (line == "}") {
        open_ = false;
        // Resetting block_ means every later "{" needs a header of its own.
        block_ = Block::None;
        return true;
    }
    if (header) return Refuse(at + "a new section starts before the last one's closing }");
    const size_t equals = line.find('=');
    // Lines inside a block without '=' are passed over, not refused.
    if (equals == std::string_view::npos) return true;
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    switch (block_) {
        case Block::Song: return ReadSongLine(key, value);
        case Block::Sync:
        case Block::Events:
        case Block::Guitar: return ReadTickLine(key, value);
        default: return true;
    }
}

bool TChartText::ReadSongLine(std::string_view key, std::string_view value) {
    const std::string at = "line " + std::to_string(lineNumber_) + ": ";
    const std::string_view text = Unquoted(value);
    if (SameIgnoringCase(key, "Resolution")) {
        int64_t resolution = 0;
        // Out-of-range values are refused, not clamped.
        if (!ParseInt(text, resolution) || resolution < 1 || resolution > MAX_RESOLUTION)
            return Refuse(at + "Resolution \"" + std::string(text) + "\" is not a whole number from 1 to " +
                          std::to_string(MAX_RESOLUTION));
        Resolution = int(resolution);
    } else if (SameIgnoringCase(key, "Offset")) {
        double seconds = 0;
        if (!ParseReal(text, seconds) || std::fabs(seconds) > MAX_OFFSET_SECONDS)
            return Refuse(at + "Offset \"" + std::string(text) + "\" is not a number of seconds within an hour");
        OffsetSeconds = seconds;
    } else {
        struct Field {
            const char* key;
            std::string* value;
        };
        for (const Field& f : {Field{"Name", &Name}, Field{"Artist", &Artist}, Field{"Album", &Album},
                               Field{"Genre", &Genre}, Field{"Year", &Year}, Field{"Charter", &Charter}}) {
            // Repeated keys overwrite; unknown [Song] keys match no field and are dropped.
            if (SameIgnoringCase(key, f.key)) *f.value = Utf8OrLatin1(text);
        }
        // Charts are often written with the year as ", 1987", a leftover of
        // the tool that made them; the list shows the year alone.
        if (SameIgnoringCase(key, "Year")) Year.erase(0, Year.find_first_not_of(", "));
    }
    return true;
}

bool TChartText::ReadTickLine(std::string_view key, std::string_view value) {
    const std::string at = "line " + std::to_string(lineNumber_) + ": ";
    int64_t tick = 0;
    // The tick is checked on every line of these blocks, including lines of types that are dropped
    // later.
    if (!ParseInt(key, tick) || tick < 0 || tick > MAX_TICK)
        return Refuse(at + "the tick \"" + std::string(key) + "\" is not a whole number from 0 to " +
                      std::to_string(MAX_TICK));
    const std::vector<std::string_view> words = Words(value, 3);
    if (words.empty()) return true;
    const std::string_view type = words[0];
    // Fails through Refuse when the word is missing, not a number or out of range, so a caller
    // just returns false.
    const auto number = [&](size_t index, int64_t low, int64_t high, int64_t& out) {
        if (index < words.size() && ParseInt(words[index], out) && out >= low && out <= high) return true;
        return Refuse(at + "\"" + std::string(type) + "\" needs a whole number from " + std::to_string(low) +
                      " to " + std::to_string(high) + " here");
    };
    if (block_ == Block::Sync && type == "B") {
        int64_t milliBpm = 0;
        if (!number(1, MIN_MILLI_BPM, MAX_MILLI_BPM, milliBpm)) return false;
        // The cap is tested after the value parses, so a bad tempo is reported before an
        // overflowing count.
        if (Tempos.size() == MAX_TEMPOS) return Refuse("has more than " + std::to_string(MAX_TEMPOS) + " tempo changes");
        Tempos.push_back({tick, milliBpm});
    } else if (block_ == Block::Events && type == "E") {
        // type == "E" guarantees the value starts with that letter, so substr(1) drops it; the
        // test for "section " is case-sensitive.
        std::string_view text = Unquoted(Trim(Trim(value).substr(1)));
        constexpr std::string_view SECTION = "section ";
        if (text.substr(0, SECTION.size()) != SECTION) return true;
        if (Sections.size() == MAX_SECTIONS)
            return Refuse("has more than " + std::to_string(MAX_SECTIONS) + " sections in [Events]");
        // ms stays 0 until TimeSections runs after the last line.
        Sections.push_back({tick, 0, Utf8OrLatin1(Trim(text.substr(SECTION.size())))});
    } else if (block_ == Block::Guitar && type == "N") {
        int64_t lane = 0, sustain = 0;
        if (!number(1, 0, 255, lane) || !number(2, 0, MAX_TICK, sustain)) return false;
        // 5 and 6 mark the note on the same tick forced or tapped; the game
        // has no such notes. Higher numbers are other lanes' flags.
        if (lane > 4 && lane != OPEN_NOTE) return true;
        std::vector<Note>& notes = Notes[size_t(difficulty_)];
        if (notes.size() == MAX_NOTES)
            return Refuse("has more than " + std::to_string(MAX_NOTES) + " notes in [" + GUITAR_BLOCKS[difficulty_] + "]");
        notes.push_back({tick, int(lane), sustain});
    }
    // Time signatures, star power, other events: nothing the game plays.
    return true;
}

void TChartText::TimeSections() {
    // Sections are timed through the same tempo map and offset the play rule builds from Ticks(),
    // so their times match the notes'.
    const OwnChartTicks ticks = Ticks();
    const TempoMap map(ticks.tempo, ticks.tempoTicksPerQuarter);
    for (Section& s : Sections) s.ms = OwnChart::RoundedMs(map.Ms(s.tick) + ticks.offsetMs);
}

OwnChartTicks TChartText::Ticks() const {
    OwnChartTicks out;
    out.ticksPerQuarter = Resolution;
    // With the default Resolution 192, the tempo map counts 19200 of its ticks per quarter note.
    out.tempoTicksPerQuarter = Resolution * TEMPO_TICK_SCALE;
    // The format's tempo before its first change is 120 beats a minute.
    const bool startsWithTempo = std::any_of(Tempos.begin(), Tempos.end(), [](const Tempo& t) { return t.tick == 0; });
    if (!startsWithTempo)
        out.tempo.push_back({0, uint32_t(std::llround(TEMPO_UNITS_PER_MILLI_BPM / double(DEFAULT_MILLI_BPM)))});
    for (const Tempo& t : Tempos)
        out.tempo.push_back({t.tick, uint32_t(std::llround(TEMPO_UNITS_PER_MILLI_BPM / double(t.milliBpm)))});
    // Offset is in seconds in the file and in milliseconds for the play rule.
    out.offsetMs = OffsetSeconds * 1000.0;
    for (size_t d = 0; d < Notes.size(); ++d) {
        out.notes[d].reserve(Notes[d].size());
        // An open note has no lane of its own; the game puts it on the middle line.
        for (const Note& n : Notes[d]) out.notes[d].push_back({n.tick, n.lane == OPEN_NOTE ? 2 : n.lane, n.sustain});
    }
    out.sections.reserve(Sections.size());
    for (const Section& s : Sections) out.sections.push_back({s.tick, s.name});
    out.title = Name;
    out.artist = Artist;
    out.album = Album;
    out.genre = Genre;
    out.year = Year;
    out.charter = Charter;
    return out;
}
