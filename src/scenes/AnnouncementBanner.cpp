/*
 * Builds the announcement banner and the action that brings it in; create() leaves it transparent
 * and right of centre, which is the state slideIn() starts from.
 */
#include "scenes/AnnouncementBanner.h"

#include "app/VisibleRect.h"
#include "engine/actions/BoundAction.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Together.h"
#include "engine/scene/Sprite.h"

engine::Sprite* AnnouncementBanner::create() {
    engine::Sprite* banner = engine::Sprite::createWithFrameName("bg_robot_appear.png");
    const float pictureWidth = banner->contentSize().width;
    // An empty picture keeps its scale, as the division would otherwise be by zero.
    if (pictureWidth > 0) {
        banner->setScale(VisibleRect::width() / pictureWidth);
    }
    banner->setPosition(VisibleRect::right().x + pictureWidth / 2, VisibleRect::center().y);
    banner->setOpacity(0);
    return banner;
}

engine::IntervalAction* AnnouncementBanner::slideIn(engine::Sprite* banner, float seconds) {
    // Binding the action to the banner lets the layer run it while the banner is what moves and
    // fades.
    return engine::BoundAction::create(
        banner, engine::Together::create({engine::MoveTo::create(seconds, VisibleRect::center()),
                                          engine::FadeIn::create(seconds)}));
}
