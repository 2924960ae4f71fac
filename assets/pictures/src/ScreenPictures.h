#pragma once

#include "Picture.h"

// The two splash pictures (maker logo, then the title) and the four how-to-play pages, which
// explain the rules in Japanese with small board diagrams drawn from the same block pictures.
namespace screen_pictures {

constexpr int kPages = 4;
constexpr int kPageWidth = 560;
constexpr int kPageHeight = 996;

Picture makerLogo();              // "splash_1.png"
Picture title();                  // "splash_2.png"
Picture howToPlayPage(int page);  // "no%d.png", 1 .. kPages

}  // namespace screen_pictures
