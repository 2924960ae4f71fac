#pragma once

#include "Picture.h"

// The construction sparks: frames "frame_1.png" to "frame_134.png" of a welding burst seen on one
// board cell. Sparks leave the centre in bursts, fly out under a little gravity, cool from white
// to orange and fade; a glow at the centre flickers. The simulation is seeded, so every build
// draws the same frames, and the last frame leads smoothly back into the first because the game
// repeats the numbering when it needs more frames.
namespace spark_animation {

constexpr int kFrames = 134;
constexpr int kSize = 120;

Picture frame(int number);  // 1 .. kFrames

// How many sparks are alive in a frame (for the checks of the animation's shape).
int liveSparks(int number);

}  // namespace spark_animation
