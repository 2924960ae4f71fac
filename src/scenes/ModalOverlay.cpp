#include "scenes/ModalOverlay.h"

#include "scenes/TouchSwallower.h"

ModalOverlay* ModalOverlay::create(engine::Color color) {
    auto* overlay = new ModalOverlay();
    if (!overlay->initWithColor(color)) {
        overlay->release();
        return nullptr;
    }
    overlay->backdrop_.takeFrom(*overlay);
    TouchSwallower::install(overlay);
    overlay->autorelease();
    return overlay;
}

void ModalOverlay::draw(engine::RenderQueue& queue, const engine::Transform& toScene,
                        engine::Color color) {
    engine::ColorLayer::draw(queue, toScene, backdrop_.drawColor(color));
}
