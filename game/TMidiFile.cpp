/*
 * Parses a Standard MIDI File into chart notes. Load reads chunk by chunk. The header sets PPQN.
 * Each track chunk appends notes, with their start and length ticks in parallel vectors, and
 * records tempos, the time signature, track names and bracketed text marks. Any malformed input
 * calls Fail, which keeps the first reason in Error and makes every later read return 0, so the
 * parse stops and its results are cleared. A player's chart goes to OwnChart by difficulty. The
 * game's own chart is timed with the last tempo read, its messages are split off, and its other
 * notes are filtered and given meaning by velocity.
 */
#include "game/TMidiFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#include "media/System.h"

namespace {

constexpr int64_t ID_MTHD = 0x4D546864;  // "MThd"
constexpr int64_t ID_MTRK = 0x4D54726B;  // "MTrk"

// Times of absurdly long charts are held at the largest value rather than
// wrapping into negative times.
int32_t SaturatingInt(double value) {
    // NaN fails the first comparison too, so it comes out as the largest value.
    if (!(value < double(std::numeric_limits<int32_t>::max()))) return std::numeric_limits<int32_t>::max();
    if (!(value > double(std::numeric_limits<int32_t>::min()))) return std::numeric_limits<int32_t>::min();
    // Example: 1234.9 becomes 1234, and -0.5 becomes 0.
    return int32_t(value);  // truncates toward zero
}

// Players' charts: easy's first lane; medium, hard and expert follow an
// octave apart.
constexpr int LOWEST_LANE = 60;

// Longer names are no part's name; they are skipped unread.
constexpr int64_t MAX_TRACK_NAME = 64;
// Bytes of a text event read for a section's name.
constexpr int64_t MAX_MARK_TEXT = 1024;

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters are folded, so "Part Guitar" matches "PART GUITAR".
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool IsGameNote(int note) {
    return (note >= TMidiFile::NOTE_LINE_FIRST && note <= TMidiFile::NOTE_FRET) ||
           note == TMidiFile::NOTE_BONUS || note == TMidiFile::NOTE_FLASH;
}

}  // namespace

// In lastNoteOn_, -1 means that note number has no open note.
TMidiFile::TMidiFile() : Log([](const std::string& line) { PrintLine(line); }) {
    std::fill(std::begin(lastNoteOn_), std::end(lastNoteOn_), -1);
}

int TMidiFile::Load(const std::string& path, int shift) {
    StreamPtr file = OpenRead(path);
    if (!file) {
        Reset(path);
        Error = path + ": cannot be opened";
        if (Log) Log(Error);
        return -1;
    }
    // One read of the whole file; the parse below goes byte by byte.
    StreamPtr memory = OpenMemory(file->ReadAll(), path);
    return Load(*memory, shift);
}

int TMidiFile::Load(TStream& stream, int shift) {
    Reset(stream.Name());

    while (!failed_ && !stream.Eof()) {
        const int64_t id = get32(stream);
        if (failed_) break;
        // The first chunk must be MThd; any other first chunk fails the file.
        if (!haveHeader_ && id != ID_MTHD) {
            Fail("is not a MIDI file (no MThd header)");
            break;
        }
        if (id == ID_MTHD) {
            ReadHeader(stream);
        } else if (id == ID_MTRK) {
            int64_t length = 0;
            readtrackdata(stream, length);
        } else {
            const int64_t length = get32(stream);
            if (failed_) break;
            // A chunk of unknown type is passed over by its declared length.
            SkipBytes(stream, length, stream.Size(), "a chunk");
        }
    }
    // An empty stream never sees a header and fails here.
    if (!failed_ && !haveHeader_) Fail("is not a MIDI file (no MThd header)");
    // Later steps index the tick vectors by note position, so they must be exactly as long as
    // notes.
    startTicks_.resize(notes.size());
    lengthTicks_.resize(notes.size());
    if (failed_) {
        notes.clear();
        Messages.clear();
        Sections.clear();
        marks_.clear();
        startTicks_.clear();
        lengthTicks_.clear();
        if (Log) Log(Error);
        return -1;
    }

    // A chart with no tempo event is timed at DEFAULT_TEMPO.
    if (Tempo == 0) Tempo = DEFAULT_TEMPO;
    if (CommunityChart) {
        CollectCommunityTicks();
        startTicks_.clear();
        lengthTicks_.clear();
        tempoChanges_.clear();
        const std::optional<SongDifficulty> difficulty = DifficultyForShift(shift);
        if (difficulty) {
            SetPlayed(std::move(Ticks), *difficulty);
        } else {
            notes.clear();
            Sections = OwnChart::Sections(Ticks, DelayMs);
        }
        marks_.clear();
        return 0;
    }
    // ConvertTimes needs the tick vectors, so they are cleared only after it and after the
    // sections are timed. Messages leave the list before the game-note filter runs. Velocities are
    // read last, so links and counts skip dropped notes.
    ConvertTimes(shift);
    TimeStorySections();
    startTicks_.clear();
    lengthTicks_.clear();
    MoveMessages();
    DropUnusedAndSameTime();
    ApplyVelocities();
    return 0;
}

