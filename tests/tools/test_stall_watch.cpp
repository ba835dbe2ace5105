// totem-stall-watch against a machine that really stops: the test stops the
// whole tool with SIGSTOP for a while, as a host taking every processor away
// would, and the watch must report that stall on the steady clock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const std::string kTool = std::string(TOTEM_BINARY_DIR) + "/bin/totem-stall-watch";

double SteadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Starts the tool with `args`, its standard output and error into `out`.
pid_t Start(const std::vector<std::string>& args, const std::filesystem::path& out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv{const_cast<char*>(kTool.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, kTool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int ExitStatus(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StallWatch, RefusesAMissingOrUselessDuration) {
    const auto out = std::filesystem::temp_directory_path() / "totem_stall_watch_usage.txt";
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"0"}, {"-1"}, {"soon"}, {"1", "2"}}) {
        const pid_t pid = Start(args, out);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(ExitStatus(pid), 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(Read(out).find("usage: totem-stall-watch SECONDS"), std::string::npos);
    }
    std::filesystem::remove(out);
}

TEST(StallWatch, ReportsTheTimeTheMachineStoodStillOnTheSteadyClock) {
    const auto out = std::filesystem::temp_directory_path() / "totem_stall_watch_stop.txt";
    const pid_t pid = Start({"1.0"}, out);
    ASSERT_GT(pid, 0);
    // Once the first line is out, the watch is on.
    for (int i = 0; i < 200 && Read(out).find('\n') == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double stoppedAt = SteadyMs();
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    const double resumedAt = SteadyMs();
    ASSERT_EQ(ExitStatus(pid), 0);

    std::istringstream lines(Read(out));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    int cpus = 0;
    char realtime[8] = {};
    EXPECT_EQ(std::sscanf(line.c_str(), "stall-watch cpus %d realtime %7s", &cpus, realtime), 2) << line;
    EXPECT_GE(cpus, 1);
    int stalls = 0, covering = 0;
    double longest = -1;
    while (std::getline(lines, line)) {
        int cpu = -1;
        double from = 0, to = 0;
        if (std::sscanf(line.c_str(), "stall cpu %d from %lf to %lf", &cpu, &from, &to) == 3) {
            ++stalls;
            EXPECT_LT(from, to) << line;
            // What each processor's watch saw spans the stop, give or take
            // the moment a signal takes to reach the other processors.
            if (from <= stoppedAt + 3 && to >= resumedAt - 3) ++covering;
        } else {
            EXPECT_EQ(std::sscanf(line.c_str(), "stall-watch done: %*d stalls, longest %lf ms", &longest), 1) << line;
        }
    }
    EXPECT_GE(covering, cpus) << "every processor's watch sees the stop\n" << Read(out);
    EXPECT_GE(longest, resumedAt - stoppedAt - 6);
    EXPECT_GE(stalls, covering);
    std::filesystem::remove(out);
}

}  // namespace
