/*
 * Asks a yes-or-no question over the board and hands the answer to one of two callbacks. create()
 * runs init(), which lays out the whole popup and leaves its direct children at opacity 0; the
 * action from showAction() then fades them in. Both buttons end in answer(), which calls the
 * matching callback first and takes the popup off its parent afterwards. Entering the stage hides
 * the banner and leaving it brings the banner back.
 */
#include "scenes/ConfirmBuildRobotPopup.h"

#include <vector>

#include "app/Palette.h"
#include "app/Utils.h"
#include "app/VisibleRect.h"
#include "engine/actions/BoundAction.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/Together.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "platform/AdsController.h"
#include "platform/Fonts.h"

namespace {

// The panel's contents are placed downwards from this height, so changing it moves the question
// and both buttons together.
constexpr float kPanelHeight = 360.0f;
constexpr float kDecorationInset = 15.0f;
// Larger than the smallest texts of the screen, so the question reads at once over the board.
constexpr float kQuestionTextSize = 32.0f;

}  // namespace

ConfirmBuildRobotPopup* ConfirmBuildRobotPopup::create(const engine::Rect&) {
    auto* popup = new ConfirmBuildRobotPopup();
    if (!popup->init()) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool ConfirmBuildRobotPopup::init() {
    if (!initWithBackgroundColor(engine::Color(0, 0, 0, 0))) {
        return false;
    }
    constructUI();
    return true;
}

void ConfirmBuildRobotPopup::constructUI() {
    const engine::Point centre = VisibleRect::center();

    engine::Sprite* rightDecoration =
        engine::Sprite::createWithFrameName("robot_construct_decor.png");
    rightDecoration->setPosition(VisibleRect::right().x - kDecorationInset, centre.y);
    addChild(rightDecoration);

    // The same picture mirrored, so the two sides match. This inset is counted from x = 0, the
    // other from the visible right edge.
    engine::Sprite* leftDecoration =
        engine::Sprite::createWithFrameName("robot_construct_decor.png");
    leftDecoration->setFlippedX(true);
    leftDecoration->setPosition(kDecorationInset, centre.y);
    addChild(leftDecoration);

    engine::Sprite* panel = Utils::createBatchedLayerColor(engine::Color(255, 255, 255, 255),
                                                           VisibleRect::width(), kPanelHeight);
    // Anchored at the middle of its bottom edge, so y = 0 rests the band on the bottom of the
    // screen.
    panel->setAnchorPoint(engine::Point(0.5f, 0));
    panel->setPosition(centre.x, 0);
    // The panel fades in under its question and buttons, which are there at full strength at once.
    panel->setCascadesOpacity(false);
    addChild(panel);

    engine::Label* question =
        engine::Label::create("ロボットを作りますか？", Fonts::kText, kQuestionTextSize);
    question->setTextColor(Palette::kPanelText);
    question->setHorizontalAlignment(engine::TextAlign::Left);
    question->setVerticalAlignment(engine::VerticalAlign::Top);
    // Leaves 30 on either side of the centred text. A longer question wraps and gets taller, and
    // the buttons below move down with it.
    question->setMaxLineWidth(contentSize().width - 60);
    question->setAnchorPoint(engine::Point(0.5f, 1));
    question->setPosition(centre.x, kPanelHeight - 40);
    panel->addChild(question);

    yesButton_ = engine::Button::create("btn_yes.png");
    yesButton_->setTouchCallback([this](engine::Button* sender, engine::TouchEventType type) {
        btnAgreePressed(sender, type);
    });
    // The label is anchored at its top, so its y minus its height is the bottom of the text. With
    // a text 40 high and buttons 80 high: the text runs from 320 to 280, yes is centred at 280 -
    // 40 = 240, and no at 240 - 40 - 40 = 160. The pieces touch without a gap.
    const float yesHalf = yesButton_->contentSize().height / 2;
    const float yesY = question->position().y - question->contentSize().height - yesHalf;
    yesButton_->setPosition(centre.x, yesY);
    panel->addChild(yesButton_);

    noButton_ = engine::Button::create("btn_no.png");
    noButton_->setTouchCallback([this](engine::Button* sender, engine::TouchEventType type) {
        btnNotAgreePressed(sender, type);
    });
    noButton_->setPosition(centre.x, yesY - yesHalf - noButton_->contentSize().height / 2);
    panel->addChild(noButton_);

    // Has to come after the children are added, as it reaches just those present now. The question
    // and buttons belong to the panel and are not touched.
    for (engine::Node* child : children()) {
        child->setOpacity(0);
    }
}

// Each fade is bound to its own child, so one action run on the popup drives them side by side and
// takes 0.2 s in total, not 0.2 s per child.
engine::IntervalAction* ConfirmBuildRobotPopup::showAction() {
    if (childCount() == 0) {
        return nullptr;
    }
    std::vector<engine::IntervalAction*> fades;
    for (engine::Node* child : children()) {
        fades.push_back(engine::BoundAction::create(child, engine::FadeIn::create(0.2f)));
    }
    return engine::Together::create(fades);
}

void ConfirmBuildRobotPopup::btnAgreePressed(engine::Button* sender, engine::TouchEventType type) {
    answer(acceptCallback_, sender, type);
}

void ConfirmBuildRobotPopup::btnNotAgreePressed(engine::Button* sender,
                                                engine::TouchEventType type) {
    answer(denyCallback_, sender, type);
}

void ConfirmBuildRobotPopup::answer(const Callback& callback, engine::Button* sender,
                                    engine::TouchEventType type) {
    // Only a finished touch counts as an answer; the other phases of a touch leave the popup open.
    if (type != engine::TouchEventType::Ended) {
        return;
    }
    // The callback may drop the screen's last reference to the popup; stay alive until done.
    engine::RefPtr<ConfirmBuildRobotPopup> keepAlive(this);
    // Runs while the popup is still attached, so the callback can still reach its parent. Without
    // a callback the popup just closes.
    if (callback) {
        callback(sender, engine::TouchEventType::Ended);
    }
    removeFromParent();
}

void ConfirmBuildRobotPopup::onEnter() {
    CommonPopupLayer::onEnter();
    AdsController::getInstance()->hideAd("footer");
}

// Mirrors onEnter() in reverse order. The two calls must stay paired, or the banner would stay
// hidden after the popup has gone.
void ConfirmBuildRobotPopup::onExit() {
    AdsController::getInstance()->showAd("footer");
    CommonPopupLayer::onExit();
}
