/*
 * Builds the overlay in two steps, releasing it if initialisation fails and installing the touch
 * swallower otherwise.
 */
#include "scenes/ModalOverlay.h"

#include "scenes/TouchSwallower.h"

ModalOverlay* ModalOverlay::create(engine::Color color) {
    auto* overlay = new ModalOverlay();
    if (!overlay->initWithColor(color)) {
        overlay->release();
        return nullptr;
    }
    TouchSwallower::install(overlay);
    overlay->autorelease();
    return overlay;
}
