#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// Presents one rectangle of a GL window's back buffer instead of the whole frame, where the GL
// driver offers a copy of part of it: GLX_MESA_copy_sub_buffer (Mesa's GLX, X11) copies the
// rectangle to the window and leaves the back buffer as it was, so the next frame still starts
// from the one on screen. Elsewhere (no such extension, EGL, another renderer) `present` answers
// false and the caller presents the whole frame.
//
// There, too, pixels the caller holds can be put straight into the window (`putPixels`), past the
// GL driver, where the window keeps its pixels as 32-bit words of 8-bit red, green and blue.
class SdlPartialPresent {
  public:
    // `sdlRenderer` is an SDL_Renderer* whose window is already made.
    explicit SdlPartialPresent(void* sdlRenderer);
    ~SdlPartialPresent();
    SdlPartialPresent(const SdlPartialPresent&) = delete;
    SdlPartialPresent& operator=(const SdlPartialPresent&) = delete;

    bool available() const { return copySubBuffer_ != nullptr; }
    // Sends the renderer's queued drawing and copies each of `areas` (window pixels, origin
    // top-left, widened to whole pixels) to the window. False, doing nothing, where it cannot.
    bool present(const std::vector<Rect>& areas);

    bool putsPixels() const { return gc_ != nullptr; }
    // Puts `width` x `height` pixels (ARGB words, rows from the top) into the window at (x, y)
    // (window pixels, origin top-left) and sends them to the X server without waiting for it:
    // nothing is drawn by GL. False, doing nothing, where it cannot.
    bool putPixels(int x, int y, int width, int height, const std::uint32_t* pixels);

  private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                   int height);

    void preparePutting();

    void* renderer_;
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
    CopySubBuffer copySubBuffer_ = nullptr;
    // The window's depth and its graphics context for putting pixels; none where it cannot.
    int depth_ = 0;
    void* gc_ = nullptr;
};

}  // namespace engine