void TMidiFile::Reset(const std::string& name) {
    notes.clear();
    Messages.clear();
    SameTimeDropped.clear();
    Sections.clear();
    Error.clear();
    RunningStatusCommand = 0;
    PPQN = 0;
    BPM = 0;
    Tempo = 0;
    StarredCount = 0;
    FretsCount = 0;
    TempoEventCount = 0;
    TrackCount = 0;
    EarlyDropped = 0;
    Ticks = OwnChartTicks();
    failed_ = false;
    haveHeader_ = false;
    name_ = name;
    track_ = 0;
    limit_ = NO_LIMIT;
    startTicks_.clear();
    lengthTicks_.clear();
    tick_ = 0;
    tempoChanges_.clear();
    trackNames_.clear();
    marks_.clear();
    std::fill(std::begin(lastNoteOn_), std::end(lastNoteOn_), -1);
}

bool TMidiFile::Fail(const std::string& problem) {
    // Only the first failure names the reason. Every caller sees false and failed_ set.
    if (!failed_) Error = name_ + ": " + problem;
    failed_ = true;
    return false;
}

int TMidiFile::ReadU8(TStream& stream) {
    if (failed_) return 0;
    // Inside a track chunk, limit_ bounds reads to that chunk; outside one, the file's size bounds
    // them.
    if (stream.Pos() >= std::min(limit_, stream.Size())) {
        Fail(limit_ != NO_LIMIT ? "has an event running past the end of its track chunk"
                                    : "ends in the middle of its data");
        return 0;
    }
    return stream.ReadByte();
}

int64_t TMidiFile::get32(TStream& stream) {
    int64_t value = 0;
    // Big-endian: the bytes 00 00 01 E0 give 480.
    for (int i = 0; i < 4; ++i) value = value * 256 + ReadU8(stream);
    return value;
}

uint16_t TMidiFile::get16(TStream& stream) {
    const int high = ReadU8(stream);
    const int low = ReadU8(stream);
    return uint16_t(high * 256 + low);
}

// Seven bits per byte, while the top bit is set. Example: 81 00 gives 128, and 7F gives 127. At
// most four bytes are read in all.
int64_t TMidiFile::ReadVarLen(TStream& stream) {
    int byte = ReadU8(stream);
    int64_t value = byte;
    if (byte & 0x80) {
        value = byte & 0x7F;
        // The format allows four bytes; more can only be damage, and an
        // endless run of continuation bytes must not overflow.
        int count = 1;
        do {
            if (count == 4) {
                Fail("has a variable-length number longer than four bytes");
                return 0;
            }
            byte = ReadU8(stream);
            ++count;
            value = value * 128 + (byte & 0x7F);
        } while ((byte & 0x80) && !failed_);
    }
    return failed_ ? 0 : value;
}

// Reads a length-prefixed block and writes each byte as '$', two hex digits and a space. The
// length is checked against the end of the chunk or file before anything is reserved or read.
std::string TMidiFile::ReadEventData(TStream& stream) {
    const int64_t count = ReadVarLen(stream);
    std::string text;
    if (failed_) return text;
    if (count > std::min(limit_, stream.Size()) - stream.Pos()) {
        Fail("has an event running past the end of its chunk");
        return text;
    }
    static const char digits[] = "0123456789ABCDEF";
    // This reserve comes after the bounds check, so a huge declared length cannot ask for a huge
    // buffer.
    text.reserve(size_t(count) * 4);
    for (int64_t i = 0; i < count && !failed_; ++i) {
        const int byte = ReadU8(stream);
        text += '$';
        text += digits[byte >> 4];
        text += digits[byte & 15];
        text += ' ';
    }
    return text;
}

