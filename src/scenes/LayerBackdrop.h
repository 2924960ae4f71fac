#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class ColorLayer;
}

// The own background of a screen layer, kept apart from the layer's colour and opacity.
//
// The engine multiplies a node's colour and opacity into everything it holds. A screen whose
// background is clear (0, 0, 0, 0) or a dark veil (0, 0, 0, 125) would so leave its pictures
// black and faded or invisible. The layer therefore hands its colour to a backdrop and stays
// neutral (white, fully opaque); its draw paints the backdrop colour instead, so the veil shows
// and the children keep their own looks. Fades on the layer still reach both.
//
// The layer owns its backdrop by value.
class LayerBackdrop {
  public:
    // Takes the layer's colour and opacity as the backdrop and leaves the layer neutral.
    void takeFrom(engine::ColorLayer& layer);

    // What the layer's rectangle is painted with, given the colour the layer is drawn with (its
    // own and its ancestors' tint and opacity); fully transparent for a clear backdrop.
    engine::Color drawColor(engine::Color cascaded) const;

    engine::Color color() const { return color_; }

  private:
    engine::Color color_ = engine::Color(0, 0, 0, 0);
};
