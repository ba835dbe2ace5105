/*
 * Runs the totem-chart tool as a separate process through ToolTest and checks its exit status,
 * standard output and standard error for the info, dump, check, notes and sections commands. Where
 * the tool reports what the game reads from a chart, the expected text is built here from
 * TMidiFile and ChartRules on the same bytes, so the test demands that the two agree. Each test
 * first writes its inputs into the fixture's dir_, through Write or the song_test helpers. Status
 * 0 means success, 1 means a chart that breaks a rule, and 2 means an unreadable input or a
 * refused command line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/ChartRules.h"
#include "game/MidiBuilder.h"
#include "game/SongFolderWriter.h"
#include "game/TMidiFile.h"
#include "media/TStream.h"
#include "support/ToolTest.h"

namespace fs = std::filesystem;
using midi_test::Bytes;
using midi_test::Chart;

namespace {

class TotemChart : public ToolTest {
protected:
    TotemChart() : ToolTest("totem-chart") {}

    // The ofstream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before the tool reads it. A file already at that path is truncated.
    fs::path Write(const std::string& name, const Bytes& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    // What the game itself makes of the file.
    static TMidiFile LoadHere(const Bytes& bytes, int shift, std::vector<std::string>* printed) {
        TMidiFile file;
        // Lines the game logs while loading are collected only when printed is given; a null
        // printed drops them.
        file.Log = [printed](const std::string& line) {
            if (printed) printed->push_back(line);
        };
        StreamPtr stream = OpenMemory(bytes, "notes.mid");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void
        // and this one returns the file.
        EXPECT_EQ(file.Load(*stream, shift), 0);
        return file;
    }
};

// Written an octave below the game's notes, like the easy part of a chart.
Bytes SampleChart() {
    // Loaded with shift 1, every note reads 12 higher: 72 becomes 84 and 76 becomes 88, which is
    // why the dump shows notes 84 to 92. The last note then reads as 96 and is left out.
    Chart c;
    c.Note(1000, 72, 70)            // line 0
        .Note(1500, 73, 40)         // melody head, line 1
        .Note(1800, 74, 10)         // member, line 2
        .Note(2100, 73, 10)         // member, line 1
        .Note(2600, 77, 70)         // fret
        .Note(3000, 76, 100, 900)   // long note, line 4 (30 units)
        .Note(4500, 76, 125)        // starred, line 4
        .Note(5000, 79, 1)          // bonus
        .Note(5200, 80, 60)         // flash
        .Note(5500, 78, 3, 2000)    // message 3, 1980 ms
        .Note(6000, 84, 70);        // the next octave: not part of this level
    return c.Build();
}

TEST_F(TotemChart, InfoPrintsTheLoadingLinesThenASummary) {
    const Bytes bytes = SampleChart();
    const fs::path chart = Write("notes.mid", bytes);
    // The trailing 1 is the shift, the same one LoadHere gets below.
    ToolRun run = Tool("info " + Q(chart) + " 1");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    std::vector<std::string> printed;
    LoadHere(bytes, 1, &printed);
    const std::vector<std::string> lines = Lines(run.out);
    // The tool must print the game's loading lines first and unchanged, then at least one summary
    // line after them.
    ASSERT_GT(lines.size(), printed.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(printed.size())), printed);
    EXPECT_EQ(printed.front(), "1: 1000; note: 84; velocity: 70");
    EXPECT_EQ(printed.back(), "FretsCount = 1");

    const std::vector<std::string> summary(lines.begin() + long(printed.size()), lines.end());
    // The message ends last: 5500 + 1980 ms.
    const std::vector<std::string> expected = {
        "song length: 7480 ms (0:07)", "line notes: 1 2 1 0 2", "frets: 1", "starred: 1",
        "long notes: 1", "melodies: 1 (notes: 3)", "bonus items: 1", "light flashes: 1", "messages: 1",
        "notes per second: 0.94"};  // 7 notes and frets in 7.48 s
    EXPECT_EQ(summary, expected);
}

TEST_F(TotemChart, DumpListsNotesWithTheirLinksThenMessages) {
    const fs::path chart = Write("notes.mid", SampleChart());
    ToolRun run = Tool("dump " + Q(chart) + " 1");
    ASSERT_EQ(run.status, 0) << run.err;
    // Notes come in time order with their shifted numbers. next holds the dump index of the
    // following melody note, so the head at index 1 points to 2 and that one to 3, while -1 ends
    // the chain or marks a note in no melody. The message comes after every note, with its length
    // in milliseconds.
    const std::vector<std::string> expected = {
        "note=84 start=1000 length=0 single=1 startline=0 starred=0 next=-1",
        "note=85 start=1500 length=0 single=0 startline=1 starred=0 next=2",
        "note=86 start=1800 length=0 single=0 startline=0 starred=0 next=3",
        "note=85 start=2100 length=0 single=0 startline=0 starred=0 next=-1",
        "note=89 start=2600 length=0 single=1 startline=0 starred=0 next=-1",
        "note=88 start=3000 length=30 single=1 startline=0 starred=0 next=-1",
        "note=88 start=4500 length=0 single=1 startline=0 starred=1 next=-1",
        "note=91 start=5000 length=1 single=0 startline=0 starred=0 next=-1",
        "note=92 start=5200 length=1 single=0 startline=0 starred=0 next=-1",
        "message=3 start=5500 length=1980"};
    EXPECT_EQ(Lines(run.out), expected);
}

TEST_F(TotemChart, CheckReportsEachViolationAndFailsTheRun) {
    Chart c;
    // Shift 0, so the notes read as written; two of them land together at 1040.
    c.Note(1000, 84, 70).Note(1040, 88, 70).Note(1040, 89, 70).Note(2000, 84, 40).Note(3000, 90, 9, 300);
    const Bytes bytes = c.Build();
    const fs::path chart = Write("bad.mid", bytes);
    ToolRun run = Tool("check " + Q(chart) + " 0 1.5");
    EXPECT_EQ(run.status, 1) << run.err;
    std::vector<std::string> expected;
    // The expected lines are whatever ChartRules reports for the same file and speed, so this test
    // fixes only the rule names and their order, not the wording.
    for (const ChartViolation& v : ChartRules(1.5).Check(LoadHere(bytes, 0, nullptr))) expected.push_back(v.Line());
    EXPECT_EQ(Lines(run.out), expected);
    std::vector<std::string> rules;
    // Each line starts with its rule's name, before the first colon.
    for (const std::string& line : expected) rules.push_back(line.substr(0, line.find(':')));
    EXPECT_EQ(rules, (std::vector<std::string>{"same time", "melody", "lines", "message"}));
}

TEST_F(TotemChart, CheckPassesAPlayableChartWithOneLine) {
    const fs::path chart = Write("notes.mid", SampleChart());
    ToolRun run = Tool("check " + Q(chart) + " 1 1.2");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    // The 7 is the six line notes plus the fret of the sample; the bonus, flash and message are
    // not counted.
    EXPECT_EQ(lines[0], "ok: 7 notes and frets, 1 melodies, playable at speed 1.2");
}

TEST_F(TotemChart, TheSpeedDecidesWhetherALineChangeIsPlayable) {
    const int gap = int(std::ceil(ChartRules(1.0).MinLineGapMs(3, false)));
    const fs::path chart = Write("notes.mid", Chart().Note(1000, 84, 70).Note(1000 + gap, 87, 70).Build());
    EXPECT_EQ(Tool("check " + Q(chart) + " 0 1").status, 0);
    EXPECT_EQ(Tool("check " + Q(chart) + " 0 3").status, 1);
}

TEST_F(TotemChart, UnreadableFilesGiveOneLineNamingThemAndStatusTwo) {
    const fs::path missing = dir_ / "missing.mid";
    // Three ways a chart fails to read: no file at all, bytes that are not MIDI, and the sample
    // with its last 3 bytes cut off.
    const fs::path garbage = Write("garbage.mid", {'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'});
    Bytes cut = SampleChart();
    cut.resize(cut.size() - 3);
    const fs::path truncated = Write("cut.mid", cut);
    for (const fs::path& file : {missing, garbage, truncated}) {
        for (const std::string command : {"info", "dump", "check"}) {
            // Only check also needs a speed, so only it gets a trailing 1.
            ToolRun run = Tool(command + " " + Q(file) + " 0" + (command == "check" ? " 1" : ""));
            EXPECT_EQ(run.status, 2) << command << " " << file;
            EXPECT_EQ(run.out, "") << command << " " << file;
            const std::vector<std::string> lines = Lines(run.err);
            ASSERT_EQ(lines.size(), 1u) << run.err;
            // rfind(..., 0) can only match at position 0, so this requires the single error line
            // to begin with the file's path and a colon.
            EXPECT_EQ(lines[0].rfind(file.string() + ": ", 0), 0u) << lines[0];
        }
    }
}

TEST_F(TotemChart, BadCommandLinesAreRefused) {
    const fs::path chart = Write("notes.mid", SampleChart());
    // In order: no words, an unknown command, a missing shift, a shift that is not a number, an
    // extra word, a missing speed, a speed of 0, a negative speed, a speed that is not a number,
    // and a shift too large for an int.
    for (const std::string& args :
         {std::string(""), "play " + Q(chart) + " 1", "info " + Q(chart), "info " + Q(chart) + " one",
          "dump " + Q(chart) + " 1 2", "check " + Q(chart) + " 1", "check " + Q(chart) + " 1 0",
          "check " + Q(chart) + " 1 -1", "check " + Q(chart) + " 1 fast", "info " + Q(chart) + " 99999999999"}) {
        ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_NE(run.err.find("usage"), std::string::npos) << args;
    }
}

// --- a player's song folder --------------------------------------------------------

// The hard part of one short song in either format: a chord whose lowest
// lane is held, an open note (the middle line; a MIDI chart writes that
// lane), a plain note; song.ini delays it 100 ms.
song_test::SongFiles PlayersSong(bool text) {
    song_test::SongFiles files;
    files.ini = "[song]\nname = Tool Song\ndelay = 100\n";
    if (text) {
        song_test::TextChart chart;
        // Each entry reads as a tick, a lane and a held length in ticks: lanes 3 and 1 together at
        // tick 192 with lane 1 held 400 ticks, lane 7 at 384 and lane 0 at 576.
        chart.Notes[2] = {{192, 3, 0}, {192, 1, 400}, {384, 7, 0}, {576, 0, 0}};
        files.notes = false;
        files.textChart = chart.Build();
    } else {
        song_test::CommunityChart chart;
        chart.Division = 192;
        // The same song as MIDI notes 84 to 87, where 86 carries the open note's middle lane. With
        // Division 192, tick 192 is one beat.
        chart.AddPart("PART GUITAR").notes = {{192, 87, 0}, {192, 85, 400}, {384, 86, 0}, {576, 84, 0}};
        files.chart = chart.Build();
    }
    return files;
}

TEST_F(TotemChart, NotesPrintsWhatAPlayersSongPlaysInEitherFormat) {
    for (const bool text : {true, false}) {
        const fs::path folder = dir_ / (text ? "text" : "midi");
        song_test::WriteSongFolder(folder, PlayersSong(text));
        ToolRun run = Tool("notes " + Q(folder) + " hard");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "600 2 1042\n1100 3 0\n1600 1 0\n") << (text ? "notes.chart" : "notes.mid");
        // Another difficulty's block is empty: nothing to print, not an error.
        run = Tool("notes " + Q(folder) + " easy");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(TotemChart, SectionsPrintsWhatAPlayerPicksFromInEitherChart) {
    // A player's text chart, 100 ms late by its song.ini: 120 beats a minute.
    const fs::path folder = dir_ / "sections";
    song_test::SongFiles files = PlayersSong(true);
    song_test::TextChart chart;
    // Ticks 1536 and 23040 are 8 and 120 beats at 192 a beat, so 4000 and 60000 ms, each plus the
    // 100 ms delay. The underscore in verse_1 prints as a space.
    chart.Sections = {{0, "Intro"}, {1536, "verse_1"}, {23040, "Guitar Solo"}};
    chart.Notes[2] = {{192, 0, 0}};
    files.notes = false;
    files.textChart = chart.Build();
    song_test::WriteSongFolder(folder, files);
    ToolRun run = Tool("sections " + Q(folder));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "100 0:00.100 Intro\n4100 0:04.100 verse 1\n60100 1:00.100 Guitar Solo\n");

    // The game's own chart: one tick a millisecond.
    midi_test::Track track;
    // Division 1000 with a tempo of 1000000 microseconds a beat makes one tick one millisecond, so
    // tick 61250 prints as 1:01.250. The sections are text meta events, type 0x01.
    track.Tempo(0, 1000000).Meta(0, 0x01, "[section Intro]").Meta(61250, 0x01, "[section Verse 1]").End();
    const fs::path file = Write("own.mid", midi_test::File(1000, {track}));
    run = Tool("sections " + Q(file));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "0 0:00.000 Intro\n61250 1:01.250 Verse 1\n");

    // A path that does not exist and the test directory itself, opened as a song folder, both fail
    // with exactly one error line.
    for (const std::string& args : {"sections " + Q(dir_ / "missing.mid"), "sections " + Q(dir_)}) {
        run = Tool(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    }
    // sections takes no difficulty, so an extra word is a usage error.
    run = Tool("sections " + Q(folder) + " hard");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage"), std::string::npos);
}

TEST_F(TotemChart, NotesRefusesWhatTheGameWouldRefuse) {
    const fs::path damaged = dir_ / "damaged";
    song_test::SongFiles files = PlayersSong(true);
    // A text chart that opens its first block with a brace and never closes it.
    files.textChart = Bytes{'[', 'S', 'o', 'n', 'g', ']', '\n', '{', '\n'};
    song_test::WriteSongFolder(damaged, files);
    const fs::path badIni = dir_ / "bad_ini";
    files = PlayersSong(true);
    files.ini = "no section here\n";
    song_test::WriteSongFolder(badIni, files);
    const fs::path empty = dir_ / "empty";
    fs::create_directories(empty);
    // Each folder is paired with the path its error line must start with: the damaged chart, the
    // bad song.ini, or, for the empty folder, the folder itself.
    for (const auto& [folder, named] : {std::pair{damaged, damaged / "notes.chart"}, std::pair{badIni, badIni / "song.ini"},
                                        std::pair{empty, empty}}) {
        ToolRun run = Tool("notes " + Q(folder) + " expert");
        EXPECT_EQ(run.status, 2) << folder;
        EXPECT_EQ(run.out, "") << folder;
        const std::vector<std::string> lines = Lines(run.err);
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_EQ(lines[0].rfind(named.string() + ": ", 0), 0u) << lines[0];
    }
    // In order: a missing difficulty, an unknown difficulty, an extra word, and no folder at all.
    for (const std::string& args : {"notes " + Q(damaged), "notes " + Q(damaged) + " Hardest",
                                    "notes " + Q(damaged) + " hard 1", std::string("notes")}) {
        ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_NE(run.err.find("usage"), std::string::npos) << args;
    }
}

}  // namespace
