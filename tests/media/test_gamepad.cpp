// Pads made by SDL itself stand in for hardware: they are announced, read and
// pulled out through the same events a real controller sends.
#include <gtest/gtest.h>

#include "media/Gamepad.h"
#include "media/Input.h"

namespace {

// Each test starts with one virtual pad attached, its arrival polled and the keys cleared, so
// PadCount reads 1 at once; second_ holds an optional extra pad, and either field at -1 means no
// pad to detach.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        pad_ = AttachVirtualPad();
        if (pad_ < 0) GTEST_SKIP() << "no controller support on this system";
        // The attach only counts once its event is polled; ClearKeys then drops any key state left
        // from an earlier test.
        PollEvents();
        ClearKeys();
    }
    void TearDown() override {
        // Tests that detach second_ themselves set it back to -1, so it is not detached twice
        // here.
        for (int pad : {pad_, second_})
            if (pad >= 0) DetachVirtualPad(pad);
        PollEvents();
        ClearKeys();
    }
    // One press and release between two polls, as a quick tap.
    void Tap(PadButton button) {
        SetVirtualPadButton(pad_, button, true);
        PollEvents();
        SetVirtualPadButton(pad_, button, false);
        PollEvents();
    }
    int pad_ = -1, second_ = -1;
};

TEST_F(GamepadTest, APadPluggedInIsOpenedAndOneUnpluggedIsLetGo) {
    EXPECT_EQ(PadCount(), 1);
    second_ = AttachVirtualPad();
    ASSERT_GE(second_, 0);
    PollEvents();
    EXPECT_EQ(PadCount(), 2);
    DetachVirtualPad(second_);
    second_ = -1;
    PollEvents();
    EXPECT_EQ(PadCount(), 1);
}

TEST_F(GamepadTest, ButtonsArriveAsTheKeysTheyStandFor) {
    const struct {
        PadButton button;
        int key;
    } cases[] = {{PadButton::South, KEY_ENTER},     {PadButton::East, KEY_ESCAPE},
                 {PadButton::Start, KEY_P},         {PadButton::DpadUp, KEY_UP},
                 {PadButton::DpadDown, KEY_DOWN},   {PadButton::DpadLeft, KEY_LEFT},
                 {PadButton::DpadRight, KEY_RIGHT}, {PadButton::LeftShoulder, KEY_PAGE_UP},
                 {PadButton::RightShoulder, KEY_PAGE_DOWN}, {PadButton::North, KEY_F3},
                 {PadButton::West, KEY_F4}};
    // Each button is checked pressed and released: the key is down with one hit while held, and
    // both read 0 after the releasing poll.
    for (const auto& c : cases) {
        SetVirtualPadButton(pad_, c.button, true);
        PollEvents();
        EXPECT_EQ(KeyDown(c.key), 1) << "key " << c.key;
        EXPECT_EQ(KeyHitCount(c.key), 1) << "key " << c.key;
        SetVirtualPadButton(pad_, c.button, false);
        PollEvents();
        EXPECT_EQ(KeyDown(c.key), 0) << "key " << c.key;
        EXPECT_EQ(KeyHitCount(c.key), 0) << "key " << c.key;
    }
    // A button the game gives no meaning presses nothing.
    Tap(PadButton::Back);
    for (const auto& c : cases) EXPECT_EQ(KeyHitCount(c.key), 0) << "key " << c.key;
}

TEST_F(GamepadTest, TheSouthButtonConfirmsATextFieldAsEnterDoes) {
    // Drains typed characters left from before; 0 means the queue is empty.
    while (NextTypedChar() != 0) {
    }
    Tap(PadButton::South);
    Tap(PadButton::East);
    // Typed characters come out in tap order: South as Enter, then East as Escape.
    EXPECT_EQ(NextTypedChar(), KEY_ENTER);
    EXPECT_EQ(NextTypedChar(), KEY_ESCAPE);
    EXPECT_EQ(NextTypedChar(), 0);
}

// Pulled out with a button held, the pad must not leave its key held for ever.
TEST_F(GamepadTest, APadPulledOutWithAButtonHeldLetsItsKeyGo) {
    second_ = AttachVirtualPad();
    ASSERT_GE(second_, 0);
    PollEvents();
    SetVirtualPadButton(second_, PadButton::South, true);
    // The stick is pushed too, so the detach must release the held key and zero the stick.
    SetVirtualPadStickX(second_, 0.9f);
    PollEvents();
    ASSERT_EQ(KeyDown(KEY_ENTER), 1);
    DetachVirtualPad(second_);
    second_ = -1;
    PollEvents();
    EXPECT_EQ(KeyDown(KEY_ENTER), 0);
    EXPECT_EQ(PadStickX(), 0.0f);
}

TEST_F(GamepadTest, TheStickReadsItsPositionPastTheDeadZone) {
    const struct {
        float set, expected;
    } cases[] = {{0.0f, 0.0f}, {0.2f, 0.0f}, {-0.2f, 0.0f}, {0.5f, 0.5f}, {-0.9f, -0.9f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        SetVirtualPadStickX(pad_, c.set);
        PollEvents();
        EXPECT_NEAR(PadStickX(), c.expected, 0.001f) << "stick at " << c.set;
    }
}

TEST_F(GamepadTest, ThePadPushedFurthestSteersAndAPulledPadStopsSteering) {
    second_ = AttachVirtualPad();
    ASSERT_GE(second_, 0);
    // |0.8| beats |-0.4|, so the second pad steers; once it is gone the first pad's -0.4 is read.
    SetVirtualPadStickX(pad_, -0.4f);
    SetVirtualPadStickX(second_, 0.8f);
    PollEvents();
    EXPECT_NEAR(PadStickX(), 0.8f, 0.001f);
    DetachVirtualPad(second_);
    second_ = -1;
    PollEvents();
    EXPECT_NEAR(PadStickX(), -0.4f, 0.001f);
}

TEST_F(GamepadTest, APadIsIgnoredWhileTheWindowIsInTheBackground) {
    // Without focus a tap gives no hit; once focus is back, the same tap counts.
    InjectFocus(false);
    PollEvents();
    Tap(PadButton::South);
    EXPECT_EQ(KeyHitCount(KEY_ENTER), 0);
    InjectFocus(true);
    PollEvents();
    Tap(PadButton::South);
    EXPECT_EQ(KeyHitCount(KEY_ENTER), 1);
}

}  // namespace
