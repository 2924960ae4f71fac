/*
 * Drives the shared runtime through a harness and checks what a step does: it runs posted tasks,
 * moves actions on, and draws into the current renderer. Much of it concerns when a frame is
 * needed, told by comparing needsRedraw and the renderer's counters before and after steps. With
 * setDrawOnlyChanges on, a step whose picture stays the same draws nothing. The runtime is one
 * shared object, so each test builds its harness before touching it, and renderers or audio handed
 * over as plain pointers stay owned by the test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/actions/CallFunction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/FilledRect.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

TEST(RuntimeTest, TasksFromOtherThreadsRunOnTheMainThreadAtTheNextFrame) {
    Harness harness;
    std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> posted{0};
    std::vector<std::thread::id> ranOn;
    constexpr int kWorkers = 4;
    std::vector<std::thread> workers;
    workers.reserve(kWorkers);
    for (int i = 0; i < kWorkers; ++i) {
        workers.emplace_back([&] {
            for (int k = 0; k < 25; ++k) {
                // Posting only queues the task. ranOn needs no lock because the tasks that write
                // to it all run later, one after another, inside step on the main thread.
                Runtime::shared().runOnMainThread(
                    [&] { ranOn.push_back(std::this_thread::get_id()); });
                ++posted;
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    // All workers have been joined, so every task is already queued; none has run, yet the waiting
    // tasks alone ask for a frame.
    EXPECT_TRUE(ranOn.empty());
    EXPECT_TRUE(Runtime::shared().needsRedraw());
    harness.step();
    // 4 workers posting 25 tasks each: none may be lost, and one step runs them all.
    ASSERT_EQ(ranOn.size(), 100u);
    for (std::thread::id id : ranOn) {
        EXPECT_EQ(id, mainThread);
    }
}

TEST(RuntimeTest, ATaskPostedByATaskWaitsForTheFollowingFrame) {
    Harness harness;
    int runs = 0;
    Runtime::shared().runOnMainThread([&] {
        ++runs;
        // Posted while the step is running its tasks. If it joined the same round, a task that
        // reposts itself would keep the step from ending.
        Runtime::shared().runOnMainThread([&] { ++runs; });
    });
    harness.step();
    EXPECT_EQ(runs, 1);
    harness.step();
    EXPECT_EQ(runs, 2);
}

TEST(RuntimeTest, NeedsRedrawOnlyWhileSomethingChanges) {
    Harness harness;
    // Uses up the request left by setting up, so that later requests come from what the test does.
    harness.step();
    EXPECT_FALSE(Runtime::shared().needsRedraw());
    Node* node = Node::create();
    harness.scene()->addChild(node);
    node->runAction(MoveBy::create(0.1f, Point(1, 0)));
    EXPECT_TRUE(Runtime::shared().needsRedraw());
    // Longer than the 0.1 s move, so the action has ended and no longer asks for frames.
    harness.advance(0.2);
    EXPECT_FALSE(Runtime::shared().needsRedraw());
    Runtime::shared().windowResized(800, 600);
    EXPECT_TRUE(Runtime::shared().needsRedraw());
    // Clears the request made by the resize; otherwise the touch below would prove nothing.
    harness.step();
    Runtime::shared().touchBegan(0, Point(1, 1));
    EXPECT_TRUE(Runtime::shared().needsRedraw());
}

TEST(RuntimeTest, LoopsThatOnlyWaitNeedNoRedrawBetweenTheirChanges) {
    Harness harness;
    Runtime::shared().setDrawOnlyChanges(true);
    harness.step();
    // Something that shows: a frame whose picture would not change is not drawn at all.
    Node* bolt = FilledRect::create(Point(0, 0), Point(10, 20), Color(255, 0, 0));
    harness.scene()->addChild(bolt);
    // Builds a new action at each call, so the two places in the sequence do not share one.
    auto mirror = [bolt] {
        return CallFunction::create([bolt] { bolt->setScaleX(-bolt->scaleX()); });
    };
    bolt->runAction(RepeatForever::create(
        Sequence::create({mirror(), Delay::create(0.4f), mirror(), Delay::create(0.4f)})));
    EXPECT_TRUE(Runtime::shared().needsRedraw());
    const int drawnBefore = harness.nullRenderer().framesDrawn();
    // The first mirror runs in this step, and the delay after it starts within the same step.
    harness.step();
    EXPECT_EQ(bolt->scaleX(), -1);
    EXPECT_EQ(harness.nullRenderer().framesDrawn(), drawnBefore + 1);
    // From the frame of the change on, the loop only waits: nothing asks for the next frame.
    EXPECT_FALSE(Runtime::shared().needsRedraw());
    harness.step();
    EXPECT_FALSE(Runtime::shared().needsRedraw());
    EXPECT_EQ(harness.nullRenderer().framesDrawn(), drawnBefore + 1);
    int redrawsAsked = 0;
    int mirrors = 0;
    float scale = bolt->scaleX();
    // With the two steps above this makes 120, or two seconds at 60 steps a second. The first step
    // already counts towards the delay, so 0.4 s (24 steps) puts the mirrors at steps 24, 48, 72,
    // 96 and 120; one step fewer would miss the last.
    for (int frame = 0; frame < 118; ++frame) {
        harness.step();
        redrawsAsked += Runtime::shared().needsRedraw() ? 1 : 0;
        if (bolt->scaleX() != scale) {
            scale = bolt->scaleX();
            ++mirrors;
        }
    }
    // Two seconds in all: the mirror of the first frame and five more, one every 0.4 s; only
    // those frames are drawn, and no frame is asked for promptly.
    EXPECT_EQ(mirrors, 5);
    EXPECT_EQ(harness.nullRenderer().framesDrawn(), drawnBefore + 6);
    EXPECT_EQ(redrawsAsked, 0);
}

// A wait cut short by input: the time waited passes quietly, and the delay still ends when it
// would have, in the first step that reaches it.
TEST(RuntimeTest, TimePassedQuietlyMovesDelaysOnWithoutDrawing) {
    Harness harness;
    Runtime::shared().setDrawOnlyChanges(true);
    harness.step();
    Node* bolt = FilledRect::create(Point(0, 0), Point(10, 20), Color(255, 0, 0));
    harness.scene()->addChild(bolt);
    bolt->runAction(Sequence::create(
        {Delay::create(0.4f), CallFunction::create([bolt] { bolt->setScaleX(-1); })}));
    // Spends one fixed step of the delay and draws the bolt for the first time, so the counts
    // below start from a settled picture.
    harness.step();
    const int drawnBefore = harness.nullRenderer().framesDrawn();
    const double timeBefore = Runtime::shared().time();

    // Moves the clock and the waiting delay on without a step: no callback runs and nothing is
    // drawn.
    Runtime::shared().passQuietTime(0.3);
    EXPECT_EQ(bolt->scaleX(), 1);
    EXPECT_EQ(harness.nullRenderer().framesDrawn(), drawnBefore);
    EXPECT_NEAR(Runtime::shared().time(), timeBefore + 0.3, 1e-9);
    // What is left of the delay: 0.4 minus the one step already taken minus the 0.3 passed
    // quietly.
    EXPECT_NEAR(Runtime::shared().quietSeconds(), 0.1 - Runtime::kFixedStep, 1e-5);

    // Steps by exactly the remaining time, so the delay ends here and its callback changes the
    // picture once.
    Runtime::shared().step(0.1 - Runtime::kFixedStep);
    EXPECT_EQ(bolt->scaleX(), -1);
    EXPECT_EQ(harness.nullRenderer().framesDrawn(), drawnBefore + 1);

    // Negative and zero times are ignored: the clock still stands at the 0.3 passed quietly plus
    // the last step.
    Runtime::shared().passQuietTime(-1);
    Runtime::shared().passQuietTime(0);
    EXPECT_NEAR(Runtime::shared().time(), timeBefore + 0.4 - Runtime::kFixedStep, 1e-9);
}

TEST(RuntimeTest, AMoveThenADelayDrawsOnlyWhileMoving) {
    Harness harness;
    Runtime::shared().setDrawOnlyChanges(true);
    harness.step();
    Node* node = FilledRect::create(Point(0, 0), Point(10, 20), Color(255, 0, 0));
    harness.scene()->addChild(node);
    node->runAction(Sequence::create({MoveBy::create(0.1f, Point(6, 0)), Delay::create(1)}));
    const int drawnBefore = harness.nullRenderer().framesDrawn();
    harness.advance(0.1);
    EXPECT_EQ(node->position().x, 6);
    // 0.1 s is six steps, each moving the node by one unit, so each one draws.
    EXPECT_EQ(harness.nullRenderer().framesDrawn(), drawnBefore + 6);
    harness.step();
    EXPECT_FALSE(Runtime::shared().needsRedraw());
    harness.advance(0.5);
    EXPECT_EQ(harness.nullRenderer().framesDrawn(), drawnBefore + 6);
    // Only about 0.52 s of the one-second delay has passed, so the sequence still runs although
    // nothing is drawn.
    EXPECT_EQ(node->runningActionCount(), 1);
    // Input still asks for a frame while the delay runs.
    Runtime::shared().windowResized(800, 600);
    EXPECT_TRUE(Runtime::shared().needsRedraw());
}

// Keeps its last frame, so the runtime may draw a frame again only where it changed.
class AreaRecorder : public NullRenderer {
  public:
    void beginFrame(Color clearColor) override {
        ++wholeFrames;
        NullRenderer::beginFrame(clearColor);
    }
    // Returning true accepts the partial frame; the runtime then goes on without starting a whole
    // one, which is why wholeFrames stays put.
    bool beginPartialFrame(Color, const Rect& area) override {
        areas.push_back(area);
        return true;
    }
    bool beginFrameOver(const Rect& area) override {
        areasOver.push_back(area);
        return true;
    }

    int wholeFrames = 0;
    // Areas that were cleared and painted again, as opposed to areasOver, where new content went
    // on top of the kept picture.
    std::vector<Rect> areas;
    std::vector<Rect> areasOver;
};

TEST(RuntimeTest, AskedForADrawTheStepDrawsOnlyWhatChangedAndARedrawDrawsAll) {
    // Declared before the harness so that it outlives it; the harness is given only a pointer.
    AreaRecorder renderer;
    Harness harness;
    harness.useRenderer(&renderer);
    Runtime::shared().setDrawOnlyChanges(true);
    harness.scene()->addChild(FilledRect::create(Point(0, 0), Point(750, 1334), Color(0, 0, 90)));
    auto* counter = FilledRect::create(Point(100, 100), Point(120, 110), Color(255, 0, 0));
    harness.scene()->addChild(counter);
    harness.step();
    // There is no earlier frame to build on, so the first one must be whole.
    ASSERT_EQ(renderer.wholeFrames, 1);

    // setNeedsDraw asks for a draw but leaves its extent to what has changed, which may be
    // nothing; setNeedsRedraw at the end forces a whole frame.
    Runtime::shared().setNeedsDraw();
    harness.step();
    EXPECT_TRUE(renderer.areas.empty()) << "nothing changed, nothing drawn";

    counter->setFillColor(Color(0, 255, 0));
    Runtime::shared().setNeedsDraw();
    harness.step();
    EXPECT_EQ(renderer.wholeFrames, 1);
    ASSERT_EQ(renderer.areas.size(), 1u);
    // The counter is 20 x 10; the limit of 40 leaves room for a margin while still ruling out the
    // full-size background.
    EXPECT_LT(renderer.areas.front().size.width, 40);
    EXPECT_LT(renderer.areas.front().size.height, 40);

    // Something laid over what shows is drawn over it, nothing cleared.
    harness.scene()->addChild(FilledRect::create(Point(300, 300), Point(320, 310), Color(9, 9, 9)));
    Runtime::shared().setNeedsDraw();
    harness.step();
    EXPECT_EQ(renderer.areas.size(), 1u);
    ASSERT_EQ(renderer.areasOver.size(), 1u);
    EXPECT_LT(renderer.areasOver.front().size.width, 40);

    Runtime::shared().setNeedsRedraw();
    harness.step();
    EXPECT_EQ(renderer.wholeFrames, 2);
}

TEST(RuntimeTest, StepsDrawIntoTheRendererAndStopIgnoresInput) {
    Harness harness;
    int frames = harness.nullRenderer().framesDrawn();
    harness.advance(0.5);
    // Half a second is 30 steps, and without setDrawOnlyChanges each one draws, even though the
    // scene stays the same.
    EXPECT_EQ(harness.nullRenderer().framesDrawn(), frames + 30);
    EXPECT_NEAR(Runtime::shared().time(), 0.5, 1e-9);

    int touches = 0;
    TouchListener* listener = TouchListener::create();
    // Counts the touch and, since the count is then above zero, claims it.
    listener->began = [&](const Touch&) { return ++touches > 0; };
    EventDispatcher::shared().addTouchListener(listener, harness.scene());
    Runtime::shared().stop();
    harness.tap(Point(10, 10));
    Runtime::shared().start();
    harness.step();
    EXPECT_EQ(touches, 0);
    // One more than after the advance: only the step after start drew, and the tap made while
    // stopped was dropped rather than kept for later.
    EXPECT_EQ(harness.nullRenderer().framesDrawn(), frames + 31);
}

TEST(RuntimeTest, ReplaceSceneMovesTheStage) {
    Harness harness;
    Scene* first = harness.scene();
    // Replacing the scene may drop its last other reference, and first is still read afterwards;
    // the release at the end pairs with this.
    first->retain();
    Scene* second = Scene::create();
    Runtime::shared().replaceScene(second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(Runtime::shared().runningScene(), second);
    first->release();
}

TEST(RuntimeTest, AudioFallsBackToSilenceAndTakesAReplacement) {
    Harness harness;
    // No audio has been set yet, so this call must reach a silent stand-by instead of a null
    // object.
    Runtime::shared().audio().playEffect("button_tap.mp3", false, 1, 0, 1);
    RecordingAudio recording;
    Runtime::shared().setAudio(&recording);
    Runtime::shared().audio().playEffect("button_tap.mp3", false, 1, 0, 1);
    EXPECT_EQ(recording.calls().size(), 1u);
    // Null brings the silent audio back. It also lets go of the recorder, which is destroyed
    // before the harness.
    Runtime::shared().setAudio(nullptr);
    Runtime::shared().audio().playEffect("button_tap.mp3", false, 1, 0, 1);
    EXPECT_EQ(recording.calls().size(), 1u);
}

TEST(RuntimeTest, AFingerThatBeginsAgainCancelsItsOldTouch) {
    Harness harness;
    std::vector<std::string> log;
    TouchListener* listener = TouchListener::create();
    listener->began = [&](const Touch&) {
        log.emplace_back("began");
        return true;
    };
    listener->cancelled = [&](const Touch&) { log.emplace_back("cancelled"); };
    EventDispatcher::shared().addTouchListener(listener, harness.scene());
    harness.touchDown(Point(10, 10));
    // The same finger goes down again without having been lifted. The old touch must end with a
    // cancel before the new one begins, so a listener never holds two touches for one finger.
    harness.touchDown(Point(20, 20));
    EXPECT_EQ(log, (std::vector<std::string>{"began", "cancelled", "began"}));
}

}  // namespace
}  // namespace engine
