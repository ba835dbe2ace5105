// totem-chart: looks at a song chart (notes.mid) the way a level loads it.
//
//   totem-chart info FILE COMPLEXITY         the lines the game prints while
//                                            loading, then a summary
//   totem-chart dump FILE COMPLEXITY         every loaded note and message
//   totem-chart check FILE COMPLEXITY SPEED  playability rules at that level
//                                            speed; one line per violation
//   totem-chart notes SONGDIR DIFFICULTY     what a player's song folder plays
//                                            at that difficulty: one line
//                                            "<start ms> <line 1-5> <hold ms>"
//                                            per note
//   totem-chart sections PATH                the sections a chart marks, as
//                                            a player picks them to practise:
//                                            one line "<start ms> <m:ss.mmm>
//                                            <name>" each; PATH a player's song
//                                            folder (song.ini's delay applied)
//                                            or a chart file of the game's own
//
// COMPLEXITY is the level's octave shift; DIFFICULTY easy, medium, hard or
// expert. Exit status: 0 fine, 1 rules broken (check), 2 unreadable chart or
// bad command line.

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "game/ChartRules.h"
#include "game/OwnChart.h"
#include "game/SongDifficulty.h"
#include "game/SongIni.h"
#include "game/TMidiFile.h"
#include "media/Files.h"
#include "tools/common/ToolCommandLine.h"

namespace {

const ToolCommandLine kCommandLine{
    .tool = "totem-chart",
    .forms = {"info FILE COMPLEXITY", "dump FILE COMPLEXITY", "check FILE COMPLEXITY SPEED",
              "notes SONGDIR DIFFICULTY", "sections SONGDIR|FILE"},
    .about = "Reads a song chart (notes.mid) the way a level loads it. info: the lines the game\n"
             "prints while loading, then a summary; dump: every loaded note and message; check:\n"
             "the playability rules at that level speed, one line per violation. COMPLEXITY is\n"
             "the level's octave shift. notes: what a player's song folder (notes.mid, else\n"
             "notes.chart, and song.ini's delay) plays at DIFFICULTY (easy, medium, hard,\n"
             "expert), one line \"<start ms> <line 1-5> <hold ms>\" per note. sections: the\n"
             "sections a player's song folder or a chart file marks, one line \"<start ms>\n"
             "<m:ss.mmm> <name>\" each. Exit status: 0 fine, 1 rules broken, 2 unreadable chart\n"
             "or bad command line.",
    // The octave shift may be negative; the tool writes no file.
    .negativeNumbers = true,
};

int Usage() { return kCommandLine.Refuse(); }

bool ParseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < -100 || v > 100) return false;
    value = int(v);
    return true;
}

bool ParseSpeed(const std::string& text, double& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v <= 0 || v > 100) return false;
    value = v;
    return true;
}

void Out(const std::string& line) { std::printf("%s\n", line.c_str()); }

bool IsLine(const TMidiNote& n) {
    return n.note >= TMidiFile::NOTE_LINE_FIRST && n.note <= TMidiFile::NOTE_LINE_LAST;
}

// When the last thing of the chart ends, in ms.
int64_t SongLength(const TMidiFile& chart) {
    int64_t end = 0;
    for (const auto& n : chart.notes) {
        int64_t last = n->StartTime;
        if (IsLine(*n) || n->note == TMidiFile::NOTE_FRET) last += int64_t(n->Length) * 30;
        end = std::max(end, last);
    }
    for (const auto& m : chart.Messages) end = std::max(end, int64_t(m->StartTime) + m->Length);
    return end;
}

std::string MinutesSeconds(int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60));
    return text;
}

void Summary(const TMidiFile& chart) {
    int lines[5] = {};
    int frets = 0, starred = 0, longNotes = 0, bonus = 0, flashes = 0;
    std::vector<int> melodies;
    for (const auto& ptr : chart.notes) {
        const TMidiNote& n = *ptr;
        if (IsLine(n)) ++lines[n.note - TMidiFile::NOTE_LINE_FIRST];
        if (n.note == TMidiFile::NOTE_FRET) ++frets;
        if (n.note == TMidiFile::NOTE_BONUS) ++bonus;
        if (n.note == TMidiFile::NOTE_FLASH) ++flashes;
        if (n.Starred) ++starred;
        if ((IsLine(n) || n.note == TMidiFile::NOTE_FRET) && n.Length > ChartRules::LONG_NOTE_MIN) ++longNotes;
        if (n.StartLine == 1 && n.single == 0) {
            int length = 0;
            for (const TMidiNote* m = &n; m; m = m->next_.get()) ++length;
            melodies.push_back(length);
        }
    }
    const int64_t length = SongLength(chart);
    const int playable = lines[0] + lines[1] + lines[2] + lines[3] + lines[4] + frets;
    char text[160];
    Out("song length: " + std::to_string(length) + " ms (" + MinutesSeconds(length) + ")");
    std::snprintf(text, sizeof text, "line notes: %d %d %d %d %d", lines[0], lines[1], lines[2], lines[3],
                  lines[4]);
    Out(text);
    Out("frets: " + std::to_string(frets));
    Out("starred: " + std::to_string(starred));
    Out("long notes: " + std::to_string(longNotes));
    std::string melodyText = "melodies: " + std::to_string(melodies.size());
    if (!melodies.empty()) {
        melodyText += " (notes:";
        for (int m : melodies) melodyText += " " + std::to_string(m);
        melodyText += ")";
    }
    Out(melodyText);
    Out("bonus items: " + std::to_string(bonus));
    Out("light flashes: " + std::to_string(flashes));
    Out("messages: " + std::to_string(chart.Messages.size()));
    std::snprintf(text, sizeof text, "notes per second: %.2f",
                  length > 0 ? playable * 1000.0 / double(length) : 0.0);
    Out(text);
}

