#pragma once

#include "Palette.h"

// How a colour looks to a player without green-sensitive cones (deuteranopia, the commonest
// colour-vision deficiency), and perceptual distances, for keeping the block colours apart.
class ColorVision {
  public:
    // The full-severity simulation matrix of Machado, Oliveira and Fernandes (2009), applied in
    // linear light; input and output are sRGB.
    static Rgb deuteranopia(Rgb color);
    // CIE 1976 colour difference (Delta E) between two sRGB colours, D65 white.
    static double difference(Rgb a, Rgb b);
    // CIE L* (0 black .. 100 white).
    static double lightness(Rgb color);
};
