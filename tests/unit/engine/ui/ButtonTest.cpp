/*
 * Drives buttons with simulated touches and compares the names of the touch events they report, in
 * order, with the expected list. Touches enter through the harness, reach the scene's nodes and
 * come back through each button's callback into the events vector. The buttons take their pictures
 * from the shared frame cache, which the fixture fills before a test and empties after it. Single
 * buttons come first, then a button that removes its own layer, and last buttons inside a
 * scrolling list that can take a touch away from them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

namespace engine {
namespace {

const char* typeName(TouchEventType type) {
    switch (type) {
        case TouchEventType::Began:
            return "began";
        case TouchEventType::Moved:
            return "moved";
        case TouchEventType::Ended:
            return "ended";
        case TouchEventType::Cancelled:
            return "cancelled";
    }
    return "?";
}

class ButtonTest : public ::testing::Test {
  protected:
    // The harness member is already built when this body runs, so its renderer can make the
    // texture. Both frames cover the same 200 x 100 texture.
    ButtonTest() {
        auto texture = harness.nullRenderer().createSizedTexture(200, 100);
        SpriteFrameCache::shared().addFrame("test_btn.png", SpriteFrame::create(texture));
        SpriteFrameCache::shared().addFrame("test_btn_on.png", SpriteFrame::create(texture));
    }
    // The cache outlives the fixture. It is emptied here, while the harness still exists, so no
    // test finds frames left by an earlier one.
    ~ButtonTest() override { SpriteFrameCache::shared().removeAll(); }

    // Adds a button whose callback appends each event's name to events. A test that sets another
    // callback afterwards replaces this one, and events then stays empty.
    Button* makeButton(Node* parent, Point position) {
        Button* button = Button::create("test_btn.png", "test_btn_on.png");
        button->setPosition(position);
        button->setTouchCallback(
            [this](Button*, TouchEventType type) { events.emplace_back(typeName(type)); });
        parent->addChild(button);
        return button;
    }

    Harness harness;
    std::vector<std::string> events;
};

TEST_F(ButtonTest, TakesItsSizeFromTheNormalPictureAndShowsThePressedLook) {
    Button* button = makeButton(harness.scene(), Point(300, 300));
    EXPECT_EQ(button->contentSize(), Size(200, 100));
    harness.touchDown(Point(300, 300));
    EXPECT_TRUE(button->isPressed());
    // This point is 200 away from the button's centre, past its edge, so the pressed look goes.
    // The touch still belongs to the button: coming back presses it again, and both moves are
    // reported.
    harness.touchMove(Point(500, 300));
    EXPECT_FALSE(button->isPressed());
    harness.touchMove(Point(310, 300));
    EXPECT_TRUE(button->isPressed());
    harness.touchUp(Point(310, 300));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(events, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
}

TEST_F(ButtonTest, ReleaseOutsideOrCancelGivesCancelledAndNeverEnded) {
    makeButton(harness.scene(), Point(300, 300));
    harness.touchDown(Point(300, 300));
    // There is no move before this release, so the place of the release alone decides between
    // ended and cancelled.
    harness.touchUp(Point(600, 600));
    harness.touchDown(Point(300, 300));
    harness.touchCancel(Point(300, 300));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "cancelled", "began", "cancelled"}));
}

TEST_F(ButtonTest, DisabledOrHiddenButtonsLetTheTouchThrough) {
    Button* button = makeButton(harness.scene(), Point(300, 300));
    int below = 0;
    Button* under = Button::create("test_btn.png");
    under->setPosition(300, 300);
    under->setTouchCallback(
        [&](Button*, TouchEventType type) { below += type == TouchEventType::Ended; });
    // The lower z-order puts this button behind the first one at the same place, so it counts a
    // tap only when the first one lets the touch through.
    harness.scene()->addChild(under, -1);

    button->setEnabled(false);
    harness.tap(Point(300, 300));
    button->setEnabled(true);
    button->setVisible(false);
    harness.tap(Point(300, 300));
    EXPECT_TRUE(events.empty());
    // One tap came through while the button was disabled and one while it was hidden.
    EXPECT_EQ(below, 2);
}

TEST_F(ButtonTest, CallbackMayRemoveTheButtonsLayer) {
    Node* layer = Node::create();
    harness.scene()->addChild(layer);
    Button* button = makeButton(layer, Point(300, 300));
    button->setTouchCallback([layer](Button* sender, TouchEventType type) {
        if (type == TouchEventType::Ended) {
            layer->removeFromParent();
            // The sender is used after its layer has left the scene, so the button has to stay
            // alive until its callback returns.
            sender->setVisible(false);
        }
    });
    harness.tap(Point(300, 300));
    EXPECT_EQ(harness.scene()->childCount(), 0u);
}

TEST_F(ButtonTest, ADragInsideAScrollViewScrollsAndDoesNotPressTheButton) {
    ListView* list = ListView::create(Size(400, 300));
    harness.scene()->addChild(list);
    std::vector<Button*> buttons;
    for (int i = 0; i < 5; ++i) {
        buttons.push_back(makeButton(list, Point()));
        // makeButton has put the button straight under the list, and it must have no parent before
        // it becomes an item. The pointer is still used after this, so the button has to outlive
        // the moment without a parent.
        buttons.back()->removeFromParent();
        list->pushBackItem(buttons.back());
    }
    list->setItemsMargin(10);
    // Items 0..4 from the top, 100 high with 10 between: the first one's centre is 50 below
    // the top of the window.
    Point firstCentre(200, 250);
    harness.tap(firstCentre);
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));

    events.clear();
    // The first move (10 units) is still a tap; the second makes it a drag.
    harness.drag(firstCentre, firstCentre + Point(0, 60), 6, 0.3);
    // The list takes the touch over at the second move. The button gets cancelled at that point
    // and hears nothing of the remaining moves or the release.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "moved", "cancelled"}));
    EXPECT_GT(list->scrolledDistance(), 40);

    // Scrolled to the bottom, the first button lies above the window (440..540 of a 540-high
    // content): clipped away, it cannot be touched there.
    events.clear();
    list->jumpToBottom();
    // This shows that the button really lies under the point, so the silence after the tap comes
    // from the clipping and not from a missed position.
    EXPECT_TRUE(buttons[0]->worldBoundingBox().containsPoint(Point(200, 490)));
    harness.tap(Point(200, 490));
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace engine
