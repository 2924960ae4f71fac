/*
 * Checks the report that each action step gives back: whether the frame may have changed the
 * picture or was only spent waiting. Actions are stepped by hand on a node, without the scene's
 * own loop, and the answers are collected frame by frame. The table covers single actions and the
 * ones that wrap others, which must pass on what their inner actions report. Two further tests
 * look at endless loops, where the end of one round and the start of the next may fall into
 * different frames or into the same step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/BounceOut.h"
#include "engine/actions/BoundAction.h"
#include "engine/actions/CallFunction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Together.h"
#include "engine/base/RefPtr.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// A game's own action that knows nothing of change reports.
class Wobble : public IntervalAction {
  public:
    // Hands the new object to the autorelease pool, so a caller that needs it beyond the next
    // drain has to hold a reference of its own.
    static Wobble* create(float duration) {
        auto* wobble = new Wobble(duration);
        wobble->autorelease();
        return wobble;
    }
    Wobble* clone() const override { return create(static_cast<float>(duration())); }
    // Returns nothing and so cannot say whether it changed anything. That is why an action of this
    // kind has to count as a change in each frame it runs.
    void update(float progress) override { target()->setRotation(progress * 10); }

  private:
    explicit Wobble(float duration) : IntervalAction(duration) {}
};

// Steps the action on a node for whole frames of 1/60 s and spells out, frame by frame, whether
// each step reported a change: 'X' for a change, '.' for a frame that only waited.
std::string changesPerFrame(Action* action, int frames) {
    RefPtr<Node> node(Node::create());
    // Holds the action for the whole run, since the factories give out no owning reference.
    RefPtr<Action> keep(action);
    action->startWithTarget(node.get());
    std::string pattern;
    for (int i = 0; i < frames; ++i) {
        pattern += action->step(Runtime::kFixedStep) ? 'X' : '.';
        // Checked after the step is recorded, so the frame that finishes the action is part of the
        // pattern. An action that never finishes ends at the frame limit.
        if (action->isDone()) {
            break;
        }
    }
    action->stop();
    return pattern;
}

TEST(ActionChangeTest, EachStepTellsWhetherItChangedThePicture) {
    struct Case {
        const char* name;
        // A factory and not a finished action, so that the action is created when its case runs,
        // with the harness already in place.
        std::function<Action*()> make;
        std::string expected;
    };
    // The function does nothing, yet calling it counts as a change: the action cannot know what a
    // function has touched.
    auto flip = [] { return CallFunction::create([] {}); };
    // At 1/60 s a frame, 0.1 s is six characters and 0.05 s is three. An action without duration
    // runs in the frame in which the one before it ends, hence "..X" and not "...X". Side by side,
    // one changing part is enough for an 'X', so a 0.05 s move beside a 0.1 s delay gives
    // "XXX...".
    std::vector<Case> cases = {
        {"delay", [] { return Delay::create(0.1f); }, "......"},
        {"move", [] { return MoveBy::create(0.1f, Point(5, 0)); }, "XXXXXX"},
        {"rotate", [] { return RotateBy::create(0.05f, 30); }, "XXX"},
        {"scale", [] { return ScaleTo::create(0.05f, 2); }, "XXX"},
        {"fade", [] { return FadeTo::create(0.05f, 10); }, "XXX"},
        {"call", flip, "X"},
        {"show", [] { return Show::create(); }, "X"},
        {"hide", [] { return Hide::create(); }, "X"},
        {"custom action counts by default", [] { return Wobble::create(0.05f); }, "XXX"},
        {"move then delay",
         [] {
             return Sequence::create({MoveBy::create(0.05f, Point(1, 0)), Delay::create(0.05f)});
         },
         "XXX..."},
        {"delay then call",
         [&] {
             return Sequence::create({Delay::create(0.05f), flip()});
         },
         "..X"},
        {"delays side by side",
         [] {
             return Together::create({Delay::create(0.05f), Delay::create(0.1f)});
         },
         "......"},
        {"delay beside a move",
         [] {
             return Together::create({Delay::create(0.1f), MoveBy::create(0.05f, Point(1, 0))});
         },
         "XXX..."},
        {"repeated delay then call",
         [&] {
             return Repeat::create(Sequence::create({Delay::create(0.05f), flip()}), 2);
         },
         "..X..X"},
        {"eased delay", [] { return BounceOut::create(Delay::create(0.05f)); }, "..."},
        {"eased move", [] { return BounceOut::create(MoveBy::create(0.05f, Point(1, 0))); }, "XXX"},
        {"delay bound to another node",
         [] { return BoundAction::create(Node::create(), Delay::create(0.05f)); }, "..."},
    };
    Harness harness;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The longest case lasts six frames, so the limit of 60 is reached only by an action that
        // fails to finish.
        EXPECT_EQ(changesPerFrame(c.make(), 60), c.expected);
    }
}

TEST(ActionChangeTest, AFlickerLoopChangesOnlyInTheFramesWhereItMirrors) {
    Harness harness;
    RefPtr<Node> node(Node::create());
    // Makes a new action on each call, because the sequence below needs two separate ones.
    auto mirror = [&] { return CallFunction::create([&] { node->setScaleX(-node->scaleX()); }); };
    RefPtr<Action> flicker(RepeatForever::create(
        Sequence::create({mirror(), Delay::create(0.4f), mirror(), Delay::create(0.4f)})));
    flicker->startWithTarget(node.get());
    std::vector<int> changedFrames;
    // Counts from 1 so that a frame number times 1/60 s is the time at the end of that frame. A
    // delay of 0.4 s is 24 frames: mirrors come in frames 1 and 24, the round ends with frame 48,
    // and the next one starts in frame 49.
    for (int frame = 1; frame <= 120; ++frame) {
        if (flicker->step(Runtime::kFixedStep)) {
            changedFrames.push_back(frame);
        }
    }
    // A mirror in the first frame, then one at every 0.4 s (a round ends in the frame that
    // reaches 0.8 s; the next round's mirror comes with the following frame).
    EXPECT_EQ(changedFrames, (std::vector<int>{1, 24, 49, 72, 97, 120}));
    // Six mirrors are an even number, so the node ends up facing the way it began.
    EXPECT_EQ(node->scaleX(), 1);
    flicker->stop();
}

TEST(ActionChangeTest, ALoopRoundThatEndsWithinAStepReportsTheChangeOfTheNextRound) {
    Harness harness;
    RefPtr<Node> node(Node::create());
    int calls = 0;
    RefPtr<Action> loop(RepeatForever::create(
        Sequence::create({Delay::create(0.1f), CallFunction::create([&] { ++calls; })})));
    loop->startWithTarget(node.get());
    // Half of the first delay: no call is due, so the step reports no change.
    EXPECT_FALSE(loop->step(0.05));
    // One step long enough to finish the first round and call the second round's function.
    EXPECT_TRUE(loop->step(0.2));
    // The two steps add up to 0.25 s, which passes the round ends at 0.1 s and 0.2 s. Time left
    // over from one round has to carry into the next for the second call to happen.
    EXPECT_EQ(calls, 2);
    // At 0.26 s the third round is still waiting, so the change reported by the step before must
    // not linger.
    EXPECT_FALSE(loop->step(0.01));
    loop->stop();
}

}  // namespace
}  // namespace engine
