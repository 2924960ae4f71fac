#pragma once

#include "engine/sdl/SdlWindow.h"

namespace engine::testing {

// One offscreen window for every test of this program, opened on first use and kept until the
// process ends: the GL driver then stays loaded, and opening a window per test costs nothing.
// Nullptr when no offscreen renderer can be had.
SdlWindow* offscreenWindow();

}  // namespace engine::testing
