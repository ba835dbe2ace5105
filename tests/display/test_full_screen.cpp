// Full screen as a player gets it on a real X server: the game started the
// way a first start does (full screen is the default), on screens of
// different sizes, with no window manager (a kiosk, a bare display: nobody
// but the game sizes its window) and with one that makes the window full
// screen. Either way the window covers the screen, the whole 4:3 design
// picture shows in it as large as fits, centred between black bars, and a
// real click lands on the button drawn under the pointer.
#include <gtest/gtest.h>

#include <string>

#include "display/JourneyDriver.h"

namespace {

struct ScreenCase {
    const char* name;
    int width, height;
    bool windowManager;
    // Where the picture must show: its left edge and width in the window
    // (it fills the height of these wide screens).
    int pictureLeft, pictureWidth;
};

const ScreenCase kScreens[] = {
    {"Bare1920x1080", 1920, 1080, false, 240, 1440},
    {"Bare3840x2160", 3840, 2160, false, 480, 2880},
    {"Openbox1920x1080", 1920, 1080, true, 240, 1440},
};

void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.name; }

bool Black(uint32_t rgb) { return rgb == 0; }

// The design picture's edge, one design unit in from each side, every
// `step` units: the menu's backdrop is drawn to the very edges, so none of
// it may be black.
std::vector<std::pair<int, int>> EdgePoints(int step) {
    std::vector<std::pair<int, int>> points;
    for (int x = 1; x < 800; x += step) points.insert(points.end(), {{x, 1}, {x, 598}});
    for (int y = 1; y < 600; y += step) points.insert(points.end(), {{1, y}, {798, y}});
    return points;
}

class FullScreen : public testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        std::string why = GameOnDisplay::WhyNotHere();
        if (why.empty() && GetParam().windowManager) why = GameOnDisplay::WhyNoWindowManager();
        if (!why.empty()) GTEST_SKIP() << why;
    }
};

TEST_P(FullScreen, TheWholePictureShowsCentredAndClicksLandOnIt) {
    const ScreenCase& c = GetParam();
    JourneyDriver d;
    std::string problem;
    ASSERT_TRUE(d.Prepare(problem)) << problem;
    d.ScreenW = c.width;
    d.ScreenH = c.height;
    d.WithWindowManager = c.windowManager;
    // The real clock, as a player's game runs: a software driver draws this
    // large a screen slowly, and the splashes then still take their time.
    d.AutoPlay = false;
    ASSERT_TRUE(d.Start(problem)) << problem;
    const auto options = d.Wait("options: ", 0, 0, true);
    ASSERT_TRUE(options && options->find("full screen 1") != std::string::npos)
        << "a first start is full screen: " << options.value_or("(no options line)");

    // The first start asks for a name; the box's "OK", clicked, takes it.
    ASSERT_TRUE(d.WaitOpen("window_inputbox", 0)) << d.Said(0);
    size_t mark = d.Mark();
    ASSERT_TRUE(d.Type("Ann"));
    ASSERT_TRUE(d.ClickButton("window_inputbox", "ok"));
    ASSERT_TRUE(d.WaitClosed("window_inputbox", mark))
        << "the click missed the name box's OK (" << JourneyDriver::Keep(d.Shot(), std::string(c.name) + "_name")
        << ")";

    WindowShot menu;
    const bool landed = d.WaitMenuLanded(menu);
    const std::string kept = JourneyDriver::Keep(menu, std::string(c.name) + "_menu");
    ASSERT_TRUE(landed) << "the main menu does not show whole where it belongs (" << kept << ")";
    int x = -1, y = -1;
    ASSERT_TRUE(d.Display().Client().ScreenPosition(d.Display().Window(), x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_EQ(menu.width, c.width) << "the window covers the screen (" << kept << ")";
    ASSERT_EQ(menu.height, c.height) << kept;

    // The bars either side are black throughout, and the picture starts and
    // ends exactly where it is centred.
    const int right = c.pictureLeft + c.pictureWidth;
    int lit = 0;
    for (int py = 0; py < menu.height; ++py)
        for (int px = 0; px < menu.width; ++px)
            if ((px < c.pictureLeft || px >= right) && !Black(menu.At(px, py))) ++lit;
    EXPECT_EQ(lit, 0) << "pixels drawn in the bars (" << kept << ")";
    for (int py : {0, menu.height / 4, menu.height / 2, menu.height - 1}) {
        SCOPED_TRACE(testing::Message() << "window row " << py);
        EXPECT_FALSE(Black(menu.At(c.pictureLeft, py))) << "the picture's left edge is dark (" << kept << ")";
        EXPECT_FALSE(Black(menu.At(right - 1, py))) << "the picture's right edge is dark (" << kept << ")";
    }
    int dark = 0;
    for (const auto& [dx, dy] : EdgePoints(25))
        if (Black(JourneyDriver::At(menu, dx, dy))) ++dark;
    EXPECT_EQ(dark, 0) << "parts of the picture's edge are missing (" << kept << ")";

    // The free-play plaque in the top left corner, clicked, opens free play:
    // far from the middle, a click lands on it only through the same fit as
    // the picture's.
    mark = d.Mark();
    ASSERT_TRUE(d.ClickButton("window_main_menu", "freeplay"));
    EXPECT_TRUE(d.WaitOpen("window_free_play", mark))
        << "the click missed the plaque" << d.Said(mark) << " ("
        << JourneyDriver::Keep(d.Shot(), std::string(c.name) + "_click") << ")";
}

INSTANTIATE_TEST_SUITE_P(Screens, FullScreen, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
