#pragma once

#include "engine/sdl/SdlWindow.h"

namespace engine::testing {

enum class Drawing { Accelerated, Software };

// The name a parameterised test gives each kind of drawing.
inline const char* drawingName(Drawing drawing) {
    return drawing == Drawing::Accelerated ? "Accelerated" : "Software";
}

// One 200 x 200 offscreen window per kind of drawing for every test of this program, opened on
// first use and kept until the process ends: the GL driver then stays loaded, and opening a
// window per test costs nothing. The software one is what a machine without GL falls back to.
// Nullptr when it cannot be opened.
SdlWindow* offscreenWindow(Drawing drawing = Drawing::Accelerated);

}  // namespace engine::testing
