/*
 * Hangs the credits picture from the top of the screen and stacks its buttons from the bottom up.
 * init() prepares the atlas and the touch handling, while the layout waits for onEnter(), so
 * credits_ is null until the layer first enters the stage. constructLayout() makes each button
 * through creditButton() and derives its place from the one before, so their order matters.
 */
#include "scenes/CreditLayer.h"

#include "app/SoundNames.h"
#include "app/Subroutine.h"
#include "app/VisibleRect.h"
#include "engine/scene/Sprite.h"
#include "platform/ExternalLinks.h"
#include "scenes/TouchSwallower.h"

const std::vector<std::string>& CreditLayer::atlases() {
    static const std::vector<std::string> files{"credit-0001.plist"};
    return files;
}

CreditLayer* CreditLayer::create() {
    auto* layer = new CreditLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CreditLayer::init() {
    if (!initWithColor(engine::Color(0, 0, 0, 0))) {
        return false;
    }
    atlases_.add(atlases());
    TouchSwallower::install(this);
    return true;
}

void CreditLayer::onEnter() {
    BaseLayer::onEnter();
    constructLayout();
}

// Binds a member function of this layer to a new button on the picture, so credits_ must exist
// already. `position` is in the picture's coordinates and means the middle of the button's bottom
// edge.
engine::Button* CreditLayer::creditButton(Handler handler, const char* picture,
                                          engine::Point position) {
    engine::Button* button = Subroutine::myButton(
        position,
        [this, handler](engine::Button* sender, engine::TouchEventType type) {
            (this->*handler)(sender, type);
        },
        SoundNames::kButtonTap, 0, picture, "", "", engine::TextureSource::SpriteFrame);
    button->setAnchorPoint(engine::Point(0.5f, 0));
    credits_->addChild(button);
    return button;
}

void CreditLayer::constructLayout() {
    // On a second entry the old picture goes first, and its buttons with it; otherwise two sets
    // would lie on top of each other.
    if (credits_ != nullptr) {
        credits_->removeFromParent();
    }
    credits_ = engine::Sprite::createWithFrameName("credit.png");
    credits_->setAnchorPoint(engine::Point(0.5f, 1));
    credits_->setPosition(VisibleRect::top());
    addChild(credits_);
    const float creditsWidth = credits_->contentSize().width;

    engine::Button* close = creditButton(&CreditLayer::btnClosePressed, "btn_close.png",
                                         engine::Point(creditsWidth / 2, kButtonGap));
    const engine::Size picture = close->contentSize();
    // The button takes 40% of the picture's width and keeps its proportions: on a picture 600
    // wide, a 300 by 100 button becomes 240 by 80. A width of zero gives height 0 instead of a
    // division by zero.
    const float closeWidth = kCloseWidthShare * creditsWidth;
    close->setContentSize(engine::Size(
        closeWidth, picture.width > 0 ? closeWidth * picture.height / picture.width : 0));

    // Relies on the resized height of the close button, so it must follow setContentSize(). With
    // that height at 80, this one starts at 16 + 80 + 16 = 112.
    engine::Button* privacy =
        creditButton(&CreditLayer::btnPrivacyPressed, "btn_privacy.png",
                     engine::Point(close->position().x,
                                   close->position().y + close->contentSize().height + kButtonGap));
    creditButton(&CreditLayer::btnTwitterPressed, "twitter.png",
                 engine::Point(privacy->position().x,
                               privacy->position().y + privacy->contentSize().height + kButtonGap));
}

void CreditLayer::btnClosePressed(engine::Button*, engine::TouchEventType) {
    // May drop the last reference to the layer, so no member may be used after it.
    removeFromParent();
}

void CreditLayer::btnPrivacyPressed(engine::Button*, engine::TouchEventType) {
    ExternalLinks::open(ExternalLinks::Link::PrivacyPolicy);
}

void CreditLayer::btnTwitterPressed(engine::Button*, engine::TouchEventType) {
    ExternalLinks::open(ExternalLinks::Link::SocialPage);
}