void TMidiFile::SkipBytes(TStream& stream, int64_t count, int64_t limit, const char* what) {
    if (failed_) return;
    // Both a negative count and one reaching past `limit` fail before any seek.
    if (count < 0 || count > limit - stream.Pos()) {
        Fail(std::string(what) + " runs past the end of " +
             (limit == stream.Size() ? "the file" : "its track chunk"));
        return;
    }
    stream.Seek(stream.Pos() + count);
}

void TMidiFile::ReadHeader(TStream& stream) {
    const int64_t length = get32(stream);
    if (failed_) return;
    // Six bytes hold the format, the track count and the division.
    if (length < 6) {
        Fail("has a header chunk shorter than 6 bytes");
        return;
    }
    if (length > stream.Size() - stream.Pos()) {
        Fail("has a header chunk running past the end of the file");
        return;
    }
    const int64_t start = stream.Pos();
    get16(stream);  // format
    get16(stream);  // number of tracks
    const uint16_t division = get16(stream);
    // Top bit set means time-code timing, not ticks per quarter note.
    if (division & 0x8000) {
        Fail("uses time-code timing, which charts do not support");
        return;
    }
    if (division == 0) {
        Fail("has zero ticks per quarter note");
        return;
    }
    PPQN = float(division);
    haveHeader_ = true;
    // Any header bytes past the first six are skipped.
    stream.Seek(start + length);
}

int TMidiFile::readtrackdata(TStream& stream, int64_t& length) {
    length = get32(stream);
    if (failed_) return 0;
    const int64_t start = stream.Pos();
    if (length > stream.Size() - start) {
        Fail("has a track chunk running past the end of the file");
        return 0;
    }
    const int64_t end = start + length;
    // From here, ReadU8 refuses any byte past this chunk.
    limit_ = end;
    const int track = track_++;
    ++TrackCount;
    int64_t tick = 0;
    trackNames_.emplace_back();
    // A player's chart holds other instruments' parts on the same note
    // numbers; a note-off must end its own track's note.
    if (CommunityChart) std::fill(std::begin(lastNoteOn_), std::end(lastNoteOn_), -1);

    // Every pass consumes at least the delta time and the status byte, so the
    // loop always reaches the end of the chunk or fails.
    while (!failed_ && stream.Pos() < end) {
        tick += ReadVarLen(stream) & 0xFFFFFFFF;
        // tick_ is shared, so ReadMeta and ReadText can stamp tempo changes and marks with the
        // current tick.
        tick_ = tick;
        const int status = ReadU8(stream);
        if (failed_) break;
        int command = status >> 4;
        const int sub = status & 15;
        if (status < 0x80) {
            // Running status: a data byte repeats the previous channel command and is stepped back
            // over to be read as data. A value below 8 means no channel command has been seen yet.
            if (RunningStatusCommand < 8) {
                Fail("has a data byte where a status byte belongs");
                break;
            }
            command = RunningStatusCommand;
            stream.Seek(stream.Pos() - 1);
        }
        // Players' charts end notes the usual MIDI way too: a note-on of
        // velocity 0 is a note-off there.
        if (command == 9 && CommunityChart && stream.Pos() + 1 < end) {
            const int64_t at = stream.Pos();
            stream.Seek(at + 1);
            const int velocity = stream.ReadByte();
            stream.Seek(at);
            if (velocity == 0) {
                ReadNoteOff(stream, tick);
                RunningStatusCommand = 9;
                continue;
            }
        }
        switch (command) {
            case 8:
                ReadNoteOff(stream, tick);
                RunningStatusCommand = 8;
                break;
            case 9: {
                const int number = ReadU8(stream) & 0x7F;
                const int velocity = ReadU8(stream) & 0x7F;
                if (failed_) break;
                // Velocity 0 is a note of its own here: charts end notes
                // with note-off events.
                auto note = std::make_shared<TMidiNote>();
                note->note = number;
                note->velocity = velocity;
                note->Track = track;
                // The number is masked to 0–127, so it always indexes lastNoteOn_.
                lastNoteOn_[number] = int(notes.size());
                notes.push_back(std::move(note));
                // The tick vectors grow with notes, one entry per note.
                startTicks_.push_back(tick);
                lengthTicks_.push_back(0);
                RunningStatusCommand = 9;
                break;
            }
            case 10:
            case 11:
            case 14:
                ReadU8(stream);
                ReadU8(stream);
                RunningStatusCommand = command;
                break;
            case 12:
            case 13:
                ReadU8(stream);
                RunningStatusCommand = command;
                break;
            case 15:
                // 0xFF is a meta event; 0xF0 and 0xF7 are system-exclusive.
                if (sub == 15) {
                    ReadMeta(stream, end);
                } else if (sub == 0 || sub == 7) {
                    // System-exclusive data carries its own length.
                    SkipBytes(stream, ReadVarLen(stream), end, "a system-exclusive event");
                }
                // The one-byte real-time messages carry nothing more.
                break;
            default:
                break;
        }
        if (!failed_ && stream.Pos() > end) Fail("has an event running past the end of its track chunk");
    }
    // Reset so that chunk ids read between tracks are bounded by the file again.
    limit_ = NO_LIMIT;
    return 0;
}

