/*
 * Taps, drags and steps a simulated stage to check how buttons, a covering popup, the shake
 * action, solid rectangles and touch conversion behave. Button tests read two logs: calls_, filled
 * by the button's callback, and audio_, filled by the stage's recording audio, so a touch can be
 * seen to act, to sound, or to do neither. Nodes join the harness scene first, and then touches or
 * time are fed in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/CommonPopupLayer.h"
#include "app/PersistentStoreHelper.h"
#include "app/Shake.h"
#include "app/Subroutine.h"
#include "app/Utils.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "unit/app/FreshStage.h"

namespace {

using engine::Point;
using engine::TouchEventType;

class TestPopup : public CommonPopupLayer {
  public:
    // autorelease gives up the reference taken by new, so the parent the popup is added to is what
    // keeps it alive afterwards.
    static TestPopup* create() {
        auto* popup = new TestPopup();
        popup->initWithBackgroundColor(engine::Color(0, 0, 0, 128));
        popup->autorelease();
        return popup;
    }
    void onTouchEnded(const engine::Touch&) override { ++endedTouches; }
    int endedTouches = 0;
};

class LayersAndButtonsTest : public FreshStage {
  protected:
    // A 200 x 100 button centred at (375, 600) that counts its callbacks.
    engine::Button* addButton() {
        auto* button = Subroutine::myButton(
            Point(375, 600),
            [this](engine::Button*, TouchEventType type) { calls_.push_back(type); },
            "button_tap.mp3", 3, "", "", "", engine::TextureSource::SpriteFrame);
        // Centred at (375, 600), this size covers x 275 to 475 and y 550 to 650, so (380, 605)
        // lies inside the button and (10, 10) outside.
        button->setContentSize({200, 100});
        harness_.scene()->addChild(button);
        return button;
    }
    // Event types in the order the callback received them. The callback captures the fixture, so a
    // button must not be touched once the fixture is gone.
    std::vector<TouchEventType> calls_;
};

TEST_F(LayersAndButtonsTest, ButtonActsOnlyOnReleaseAfterItsSound) {
    auto* button = addButton();
    EXPECT_EQ(button->zOrder(), 3);
    EXPECT_EQ(button->position(), Point(375, 600));

    harness_.touchDown({375, 600});
    harness_.touchMove({380, 605});
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(audio_.effectsPlayed().empty());

    harness_.touchUp({380, 605});
    // Down, move and up were all sent, yet a single entry is expected: the earlier two phases are
    // not forwarded.
    EXPECT_EQ(calls_, std::vector<TouchEventType>{TouchEventType::Ended});
    EXPECT_EQ(audio_.effectsPlayed(), std::vector<std::string>{"button_tap.mp3"});

    // Lifted outside: cancelled, neither sounded nor passed on.
    harness_.touchDown({375, 600});
    harness_.touchUp({10, 10});
    EXPECT_EQ(calls_.size(), 1u);
    EXPECT_EQ(audio_.effectsPlayed().size(), 1u);
}

TEST_F(LayersAndButtonsTest, ButtonWithSoundOffStillActsSilently) {
    // The switch lives in the settings store, so it has to be written before the tap that consults
    // it.
    PersistentStoreHelper::storeBool("sound_enabled", false);
    addButton();
    harness_.tap({375, 600});
    EXPECT_EQ(calls_.size(), 1u);
    EXPECT_TRUE(audio_.effectsPlayed().empty());
}

TEST_F(LayersAndButtonsTest, PopupSwallowsEveryTouchWhileOnStage) {
    addButton();
    auto* popup = TestPopup::create();
    // Order 999 puts the popup above the button's 3, so it gets the touch first.
    harness_.scene()->addChild(popup, 999);
    harness_.tap({375, 600});
    // This point is far from the button, which shows that the popup claims the whole stage and not
    // just what it covers.
    harness_.tap({10, 1300});
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(popup->endedTouches, 2);

    // endedTouches has been read by now, since removal may drop the last reference to the popup.
    popup->removeFromParent();
    harness_.tap({375, 600});
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(LayersAndButtonsTest, ShakeStaysWithinItsStrengthAndReturnsHome) {
    auto* node = engine::Node::create();
    node->setPosition(100, 200);
    harness_.scene()->addChild(node);
    node->runAction(Shake::actionWithDuration(0.5f, 8.0f, 3.0f));
    bool moved = false;
    // With steps of a sixtieth of a second, 29 frames come to about 0.483 s, just short of the 0.5
    // s shake, so the limits are checked while it still runs.
    for (int frame = 0; frame < 29; ++frame) {
        harness_.step();
        const Point p = node->position();
        EXPECT_LE(std::fabs(p.x - 100), 8.0f);
        EXPECT_LE(std::fabs(p.y - 200), 3.0f);
        // Collected over all frames, because a single frame's offset may happen to be zero.
        moved |= !(p == Point(100, 200));
    }
    EXPECT_TRUE(moved);
    harness_.advance(0.2);
    EXPECT_EQ(node->position(), Point(100, 200));

    // Stopped early, it also puts the node back.
    node->runAction(Shake::actionWithDuration(5.0f, 8.0f));
    harness_.advance(0.1);
    node->stopAllActions();
    EXPECT_EQ(node->position(), Point(100, 200));
}

TEST_F(LayersAndButtonsTest, SolidRectangleIsASpriteAnchoredAtItsCorner) {
    struct Row {
        float width;
        float height;
        engine::Size expected;
    };
    // A zero or negative side replaces both sides with the full 750 x 1334: {0, 40} does not keep
    // its 40.
    const Row rows[] = {{120, 40, {120, 40}}, {0, 40, {750, 1334}}, {120, -1, {750, 1334}}};
    for (const auto& row : rows) {
        auto* rect =
            Utils::createBatchedLayerColor(engine::Color(10, 20, 30, 0), row.width, row.height);
        EXPECT_TRUE(rect->isSolid());
        EXPECT_EQ(rect->contentSize(), row.expected);
        EXPECT_EQ(rect->anchorPoint(), Point(0, 0));
        // The alpha passed in ends up as the sprite's opacity, while the colour itself reads back
        // with alpha 255.
        EXPECT_EQ(rect->opacity(), 0);
        EXPECT_EQ(rect->color(), engine::Color(10, 20, 30, 255));
    }
}

TEST_F(LayersAndButtonsTest, TouchPositionIsInSceneCoordinates) {
    Point seen;
    auto* node = engine::Node::create();
    auto* listener = engine::TouchListener::create();
    listener->began = [&](const engine::Touch& touch) {
        seen = Utils::touchToPoint(touch);
        return true;
    };
    engine::Runtime::shared().eventDispatcher().addTouchListener(listener, node);
    harness_.scene()->addChild(node);
    harness_.touchDown({120, 1300});
    // A flipped vertical axis would give 1334 - 1300 = 34 here; the small tolerance allows for
    // float rounding in the conversion.
    EXPECT_NEAR(seen.x, 120, 0.01f);
    EXPECT_NEAR(seen.y, 1300, 0.01f);
}

}  // namespace
