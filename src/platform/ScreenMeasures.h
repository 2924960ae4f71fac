#pragma once

// What the host tells of its screen, through the host bridge: the density, and pixel lengths
// turned into scene units of the visible area.
namespace ScreenMeasures {

enum class Orientation { Horizontal = 0, Vertical = 1 };

// 1.0 when the host cannot tell.
float density();
// A length in screen pixels as scene units along the width or the height; 0 when the host
// reports no screen size.
float toSceneUnits(float length, Orientation orientation);

}  // namespace ScreenMeasures
