/*
 * Tests the seeded random helpers, the tick timer under a driven and a real clock, and the input
 * layer. Input is staged with the Inject calls and becomes visible only after PollEvents. Hit
 * counts, wheel steps and mouse movement are each handed out once and then read as zero.
 * ClearMouse, relative-mode switches and focus changes discard whatever is still pending. Input
 * state is global, so every test starts from a fixture that first drains everything earlier tests
 * left behind.
 */
#include <gtest/gtest.h>

#include <set>

#include "media/Clock.h"
#include "media/Graphics.h"
#include "media/Input.h"
#include "media/TTimer.h"

namespace {

TEST(Random, IntsStayInsideTheirClosedRangeEvenWhenSwapped) {
    SeedRandom(42);
    EXPECT_EQ(RandomInt(5, 5), 5);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        // The bounds are given high then low, yet every value still lands in 1..3, and 500 draws
        // reach all three.
        int v = RandomInt(3, 1);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
    for (int i = 0; i < 500; ++i) {
        float f = RandomFloat(0.5f, 0.75f);
        ASSERT_GE(f, 0.5f);
        // Floats exclude their upper bound, unlike ints.
        ASSERT_LT(f, 0.75f);
    }
}

TEST(Random, SameSeedSameSequence) {
    SeedRandom(7);
    int a = RandomInt(0, 1000000), b = RandomInt(0, 1000000);
    // Reseeding with the same value replays the same two draws.
    SeedRandom(7);
    EXPECT_EQ(RandomInt(0, 1000000), a);
    EXPECT_EQ(RandomInt(0, 1000000), b);
}

TEST(Timer, DrivenClockJumpsToEachTickWithoutCatchUp) {
    UseDrivenClock(1000);
    TTimer timer(75);
    int32_t t0 = ClockMs();
    EXPECT_EQ(timer.Wait(), 1);
    EXPECT_EQ(ClockMs() - t0, 14);  // tick 1 of 75 Hz falls at 13.33 ms
    for (int i = 0; i < 74; ++i) ASSERT_EQ(timer.Wait(), 1);
    // 75 ticks at 75 Hz end exactly one second after the start.
    EXPECT_EQ(ClockMs() - t0, 1000);
    AdvanceClock(100);  // a slow frame: several ticks already passed
    // 1100 ms is 82.5 ticks, so tick 82 has passed, which is 7 past tick 75.
    EXPECT_EQ(timer.Wait(), 7);
    EXPECT_EQ(ClockMs() - t0, 1100);  // returned at once, no sleeping
    // The driven clock is global, so it is undone here before any later test that waits in real
    // time.
    UseRealClock();
}

TEST(Timer, RealClockWaitsForTheNextTick) {
    UseRealClock();
    TTimer timer(200);
    int32_t t0 = ClockMs();
    int ticks = 0;
    for (int i = 0; i < 4; ++i) ticks += timer.Wait();
    EXPECT_GE(ticks, 4);
    // Four 5 ms ticks, where the first may arrive partway through its period, must still take at
    // least 15 ms.
    EXPECT_GE(ClockMs() - t0, 15);
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Poll once before clearing, so that events injected by an earlier test are applied and
        // then wiped, not delivered here.
        PollEvents();
        ClearKeys();
        ClearMouse();
        while (NextTypedChar() != 0) {
        }
    }
};

TEST_F(InputTest, ClickCountsOnceThenZero) {
    InjectMouseMove(120, 80);
    InjectMouseButton(1, true);
    InjectMouseButton(1, false);
    PollEvents();
    EXPECT_EQ(MouseX(), 120);
    EXPECT_EQ(MouseY(), 80);
    EXPECT_EQ(MouseHitCount(1), 1);
    // A second read finds the click already taken.
    EXPECT_EQ(MouseHitCount(1), 0);
    // Down and up again within one poll: held for this frame only, so a
    // quick tap still reaches whatever watches the button's state.
    EXPECT_EQ(MouseDown(1), 1);
    PollEvents();
    EXPECT_EQ(MouseDown(1), 0);
}

TEST_F(InputTest, ButtonsKeepTheGameNumbering) {
    InjectMouseButton(2, true);
    InjectMouseButton(3, true);
    PollEvents();
    EXPECT_EQ(MouseDown(1), 0);
    EXPECT_EQ(MouseDown(2), 1);
    EXPECT_EQ(MouseDown(3), 1);
    InjectMouseButton(2, false);
    PollEvents();
    EXPECT_EQ(MouseDown(2), 0);
    EXPECT_EQ(MouseDown(3), 1);
    ClearMouse();
    // ClearMouse releases held buttons as well as dropping hits.
    EXPECT_EQ(MouseDown(3), 0);
    EXPECT_EQ(MouseHitCount(2), 0);
}

TEST_F(InputTest, KeysUseVirtualKeyNumbers) {
    for (int vk : {KEY_ENTER, KEY_ESCAPE, KEY_SPACE, KEY_C, KEY_H, KEY_M, KEY_N, KEY_P, KEY_S, KEY_V, KEY_X, KEY_1}) {
        InjectKey(vk, true);
        PollEvents();
        EXPECT_EQ(KeyDown(vk), 1) << vk;
        EXPECT_EQ(KeyHitCount(vk), 1) << vk;
        EXPECT_EQ(KeyHitCount(vk), 0) << vk;
        InjectKey(vk, false);
        PollEvents();
        // Releasing a key clears only its held state, because the press was already counted.
        EXPECT_EQ(KeyDown(vk), 0) << vk;
    }
}

