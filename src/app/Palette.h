#pragma once

#include "engine/base/Geometry.h"

// The colours that several screens share.
namespace Palette {

// Texts on white panels.
inline constexpr engine::Color kPanelText{131, 131, 131, 255};
// The score and day banners, the result's figures.
inline constexpr engine::Color kTeal{50, 185, 190, 255};
// Behind the board.
inline constexpr engine::Color kBackground{239, 239, 239, 255};

}  // namespace Palette
