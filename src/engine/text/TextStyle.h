#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

// How a text is drawn. Sizes are in design (scene) units.
//   maxLineWidth > 0 breaks lines that would be wider;
//   dimensions with a width > 0 fix the box: lines break at its width, and when its height is
//   > 0 the text block sits in it by `vertical` (overflowing lines are cut off).
// The outline surrounds every glyph by `outlineWidth` units in `outlineColor`; 0 draws none.
struct TextStyle {
    std::string fontFile;
    float fontSize = 24.0f;
    Color color = Color(255, 255, 255, 255);
    Color outlineColor = Color(0, 0, 0, 255);
    float outlineWidth = 0.0f;
    TextAlign horizontal = TextAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    float maxLineWidth = 0.0f;
    Size dimensions;

    bool operator==(const TextStyle&) const = default;
};

}  // namespace engine
