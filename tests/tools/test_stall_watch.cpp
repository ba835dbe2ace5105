// totem-stall-watch against a machine that really stops: the test stops the
// whole tool with SIGSTOP for a while, as a host taking every processor away
// would, and the watch must report that stall on the steady clock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ToolTest.h"

namespace {

double SteadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class StallWatch : public ToolTest {
protected:
    StallWatch() : ToolTest("totem-stall-watch") {}
};

TEST_F(StallWatch, RefusesAMissingOrUselessDuration) {
    for (const char* args : {"", "0", "-1", "soon", "1 2"}) {
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 2) << (*args ? args : "(none)");
        EXPECT_NE(run.err.find("usage: totem-stall-watch SECONDS"), std::string::npos);
    }
}

TEST_F(StallWatch, ReportsTheTimeTheMachineStoodStillOnTheSteadyClock) {
    const auto out = dir_ / "watch.txt";
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const pid_t pid = SpawnChild({std::string(TOTEM_BINARY_DIR) + "/bin/totem-stall-watch", "1.0"}, {}, "", {},
                                 ChildOutput::Capture, fd);
    close(fd);
    ASSERT_GT(pid, 0);
    // Once the first line is out, the watch is on.
    for (int i = 0; i < 200 && Slurp(out).find('\n') == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double stoppedAt = SteadyMs();
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    const double resumedAt = SteadyMs();
    ASSERT_EQ(WaitChild(pid, 10000), 0);

    std::istringstream lines(Slurp(out));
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
    EXPECT_GE(covering, cpus) << "every processor's watch sees the stop\n" << Slurp(out);
    EXPECT_GE(longest, resumedAt - stoppedAt - 6);
    EXPECT_GE(stalls, covering);
}

}  // namespace
