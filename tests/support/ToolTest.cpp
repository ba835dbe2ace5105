#include "support/ToolTest.h"

#include "content/DataPak.h"
#include "media/Graphics.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The temporary paths handed out, removed when their test ends well. A
// failed test keeps them, so the files it wrote can be looked at.
class TempPathSweeper : public testing::EmptyTestEventListener {
public:
    static TempPathSweeper& Installed() {
        static TempPathSweeper* sweeper = [] {
            auto* s = new TempPathSweeper;
            // The listener list owns it from here.
            testing::UnitTest::GetInstance()->listeners().Append(s);
            return s;
        }();
        return *sweeper;
    }
    void Remember(const fs::path& path) {
        // A suite's own set-up asks outside any test; its paths serve every
        // test of the suite and last until the program ends.
        const bool inTest = testing::UnitTest::GetInstance()->current_test_info() != nullptr;
        std::vector<fs::path>& list = inTest ? testPaths_ : programPaths_;
        for (const fs::path& p : list)
            if (p == path) return;
        list.push_back(path);
    }
    void OnTestEnd(const testing::TestInfo& info) override {
        if (info.result() && info.result()->Failed()) {
            testPaths_.clear();
            return;
        }
        Sweep(testPaths_);
    }
    void OnTestProgramEnd(const testing::UnitTest& unit) override {
        if (unit.Passed()) Sweep(programPaths_);
    }

private:
    static void Sweep(std::vector<fs::path>& paths) {
        for (const fs::path& p : paths) {
            std::error_code ec;
            fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
            fs::remove_all(p, ec);
        }
        paths.clear();
    }
    std::vector<fs::path> testPaths_, programPaths_;
};

// Installed before main, so the listener is in place before the first test
// starts rather than added while one runs.
const bool kSweeperInstalled = (TempPathSweeper::Installed(), true);

}  // namespace

std::string TestTempName(const std::string& prefix) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "_" + std::to_string(::getpid());
    if (info) name += std::string("_") + info->test_suite_name() + "_" + info->name();
    // Parameterised tests are named "Suite/Name/3": one folder, not three.
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

void ToolTest::SetUp() {
    dir_ = fs::temp_directory_path() / TestTempName(tool_);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

void ToolTest::TearDown() { fs::remove_all(dir_); }

ToolRun ToolTest::Tool(const std::string& args) {
    const std::string tool = std::string(TOTEM_BINARY_DIR) + "/bin/" + tool_;
    const fs::path out = dir_ / "stdout.txt";
    const fs::path err = dir_ / "stderr.txt";
    const std::string command = "'" + tool + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    ToolRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
    fs::remove(out);
    fs::remove(err);
    return run;
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Spit(const fs::path& path, const std::string& text) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    return lines;
}

fs::path TestTempPath(const std::string& name) {
    const fs::path path = fs::temp_directory_path() / TestTempName(name);
    TempPathSweeper::Installed().Remember(path);
    return path;
}

PicturePtr GameFolderPicture(const std::filesystem::path& gameDir, const std::string& path) {
    const std::string savedPak = PakPath;
    PakPath = (gameDir / "media" / "data.pak").string();
    ResetPakDirectory();
    StreamPtr stream = OpenResource(path);
    PicturePtr picture = stream ? LoadPicture(*stream) : nullptr;
    PakPath = savedPak;
    ResetPakDirectory();
    return picture;
}
