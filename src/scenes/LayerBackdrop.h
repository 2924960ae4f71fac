#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class ColorLayer;
}

// The own background of a screen layer, kept apart from the layer's colour and opacity.
//
// A colour layer's colour and opacity are its fill's alone, so a fade run on the layer would
// leave what it holds untouched; a node that passes its colour on would instead darken or hide
// its pictures with a clear (0, 0, 0, 0) or veiled (0, 0, 0, 125) background. The layer
// therefore hands its colour to a backdrop, stays neutral (white, fully opaque) and passes its
// colour and opacity on; its draw paints the backdrop colour. The veil shows, the children keep
// their own looks, and a fade on the layer reaches both.
//
// The layer owns its backdrop by value.
class LayerBackdrop {
  public:
    // Takes the layer's colour and opacity as the backdrop and leaves the layer neutral, passing
    // its colour and opacity on to its children.
    void takeFrom(engine::ColorLayer& layer);

    // What the layer's rectangle is painted with, given the colour the layer is drawn with (its
    // own and its ancestors' tint and opacity); fully transparent for a clear backdrop.
    engine::Color drawColor(engine::Color cascaded) const;

    engine::Color color() const { return color_; }

  private:
    engine::Color color_ = engine::Color(0, 0, 0, 0);
};
