/*
 * Sets up the colour layer, then copies the visible rectangle once, so later changes to that
 * rectangle are not followed.
 */
#include "app/BaseLayer.h"

#include "app/VisibleRect.h"

bool BaseLayer::init() {
    return initWithColor(engine::Color(255, 255, 255, 0));
}

bool BaseLayer::initWithColor(engine::Color color) {
    // On failure the visible origin and size stay unset.
    if (!ColorLayer::initWithColor(color)) {
        return false;
    }
    const auto visible = VisibleRect::getVisibleRect();
    visibleOrigin_ = visible.origin;
    visibleSize_ = visible.size;
    return true;
}

void BaseLayer::onEnter() {
    ColorLayer::onEnter();
}

void BaseLayer::onExit() {
    ColorLayer::onExit();
}
