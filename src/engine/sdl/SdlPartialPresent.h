#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// Presents one rectangle of a GL window's back buffer instead of the whole frame, where the GL
// driver offers a copy of part of it: GLX_MESA_copy_sub_buffer (Mesa's GLX, X11) copies the
// rectangle to the window and leaves the back buffer as it was, so the next frame still starts
// from the one on screen. Elsewhere (no such extension, EGL, another renderer) `present` answers
// false and the caller presents the whole frame.
class SdlPartialPresent {
  public:
    // `sdlRenderer` is an SDL_Renderer* whose window is already made.
    explicit SdlPartialPresent(void* sdlRenderer);

    bool available() const { return copySubBuffer_ != nullptr; }
    // Sends the renderer's queued drawing and copies each of `areas` (window pixels, origin
    // top-left, widened to whole pixels) to the window. False, doing nothing, where it cannot.
    bool present(const std::vector<Rect>& areas);

  private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                   int height);

    void* renderer_;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
    CopySubBuffer copySubBuffer_ = nullptr;
};

}  // namespace engine
