// The window closed while the game is still starting, on a real X server:
// during a splash or the loading screen, the window manager's close button
// (a WM_DELETE_WINDOW message) ends the game at once with exit code 0. The
// main menu never comes up, not even for a frame, and the player's saved
// profiles and options are left as they were.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/JourneyDriver.h"
#include "progress/TUser.h"

namespace {

struct StartScreen {
    const char* name;
    // The trace's line once the screen shows.
    const char* line;
};

const StartScreen kScreens[] = {
    {"Splash", "screen splash"},
    {"Loading", "screen loading"},
};

void PrintTo(const StartScreen& screen, std::ostream* out) { *out << screen.name; }

constexpr int kScreenWaitMs = 60000;
// A player who closes the window sees the game go at once.
constexpr int kPromptMs = 2000;
// Options of a player's own: quiet sound, a window. Not what a first start
// writes, so a rewrite of them would show.
const std::vector<uint8_t> kOptions = {0x00, 0x00, 0x80, 0x3e, 0x00};

class CloseDuringStart : public testing::TestWithParam<StartScreen> {
protected:
    void SetUp() override {
        const std::string why = GameOnDisplay::WhyNotHere();
        if (!why.empty()) GTEST_SKIP() << why;
    }
};

TEST_P(CloseDuringStart, EndsTheGameAtOnceAndKeepsWhatIsSaved) {
    const StartScreen& screen = GetParam();
    JourneyDriver d;
    std::string problem;
    ASSERT_TRUE(d.Prepare(problem)) << problem;
    auto ann = std::make_shared<TUser>();
    ann->name = "Ann";
    ann->GameData->CurrentLevel = 3;
    ASSERT_TRUE(d.WriteProfiles({ann}, ann));
    {
        std::ofstream options(d.Folder() / "options.dat", std::ios::binary);
        options.write(reinterpret_cast<const char*>(kOptions.data()), static_cast<std::streamsize>(kOptions.size()));
    }
    const std::vector<uint8_t> profiles = d.Bytes("User.dat");

    GameOnDisplay& g = d.Display();
    ASSERT_TRUE(g.StartServer(problem)) << problem;
    ASSERT_TRUE(g.Launch(d.Folder().string(), {"--trace"}, problem)) << problem;
    size_t shown = 0;
    ASSERT_TRUE(g.Game().WaitForLine(screen.line, 0, kScreenWaitMs, &shown)) << d.Said(0);
    // The loading screen lasts a fraction of a second: the game is held
    // still while the close button's message is sent, so the message is
    // there while that screen shows, as a player's click on it would be.
    ASSERT_EQ(::kill(g.Game().Pid(), SIGSTOP), 0);
    g.Client().RequestClose(g.Window());
    const auto closed = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(g.Game().Pid(), SIGCONT), 0);

    const std::optional<int> code = g.Game().WaitExit(kPromptMs);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closed).count();
    ASSERT_TRUE(code) << "the game still runs " << kPromptMs << " ms after its window was closed" << d.Said(0);
    EXPECT_EQ(*code, 0);
    EXPECT_LT(took, kPromptMs);
    // Nothing after the screen closed on: no further splash, no loading nor
    // the end of it, no menu or dialog.
    const std::vector<std::string> after = g.Game().LinesFrom(shown + 1);
    for (const std::string& line : after)
        EXPECT_TRUE(line.rfind("screen ", 0) != 0 && line.rfind("dialog ", 0) != 0)
            << "the game went on to show more: " << line;
    EXPECT_EQ(d.Bytes("User.dat"), profiles);
    EXPECT_EQ(d.Bytes("options.dat"), kOptions);
}

INSTANTIATE_TEST_SUITE_P(Screens, CloseDuringStart, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<StartScreen>& info) { return std::string(info.param.name); });

}  // namespace
