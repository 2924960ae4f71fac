#pragma once

#include "engine/render/Image.h"

namespace engine {

// Puts a frame drawn on the processor (EarlyFrame) into a window before the window has a
// renderer, so that the window shows its first picture while the GL renderer and its shaders
// come up. It goes through Xlib directly: a surface of SDL's own for the window would keep its
// buffer for the window's life, and SDL's renderer would not draw into the window after it.
class SdlEarlyFrame {
  public:
    // Whether `frame`, the window's size in pixels, is now in `sdlWindow` (an SDL_Window): false
    // where SDL's video is not X11, Xlib cannot be opened, or the window's visual is not 24-bit
    // true colour. Waits until the X server has it.
    static bool show(void* sdlWindow, const Image& frame);
};

}  // namespace engine