void TMidiFile::ReadMeta(TStream& stream, int64_t trackEnd) {
    const int type = ReadU8(stream);
    if (failed_) return;
    switch (type) {
        // Three bytes of microseconds per quarter note. Example: 07 A1 20 is 500000, which is 120
        // quarters a minute.
        case 0x51: {
            const int64_t length = ReadVarLen(stream);
            if (failed_) return;
            if (length > trackEnd - stream.Pos()) {
                Fail("has a tempo event running past the end of its track chunk");
                return;
            }
            if (length >= 3) {
                const int a = ReadU8(stream), b = ReadU8(stream), c = ReadU8(stream);
                // Tempo keeps only the last tempo event read; tempoChanges_ keeps every one with
                // its tick.
                Tempo = float((a << 16) | (b << 8) | c);
                ++TempoEventCount;
                tempoChanges_.push_back({tick_, uint32_t((a << 16) | (b << 8) | c)});
                SkipBytes(stream, length - 3, trackEnd, "a tempo event");
            } else {
                SkipBytes(stream, length, trackEnd, "a tempo event");
            }
            break;
        }
        case 0x58: {
            const int64_t length = ReadVarLen(stream);
            if (failed_) return;
            if (length > trackEnd - stream.Pos()) {
                Fail("has a time signature running past the end of its track chunk");
                return;
            }
            for (int64_t i = 0; i < length; ++i) {
                const int byte = ReadU8(stream);
                // Only the byte at index 2 is kept, in BPM; the other bytes are consumed.
                if (i == 2) BPM = float(byte);
            }
            break;
        }
        // 0x03 is the track name; 0x01, 0x05 and 0x06 are text, lyric and marker.
        case 0x03:
            ReadTrackName(stream, trackEnd);
            break;
        case 0x01:
        case 0x05:
        case 0x06:
            ReadText(stream, trackEnd);
            break;
        case 0x2F:
        case 0x02:
        case 0x04:
            SkipBytes(stream, ReadVarLen(stream), trackEnd, "a meta event");
            break;
        default:
            // Any other meta type is read as hex text, which is then discarded.
            ReadEventData(stream);
            break;
    }
}

// Example, at tempo 500000 and PPQN 480: tick 960 starts at 1000 ms, and a 480-tick note gets
// Length 16 (16.67 truncated). Length is in 30 ms units.
void TMidiFile::ConvertTimes(int shift) {
    // ticks × µs per quarter ÷ (ticks per quarter × 1000) in one division, so
    // times that come out whole are not lost to rounding.
    const double tempo = Tempo;
    const double perQuarter = PPQN;
    for (size_t i = 0; i < notes.size(); ++i) {
        TMidiNote& n = *notes[i];
        const double start = double(startTicks_[i]) * tempo / (perQuarter * 1000.0);
        // In a story chart, lastNoteOn_ is not cleared between tracks. A note-off in a later
        // track, whose ticks restart at zero, can therefore give a negative length, which counts
        // as zero.
        const int64_t lengthTicks = std::max<int64_t>(lengthTicks_[i], 0);
        const double length = double(lengthTicks) * tempo / (perQuarter * 30000.0);
        n.StartTime = SaturatingInt(start);
        n.Length = SaturatingInt(length);
        // Example: shift 1 moves note 60 to 72. Results below 0 or above 1000 become -1.
        const int64_t shifted = int64_t(n.note) + 12 * int64_t(shift);
        n.note = (shifted < 0 || shifted > 1000) ? -1 : int32_t(shifted);
    }
}

