/*
 * Checks what actions do to a node over time when the runtime drives them: values on the way and
 * at the end, the order inside composites, and what happens on stopping, pausing and removal.
 * Tests put a node into the harness's scene, run an action on it, advance the clock by whole
 * frames and read the node back. Checks fall on frame boundaries, where progress is known exactly,
 * so small tolerances are enough for most values. The fixture's at() counts from the start of the
 * test, while harness.advance() counts from the current moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/BounceOut.h"
#include "engine/actions/BoundAction.h"
#include "engine/actions/CallFunction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Together.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Supplies a running scene with one node at its default state. The harness is declared first, so
// the scene exists before the constructor adds the node to it.
class ActionTimelineTest : public ::testing::Test {
  protected:
    ActionTimelineTest() {
        node = Node::create();
        harness.scene()->addChild(node);
    }

    // Advances whole frames until `seconds` have passed since the test began.
    void at(double seconds) {
        // Rounds to the nearest frame, as 0.1 s and the like are not exact in binary and cutting
        // off could lose a frame. The target is absolute: at(0.25) followed by at(0.5) runs 15
        // frames twice, and a time already passed runs none.
        long frames = std::lround(seconds / Runtime::kFixedStep);
        while (static_cast<long>(Runtime::shared().frameCount()) < frames) {
            harness.step();
        }
    }

    Harness harness;
    // A plain pointer that the scene keeps valid; a test that takes the node out of the scene
    // needs its own reference.
    Node* node = nullptr;
};

TEST_F(ActionTimelineTest, MoveToFollowsElapsedTimeAndStopsAtTheEnd) {
    node->setPosition(10, 20);
    node->runAction(MoveTo::create(0.5f, Point(70, -40)));
    at(0.25);
    // Halfway from (10, 20) to (70, -40): 10 + 60 / 2 = 40 and 20 - 60 / 2 = -10.
    EXPECT_NEAR(node->position().x, 40, 1e-3);
    EXPECT_NEAR(node->position().y, -10, 1e-3);
    at(0.5);
    // Compared exactly, since the last step has to land on the target and not merely near it. The
    // finished action is also gone from the node.
    EXPECT_EQ(node->position(), Point(70, -40));
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST(ActionTableTest, EachBasicActionAtHalfTimeAndAtTheEnd) {
    // One row is one action of a second's length: prepare sets the starting value, read fetches
    // the value under test, and half and end are what it should be after 0.5 s and 1 s.
    struct Case {
        const char* name;
        std::function<IntervalAction*()> make;
        std::function<void(Node*)> prepare;
        std::function<float(Node*)> read;
        float half;
        float end;
    };
    // The "by" rows add to or multiply the start: scaling 2 by 3 ends at 6 and passes 4. Rotating
    // from 350 to 10 takes the 20 degrees forward through 360 and ends at 370, which is the same
    // direction as 10. The fades pass 127.5 at half time, written here as 128.
    std::vector<Case> cases = {
        {"move by", [] { return MoveBy::create(1, Point(30, 0)); },
         [](Node* n) { n->setPosition(10, 0); }, [](Node* n) { return n->position().x; }, 25, 40},
        {"rotate by", [] { return RotateBy::create(1, 30); }, [](Node* n) { n->setRotation(15); },
         [](Node* n) { return n->rotation(); }, 30, 45},
        {"rotate to, short way", [] { return RotateTo::create(1, 10); },
         [](Node* n) { n->setRotation(350); }, [](Node* n) { return n->rotation(); }, 360, 370},
        {"scale to", [] { return ScaleTo::create(1, 0.8f); }, [](Node* n) { n->setScale(1); },
         [](Node* n) { return n->scaleY(); }, 0.9f, 0.8f},
        {"scale to per axis", [] { return ScaleTo::create(1, 3, 1); },
         [](Node* n) { n->setScale(1); }, [](Node* n) { return n->scaleX(); }, 2, 3},
        {"scale by", [] { return ScaleBy::create(1, 3); }, [](Node* n) { n->setScale(2); },
         [](Node* n) { return n->scale(); }, 4, 6},
        {"fade in", [] { return FadeIn::create(1); }, [](Node* n) { n->setOpacity(0); },
         [](Node* n) { return float(n->opacity()); }, 128, 255},
        {"fade out", [] { return FadeOut::create(1); }, [](Node* n) { n->setOpacity(255); },
         [](Node* n) { return float(n->opacity()); }, 128, 0},
        {"fade to", [] { return FadeTo::create(1, 100); }, [](Node* n) { n->setOpacity(200); },
         [](Node* n) { return float(n->opacity()); }, 150, 100},
        {"bounce out reaches the end",
         [] { return BounceOut::create(MoveBy::create(1, Point(100, 0))); },
         [](Node* n) { n->setPosition(0, 0); }, [](Node* n) { return n->position().x; },
         100 * BounceOut::bounceOut(0.5f), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own harness, so its clock and scene owe nothing to the row before.
        Harness fresh;
        Node* target = Node::create();
        fresh.scene()->addChild(target);
        c.prepare(target);
        target->runAction(c.make());
        fresh.advance(0.5);
        // Wide enough for opacity, whose halfway value falls between two whole numbers. The end
        // value below is held to a much tighter limit.
        EXPECT_NEAR(c.read(target), c.half, 0.6);
        fresh.advance(0.5);
        EXPECT_NEAR(c.read(target), c.end, 1e-3);
        EXPECT_EQ(target->runningActionCount(), 0);
    }
}

TEST_F(ActionTimelineTest, CompositeDurationsAreSumLongestAndMultiple) {
    // The sum is 0.3 + 0.2 + 0, as a function call takes no time. The actions are only asked for
    // their length and never run, so the call can do without a function.
    auto* sequence = Sequence::create(
        {MoveBy::create(0.3f, Point()), Delay::create(0.2f), CallFunction::create(nullptr)});
    auto* together = Together::create({Delay::create(0.3f), Delay::create(0.7f)});
    auto* repeat =
        Repeat::create(Sequence::create({Delay::create(0.25f), Delay::create(0.25f)}), 3);
    EXPECT_NEAR(sequence->duration(), 0.5, 1e-6);
    // Parts that run side by side last as long as the longest one, here 0.7 s and not 1.0 s.
    EXPECT_NEAR(together->duration(), 0.7, 1e-6);
    // Three rounds of 0.25 + 0.25 s.
    EXPECT_NEAR(repeat->duration(), 1.5, 1e-6);
}

TEST_F(ActionTimelineTest, ZeroDurationsActAtOnceInOrderInTheSameStep) {
    // Entries have the form name@frame, so one comparison checks the order of the calls and the
    // frame each fell into.
    std::vector<std::string> log;
    node->runAction(Sequence::create({
        CallFunction::create(
            [&] { log.push_back("a@" + std::to_string(Runtime::shared().frameCount())); }),
        CallFunction::create(
            [&] { log.push_back("b@" + std::to_string(Runtime::shared().frameCount())); }),
        Delay::create(0.1f),
        CallFunction::create(
            [&] { log.push_back("c@" + std::to_string(Runtime::shared().frameCount())); }),
        CallFunction::create(
            [&] { log.push_back("d@" + std::to_string(Runtime::shared().frameCount())); }),
    }));
    // An action run before a frame gets that whole frame's time: the delay ends with frame 6.
    harness.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1"}));
    // Goes on past frame 6, which also shows that nothing is called a second time after the
    // sequence has ended.
    harness.advance(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1", "c@6", "d@6"}));
}

TEST_F(ActionTimelineTest, SequenceHandsOverAtItsBoundaries) {
    node->setPosition(0, 0);
    // Hide and Show take no time, so they act in the very frame in which the move before them
    // ends. That is why the node is already hidden at 0.5 s, at the exact end position of the
    // first move.
    node->runAction(Sequence::create({MoveBy::create(0.5f, Point(100, 0)), Hide::create(),
                                      MoveBy::create(0.5f, Point(0, 50)), Show::create()}));
    at(0.25);
    EXPECT_NEAR(node->position().x, 50, 1e-3);
    EXPECT_TRUE(node->isVisible());
    at(0.5);
    EXPECT_EQ(node->position(), Point(100, 0));
    EXPECT_FALSE(node->isVisible());
    // Halfway through the second move, which starts from where the first one stopped and leaves x
    // alone.
    at(0.75);
    EXPECT_NEAR(node->position().y, 25, 1e-3);
    at(1.0);
    EXPECT_EQ(node->position(), Point(100, 50));
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTimelineTest, TogetherRunsPartsSideBySide) {
    node->runAction(
        Together::create({MoveBy::create(0.2f, Point(20, 0)), RotateBy::create(0.4f, 40)}));
    // The move is complete here while the rotation is at 40 * 0.2 / 0.4 = 20 degrees; the shorter
    // part must not end or hold up the longer one.
    at(0.2);
    EXPECT_NEAR(node->position().x, 20, 1e-3);
    EXPECT_NEAR(node->rotation(), 20, 1e-3);
    at(0.4);
    EXPECT_NEAR(node->rotation(), 40, 1e-3);
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(ActionTimelineTest, RepeatRestartsTheInnerActionFromWhereItEnded) {
    int calls = 0;
    // The move is relative, so each round adds 10 to the place the last one reached: 10, 20, 30.
    // Returning to the start between rounds would leave x at 10.
    node->runAction(Repeat::create(Sequence::create({MoveBy::create(0.1f, Point(10, 0)),
                                                     CallFunction::create([&] { ++calls; })}),
                                   3));
    at(0.2);
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(node->position().x, 20, 1e-3);
    at(0.3);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->position().x, 30, 1e-3);
    // Long after the end, to show that no fourth round begins.
    at(1.0);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionTimelineTest, RepeatForeverLoopsUntilStoppedAndStoppingRestoresNothing) {
    auto* flicker = RepeatForever::create(Sequence::create(
        {CallFunction::create([this] { node->setScaleX(-node->scaleX()); }), Delay::create(0.4f),
         CallFunction::create([this] { node->setScaleX(-node->scaleX()); }), Delay::create(0.4f)}));
    // The tag is the handle by which the loop is found and stopped later, with no need to keep the
    // pointer.
    flicker->setTag(5261);
    node->runAction(flicker);
    harness.step();
    EXPECT_EQ(node->scaleX(), -1);
    // One frame is added to be clear of the boundary. The second mirror is due in frame 24, this
    // reads frame 25, and the scale is back at 1. At 0.8 s the extra frame is essential, because
    // the next round's first mirror comes in frame 49.
    at(0.4 + Runtime::kFixedStep);
    EXPECT_EQ(node->scaleX(), 1);
    at(0.8 + Runtime::kFixedStep);
    EXPECT_EQ(node->scaleX(), -1);
    at(10);
    EXPECT_EQ(node->runningActionCountByTag(5261), 1);
    node->stopActionByTag(5261);
    // Whichever way the node faces when the loop stops, it has to stay so: stopping neither
    // finishes the round nor undoes the mirror.
    float scale = node->scaleX();
    harness.advance(1);
    EXPECT_EQ(node->scaleX(), scale);
    EXPECT_EQ(node->runningActionCountByTag(5261), 0);
}

TEST_F(ActionTimelineTest, StopByTagStopsOneOrAllWithThatTag) {
    for (int i = 0; i < 3; ++i) {
        // runAction() returns the action it was given, so the tag can be set once it is running.
        // Two actions get one tag and the third another.
        Action* action = node->runAction(RepeatForever::create(RotateBy::create(0.4f, 30)));
        action->setTag(i < 2 ? 7234 : 1925);
    }
    EXPECT_EQ(node->runningActionCountByTag(7234), 2);
    // Takes away a single action even though two carry the tag; the form with "All" clears the
    // rest, and the other tag is untouched.
    node->stopActionByTag(7234);
    EXPECT_EQ(node->runningActionCountByTag(7234), 1);
    node->stopAllActionsByTag(7234);
    EXPECT_EQ(node->runningActionCountByTag(7234), 0);
    EXPECT_EQ(node->runningActionCountByTag(1925), 1);
    node->stopAllActions();
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(ActionTimelineTest, BoundActionMovesAnotherNode) {
    Node* other = Node::create();
    harness.scene()->addChild(other);
    // The bound part acts on its own node but takes its 0.2 s from the sequence. The sequence's
    // node therefore stands still until that time is over and then makes its own move.
    node->runAction(Sequence::create({BoundAction::create(other, MoveTo::create(0.2f, Point(5, 5))),
                                      MoveTo::create(0.2f, Point(9, 9))}));
    at(0.2);
    EXPECT_EQ(other->position(), Point(5, 5));
    EXPECT_EQ(node->position(), Point(0, 0));
    at(0.4);
    EXPECT_EQ(node->position(), Point(9, 9));
    EXPECT_EQ(other->position(), Point(5, 5));
}

TEST_F(ActionTimelineTest, ANodeMayRemoveItselfFromItsOwnActionAndLivesUntilItReturns) {
    Node* parent = Node::create();
    harness.scene()->addChild(parent);
    Node* child = Node::create();
    parent->addChild(child);
    bool ranAfterRemoval = false;
    // The first call takes the parent, and the child with it, off the stage while the child's
    // sequence is still running. The second sees the child still attached to its parent, and the
    // last step then detaches the child as well.
    child->runAction(Sequence::create(
        {CallFunction::create([&] { parent->removeFromParent(); }),
         CallFunction::create([&] { ranAfterRemoval = child->parent() == parent; }),
         RemoveSelf::create()}));
    harness.step();
    // Everything ran in one step, on nodes kept alive throughout (ASan would catch a use after
    // free).
    EXPECT_TRUE(ranAfterRemoval);
    // What remains is the fixture's own node; the parent has gone.
    EXPECT_EQ(harness.scene()->childCount(), 1u);
}

TEST_F(ActionTimelineTest, ActionsPauseOffTheStageAndResumeOnReturn) {
    // Leaving the scene gives up the scene's reference, so the test holds one of its own until the
    // node is back. The release at the end balances it.
    node->retain();
    node->runAction(MoveBy::create(1, Point(100, 0)));
    at(0.5);
    node->removeFromParent();
    // Two seconds pass off the stage, twice the whole length of the move, and the node must not
    // have advanced.
    harness.advance(2);
    EXPECT_NEAR(node->position().x, 50, 1e-3);
    harness.scene()->addChild(node);
    // The remaining half second completes the move, so it goes on from 50 and does not start
    // again.
    harness.advance(0.5);
    EXPECT_NEAR(node->position().x, 100, 1e-3);
    node->release();
}

TEST_F(ActionTimelineTest, StoppedLoopAdvancesNothing) {
    node->runAction(MoveBy::create(1, Point(100, 0)));
    // Stops the whole loop and not the action, which stays on the node with no time used up.
    Runtime::shared().stop();
    harness.advance(1);
    EXPECT_EQ(node->position().x, 0);
    Runtime::shared().start();
    // A full second is needed after the restart: the time spent stopped is not made up for.
    harness.advance(1);
    EXPECT_NEAR(node->position().x, 100, 1e-3);
}

}  // namespace
}  // namespace engine
