/*
 * Lays out one announcement banner on a transparent popup layer and supplies the timed action that
 * plays it. `create` runs `init`, which builds the whole layout at once, so the banner and robot
 * pointers are set before a caller can ask for the action. `showAndHideAction` moves those two
 * nodes while running on the layer, and its closing step removes whichever node runs it.
 */
#include "scenes/RobotsReleaseLayer.h"

#include <cstdio>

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

namespace {

constexpr float kTextSize = 36.0f;
constexpr float kTextMargin = 16.0f;

engine::Label* bannerText(const std::string& text) {
    engine::Label* label = engine::Label::create(text, Fonts::kText, kTextSize);
    label->setHorizontalAlignment(engine::TextAlign::Center);
    label->setTextColor(Palette::kPanelText);
    return label;
}

std::string captionText(const std::string& typeName, int number, const std::string& robotName) {
    // The buffer bounds the caption at 511 bytes plus the terminator; a longer one is cut. With
    // type "A", robot "B" and number 7 the text is "A: B7号".
    char text[512];
    std::snprintf(text, sizeof text, "%s: %s%d号", typeName.c_str(), robotName.c_str(), number);
    return text;
}

}  // namespace

RobotsReleaseLayer* RobotsReleaseLayer::create(const std::string& typeName, int number,
                                               const std::string& robotName,
                                               const std::string& pictureName) {
    auto* layer = new RobotsReleaseLayer();
    if (!layer->init(typeName, number, robotName, pictureName)) {
        // Drops the reference that `new` gave, since a layer that failed `init` never reaches the
        // autorelease pool.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool RobotsReleaseLayer::init(const std::string& typeName, int number, const std::string& robotName,
                              const std::string& pictureName) {
    if (!initWithBackgroundColor(engine::Color(0, 0, 0, 0))) {
        return false;
    }
    constructUI(typeName, number, robotName, pictureName);
    return true;
}

void RobotsReleaseLayer::constructUI(const std::string& typeName, int number,
                                     const std::string& robotName, const std::string& pictureName) {
    banner_ = AnnouncementBanner::create();
    addChild(banner_);
    const engine::Size bannerSize = banner_->contentSize();

    engine::Label* title = bannerText("生産完了");
    const float titleHeight = title->contentSize().height;
    title->setPosition(bannerSize.width / 2, bannerSize.height - titleHeight / 2 - kTextMargin);
    banner_->addChild(title);

    engine::Label* caption = bannerText(captionText(typeName, number, robotName));
    const float captionHeight = caption->contentSize().height;
    caption->setPosition(bannerSize.width / 2, captionHeight / 2 + kTextMargin);
    banner_->addChild(caption);

    robot_ = engine::Sprite::createWithFrameName(pictureName);
    robot_->setPosition(bannerSize.width / 2, bannerSize.height / 2);
    banner_->addChild(robot_);

    // A robot taller than the room between title and caption shrinks to fit, keeping its shape.
    const float room = title->position().y - caption->position().y - kTextMargin - titleHeight / 2 -
                       captionHeight / 2;
    // With a banner 400 high and both labels 40, the title sits at 364 and the caption at 36, so
    // the room is 364 - 36 - 16 - 20 - 20 = 272. A 200 x 340 picture gives ratio 1.25 and becomes
    // 160 x 272.
    const engine::Size picture = robot_->contentSize();
    // Labels that leave no room give zero or less; the test on `room` comes first so that nothing
    // is divided by it, and the picture keeps its size.
    if (room > 0 && picture.height / room > 1) {
        const float ratio = picture.height / room;
        robot_->setContentSize(engine::Size(picture.width / ratio, picture.height / ratio));
    }
}

engine::IntervalAction* RobotsReleaseLayer::showAndHideAction() {
    // The pulse is bound to the robot because the sequence itself runs on the layer. Fitting
    // changed the robot's content size and not its scale, so ending the pulse at 1.0 keeps the
    // fitted size.
    return engine::Sequence::create(
        {AnnouncementBanner::slideIn(banner_, 0.2f),
         engine::BoundAction::create(
             robot_, engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.1f),
                                               engine::ScaleTo::create(0.2f, 1.0f)})),
         // The hold: the banner stays as it is until the layer leaves.
         engine::Delay::create(0.4f), engine::RemoveSelf::create()});
}
