/*
 * Slides a box with two buttons up from below the screen and carries out the choice made there.
 * The box waits out of sight until the action from showAction() is run. Agreeing treats the
 * popup's parent as the old game screen and swaps it for a new one in the running scene; declining
 * runs hideAction() on the popup itself, which leaves the parent as it was.
 */
#include "scenes/ConfirmRetryPopup.h"

#include "app/SoundController.h"
#include "app/SoundNames.h"
#include "app/Subroutine.h"
#include "app/VisibleRect.h"
#include "engine/actions/BoundAction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/GamePlayController.h"
#include "platform/AdsController.h"
#include "scenes/GamePlayLayer.h"

namespace {}  // namespace

const std::vector<std::string>& ConfirmRetryPopup::atlases() {
    static const std::vector<std::string> files{"retry_confirm_popup-0001.plist"};
    return files;
}

ConfirmRetryPopup* ConfirmRetryPopup::create() {
    auto* popup = new ConfirmRetryPopup();
    if (!popup->init()) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool ConfirmRetryPopup::init() {
    if (!initWithBackgroundColor(engine::Color(0, 0, 0, 0))) {
        return false;
    }
    // Comes before constructUI(), which looks its pictures up by frame name.
    atlases_.add(atlases());
    constructUI();
    return true;
}

void ConfirmRetryPopup::constructUI() {
    const engine::Size size = contentSize();
    box_ = engine::Sprite::createWithFrameName("confirm_retry_bg.png");
    box_->setAnchorPoint(engine::Point(0.5f, 0));
    // Scales the box to the full visible width, its height in proportion: a picture 500 wide on a
    // screen 750 wide gets 1.5. A picture without width keeps its scale, which avoids dividing by
    // zero.
    const float pictureWidth = box_->contentSize().width;
    if (pictureWidth > 0) {
        box_->setScale(VisibleRect::width() / pictureWidth);
    }
    // One whole popup height below the resting place; showAction() changes only y, from here up to
    // 0.
    box_->setPosition(size.width / 2, -size.height);
    addChild(box_);

    const float boxWidth = box_->contentSize().width;
    okButton_ = Subroutine::myButton(
        engine::Point(0, kButtonY),
        [this](engine::Button* sender, engine::TouchEventType type) {
            btnAgreePressed(sender, type);
        },
        SoundNames::kButtonTap, 0, "confirm_retry_btn_ok.png", "", "",
        engine::TextureSource::SpriteFrame);
    okButton_->setAnchorPoint(engine::Point(0.5f, 0));
    // Set after creation because the button's width is needed. With a box 600 wide and buttons 200
    // wide, OK is centred at (600 - 12 - 200) / 2 = 194 and cancel at (600 + 12 + 200) / 2 = 406.
    // Their facing edges are at 294 and 306, so the gap of 12 lies in the middle, even if the
    // buttons differ in width.
    okButton_->setPositionX((boxWidth - kButtonGap - okButton_->contentSize().width) / 2);
    box_->addChild(okButton_);

    cancelButton_ = Subroutine::myButton(
        engine::Point(0, kButtonY),
        [this](engine::Button* sender, engine::TouchEventType type) {
            btnNotAgreePressed(sender, type);
        },
        SoundNames::kButtonTap, 0, "confirm_retry_btn_cancel.png", "", "",
        engine::TextureSource::SpriteFrame);
    cancelButton_->setAnchorPoint(engine::Point(0.5f, 0));
    cancelButton_->setPositionX((boxWidth + kButtonGap + cancelButton_->contentSize().width) / 2);
    box_->addChild(cancelButton_);
}

void ConfirmRetryPopup::onEnter() {
    CommonPopupLayer::onEnter();
    AdsController::getInstance()->hideAd("footer");
}

// Both answers take the popup off the stage, so this one place restores the banner for either.
void ConfirmRetryPopup::onExit() {
    AdsController::getInstance()->showAd("footer");
    CommonPopupLayer::onExit();
}

engine::IntervalAction* ConfirmRetryPopup::showAction() {
    return engine::BoundAction::create(
        box_, engine::MoveTo::create(kSlideSeconds, engine::Point(contentSize().width / 2, 0)));
}

// The popup's own colour is fully transparent, so its fade-out would show nothing: it is a hold.
engine::IntervalAction* ConfirmRetryPopup::hideAction() {
    return engine::Sequence::create(
        {engine::Delay::create(kHoldSeconds), engine::RemoveSelf::create()});
}

void ConfirmRetryPopup::btnAgreePressed(engine::Button*, engine::TouchEventType) {
    engine::Node* oldScreen = parent();
    engine::Scene* scene = engine::Runtime::shared().runningScene();
    // Checked before anything is erased: without a parent or a running scene the saved game stays
    // untouched.
    if (oldScreen == nullptr || scene == nullptr) {
        return;
    }
    // Erased before the new screen is created, so whatever create() reads finds the old progress
    // gone.
    GamePlayController::swipeGameProgress();
    GamePlayLayer* next = GamePlayLayer::create();
    if (next != nullptr) {
        scene->addChild(next);
    }
    // The popup is a child of this screen and may be destroyed with it. The lines below therefore
    // use only the shared controllers and no member of the popup.
    oldScreen->removeFromParent();
    SoundController::getInstance()->changeBgMusic();
    SoundController::getInstance()->stopAllSoundEffect();
    AdsController::getInstance()->requestShowAdmobAd("gameover", true, nullptr);
}

void ConfirmRetryPopup::btnNotAgreePressed(engine::Button*, engine::TouchEventType) {
    // A second cancel during the hold would only schedule a second removal.
    if (closing_) {
        return;
    }
    // Never set back, since the popup is on its way out from here on.
    closing_ = true;
    runAction(hideAction());
}
