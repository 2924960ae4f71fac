/*
 * Scrolls a view with simulated drags and wheel turns and checks how far its content has moved,
 * then checks where a list places its items. Distance is 0 at the top and grows as the finger
 * moves up, since y points up. The harness clock matters as much as the positions: the same path
 * gives a plain drag when slow and a glide when fast, and advance lets a glide or a spring-back
 * run out. The list test needs no scene or clock, because its items are laid out as they are
 * added.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

class ScrollViewTest : public ::testing::Test {
  protected:
    // The window is 400 high and the content 1400, which leaves 1400 - 400 = 1000 to scroll.
    ScrollViewTest() {
        scroll = ScrollView::create(Size(300, 400));
        scroll->setPosition(100, 100);
        scroll->setInnerContainerSize(Size(300, 1400));
        harness.scene()->addChild(scroll);
    }
    Harness harness;
    ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndClampsWithoutBounce) {
    EXPECT_EQ(scroll->scrolledDistance(), 0);
    EXPECT_EQ(scroll->maxScrollDistance(), 1000);
    scroll->setBounceEnabled(false);
    // Pulling the top further down does nothing.
    harness.drag(Point(250, 200), Point(250, 100), 5, 0.2);
    EXPECT_EQ(scroll->scrolledDistance(), 0);
    harness.advance(1);
    EXPECT_EQ(scroll->scrolledDistance(), 0);
}

TEST_F(ScrollViewTest, SlowDragFollowsTheFingerAndStops) {
    harness.touchDown(Point(250, 150));
    // Ten moves of 20 units, one every 0.2 seconds, make 200 units at a speed of 100 units per
    // second.
    for (int y = 170; y <= 350; y += 20) {
        harness.advance(0.2);
        harness.touchMove(Point(250, static_cast<float>(y)));
    }
    harness.advance(0.2);
    harness.touchUp(Point(250, 350));
    // Every move past the threshold moved the content; the first 20 count, the speed was too
    // low to glide.
    EXPECT_NEAR(scroll->scrolledDistance(), 200, 1e-3);
    harness.advance(1);
    EXPECT_NEAR(scroll->scrolledDistance(), 200, 1e-3);
    EXPECT_FALSE(scroll->isMoving());
}

TEST_F(ScrollViewTest, AFlickGlidesOnSlowsDownAndStopsWithinTheEnds) {
    // The same 200 units as in the slow drag, but in 0.1 seconds, so the view is still moving when
    // the finger lifts.
    harness.drag(Point(250, 150), Point(250, 350), 5, 0.1);
    float atRelease = scroll->scrolledDistance();
    EXPECT_TRUE(scroll->isMoving());
    harness.advance(0.2);
    float later = scroll->scrolledDistance();
    EXPECT_GT(later, atRelease);
    harness.advance(0.2);
    // Both gains cover 0.2 seconds, so a smaller second one means a lower speed.
    float gainedLater = scroll->scrolledDistance() - later;
    EXPECT_LT(gainedLater, later - atRelease);  // slowing down
    harness.advance(5);
    EXPECT_FALSE(scroll->isMoving());
    EXPECT_LE(scroll->scrolledDistance(), scroll->maxScrollDistance());
    EXPECT_GE(scroll->scrolledDistance(), 0);
}

TEST_F(ScrollViewTest, PulledPastTheTopItSpringsBack) {
    harness.drag(Point(250, 400), Point(250, 200), 10, 0.5);
    // Bounce is on unless turned off, so the distance may go below 0 while the finger pulls the
    // top down.
    EXPECT_LT(scroll->scrolledDistance(), -50);
    harness.advance(2);
    EXPECT_EQ(scroll->scrolledDistance(), 0);
    EXPECT_FALSE(scroll->isMoving());
}

TEST_F(ScrollViewTest, WheelScrollsInsideOnlyAndStopsAtTheEnds) {
    harness.wheel(Point(250, 300), 2);
    EXPECT_EQ(scroll->scrolledDistance(), 2 * ScrollView::kWheelStep);
    // x = 50 is left of the window, which starts at 100, so the distance stays as it was.
    harness.wheel(Point(50, 300), 2);
    EXPECT_EQ(scroll->scrolledDistance(), 2 * ScrollView::kWheelStep);
    harness.wheel(Point(250, 300), -10);
    // Two steps down and ten up would end at eight steps below 0. The wheel stops at the end even
    // though bounce is on.
    EXPECT_EQ(scroll->scrolledDistance(), 0);
    harness.wheel(Point(250, 300), 100);
    EXPECT_EQ(scroll->scrolledDistance(), 1000);
}

TEST(ListViewTest, StacksItemsFromTheTopWithMarginsWhateverTheirAnchor) {
    Harness harness;
    ListView* list = ListView::create(Size(200, 100));
    list->setItemsMargin(5);
    Node* a = Node::create();
    a->setContentSize(Size(50, 30));
    Sprite* b = Sprite::create();  // centre anchor
    b->setTextureRect(Rect(0, 0, 80, 40));
    list->pushBackItem(a);
    list->pushBackItem(b);
    EXPECT_EQ(list->innerContainerSize(), Size(200, 100));  // never smaller than the window
    // Centred across: (200 - 50) / 2 = 75. The top item ends at the window's height: 100 - 30 =
    // 70. The next one starts 5 lower: 70 - 5 - 40 = 25.
    EXPECT_EQ(a->boundingBox(), Rect(75, 70, 50, 30));
    EXPECT_EQ(b->boundingBox(), Rect(60, 25, 80, 40));

    Node* c = Node::create();
    c->setContentSize(Size(200, 60));
    list->insertItem(c, 0);
    // 60 + 5 + 30 + 5 + 40 = 140, now more than the window's 100. The items that were there move
    // down: a goes to 140 - 60 - 5 - 30 = 45.
    EXPECT_EQ(list->innerContainerSize(), Size(200, 140));
    EXPECT_EQ(c->boundingBox(), Rect(0, 80, 200, 60));
    EXPECT_EQ(a->boundingBox(), Rect(75, 45, 50, 30));
    // The content grew by 40, yet the view still shows its top.
    EXPECT_EQ(list->scrolledDistance(), 0);
}

}  // namespace
}  // namespace engine
