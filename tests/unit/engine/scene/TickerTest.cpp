/*
 * Checks what the ticker tells the loop about the need to draw and the time it may sleep. Each
 * tick reports whether anything changed, expectsChange whether the next one may, and quietSeconds
 * how long nothing will. The fixture keeps a node on an endless 0.5 s delay and takes one step, so
 * the tests start with work that runs but changes nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/CallFunction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Ticker.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

class TickerTest : public ::testing::Test {
  protected:
    TickerTest() {
        waiting = Node::create();
        harness.scene()->addChild(waiting);
        waiting->runAction(RepeatForever::create(Delay::create(0.5f)));
        harness.step();
    }

    bool tick() { return Ticker::shared().tick(Runtime::kFixedStep); }

    Harness harness;
    Node* waiting = nullptr;
};

TEST_F(TickerTest, WaitingActionsAndSchedulesChangeNothing) {
    waiting->schedule(
        "later", [](float) {}, 1.0f);
    // New work is expected to change something until one tick has shown that it only waits.
    EXPECT_TRUE(Ticker::shared().expectsChange());
    EXPECT_FALSE(tick());
    EXPECT_FALSE(Ticker::shared().expectsChange());
    // Thirty steps are half a second, so the repeated delay ends and starts again in here without
    // counting as a change, and the 1 s schedule is not yet due.
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(tick());
    }
    EXPECT_TRUE(Ticker::shared().hasRunningActions());
}

TEST_F(TickerTest, OneMovingNodeAmongWaitingOnesIsAChangeUntilItStops) {
    EXPECT_FALSE(tick());
    Node* mover = Node::create();
    harness.scene()->addChild(mover);
    // 0.05 s is three steps of 1/60 s: three ticks report a change and the fourth finds the move
    // over.
    mover->runAction(MoveBy::create(0.05f, Point(3, 0)));
    EXPECT_TRUE(Ticker::shared().expectsChange());
    EXPECT_TRUE(tick());
    EXPECT_TRUE(Ticker::shared().expectsChange());
    EXPECT_TRUE(tick());
    EXPECT_TRUE(tick());
    EXPECT_EQ(mover->position().x, 3);
    EXPECT_FALSE(tick());
    EXPECT_FALSE(Ticker::shared().expectsChange());
}

TEST_F(TickerTest, ACallbackThatRunsIsAChange) {
    int calls = 0;
    waiting->scheduleOnce(
        "soon", [&](float) { ++calls; }, 2 * Runtime::kFixedStep);
    // The callback is due after two steps, so the first tick only waits, the second runs it and
    // the third has nothing left to report.
    EXPECT_FALSE(tick());
    EXPECT_TRUE(tick());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tick());
}

// The loop sleeps until the first waiting part ends: what is left of a delay inside a repeated
// sequence (a flicker), or of a schedule's interval; a moving node leaves no time to sleep.
TEST_F(TickerTest, QuietTimeIsWhatIsLeftOfTheFirstDelayOrScheduleToEnd) {
    // Its repeating delay would otherwise put a limit on the quiet time.
    waiting->removeFromParent();
    harness.step();
    EXPECT_TRUE(std::isinf(Ticker::shared().quietSeconds())) << "no node has work";

    int flips = 0;
    Node* flicker = Node::create();
    harness.scene()->addChild(flicker);
    auto* flip = CallFunction::create([&] { ++flips; });
    // One round is flip, 0.4 s, flip, 0.4 s; the clone gives the second flip an action object of
    // its own.
    flicker->runAction(RepeatForever::create(
        Sequence::create({flip, Delay::create(0.4f), flip->clone(), Delay::create(0.4f)})));
    EXPECT_EQ(Ticker::shared().quietSeconds(), 0) << "new work";
    tick();
    EXPECT_EQ(flips, 1);
    EXPECT_NEAR(Ticker::shared().quietSeconds(), 0.4 - Runtime::kFixedStep, 1e-5)
        << "a flip followed by a delay leaves the delay to sleep through";
    tick();
    EXPECT_NEAR(Ticker::shared().quietSeconds(), 0.4 - 2 * Runtime::kFixedStep, 1e-5);
    // A longer tick takes its whole length off the delay: 0.4 less two steps, less 0.2.
    Ticker::shared().tick(0.2);
    EXPECT_NEAR(Ticker::shared().quietSeconds(), 0.2 - 2 * Runtime::kFixedStep, 1e-5);
    Ticker::shared().tick(Ticker::shared().quietSeconds());
    EXPECT_EQ(flips, 2) << "waking when the quiet time is over finds the delay ended";

    flicker->schedule(
        "tick", [](float) {}, 0.1f);
    tick();
    tick();
    // The flicker's new delay has nearly 0.4 s left, so the schedule's 0.1 s, less the two steps,
    // ends first and sets the quiet time.
    EXPECT_NEAR(Ticker::shared().quietSeconds(), 0.1 - 2 * Runtime::kFixedStep, 1e-5);

    Node* mover = Node::create();
    harness.scene()->addChild(mover);
    mover->runAction(MoveBy::create(1.0f, Point(3, 0)));
    tick();
    EXPECT_EQ(Ticker::shared().quietSeconds(), 0);
}

}  // namespace
}  // namespace engine
