/*
 * Opens the build-robot question and the robot and bonus banners in a test scene and checks their
 * layout, their timing on the simulated clock and what a tap does. Layout tests read the nodes
 * straight after creation, while timing and touch tests add the layer to the scene, start its show
 * action and advance the harness in steps. A banner takes itself off the scene when that action
 * ends and the popup leaves after an answer, so tests that look at a layer after it has left hold
 * a RefPtr to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/IntervalAction.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "scenes/BonusTorchBlockLayer.h"
#include "scenes/ConfirmBuildRobotPopup.h"
#include "scenes/RobotsReleaseLayer.h"
#include "screens/views/ViewsFixture.h"

namespace {

const engine::Color kPanelGrey(131, 131, 131, 255);

// Tests pick labels by index, so they rely on the order findAll returns: the title or main text
// first, then the caption or "+1".
std::vector<engine::Label*> labelsIn(const engine::Node* node) {
    return engine::Harness::findAll<engine::Label>(node);
}

}  // namespace

class ConfirmBuildRobotPopupTest : public ViewsTest {
  protected:
    // The show action runs on the scene, not on the popup, and the 0.2 s advanced here is enough
    // for the popup's children to become opaque.
    ConfirmBuildRobotPopup* openPopup() {
        ConfirmBuildRobotPopup* popup =
            ConfirmBuildRobotPopup::create(engine::Rect(100, 300, 553, 553));
        popup->setPosition(0, 0);
        harness.scene()->addChild(popup, 999);
        harness.scene()->runAction(popup->showAction());
        harness.advance(0.2);
        return popup;
    }
};

TEST_F(ConfirmBuildRobotPopupTest, LaysOutDecorationsAndTheQuestionBand) {
    ConfirmBuildRobotPopup* popup =
        ConfirmBuildRobotPopup::create(engine::Rect(100, 300, 553, 553));
    ASSERT_EQ(popup->childCount(), 3u);
    auto* right = dynamic_cast<engine::Sprite*>(popup->children()[0]);
    auto* left = dynamic_cast<engine::Sprite*>(popup->children()[1]);
    auto* panel = dynamic_cast<engine::Sprite*>(popup->children()[2]);
    ASSERT_TRUE(right && left && panel);

    // The side pictures mirror each other about the middle at x 375: 735 and 15 are both 360 away,
    // and the left one is flipped.
    EXPECT_EQ(right->position(), engine::Point(735, 667));
    EXPECT_FALSE(right->isFlippedX());
    EXPECT_EQ(left->position(), engine::Point(15, 667));
    EXPECT_TRUE(left->isFlippedX());
    EXPECT_EQ(panel->boundingBox(), engine::Rect(0, 0, 750, 360));
    // Transparency is set on the direct children alone; the question label inside the panel keeps
    // its own opacity of 255, as checked below.
    for (engine::Node* child : popup->children()) {
        EXPECT_EQ(child->opacity(), 0);
    }

    const std::vector<engine::Label*> labels = labelsIn(panel);
    ASSERT_EQ(labels.size(), 1u);
    engine::Label* question = labels[0];
    EXPECT_EQ(question->text(), "ロボットを作りますか？");
    EXPECT_EQ(question->textColor(), kPanelGrey);
    // The limit of 690 leaves 30 free on either side of the 750 wide panel.
    EXPECT_EQ(question->style().maxLineWidth, 690);
    EXPECT_EQ(question->opacity(), 255);
    const engine::Rect questionBox = question->boundingBox();
    EXPECT_FLOAT_EQ(questionBox.maxY(), 320);
    EXPECT_FLOAT_EQ(questionBox.midX(), 375);

    // Yes right under the question, no right under yes, both centred.
    const engine::Rect yes = popup->yesButton()->boundingBox();
    const engine::Rect no = popup->noButton()->boundingBox();
    EXPECT_EQ(popup->yesButton()->parent(), panel);
    EXPECT_FLOAT_EQ(yes.maxY(), questionBox.minY());
    EXPECT_FLOAT_EQ(no.maxY(), yes.minY());
    EXPECT_FLOAT_EQ(yes.size.height, 80);
    EXPECT_FLOAT_EQ(no.midX(), 375);
}

TEST_F(ConfirmBuildRobotPopupTest, FadesInAndHidesTheFooterBannerWhileUp) {
    ConfirmBuildRobotPopup* popup = openPopup();
    for (engine::Node* child : popup->children()) {
        EXPECT_EQ(child->opacity(), 255);
    }
    // Shown as they are: the transparent popup neither hides nor darkens what it holds.
    EXPECT_EQ(popup->yesButton()->displayedOpacity(), 255);
    EXPECT_EQ(popup->yesButton()->displayedColor(), engine::Color(255, 255, 255, 255));
    EXPECT_EQ(ads->hidden, std::vector<std::string>{"footer"});
    EXPECT_TRUE(ads->shown.empty());
    harness.tap(worldCentre(popup->noButton()));
    EXPECT_EQ(ads->shown, std::vector<std::string>{"footer"});
}

TEST_F(ConfirmBuildRobotPopupTest, EitherAnswerCallsItsCallbackOnceAndCloses) {
    struct Case {
        const char* name;
        bool tapYes;
        bool withAccept;
        bool withDeny;
        int accepted;
        int denied;
    };
    // The rows without callbacks show that an unset one is skipped and the popup still closes. In
    // the last row only the other button has a callback, and a tap on no must not fall back to it.
    const Case cases[] = {
        {"yes, both set", true, true, true, 1, 0},
        {"no, both set", false, true, true, 0, 1},
        {"yes, none set", true, false, false, 0, 0},
        {"no, none set", false, false, false, 0, 0},
        {"no, only accept set", false, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int accepted = 0;
        int denied = 0;
        std::vector<engine::TouchEventType> types;
        // Turns false only when a callback finds the popup already off the scene, so it stays true
        // in rows where no callback runs.
        bool upDuringCallback = true;
        ConfirmBuildRobotPopup* popup = openPopup();
        auto answered = [&](int& count, engine::TouchEventType type) {
            ++count;
            types.push_back(type);
            upDuringCallback = upDuringCallback && popup->parent() != nullptr;
        };
        if (c.withAccept) {
            popup->setAcceptMergingCallback(
                [&](engine::Button*, engine::TouchEventType type) { answered(accepted, type); });
        }
        if (c.withDeny) {
            popup->setDenyMergingCallback(
                [&](engine::Button*, engine::TouchEventType type) { answered(denied, type); });
        }
        engine::RefPtr<ConfirmBuildRobotPopup> kept(popup);
        engine::Button* button = c.tapYes ? popup->yesButton() : popup->noButton();

        // A touch that leaves the button is no answer.
        harness.touchDown(worldCentre(button));
        harness.touchUp(engine::Point(375, 1200));
        EXPECT_EQ(kept->parent(), harness.scene());

        harness.tap(worldCentre(button));
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(denied, c.denied);
        for (engine::TouchEventType type : types) {
            EXPECT_EQ(type, engine::TouchEventType::Ended);
        }
        EXPECT_TRUE(upDuringCallback) << "the popup closes after its callback";
        EXPECT_EQ(kept->parent(), nullptr);
        EXPECT_TRUE(audio.effectsPlayed().empty()) << "the answer buttons make no tap sound";
    }
}

TEST_F(ConfirmBuildRobotPopupTest, CallbackThatDropsThePopupLeavesItIntact) {
    ConfirmBuildRobotPopup* popup = openPopup();
    bool called = false;
    popup->setAcceptMergingCallback([&](engine::Button*, engine::TouchEventType) {
        // Removing the popup and draining the pool gives up the scene's reference and any
        // autoreleased one while the tap is still being handled. Handling goes on after the
        // callback returns, so something else has to hold the popup until it is done.
        popup->removeFromParent();
        engine::AutoreleasePool::shared().drain();
        called = true;
    });
    harness.tap(worldCentre(popup->yesButton()));
    EXPECT_TRUE(called);
    EXPECT_EQ(harness.scene()->childCount(), 0u);
}

TEST_F(ViewsTest, RobotBannerShowsTitleCaptionAndRobot) {
    RobotsReleaseLayer* layer = RobotsReleaseLayer::create("中型", 1, "ボルト", "robot_1_1.png");
    ASSERT_NE(layer, nullptr);
    engine::Sprite* banner = layer->bannerPicture();
    EXPECT_FLOAT_EQ(banner->scale(), 1.5f);
    // The banner waits here with opacity 0 until the show action moves it 625 to the left, to the
    // middle of the screen at x 375.
    EXPECT_EQ(banner->position(), engine::Point(1000, 667));
    EXPECT_EQ(banner->opacity(), 0);

    std::vector<std::string> texts;
    for (engine::Label* label : labelsIn(banner)) {
        texts.push_back(label->text());
        EXPECT_EQ(label->textColor(), kPanelGrey);
        EXPECT_EQ(label->style().fontFile, "Makinas-Scrap-5.otf");
        EXPECT_EQ(label->style().horizontal, engine::TextAlign::Center);
    }
    // The caption joins the arguments as type, name and number: 中型, ボルト and 1 become 中型: ボルト1号.
    EXPECT_EQ(texts, (std::vector<std::string>{"生産完了", "中型: ボルト1号"}));
    const engine::Label* title = labelsIn(banner)[0];
    const engine::Label* caption = labelsIn(banner)[1];
    EXPECT_FLOAT_EQ(title->boundingBox().maxY(), 300 - 16);
    EXPECT_FLOAT_EQ(caption->boundingBox().minY(), 16);
    EXPECT_EQ(layer->robotPicture()->position(), engine::Point(250, 150));
}

TEST_F(ViewsTest, RobotPictureFitsBetweenTitleAndCaption) {
    struct Case {
        const char* picture;
        engine::Size own;
        bool shrinks;
    };
    const Case cases[] = {
        {"robot_1_1.png", {100, 60}, false},
        {"robot_3_2.png", {200, 400}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        RobotsReleaseLayer* layer = RobotsReleaseLayer::create("大型", 1, "ギガ", c.picture);
        const std::vector<engine::Label*> labels = labelsIn(layer->bannerPicture());
        // The robot may be as high as the gap between the two labels less 16 in all. A taller
        // picture is scaled to exactly that height with its aspect kept, so the 200 by 400 one
        // ends up half as wide as it is high. One that fits keeps its own size and is not
        // enlarged.
        const float room = labels[0]->boundingBox().minY() - labels[1]->boundingBox().maxY() - 16;
        const engine::Size shown = layer->robotPicture()->contentSize();
        if (c.shrinks) {
            EXPECT_FLOAT_EQ(shown.height, room);
            EXPECT_FLOAT_EQ(shown.width / shown.height, c.own.width / c.own.height);
        } else {
            EXPECT_LT(c.own.height, room);
            EXPECT_EQ(shown, c.own);
        }
    }
}

TEST_F(ViewsTest, RobotBannerSlidesInPulsesHoldsAndLeavesInOneSecond) {
    RobotsReleaseLayer* layer = RobotsReleaseLayer::create("小型", 1, "ミニ", "robot_1_1.png");
    engine::RefPtr<RobotsReleaseLayer> kept(layer);
    harness.scene()->addChild(layer, 999);
    engine::IntervalAction* show = layer->showAndHideAction();
    EXPECT_NEAR(show->duration(), 1.0, 1e-6);
    layer->runAction(show);

    // The second is made of 0.2 s to slide and fade in, 0.2 s to grow to 1.1, 0.2 s to shrink back
    // and a 0.4 s hold. The steps reach 0.95 s with the layer still up, and the last 0.05 s
    // removes it.
    harness.advance(0.2);
    EXPECT_EQ(layer->bannerPicture()->position(), engine::Point(375, 667));
    EXPECT_EQ(layer->bannerPicture()->displayedOpacity(), 255);
    EXPECT_EQ(layer->robotPicture()->displayedColor(), engine::Color(255, 255, 255, 255));
    harness.advance(0.2);
    EXPECT_FLOAT_EQ(layer->robotPicture()->scale(), 1.1f);
    harness.advance(0.2);
    EXPECT_FLOAT_EQ(layer->robotPicture()->scale(), 1.0f);
    harness.advance(0.35);
    EXPECT_EQ(layer->parent(), harness.scene());
    EXPECT_EQ(layer->robotPicture()->displayedOpacity(), 255) << "the hold changes nothing seen";
    harness.advance(0.05);
    EXPECT_EQ(layer->parent(), nullptr);
}

TEST_F(ViewsTest, BonusBannerShowsTextIconAndPlusOne) {
    BonusTorchBlockLayer* layer = BonusTorchBlockLayer::create("100日経過！");
    ASSERT_NE(layer, nullptr);
    engine::Sprite* banner = layer->bannerPicture();
    EXPECT_EQ(banner->position(), engine::Point(1000, 667));
    EXPECT_FLOAT_EQ(banner->scale(), 1.5f);

    engine::Sprite* icon = layer->torchIcon();
    EXPECT_EQ(icon->frameName(), "block_torch.png");
    EXPECT_EQ(icon->contentSize(), engine::Size(120, 120));
    EXPECT_EQ(icon->position(), engine::Point(190, 150));

    const std::vector<engine::Label*> labels = labelsIn(banner);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->text(), "100日経過！");
    EXPECT_FLOAT_EQ(labels[0]->boundingBox().maxY(), 300 - 24);
    EXPECT_EQ(labels[1]->text(), "+1");
    EXPECT_EQ(labels[1]->style().fontFile, "Impact.ttf");
    EXPECT_EQ(labels[1]->anchorPoint(), engine::Point(0, 0.5f));
    // The icon's centre at 190, half its width of 120 and a gap of 16 make 266. With an anchor x
    // of 0 this is the text's left edge, so a longer text would grow to the right.
    EXPECT_EQ(labels[1]->position(), engine::Point(190 + 60 + 16, 150));
}

TEST_F(ViewsTest, BonusBannerRunsThreePointTwoSeconds) {
    BonusTorchBlockLayer* layer = BonusTorchBlockLayer::create("工具パネルゲット！");
    engine::RefPtr<BonusTorchBlockLayer> kept(layer);
    harness.scene()->addChild(layer, 999);
    engine::IntervalAction* show = layer->showAndHideAction();
    EXPECT_NEAR(show->duration(), 3.2, 1e-6);
    layer->runAction(show);

    // Slide, growth and return take 0.4 s each and the hold 2 s, which makes 3.2 s. The steps add
    // up to 3.15 s for the last look at the layer before it leaves.
    harness.advance(0.4);
    EXPECT_EQ(layer->bannerPicture()->position(), engine::Point(375, 667));
    harness.advance(0.4);
    EXPECT_FLOAT_EQ(layer->torchIcon()->scale(), 1.1f);
    harness.advance(0.4);
    EXPECT_FLOAT_EQ(layer->torchIcon()->scale(), 1.0f);
    harness.advance(1.95);
    EXPECT_EQ(layer->parent(), harness.scene());
    EXPECT_EQ(layer->torchIcon()->displayedOpacity(), 255) << "the hold changes nothing seen";
    harness.advance(0.05);
    EXPECT_EQ(layer->parent(), nullptr);
}

TEST_F(ViewsTest, OnlyTheBonusBannerLetsTouchesThrough) {
    struct Case {
        const char* name;
        bool bonus;
        int reachBoard;
    };
    const Case cases[] = {{"bonus banner", true, 1}, {"robot banner", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int boardTouches = 0;
        engine::Node* board = addTouchCounter(boardTouches);
        engine::RefPtr<engine::Node> overlay;
        if (c.bonus) {
            auto* bonus = BonusTorchBlockLayer::create("100日経過！");
            bonus->runAction(bonus->showAndHideAction());
            overlay = bonus;
        } else {
            auto* robot = RobotsReleaseLayer::create("小型", 1, "ミニ", "robot_1_1.png");
            robot->runAction(robot->showAndHideAction());
            overlay = robot;
        }
        harness.scene()->addChild(overlay.get(), 999);
        harness.advance(0.3);
        // One tap lands on the banner and one well below it, so the count tells whether the whole
        // layer stops touches and not just its picture: 2 arrive under the bonus banner, 0 under
        // the robot one.
        harness.tap(engine::Point(375, 667));
        harness.tap(engine::Point(200, 300));
        EXPECT_EQ(boardTouches, 2 * c.reachBoard);

        // With the 0.3 s before it, this outlasts the longer banner's 3.2 s, so one wait serves
        // both cases.
        harness.advance(3.5);
        EXPECT_EQ(overlay->parent(), nullptr);
        harness.tap(engine::Point(200, 300));
        EXPECT_EQ(boardTouches, 2 * c.reachBoard + 1) << "the board takes touches again";
        // The counter node writes to boardTouches, which ends with this round, so the node must
        // leave the scene before the next round taps again.
        board->removeFromParent();
    }
}
