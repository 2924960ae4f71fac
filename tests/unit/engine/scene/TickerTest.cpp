#include <gtest/gtest.h>

#include "engine/actions/Delay.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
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
    EXPECT_TRUE(Ticker::shared().expectsChange());
    EXPECT_FALSE(tick());
    EXPECT_FALSE(Ticker::shared().expectsChange());
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(tick());
    }
    EXPECT_TRUE(Ticker::shared().hasRunningActions());
}

TEST_F(TickerTest, OneMovingNodeAmongWaitingOnesIsAChangeUntilItStops) {
    EXPECT_FALSE(tick());
    Node* mover = Node::create();
    harness.scene()->addChild(mover);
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
    EXPECT_FALSE(tick());
    EXPECT_TRUE(tick());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tick());
}

}  // namespace
}  // namespace engine
