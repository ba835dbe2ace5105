/*
 * Tests of the gameplay event hub, driven through its free functions. Each prize or hint event is
 * appended to a log that keeps only the newest 100000, then passed to the receiver set for its
 * target, then to the one listener. HoldGameplayEvents(true) keeps events from the receivers while
 * the log and the listener still get them. The hub is global state, so the fixture clears the log
 * before each test and resets the listener, both receivers and the hold after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameplayEvents.h"

namespace {

class GameplayEventsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearGameplayEvents(); }
    // Everything set during a test is undone here, not only in SetUp, so a failing test cannot
    // leave a receiver, listener or hold behind for later ones.
    void TearDown() override {
        SetGameplayEventListener(nullptr);
        SetGameplayEventReceiver(EventTarget::Prizes, nullptr);
        SetGameplayEventReceiver(EventTarget::Hints, nullptr);
        HoldGameplayEvents(false);
        ClearGameplayEvents();
    }
};

TEST_F(GameplayEventsTest, EventsAreLoggedInOrderWithTheirTarget) {
    SendPrizeEvent("notepick");
    SendHintEvent("notepick");
    SendPrizeEvent("melodycomplete");
    const auto& log = GameplayEventLog();
    ASSERT_EQ(log.size(), 3u);
    // GameplayEventsLogged matches the log's size here and drops to 0 along with it on clearing.
    EXPECT_EQ(GameplayEventsLogged(), 3u);
    EXPECT_EQ(log[0].target, EventTarget::Prizes);
    EXPECT_EQ(log[0].name, "notepick");
    EXPECT_EQ(log[1].target, EventTarget::Hints);
    EXPECT_EQ(log[2].name, "melodycomplete");
    // Counting matches target and name together: the same name under the other target is not
    // counted.
    EXPECT_EQ(CountGameplayEvents(EventTarget::Prizes, "notepick"), 1);
    EXPECT_EQ(CountGameplayEvents(EventTarget::Hints, "notepick"), 1);
    EXPECT_EQ(CountGameplayEvents(EventTarget::Hints, "melodycomplete"), 0);
    ClearGameplayEvents();
    EXPECT_TRUE(GameplayEventLog().empty());
    EXPECT_EQ(GameplayEventsLogged(), 0u);
    EXPECT_EQ(CountGameplayEvents(EventTarget::Prizes, "notepick"), 0);
}

TEST_F(GameplayEventsTest, TheLogKeepsOnlyTheNewestHundredThousand) {
    constexpr int kCap = 100000, kExtra = 7;
    // The 7 oldest events are named old, so after 100007 sends all of them must be gone and only
    // the newest 100000, all named new, remain.
    for (int i = 0; i < kCap + kExtra; ++i) SendPrizeEvent(i < kExtra ? "old" : "new");
    const auto& log = GameplayEventLog();
    ASSERT_EQ(log.size(), size_t(kCap));
    EXPECT_EQ(CountGameplayEvents(EventTarget::Prizes, "old"), 0);
    EXPECT_EQ(CountGameplayEvents(EventTarget::Prizes, "new"), kCap);
    // At the cap one more send still keeps the size at 100000 and puts the newest event at the
    // back.
    SendHintEvent("last");
    EXPECT_EQ(GameplayEventLog().size(), size_t(kCap));
    EXPECT_EQ(GameplayEventLog().back().name, "last");
}

TEST_F(GameplayEventsTest, TheListenerHearsEachEventAfterItIsLogged) {
    std::vector<std::string> heard;
    SetGameplayEventListener([&](const GameplayEvent& e) {
        // Already in the log when the listener runs.
        EXPECT_EQ(GameplayEventLog().back().name, e.name);
        heard.push_back((e.target == EventTarget::Prizes ? "P:" : "H:") + e.name);
    });
    SendPrizeEvent("starclick");
    SendHintEvent("melodyfail");
    SetGameplayEventListener(nullptr);
    // After detaching, events are still logged but no longer heard, hence three in the log and
    // only two heard.
    SendPrizeEvent("ignored");
    EXPECT_EQ(heard, (std::vector<std::string>{"P:starclick", "H:melodyfail"}));
    EXPECT_EQ(GameplayEventLog().size(), 3u);
}

TEST_F(GameplayEventsTest, AListenerMayDetachItselfOrSendMore) {
    int calls = 0;
    SetGameplayEventListener([&](const GameplayEvent& e) {
        ++calls;
        // Sending from inside the listener calls it again at once for echo, which detaches it, so
        // after is logged but not heard: two calls, three events.
        if (e.name == "first") SendHintEvent("echo");
        if (e.name == "echo") SetGameplayEventListener(nullptr);
    });
    SendPrizeEvent("first");
    SendPrizeEvent("after");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(GameplayEventLog().size(), 3u);
    EXPECT_EQ(CountGameplayEvents(EventTarget::Hints, "echo"), 1);
}

TEST_F(GameplayEventsTest, EachReceiverGetsItsTargetsEventsBeforeTheListener) {
    std::vector<std::string> heard;
    SetGameplayEventReceiver(EventTarget::Prizes, [&](const std::string& name) { heard.push_back("prizes:" + name); });
    SetGameplayEventReceiver(EventTarget::Hints, [&](const std::string& name) { heard.push_back("hints:" + name); });
    SetGameplayEventListener([&](const GameplayEvent& e) { heard.push_back("listener:" + e.name); });
    SendPrizeEvent("starclick");
    SendHintEvent("starpick");
    SetGameplayEventReceiver(EventTarget::Prizes, nullptr);
    SendPrizeEvent("notepick");
    // For each event its target's receiver runs before the listener; once the prizes receiver is
    // removed, notepick reaches only the listener.
    EXPECT_EQ(heard, (std::vector<std::string>{"prizes:starclick", "listener:starclick", "hints:starpick",
                                               "listener:starpick", "listener:notepick"}));
}

// A practice holds the events: the prizes and hints hear nothing of it, the
// log and the listener still do, and letting go restores the receivers.
TEST_F(GameplayEventsTest, HeldEventsReachNeitherPrizesNorHints) {
    std::vector<std::string> received, listened;
    SetGameplayEventReceiver(EventTarget::Prizes, [&](const std::string& name) { received.push_back(name); });
    SetGameplayEventReceiver(EventTarget::Hints, [&](const std::string& name) { received.push_back(name); });
    SetGameplayEventListener([&](const GameplayEvent& e) { listened.push_back(e.name); });
    // While held, neither receiver is called, but the listener hears both events and the log
    // counts both.
    HoldGameplayEvents(true);
    SendPrizeEvent("notepick");
    SendHintEvent("starpick");
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(listened, (std::vector<std::string>{"notepick", "starpick"}));
    EXPECT_EQ(GameplayEventsLogged(), 2u);
    // Letting go restores delivery: the next prize event reaches its receiver again.
    HoldGameplayEvents(false);
    SendPrizeEvent("fretclick");
    EXPECT_EQ(received, (std::vector<std::string>{"fretclick"}));
}

}  // namespace
