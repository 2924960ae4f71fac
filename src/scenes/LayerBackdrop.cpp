/*
 * Separates a layer's fill colour from the tint it passes to its children, and multiplies the two
 * again when the fill is drawn.
 */
#include "scenes/LayerBackdrop.h"

#include "engine/scene/ColorLayer.h"

namespace {

// Treats 255 as one; the 127 rounds to nearest, so 125 with 128 gives 63, not 62.
std::uint8_t scaled(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

}  // namespace

void LayerBackdrop::takeFrom(engine::ColorLayer& layer) {
    const engine::Color tint = layer.color();
    color_ = engine::Color(tint.r, tint.g, tint.b, layer.opacity());
    layer.setColor(engine::Color(255, 255, 255, 255));
    layer.setOpacity(255);
    layer.setCascadesOpacity(true);
    layer.setCascadesColor(true);
}

engine::Color LayerBackdrop::drawColor(engine::Color cascaded) const {
    return engine::Color(scaled(color_.r, cascaded.r), scaled(color_.g, cascaded.g),
                         scaled(color_.b, cascaded.b), scaled(color_.a, cascaded.a));
}
