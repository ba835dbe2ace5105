// Every program in tools/ answers -h and --help with its usage, and refuses an
// option it does not know instead of taking it for a file to write (a tool
// once painted its frame into a file named "--help"). Each tool is run in an
// empty folder of its own, which must stay empty.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ToolTest.h"
#include "tools/common/ToolCommandLine.h"

namespace fs = std::filesystem;

namespace {

struct ToolCase {
    const char* tool;
    // The words of a real call that come before the name of what it writes,
    // so the unknown option also stands where an output is taken from.
    std::vector<std::string> before;
};

const ToolCase kTools[] = {
    {"totem-art", {}},
    {"totem-chart", {"info", "notes.mid"}},
    {"totem-contact-sheet", {"game", "Menu"}},
    {"totem-content", {"res"}},
    {"totem-content-check", {}},
    {"totem-content-shot", {"game", "loading"}},
    {"totem-fontbake", {"font.ttf", "14"}},
    {"totem-fx-sheet", {"source", "art"}},
    {"totem-fx-shot", {}},
    {"totem-gui-shot", {"game"}},
    {"totem-loop-shot", {}},
    {"totem-pak", {"pack", "folder"}},
    {"totem-play-shot", {"game", "start"}},
    {"totem-progress-shot", {"game"}},
    {"totem-save-crash", {}},
    {"totem-screens-shot", {"game"}},
    {"totem-sfx", {}},
    {"totem-songgen", {"song", "tune.song"}},
    {"totem-stall-watch", {}},
};

// Names the parameterised tests' cases by their tool.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.tool; }

std::string Listing(const fs::path& folder) {
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder)) names += " '" + entry.path().filename().string() + "'";
    return names;
}

class EveryTool : public ToolTest, public testing::WithParamInterface<ToolCase> {
protected:
    EveryTool() : ToolTest(GetParam().tool) {}

    // Runs the tool with `args` in a fresh empty folder, which is left for
    // the test to look into.
    ToolRun Run(const std::vector<std::string>& args) {
        cwd_ = dir_ / "cwd";
        fs::remove_all(cwd_);
        fs::create_directories(cwd_);
        std::vector<std::string> argv{std::string(TOTEM_BINARY_DIR) + "/bin/" + GetParam().tool};
        argv.insert(argv.end(), args.begin(), args.end());
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const pid_t pid = SpawnChild(argv, {}, cwd_.string(), {}, ChildOutput::Inherit, outFd, errFd);
        ::close(outFd);
        ::close(errFd);
        std::optional<int> status = pid > 0 ? WaitChild(pid, 30000) : -1;
        if (!status) {
            // It took the words for work to do.
            StopChild(pid, 1000);
            ADD_FAILURE() << "still running after 30 s";
            status = -1;
        }
        return {*status, Slurp(out), Slurp(err)};
    }

    fs::path cwd_;
};

