/*
 * Sends touches and custom events through the shared EventDispatcher and checks who hears them and
 * in which order. The Harness provides a scene and turns taps, moves and steps into input, while
 * pads attached to nodes write what they hear into a common log. A touch is offered from the front
 * node to the back; a listener that claims it in began gets its later moves and end, and one that
 * also swallows keeps it from those behind. Nodes are handed out by create with a reference the
 * pool drops later, so a node without a parent must be retained to last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// A node covering a rectangle of the scene, with a listener that logs what it hears.
struct Pad {
    Node* node = nullptr;
    TouchListener* listener = nullptr;
};

class TouchDispatchTest : public ::testing::Test {
  protected:
    // Adds a 100 by 100 pad at the parent's origin. With claims false it is asked but refuses,
    // whatever the position.
    Pad addPad(Node* parent, const std::string& name, int z, bool swallows, bool claims = true) {
        Pad pad;
        pad.node = Node::create();
        pad.node->setContentSize(Size(100, 100));
        parent->addChild(pad.node, z);
        pad.listener = TouchListener::create();
        pad.listener->setSwallowTouches(swallows);
        // The listener outlives this call, so it captures the node pointer by value and not the
        // local pad.
        Node* node = pad.node;
        pad.listener->began = [this, name, node, claims](const Touch& t) {
            // Logged before the answer, so the log also shows pads that were asked and refused.
            log.push_back(name + " began");
            return claims && Rect(Point(), node->contentSize())
                                 .containsPoint(node->convertTouchToNodeSpace(t));
        };
        pad.listener->moved = [this, name](const Touch&) { log.push_back(name + " moved"); };
        pad.listener->ended = [this, name](const Touch&) { log.push_back(name + " ended"); };
        pad.listener->cancelled = [this, name](const Touch&) {
            log.push_back(name + " cancelled");
        };
        EventDispatcher::shared().addTouchListener(pad.listener, pad.node);
        return pad;
    }

    Harness harness;
    std::vector<std::string> log;
};

// Order follows the tree, with z compared among siblings: the layer's pads at 5 and 0 come before
// the scene's pad at -1. Swallowing counts just for a claimed touch, so "front" lets it pass even
// though it swallows.
TEST_F(TouchDispatchTest, FrontMostFirstAndSwallowingStopsTheRest) {
    Node* layer = Node::create();
    harness.scene()->addChild(layer, 0);
    addPad(harness.scene(), "back", -1, false);
    addPad(layer, "middle", 0, false);
    addPad(layer, "front", 5, true, false);  // asked first, claims nothing
    addPad(harness.scene(), "top", 999, true);
    harness.tap(Point(50, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "top ended"}));

    log.clear();
    // Hides "top" so that the second tap reaches the pads behind it.
    for (Node* child : harness.scene()->children()) {
        if (child->zOrder() == 999) {
            child->setVisible(false);
        }
    }
    harness.tap(Point(50, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "middle began", "back began",
                                             "middle ended", "back ended"}));
}

TEST_F(TouchDispatchTest, OnlyTheClaimingListenerHearsMovesAndTheEnd) {
    addPad(harness.scene(), "a", 0, true);
    Pad b = addPad(harness.scene(), "b", 1, true);
    // Now b covers x from 200 to 300. A touch at x 50 is -150 in its space, so b is asked first
    // but refuses.
    b.node->setPosition(200, 0);
    harness.touchDown(Point(50, 50));
    // The finger is over b now, but the touch stays with a, which claimed it at the start.
    harness.touchMove(Point(250, 50));
    harness.touchUp(Point(250, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"b began", "a began", "a moved", "a ended"}));
}

TEST_F(TouchDispatchTest, ListenersOfNodesOffTheStageOrHiddenAreSkipped) {
    Pad hidden = addPad(harness.scene(), "hidden", 2, true);
    hidden.node->setVisible(false);
    Node* offStage = Node::create();
    // Keeps the parentless node alive during the tap, so its silence comes from being off the
    // stage; the release at the end pairs with this.
    offStage->retain();
    addPad(offStage, "off", 3, true);
    addPad(harness.scene(), "shown", 0, true);
    harness.tap(Point(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"shown began", "shown ended"}));
    offStage->release();
}

TEST_F(TouchDispatchTest, AHandlerMayRemoveItsOwnNodeAndItsParent) {
    Node* popup = Node::create();
    harness.scene()->addChild(popup, 10);
    Pad pad = addPad(popup, "popup", 0, true);
    pad.listener->ended = [&, popup](const Touch&) {
        // Takes the scene's reference away while the dispatcher is still inside this listener's
        // call.
        popup->removeFromParent();
        // "alive" means the pad is still attached to popup, so neither was torn down under the
        // running handler.
        log.emplace_back(pad.node->parent() == popup ? "alive" : "gone");
    };
    addPad(harness.scene(), "below", 0, true);
    harness.tap(Point(50, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"popup began", "alive"}));
    log.clear();
    harness.tap(Point(50, 50));
    // The first tap was swallowed by the popup; with that gone, the pad below gets the second.
    EXPECT_EQ(log, (std::vector<std::string>{"below began", "below ended"}));
}

TEST_F(TouchDispatchTest, TouchCarriesBothSpacesAndItsHistory) {
    Harness scaled(Size(750, 1334), Size(375, 667));
    std::vector<Touch> seen;
    Node* node = Node::create();
    scaled.scene()->addChild(node);
    TouchListener* listener = TouchListener::create();
    listener->began = [&](const Touch& t) {
        seen.push_back(t);
        // Without a claim the listener would not hear the move that the second entry comes from.
        return true;
    };
    listener->moved = [&](const Touch& t) { seen.push_back(t); };
    EventDispatcher::shared().addTouchListener(listener, node);
    scaled.touchDown(Point(100, 1234));
    scaled.touchMove(Point(130, 1194));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0].locationInView().x, 100, 1e-2);
    // The view counts y from the top and the scene from the bottom: 1334 - 1234 = 100.
    EXPECT_NEAR(seen[0].locationInView().y, 100, 1e-2);
    EXPECT_NEAR(seen[1].location().x, 130, 1e-2);
    EXPECT_NEAR(seen[1].previousLocation().y, 1234, 1e-2);
    EXPECT_NEAR(seen[1].startLocation().x, 100, 1e-2);
    // The move is 30 across and 40 down, so the distance is the square root of 900 + 1600, which
    // is 50.
    EXPECT_NEAR(seen[1].distanceFromStart(), 50, 1e-2);
}

TEST_F(TouchDispatchTest, CustomEventsReachNodeListenersOnStageAndFixedPriorityOnes) {
    std::vector<std::string> heard;
    Node* onStage = Node::create();
    harness.scene()->addChild(onStage);
    // Hidden on purpose: custom events still reach it, unlike touches.
    onStage->setVisible(false);
    Node* offStage = Node::create();
    offStage->retain();
    auto& dispatcher = EventDispatcher::shared();
    dispatcher.addCustomListener(
        "notification_select_center_part",
        [&](CustomEvent& e) { heard.push_back("stage " + *static_cast<std::string*>(e.data)); },
        onStage);
    dispatcher.addCustomListener(
        "notification_select_center_part", [&](CustomEvent&) { heard.emplace_back("off"); },
        offStage);
    // Registered before "early" yet heard last: negative priorities come before node listeners and
    // positive ones after, whatever the order of adding.
    dispatcher.addCustomListener(
        "notification_select_center_part", [&](CustomEvent&) { heard.emplace_back("late"); }, 1);
    dispatcher.addCustomListener(
        "notification_select_center_part", [&](CustomEvent&) { heard.emplace_back("early"); }, -1);
    dispatcher.addCustomListener(
        "tweet_status", [&](CustomEvent&) { heard.emplace_back("other"); }, 0);
    std::string data = "2";
    // The data travels as a plain pointer, so sender and listener must agree on its type, here
    // std::string.
    dispatcher.dispatchCustomEvent("notification_select_center_part", &data);
    EXPECT_EQ(heard, (std::vector<std::string>{"early", "stage 2", "late"}));

    heard.clear();
    // Off the stage its listener falls silent, while those with a fixed priority depend on no
    // node.
    onStage->removeFromParent();
    dispatcher.dispatchCustomEvent("notification_select_center_part", &data);
    EXPECT_EQ(heard, (std::vector<std::string>{"early", "late"}));
    offStage->release();
}

TEST_F(TouchDispatchTest, ListenersGoAwayWithTheirNode) {
    {
        // Neither given a parent nor retained, so the pool holds its last reference.
        Node* node = Node::create();
        addPad(node, "temporary", 0, true);
        EventDispatcher::shared().addCustomListener(
            "x", [](CustomEvent&) {}, node);
    }
    // Taken while the pad's listener is still registered, hence one fewer after the step.
    std::size_t before = EventDispatcher::shared().touchListenerCount();
    harness.step();  // drains the pool: the node and with it its listeners go
    EXPECT_EQ(EventDispatcher::shared().touchListenerCount(), before - 1);
}

}  // namespace
}  // namespace engine
