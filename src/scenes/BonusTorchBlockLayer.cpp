/*
 * Builds a transparent layer with a banner that carries a message, the torch-block icon and "+1",
 * and supplies the timed action that shows it and takes it away. Everything visible hangs on the
 * banner, so sliding the banner moves it all. The action works on the nodes that creation built,
 * and nothing here starts it: until the caller runs it on the layer, the layer stays.
 */
#include "scenes/BonusTorchBlockLayer.h"

#include "app/Palette.h"
#include "engine/actions/BoundAction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "platform/Fonts.h"
#include "scenes/AnnouncementBanner.h"

namespace {}  // namespace

BonusTorchBlockLayer* BonusTorchBlockLayer::create(const std::string& text) {
    auto* layer = new BonusTorchBlockLayer();
    if (!layer->init(text)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool BonusTorchBlockLayer::init(const std::string& text) {
    // No listener: touches reach the board while the banner shows.
    if (!initWithColor(engine::Color(0, 0, 0, 0))) {
        return false;
    }
    constructUI(text);
    return true;
}

void BonusTorchBlockLayer::constructUI(const std::string& text) {
    banner_ = AnnouncementBanner::create();
    addChild(banner_);
    const engine::Size bannerSize = banner_->contentSize();

    engine::Label* message = engine::Label::create(text, Fonts::kText, 32);
    message->setHorizontalAlignment(engine::TextAlign::Center);
    message->setTextColor(Palette::kPanelText);
    // Keeps the text's upper edge 24 units below the banner's, so a message of more lines grows
    // downwards.
    message->setPosition(bannerSize.width / 2,
                         bannerSize.height - message->contentSize().height / 2 - 24);
    banner_->addChild(message);

    const float iconSide = 0.4f * bannerSize.height;
    icon_ = engine::Sprite::createWithFrameName("block_torch.png");
    icon_->setAnchorPoint(engine::Point(0.5f, 0.5f));
    icon_->setContentSize(engine::Size(iconSide, iconSide));
    // Shifted left by half its side, the icon ends on the banner's middle line. The "+1" then
    // starts 16 units to the right of that line.
    icon_->setPosition(bannerSize.width / 2 - iconSide / 2, bannerSize.height / 2);
    banner_->addChild(icon_);

    engine::Label* plusOne = engine::Label::create("+1", Fonts::kNumbers, 60);
    plusOne->setAnchorPoint(engine::Point(0, 0.5f));
    plusOne->setTextColor(Palette::kPanelText);
    plusOne->setPosition(icon_->position().x + iconSide / 2 + 16, icon_->position().y);
    banner_->addChild(plusOne);
}

engine::IntervalAction* BonusTorchBlockLayer::showAndHideAction() {
    // The sequence runs on the layer, and BoundAction redirects the pulse to the icon. RemoveSelf
    // must stay last and unbound, since it removes the node that runs the sequence, here the whole
    // layer.
    return engine::Sequence::create(
        {AnnouncementBanner::slideIn(banner_, 0.4f),
         engine::BoundAction::create(icon_,
                                     engine::Sequence::create({engine::ScaleTo::create(0.4f, 1.1f),
                                                               engine::ScaleTo::create(0.4f, 1.0f),
                                                               engine::Delay::create(1.2f)})),
         // The hold: the banner stays as it is until the layer leaves.
         engine::Delay::create(0.8f), engine::RemoveSelf::create()});
}