TEST_P(EveryTool, AnswersHelpAndRefusesAnUnknownOptionWithoutWritingAFile) {
    const std::string tool = GetParam().tool;
    const std::string usageStart = "usage: " + tool + " ";

    std::string help;
    for (const char* word : {"--help", "-h"}) {
        SCOPED_TRACE(word);
        const ToolRun run = Run({word});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.rfind(usageStart, 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(fs::is_empty(cwd_)) << Listing(cwd_);
        if (help.empty()) help = run.out;
        EXPECT_EQ(run.out, help) << "-h and --help say the same";
    }

    std::vector<std::string> late = GetParam().before;
    late.push_back("--no-such-option");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--no-such-option"}, late}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ToolRun run = Run(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        const std::vector<std::string> lines = Lines(run.err);
        ASSERT_GE(lines.size(), 2u) << run.err;
        EXPECT_EQ(lines[0], tool + ": unknown option '--no-such-option'");
        // The usage it refuses with is the one its help shows.
        const std::string usage = run.err.substr(lines[0].size() + 1);
        EXPECT_EQ(usage.rfind(usageStart, 0), 0u) << run.err;
        EXPECT_EQ(help.rfind(usage, 0), 0u) << "refused with\n" << usage << "helped with\n" << help;
        EXPECT_TRUE(fs::is_empty(cwd_)) << Listing(cwd_);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, EveryTool, testing::ValuesIn(kTools), [](const auto& info) {
    std::string name = info.param.tool;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

// The build makes a program of each folder of tools/ that holds a main; a tool
// added there must be added to the table above too.
TEST(ToolTable, NamesEveryProgramTheBuildMakes) {
    std::set<std::string> built;
    std::istringstream names(TOTEM_TOOL_PROGRAMS);
    for (std::string name; names >> name;) built.insert(name);
    std::set<std::string> listed;
    for (const ToolCase& c : kTools) listed.insert(c.tool);
    EXPECT_EQ(listed, built);
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(fs::path(TOTEM_SOURCE_DIR) / "tools"))
        if (fs::exists(entry.path() / "main.cpp")) folders.insert(entry.path().filename().string());
    EXPECT_EQ(built, folders) << "the build's list of tools is not the folders with a main";
}

// The rules behind the answers above, on a made-up tool: an option's values
// are passed over, a missing value is told, a negative number is a value only
// where the tool says so, and help wins wherever it stands.
TEST(ToolCommandLineRules, SortsOptionsValuesAndMistakes) {
    const ToolCommandLine line{
        .tool = "totem-sample",
        .forms = {"OUT [--file FILE] [--pair A B] [--shift N] [--flag]"},
        .about = "A sample.",
        .options = {{"--file", "FILE"}, {"--pair", "A B"}, {"--shift", "N", true}, {"--flag", ""}},
    };
    ToolCommandLine numbers = line;
    numbers.negativeNumbers = true;
    struct Case {
        const ToolCommandLine* line;
        std::vector<std::string> args;
        std::optional<int> status;
        std::string firstErrLine;  // "" when nothing goes to standard error
    };
    const Case cases[] = {
        {&line, {"out.png"}, std::nullopt, ""},
        {&line, {}, std::nullopt, ""},
        {&line, {"out", "--flag", "--file", "a.txt", "--pair", "x", "y", "--shift", "-3"}, std::nullopt, ""},
        {&line, {"--file"}, 2, "totem-sample: option '--file' needs FILE"},
        {&line, {"--file", "--flag"}, 2, "totem-sample: option '--file' needs FILE"},
        {&line, {"--file", "-3"}, 2, "totem-sample: option '--file' needs FILE"},
        {&line, {"--pair", "x"}, 2, "totem-sample: option '--pair' needs A B"},
        {&line, {"out", "-3"}, 2, "totem-sample: unknown option '-3'"},
        {&line, {"-"}, 2, "totem-sample: unknown option '-'"},
        {&line, {"--flagx"}, 2, "totem-sample: unknown option '--flagx'"},
        {&line, {"--file", "--help"}, 0, ""},
        {&line, {"--nonsense", "-h"}, 0, ""},
        {&numbers, {"out", "-3", "-0.5"}, std::nullopt, ""},
        {&numbers, {"out", "-3x"}, 2, "totem-sample: unknown option '-3x'"},
        {&numbers, {"out", "-inf"}, 2, "totem-sample: unknown option '-inf'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> words{"totem-sample"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const std::optional<int> status = c.line->Check(static_cast<int>(argv.size()), argv.data());
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        if (c.status == 0) {
            EXPECT_EQ(out, "usage: totem-sample OUT [--file FILE] [--pair A B] [--shift N] [--flag]\n\nA sample.\n");
        } else {
            EXPECT_EQ(out, "");
        }
        if (c.firstErrLine.empty()) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(err, c.firstErrLine + "\n" + line.Usage());
        }
    }
}

}  // namespace
