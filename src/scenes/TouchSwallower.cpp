/*
 * Ties to the node a listener whose began answers true for any touch, so it claims touches
 * wherever they land.
 */
#include "scenes/TouchSwallower.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"

void TouchSwallower::install(engine::Node* node) {
    auto* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->setClaimsWhileHidden(true);
    listener->began = [](const engine::Touch&) { return true; };
    engine::EventDispatcher::shared().addTouchListener(listener, node);
}