void Dump(const TMidiFile& chart) {
    std::map<const TMidiNote*, size_t> index;
    for (size_t i = 0; i < chart.notes.size(); ++i) index[chart.notes[i].get()] = i;
    for (const auto& n : chart.notes) {
        long long next = -1;
        if (n->next_) {
            auto it = index.find(n->next_.get());
            if (it != index.end()) next = static_cast<long long>(it->second);
        }
        std::printf("note=%d start=%d length=%d single=%d startline=%d starred=%d next=%lld\n", n->note,
                    n->StartTime, n->Length, n->single, n->StartLine, n->Starred, next);
    }
    for (const auto& m : chart.Messages) {
        std::printf("message=%d start=%d length=%d\n", m->velocity, m->StartTime, m->Length);
    }
}

bool ParseDifficulty(const std::string& text, SongDifficulty& value) {
    for (const SongDifficulty d : ALL_SONG_DIFFICULTIES) {
        std::string name = DifficultyName(d);
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (name == text) {
            value = d;
            return true;
        }
    }
    return false;
}

// A player's song folder's delay and chart, as the game finds them; false
// after one line saying why the game would refuse the song.
bool ReadFolder(const std::string& folder, int& delayMs, std::string& path) {
    delayMs = 0;
    const std::string iniPath = folder + "/song.ini";
    if (PathKind(iniPath) != 0) {
        SongIni ini;
        // The game refuses such a song; so does the tool.
        if (!ini.Load(iniPath)) {
            std::fprintf(stderr, "%s\n", ini.Error().c_str());
            return false;
        }
        delayMs = ini.DelayMs();
    }
    path = OwnChart::ChartPath(folder);
    if (path.empty()) {
        std::fprintf(stderr, "%s: no notes.mid or notes.chart in the folder\n", folder.c_str());
        return false;
    }
    return true;
}

// The notes a player's song folder plays, read as the song list and the
// highway read them.
int Notes(const std::string& folder, SongDifficulty difficulty) {
    int delayMs = 0;
    std::string path;
    if (!ReadFolder(folder, delayMs, path)) return 2;
    OwnChartTicks chart;
    std::string error;
    if (!OwnChart::Read(path, chart, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    for (const PlayedNote& n : OwnChart::Play(chart, difficulty, delayMs).notes)
        std::printf("%d %d %d\n", n.startMs, n.line, n.holdMs);
    return 0;
}

// The sections of a player's song folder or of a chart file of the game's
// own, loaded as a level loads them.
int Sections(const std::string& path) {
    TMidiFile chart;
    chart.Log = nullptr;
    if (PathKind(path) == 2) {
        int delayMs = 0;
        std::string chartPath;
        if (!ReadFolder(path, delayMs, chartPath)) return 2;
        // Sections are the same at every difficulty.
        if (OwnChart::LoadInto(chart, path, SongDifficulty::Expert, delayMs) != 0) {
            std::fprintf(stderr, "%s\n", chart.Error.c_str());
            return 2;
        }
    } else if (chart.Load(path, 0) != 0) {
        std::fprintf(stderr, "%s\n", chart.Error.c_str());
        return 2;
    }
    for (const ChartSection& s : chart.Sections)
        std::printf("%d %s.%03d %s\n", s.ms, MinutesSeconds(s.ms).c_str(), s.ms % 1000, s.name.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = kCommandLine.Check(argc, argv)) return *status;
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "notes") {
        SongDifficulty difficulty = SongDifficulty::Easy;
        if (argc != 4 || !ParseDifficulty(argv[3], difficulty)) return Usage();
        return Notes(argv[2], difficulty);
    }
    if (command == "sections") {
        if (argc != 3) return Usage();
        return Sections(argv[2]);
    }
    const int wanted = command == "check" ? 5 : 4;
    if ((command != "info" && command != "dump" && command != "check") || argc != wanted) return Usage();
    const std::string path = argv[2];
    int complexity = 0;
    double speed = 1.0;
    if (!ParseInt(argv[3], complexity)) return Usage();
    if (command == "check" && !ParseSpeed(argv[4], speed)) return Usage();

    TMidiFile chart;
    std::vector<std::string> printed;
    chart.Log = [&printed](const std::string& line) { printed.push_back(line); };
    if (chart.Load(path, complexity) != 0) {
        std::fprintf(stderr, "%s\n", chart.Error.c_str());
        return 2;
    }

    if (command == "info") {
        for (const std::string& line : printed) Out(line);
        Summary(chart);
        return 0;
    }
    if (command == "dump") {
        Dump(chart);
        return 0;
    }
    const ChartRules rules(speed);
    const std::vector<ChartViolation> violations = rules.Check(chart);
    for (const ChartViolation& v : violations) Out(v.Line());
    if (!violations.empty()) return 1;
    int notes = 0, melodies = 0;
    for (const auto& n : chart.notes) {
        if (IsLine(*n) || n->note == TMidiFile::NOTE_FRET) ++notes;
        if (n->StartLine == 1 && n->single == 0) ++melodies;
    }
    char text[200];
    std::snprintf(text, sizeof text, "ok: %d notes and frets, %d melodies, playable at speed %g", notes,
                  melodies, speed);
    Out(text);
    return 0;
}
