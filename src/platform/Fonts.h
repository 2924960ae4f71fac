#pragma once

// The game's two font names, as the asset root serves them: every text in the rounded
// Japanese face, every number in the condensed display face. The screens and the desktop
// stand-ins of the host's services take them from here.
namespace Fonts {

inline constexpr const char* kText = "Makinas-Scrap-5.otf";
inline constexpr const char* kNumbers = "Impact.ttf";

}  // namespace Fonts
