/*
 * Initialises with a clear colour, then replaces it with opaque white; the empty draw keeps that
 * white from being painted over the screen beneath.
 */
#include "scenes/TransparentOverlayLayer.h"

bool TransparentOverlayLayer::initTransparent(bool swallowTouches) {
    const engine::Color transparent(0, 0, 0, 0);
    const bool made =
        swallowTouches ? initWithBackgroundColor(transparent) : initWithColor(transparent);
    if (!made) {
        return false;
    }
    setColor(engine::Color(255, 255, 255, 255));
    setOpacity(255);
    return true;
}

void TransparentOverlayLayer::draw(engine::RenderQueue&, const engine::Transform&, engine::Color) {}