void TMidiFile::MoveMessages() {
    std::vector<MidiNotePtr> kept;
    kept.reserve(notes.size());
    for (MidiNotePtr& n : notes) {
        if (n->note == NOTE_MESSAGE) {
            // Message lengths go back from 30 ms units to ms: 16 becomes 480.
            n->Length = SaturatingInt(double(n->Length) * 30.0);
            Messages.push_back(std::move(n));
        } else {
            kept.push_back(std::move(n));
        }
    }
    notes = std::move(kept);
}

void TMidiFile::DropUnusedAndSameTime() {
    std::vector<MidiNotePtr> kept;
    kept.reserve(notes.size());
    for (MidiNotePtr& n : notes) {
        if (!IsGameNote(n->note)) continue;
        // Only the last note kept is compared, so only equal times next to each other in read
        // order are dropped. The first such note stays.
        if (!kept.empty() && kept.back()->StartTime == n->StartTime) {
            SameTimeDropped.push_back(std::move(n));
            continue;
        }
        kept.push_back(std::move(n));
    }
    notes = std::move(kept);
}

// Bonus and flash notes are skipped and do not break a chain. Velocity below 30 makes a note
// non-single and marks a single note before it as a line start. Velocity 31–59 makes a non-single
// note that starts a line; exactly 30 stays single. Length survives only at 90–120, and above 120
// the note is starred.
void TMidiFile::ApplyVelocities() {
    StarredCount = 0;
    FretsCount = 0;
    int counter = 0;
    TMidiNote* prev = nullptr;
    for (const MidiNotePtr& ptr : notes) {
        TMidiNote& n = *ptr;
        if (n.note == NOTE_BONUS || n.note == NOTE_FLASH) continue;
        ++counter;
        if (Log) {
            Log(std::to_string(counter) + ": " + std::to_string(n.StartTime) + "; note: " +
                std::to_string(n.note) + "; velocity: " + std::to_string(n.velocity));
        }
        n.single = 1;
        if (n.velocity < 30) {
            n.single = 0;
            if (prev && prev->single == 1) prev->StartLine = 1;
        }
        if (n.velocity > 30 && n.velocity < 60) {
            n.single = 0;
            n.StartLine = 1;
        }
        if (n.velocity < 90 || n.velocity > 120) n.Length = 0;
        if (n.velocity > 120) n.Starred = 1;
        if (n.Starred) ++StarredCount;
        if (n.note == NOTE_FRET) ++FretsCount;
        // Example: velocities 100, 20, 20. The first note becomes a line start, and the second
        // links to the third through next_.
        if (prev && prev->single == 0 && n.single == 0 && n.StartLine == 0) prev->next_ = ptr;
        prev = &n;
    }
    if (Log) {
        Log("StarredCount = " + std::to_string(StarredCount));
        Log("FretsCount = " + std::to_string(FretsCount));
    }
}

void TMidiFile::ReadNoteOff(TStream& stream, int64_t tick) {
    const int number = ReadU8(stream) & 0x7F;
    ReadU8(stream);  // release velocity
    if (failed_) return;
    const int index = lastNoteOn_[number];
    // Length is this tick less the start of the last note-on with this number; a note-off with no
    // earlier note-on is ignored.
    if (index >= 0) lengthTicks_[size_t(index)] = tick - startTicks_[size_t(index)];
    // In a player's chart a second note-off does not stretch a note it
    // already ended.
    if (CommunityChart) lastNoteOn_[number] = -1;
}

void TMidiFile::ReadTrackName(TStream& stream, int64_t trackEnd) {
    const int64_t length = ReadVarLen(stream);
    if (failed_) return;
    const int64_t start = stream.Pos();
    // Skipping first checks the bounds before the seek back. Names longer than 64 bytes, or read
    // with no track open, are not stored.
    SkipBytes(stream, length, trackEnd, "a meta event");
    if (failed_ || length > MAX_TRACK_NAME || trackNames_.empty()) return;
    std::string name(size_t(length), '\0');
    stream.Seek(start);
    stream.Read(name.data(), name.size());
    trackNames_.back() = std::move(name);
}

void TMidiFile::ReadText(TStream& stream, int64_t trackEnd) {
    const int64_t length = ReadVarLen(stream);
    if (failed_) return;
    const int64_t start = stream.Pos();
    SkipBytes(stream, length, trackEnd, "a meta event");
    // Lyrics and other texts are passed over unread past their first byte.
    if (failed_ || length == 0 || marks_.size() == MAX_MARKS) return;
    stream.Seek(start);
    if (stream.ReadByte() != '[') {
        stream.Seek(start + length);
        return;
    }
    // Enough for any name; what a longer text holds past it would be cut anyway.
    std::string text(size_t(std::min<int64_t>(length, MAX_MARK_TEXT)), '[');
    stream.Read(text.data() + 1, text.size() - 1);
    stream.Seek(start + length);
    if (std::optional<std::string> name = ChartSections::FromMidiText(text))
        marks_.push_back({track_ - 1, {tick_, std::move(*name)}});
}

