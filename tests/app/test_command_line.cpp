// The program's command line: what each option asks for, and what a player
// sees for --help, --version and a mistyped option, from the built program.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/ChildProcess.h"
#include "support/ToolTest.h"

namespace fs = std::filesystem;

namespace {

using Action = CommandLine::Action;

// Each case gives the words after the program name and the value every field must take. Fields no
// option names keep their defaults: level 0, flags false, quitAfter empty. The last case shows
// that --version wins the action while --window is still recorded.
TEST(CommandLineParse, EachOptionSetsWhatItAsksFor) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        int level;
        bool trace, window, autoplay, fps;
        const char* quitAfter;
    };
    // A value may follow as the next word ("--level 12") or after an equals sign ("--level=7"),
    // and both forms are covered here.
    const Case cases[] = {
        {{}, Action::PLAY, 0, false, false, false, false, ""},
        {{"--level", "12"}, Action::PLAY, 12, false, false, false, false, ""},
        {{"--level=7", "--window"}, Action::PLAY, 7, false, true, false, false, ""},
        {{"--trace", "--autoplay"}, Action::PLAY, 0, true, false, true, false, ""},
        {{"--fps", "--quit-after", "menu"}, Action::PLAY, 0, false, false, false, true, "menu"},
        {{"--quit-after=splash"}, Action::PLAY, 0, false, false, false, false, "splash"},
        {{"--help"}, Action::HELP, 0, false, false, false, false, ""},
        {{"-h"}, Action::HELP, 0, false, false, false, false, ""},
        {{"--window", "--version"}, Action::VERSION, 0, false, true, false, false, ""},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        // Each word gets a trailing space, so a failure shows the list, e.g. "--level=7 --window
        // ".
        SCOPED_TRACE(joined);
        const CommandLine line = CommandLine::Parse(c.args);
        // Printing line.mistake shows the parser's own message when a case meant to play came back
        // as a mistake.
        EXPECT_EQ(line.action, c.action) << line.mistake;
        EXPECT_EQ(line.level, c.level);
        EXPECT_EQ(line.trace, c.trace);
        EXPECT_EQ(line.window, c.window);
        EXPECT_EQ(line.autoplay, c.autoplay);
        EXPECT_EQ(line.fps, c.fps);
        EXPECT_EQ(line.quitAfter, c.quitAfter);
    }
}

// Each mistake is told with the word that was wrong, so the player can find it.
TEST(CommandLineParse, AMistakeNamesTheOptionOrWordThatWasWrong) {
    struct Case {
        std::vector<std::string> args;
        // Words that must each appear somewhere in the message, in any order; the rest of the
        // wording may change freely.
        std::vector<const char*> named;
    };
    // A mistake wins over --help, as the last case shows. Level 0, a negative level, trailing
    // letters ("12x") and an empty --songs value are all refused.
    const Case cases[] = {
        {{"--bogus"}, {"unknown option", "--bogus"}},
        {{"--window", "-x"}, {"unknown option", "-x"}},
        {{"level"}, {"unexpected argument", "level"}},
        {{"--level"}, {"--level", "needs a value"}},
        {{"--level", "twelve"}, {"--level", "twelve"}},
        {{"--level", "0"}, {"--level", "'0'"}},
        {{"--level", "12x"}, {"--level", "12x"}},
        {{"--level=-3"}, {"--level", "-3"}},
        {{"--quit-after", "level"}, {"--quit-after", "splash", "menu", "'level'"}},
        {{"--quit-after"}, {"--quit-after", "needs a value"}},
        {{"--window=yes"}, {"--window", "takes no value"}},
        {{"--bogus=1"}, {"unknown option", "--bogus"}},
        {{"--songs"}, {"--songs", "needs a value"}},
        {{"--songs="}, {"--songs", "folder"}},
        {{"--help", "--bogus"}, {"--bogus"}},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const CommandLine line = CommandLine::Parse(c.args);
        EXPECT_EQ(line.action, Action::MISTAKE);
        for (const char* word : c.named) EXPECT_NE(line.mistake.find(word), std::string::npos) << line.mistake;
    }
}

