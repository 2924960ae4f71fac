/*
 * Puts a box with two stacked buttons on a dark veil and connects them to closing and to the store
 * page. Everything is built inside create(), so the prompt is complete before it gets a parent.
 */
#include "scenes/ReviewPopupLayer.h"

#include "app/SoundNames.h"
#include "app/Subroutine.h"
#include "app/VisibleRect.h"
#include "engine/scene/Sprite.h"
#include "platform/ExternalLinks.h"

ReviewPopupLayer* ReviewPopupLayer::create() {
    auto* popup = new ReviewPopupLayer();
    if (!popup->init()) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool ReviewPopupLayer::init() {
    if (!initWithBackgroundColor(engine::Color(0, 0, 0, 125))) {
        return false;
    }
    // No atlas is loaded here, so the frames must already be in the cache when create() is called.
    constructLayout();
    return true;
}

void ReviewPopupLayer::constructLayout() {
    box_ = engine::Sprite::createWithFrameName("review_box.png");
    box_->setPosition(VisibleRect::center());
    addChild(box_);
    const float middle = box_->contentSize().width / 2;

    engine::Button* close = Subroutine::myButton(
        engine::Point(middle, kCloseButtonY),
        [this](engine::Button* sender, engine::TouchEventType type) {
            btnClosePressed(sender, type);
        },
        SoundNames::kButtonTap, 0, "btn_settings_close.png", "", "",
        engine::TextureSource::SpriteFrame);
    close->setAnchorPoint(engine::Point(0.5f, 0));
    box_->addChild(close);

    // Stacked directly on the close button, both anchored at their lower edge: a close button 80
    // high puts this one at 120. The close button therefore has to be made first.
    engine::Button* review = Subroutine::myButton(
        engine::Point(middle, kCloseButtonY + close->contentSize().height),
        [this](engine::Button* sender, engine::TouchEventType type) {
            btnReviewPressed(sender, type);
        },
        SoundNames::kButtonTap, 0, "btn_review.png", "", "", engine::TextureSource::SpriteFrame);
    review->setAnchorPoint(engine::Point(0.5f, 0));
    box_->addChild(review);
}

void ReviewPopupLayer::btnClosePressed(engine::Button*, engine::TouchEventType) {
    removeFromParent();
}

void ReviewPopupLayer::btnReviewPressed(engine::Button*, engine::TouchEventType) {
    ExternalLinks::open(ExternalLinks::Link::StorePage);
}