std::vector<OwnChartSection> TMidiFile::EventsTrackMarks() const {
    // Marks come from the first track named EVENTS in any case; with no such track, marks from
    // every track are used.
    int events = -1;
    for (size_t i = 0; i < trackNames_.size() && events < 0; ++i)
        if (SameNameIgnoringCase(trackNames_[i], "EVENTS")) events = int(i);
    std::vector<OwnChartSection> out;
    for (const Mark& m : marks_)
        if (events < 0 || m.track == events) out.push_back(m.section);
    return out;
}

void TMidiFile::TimeStorySections() {
    // The formula ConvertTimes gives the notes, so a section and the note on
    // its tick share their millisecond.
    std::vector<ChartSection> timed;
    for (OwnChartSection& m : EventsTrackMarks())
        timed.push_back({SaturatingInt(double(m.tick) * double(Tempo) / (double(PPQN) * 1000.0)), std::move(m.name)});
    marks_.clear();
    Sections = ChartSections::Tidy(std::move(timed));
}

int TMidiFile::GuitarTrack() const {
    // Returns the first track named PART GUITAR in any case, or -1.
    for (size_t i = 0; i < trackNames_.size(); ++i) {
        if (SameNameIgnoringCase(trackNames_[i], "PART GUITAR")) return int(i);
    }
    return -1;
}

void TMidiFile::CollectCommunityTicks() {
    Ticks = OwnChartTicks();
    Ticks.ticksPerQuarter = int(PPQN);
    Ticks.tempoTicksPerQuarter = int(PPQN);
    Ticks.tempo = tempoChanges_;
    Ticks.sections = EventsTrackMarks();
    // A chart that names no guitar part holds nothing else: all its tracks count.
    const int guitar = GuitarTrack();
    for (size_t i = 0; i < notes.size(); ++i) {
        const TMidiNote& n = *notes[i];
        if (guitar >= 0 && n.Track != guitar) continue;
        // Each difficulty's five lanes start an octave above the last's.
        const int fromEasy = n.note - LOWEST_LANE;
        // Notes below easy, above the last difficulty's octave, or on an octave's eighth to
        // twelfth semitones are not lanes.
        if (fromEasy < 0 || fromEasy >= 12 * int(ALL_SONG_DIFFICULTIES.size()) || fromEasy % 12 > 4) continue;
        Ticks.notes[size_t(fromEasy / 12)].push_back(
            {startTicks_[i], fromEasy % 12, std::max<int64_t>(lengthTicks_[i], 0)});
    }
}

// Lines from OwnChart are numbered from 1. holdMs becomes 30 ms units (450 gives 15), every note
// is single, and no star or fret is counted.
void TMidiFile::SetPlayed(OwnChartTicks ticks, SongDifficulty difficulty) {
    Ticks = std::move(ticks);
    const PlayedChart played = OwnChart::Play(Ticks, difficulty, DelayMs);
    const auto toNote = [](const PlayedNote& p) {
        auto n = std::make_shared<TMidiNote>();
        n->note = NOTE_LINE_FIRST + p.line - 1;
        n->StartTime = p.startMs;
        n->Length = p.holdMs / 30;
        n->single = 1;
        return n;
    };
    notes.clear();
    Messages.clear();
    SameTimeDropped.clear();
    for (const PlayedNote& p : played.notes) notes.push_back(toNote(p));
    for (const PlayedNote& p : played.chordDropped) SameTimeDropped.push_back(toNote(p));
    EarlyDropped = played.earlyDropped;
    Sections = OwnChart::Sections(Ticks, DelayMs);
    StarredCount = 0;
    FretsCount = 0;
}

// Plays the chart again on each call to count the notes a shift would give. Returns 0 when that
// shift names no difficulty.
int32_t TMidiFile::LineNotesAtShift(int shift) const {
    const std::optional<SongDifficulty> difficulty = DifficultyForShift(shift);
    if (!difficulty) return 0;
    return int32_t(OwnChart::Play(Ticks, *difficulty, DelayMs).notes.size());
}