TEST_F(InputTest, TypedCharactersComeOutInOrder) {
    InjectText("Zoë!");
    PollEvents();
    EXPECT_EQ(NextTypedChar(), 'Z');
    EXPECT_EQ(NextTypedChar(), 'o');
    // ë arrives as one character code, not as the bytes of its encoding.
    EXPECT_EQ(NextTypedChar(), 0xEB);
    EXPECT_EQ(NextTypedChar(), '!');
    EXPECT_EQ(NextTypedChar(), 0);
}

TEST_F(InputTest, WheelNotchesAddUpUntilReadOrCleared) {
    InjectMouseWheel(3);
    InjectMouseWheel(-1);
    PollEvents();
    // The notches sum to 3 - 1 = 2.
    EXPECT_EQ(MouseWheelSteps(), 2);
    EXPECT_EQ(MouseWheelSteps(), 0);
    InjectMouseWheel(-4);
    PollEvents();
    ClearMouse();
    EXPECT_EQ(MouseWheelSteps(), 0);
}

TEST_F(InputTest, FocusChangesSuspendAndForgetPendingInput) {
    InjectKey(KEY_SPACE, true);
    InjectMouseButton(1, true);
    InjectText("ab");
    InjectFocus(false);
    PollEvents();
    EXPECT_EQ(AppSuspended(), 1);
    // Losing focus throws away the press, the click and the typed text from the same poll.
    EXPECT_EQ(KeyHitCount(KEY_SPACE), 0);
    EXPECT_EQ(MouseHitCount(1), 0);
    EXPECT_EQ(NextTypedChar(), 0);
    InjectKey(KEY_P, true);
    InjectFocus(true);
    PollEvents();
    EXPECT_EQ(AppSuspended(), 0);
    // A key pressed in the same poll that focus returns is dropped as well.
    EXPECT_EQ(KeyHitCount(KEY_P), 0);
}

// Relative mode reports movement, not places: every event's movement counts
// until the game reads it, and nothing older than the read is replayed.
TEST_F(InputTest, MovementAddsUpUntilReadPerAxis) {
    InjectMouseMotion(5, 2);
    InjectMouseMotion(7, -1);
    InjectMouseMotion(-3, 0);
    PollEvents();
    // The X moves sum to 5 + 7 - 3 = 9 and the Y moves to 2 - 1 + 0 = 1.
    EXPECT_FLOAT_EQ(MouseMoveX(), 9);
    EXPECT_FLOAT_EQ(MouseMoveX(), 0);
    EXPECT_FLOAT_EQ(MouseMoveY(), 1);
    EXPECT_FLOAT_EQ(MouseMoveY(), 0);
    // A movement is also a place: the pointer is where the moves took it.
    InjectMouseMove(100, 100);
    PollEvents();
    // Drains any movement that the jump to (100, 100) produced, so the next read sees only the 10.
    MouseMoveX();
    InjectMouseMotion(10, -20);
    PollEvents();
    EXPECT_EQ(MouseX(), 110);
    EXPECT_EQ(MouseY(), 80);
    EXPECT_FLOAT_EQ(MouseMoveX(), 10);
}

TEST_F(InputTest, PendingMovementIsDroppedWhenTheMouseChangesHands) {
    const struct {
        const char* name;
        void (*drop)();
    } cases[] = {
        {"relative mode on", [] { SetMouseRelative(1); }},
        {"relative mode off", [] { SetMouseRelative(0); }},
        {"ClearMouse", [] { ClearMouse(); }},
        {"focus lost", [] { InjectFocus(false); PollEvents(); }},
        {"focus back", [] { InjectFocus(true); PollEvents(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InjectMouseMotion(40, 30);
        PollEvents();
        // Each way of changing hands must drop the 40, 30 that is already polled but not yet read.
        c.drop();
        EXPECT_FLOAT_EQ(MouseMoveX(), 0);
        EXPECT_FLOAT_EQ(MouseMoveY(), 0);
    }
    SetMouseRelative(1);
    EXPECT_EQ(MouseRelative(), 1);
    SetMouseRelative(0);
    EXPECT_EQ(MouseRelative(), 0);
}

// The window may be larger than the design space; movement is reported in
// design units, so the catcher crosses the highway with the same hand movement
// relative to the window at any size.
TEST_F(InputTest, MovementIsMeasuredInDesignUnits) {
    if (!OpenDisplay(1600, 1200, 0, 60)) GTEST_SKIP() << "no display";
    SetVirtualResolution(800, 600);
    PollEvents();
    // Drops any movement left over from opening the display.
    ClearMouse();
    InjectMouseMotion(40, -30);
    PollEvents();
    // A window twice the design size halves the movement: 40, -30 becomes 20, -15.
    EXPECT_FLOAT_EQ(MouseMoveX(), 20);
    EXPECT_FLOAT_EQ(MouseMoveY(), -15);
    CloseDisplay();
}

TEST_F(InputTest, CloseRequestIsRecorded) {
    EXPECT_EQ(CloseRequested(), 0);
    InjectCloseRequest();
    PollEvents();
    EXPECT_EQ(CloseRequested(), 1);
}

}  // namespace
