/*
 * Runs callbacks scheduled on a node through simulated time and counts their calls. The fixture
 * puts one node on the harness's scene, since schedules advance only for nodes on the stage, and
 * harness.advance then steps the loop 60 times per simulated second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/Harness.h"

namespace engine {
namespace {

class ScheduleTest : public ::testing::Test {
  protected:
    ScheduleTest() {
        node = Node::create();
        harness.scene()->addChild(node);
    }
    Harness harness;
    // Not retained here: the scene keeps it alive, so a test that takes it off the scene must
    // retain it first.
    Node* node = nullptr;
};

// A delay stands in for the first interval: with 0.2 and 0.5 the calls come at 0.2 and 0.7 s, and
// the next, at 1.2 s, falls outside the run.
TEST_F(ScheduleTest, IntervalsCountsAndDelays) {
    struct Case {
        const char* name;
        float interval;
        unsigned times;
        float delay;
        double runFor;
        int expectedCalls;
    };
    const Case cases[] = {
        {"every frame", 0, Node::kForever, 0, 0.5, 30},
        {"every 0.1 s", 0.1f, Node::kForever, 0, 1.0, 10},
        {"three times", 0.1f, 3, 0, 1.0, 3},
        {"after a delay, then every 0.5 s", 0.5f, Node::kForever, 0.2f, 1.0, 2},
        {"once after 0.3 s", 0, 1, 0.3f, 1.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        node->schedule(
            "tick", [&](float) { ++calls; }, c.interval, c.times, c.delay);
        harness.advance(c.runFor);
        EXPECT_EQ(calls, c.expectedCalls);
        // The callback refers to this pass's `calls`, so it must be gone before the pass ends.
        node->unscheduleAll();
    }
}

TEST_F(ScheduleTest, CallbackReceivesTheTimeSinceItsLastCall) {
    std::vector<float> gaps;
    node->schedule(
        "dance", [&](float dt) { gaps.push_back(dt); }, 10);
    harness.advance(25);
    // Calls come at 10 and 20 s; the last 5 s are not enough for a third.
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_NEAR(gaps[0], 10, 1e-3);
    EXPECT_NEAR(gaps[1], 10, 1e-3);
}

TEST_F(ScheduleTest, UnscheduleFromInsideAndRescheduleByKey) {
    int calls = 0;
    node->schedule("self", [&](float) {
        if (++calls == 2) {
            node->unschedule("self");
        }
    });
    harness.advance(1);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(node->isScheduled("self"));

    int first = 0, second = 0;
    node->schedule("key", [&](float) { ++first; });
    node->schedule("key", [&](float) { ++second; });
    harness.advance(0.1);
    // The same key replaces the earlier callback, so only the second runs, once in each of the 6
    // steps of 0.1 s.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 6);
}

TEST_F(ScheduleTest, PausedOffTheStageAndWhileTheLoopIsStopped) {
    int calls = 0;
    node->retain();
    node->schedule(
        "tick", [&](float) { ++calls; }, 0.1f);
    node->removeFromParent();
    harness.advance(1);
    EXPECT_EQ(calls, 0);
    harness.scene()->addChild(node);
    Runtime::shared().stop();
    harness.advance(1);
    EXPECT_EQ(calls, 0);
    Runtime::shared().start();
    harness.advance(1);
    // Ten calls for the last second alone: the seconds spent off the stage and with the loop
    // stopped are not made up for.
    EXPECT_EQ(calls, 10);
    node->release();
}

TEST_F(ScheduleTest, ANodeRemovingItsParentFromItsScheduleStaysAliveForTheCall) {
    Node* parent = Node::create();
    harness.scene()->addChild(parent);
    Node* child = Node::create();
    parent->addChild(child);
    bool stillReadable = false;
    child->scheduleOnce(
        "leave",
        [&, child](float) {
            // This drops the scene's hold on the parent, and with it on the child, while the
            // child's own callback is still running.
            parent->removeFromParent();
            stillReadable = child->parent() == parent && !child->isRunning();
        },
        0.1f);
    harness.advance(0.2);
    EXPECT_TRUE(stillReadable);
    ASSERT_EQ(harness.scene()->childCount(), 1u);
    EXPECT_EQ(harness.scene()->children()[0], node);
}

}  // namespace
}  // namespace engine