TEST(CommandLineParse, TheHelpNamesEveryOptionAPlayerMayType) {
    const std::string help = CommandLine::HelpText("totem-riff");
    // rfind with start 0 is a starts-with test: the help must open with "Usage: totem-riff ".
    EXPECT_EQ(help.rfind("Usage: totem-riff ", 0), 0u) << help;
    for (const char* option : {"--window", "--level", "--help", "--version", "--trace", "--fps", "--quit-after",
                               "--autoplay", "--songs", "XDG_DATA_HOME"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

// The game leaves the folder it was started in, so a songs folder named
// from there is made absolute as it is read.
TEST(CommandLineParse, TheSongsFolderIsTakenFromWhereThePlayerStands) {
    // Taken once, before parsing, so the expected paths match a parser that joins relative folders
    // onto the current folder.
    const fs::path here = fs::current_path();
    struct Case {
        std::vector<std::string> args;
        fs::path expected;
    };
    // "./a/../b" must come out as here/"b", so dots are collapsed. An absolute folder is kept as
    // given, and no --songs leaves the field empty.
    const Case cases[] = {
        {{"--songs", "my songs"}, here / "my songs"},
        {{"--songs=./a/../b"}, here / "b"},
        {{"--songs", "/srv/songs"}, "/srv/songs"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const CommandLine line = CommandLine::Parse(c.args);
        EXPECT_EQ(line.action, Action::PLAY) << line.mistake;
        EXPECT_EQ(line.songs, c.expected.string());
    }
}

struct ProgramRun {
    int status;
    std::string out, err;
};

// The built game with `args`, its two outputs kept apart.
ProgramRun RunProgram(const std::vector<std::string>& args) {
    const fs::path dir = TestTempPath("command_line");
    fs::create_directories(dir);
    // The shell gets the game as $0 and the options as $@, and sends standard output and standard
    // error into two separate files in dir.
    std::vector<std::string> argv = {"/bin/sh", "-c", "\"$0\" \"$@\" >'" + (dir / "out").string() + "' 2>'" +
                                                          (dir / "err").string() + "'",
                                     TOTEM_GAME_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    // Nothing to show on: an option that started the game would end at once.
    const int status = RunChild(argv, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, 30000);
    // Both files are read before dir is removed, so nothing is left behind between runs.
    ProgramRun run{status, Slurp(dir / "out"), Slurp(dir / "err")};
    fs::remove_all(dir);
    return run;
}

TEST(CommandLineProgram, HelpAndVersionPrintOnStandardOutputAndEndWell) {
    const ProgramRun help = RunProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    // The printed help must equal HelpText("totem-riff") byte for byte, even though the program
    // was started by its build path.
    EXPECT_EQ(help.out, CommandLine::HelpText("totem-riff"));
    EXPECT_EQ(help.err, "");
    const ProgramRun version = RunProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    // Exactly one line: the name, a space, TOTEM_VERSION and a newline.
    EXPECT_EQ(version.out, std::string("totem-riff ") + TOTEM_VERSION + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(CommandLineProgram, AMistakeEndsWithStatusTwoAndOneClearLineOnStandardError) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--level", "twelve"}, {"--quit-after"}}) {
        SCOPED_TRACE(args[0]);
        const ProgramRun run = RunProgram(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // The expected first line is built from Parse, so the program must report the same wording
        // the parser produces. For ["--quit-after"] that is "totem-riff: " followed by the
        // missing-value message and a newline; further lines may follow.
        const std::string expected = "totem-riff: " + CommandLine::Parse(args).mistake + "\n";
        EXPECT_EQ(run.err.rfind(expected, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos) << "points to the help";
        // args[0] is the option at fault in every case here, e.g. "--level" for "--level twelve".
        EXPECT_NE(run.err.find(args[0]), std::string::npos);
    }
}

}  // namespace
