/*
 * Builds a colour layer and registers a touch listener that forwards touches to the layer's
 * virtual handlers.
 */
#include "app/CommonPopupLayer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/runtime/Runtime.h"

bool CommonPopupLayer::initWithBackgroundColor(engine::Color color) {
    if (!initWithColor(color)) {
        return false;
    }
    auto* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    // Calls through this, so a derived popup's override runs; passing the layer at registration
    // ties the listener to it, which keeps the captured pointer valid.
    listener->began = [this](const engine::Touch& touch) { return onTouchBegan(touch); };
    listener->ended = [this](const engine::Touch& touch) { onTouchEnded(touch); };
    engine::Runtime::shared().eventDispatcher().addTouchListener(listener, this);
    return true;
}

void CommonPopupLayer::onEnter() {
    ColorLayer::onEnter();
}

void CommonPopupLayer::onExit() {
    ColorLayer::onExit();
}

bool CommonPopupLayer::onTouchBegan(const engine::Touch&) {
    return true;
}

void CommonPopupLayer::onTouchEnded(const engine::Touch&) {}
