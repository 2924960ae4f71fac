/*
 * Copies a finished image straight into an X11 window and reports whether it got there. The
 * window's native handles come from SDL, the Xlib functions from a table opened at run time. The
 * image is repacked into 32-bit words and sent only if the window's visual and size match. Builds
 * without X11 support always report false.
 */
#include "engine/sdl/SdlEarlyFrame.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include "engine/sdl/X11Library.h"
#endif

namespace engine {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

// The frame's pixels as the visual's 32-bit values, in this machine's byte order.
std::vector<std::uint32_t> visualPixels(const Image& frame) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(frame.width()) * frame.height());
    const std::uint8_t* rgba = frame.data();
    for (std::uint32_t& pixel : pixels) {
        // Red lands in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: bytes 0x10, 0x20, 0x30
        // give 0xff102030. The source alpha is dropped and the top byte filled.
        pixel = 0xff000000u | static_cast<std::uint32_t>(rgba[0]) << 16 |
                static_cast<std::uint32_t>(rgba[1]) << 8 | rgba[2];
        rgba += 4;
    }
    return pixels;
}

bool put(const X11Library& x11, Display* display, Window window, const Image& frame) {
    XWindowAttributes attributes{};
    if (!x11.GetWindowAttributes(display, window, &attributes) ||
        !X11Library::takesWords(attributes) || attributes.width != frame.width() ||
        attributes.height != frame.height()) {
        return false;
    }
    // The XImage only points at these words, so the vector has to outlive the PutImage call.
    const std::vector<std::uint32_t> pixels = visualPixels(frame);
    XImage image =
        X11Library::wordImage(frame.width(), frame.height(), attributes.depth, pixels.data());
    if (!x11.InitImage(&image)) {
        return false;
    }
    GC context = x11.CreateGC(display, window, 0, nullptr);
    x11.PutImage(display, window, context, &image, 0, 0, 0, 0, static_cast<unsigned>(frame.width()),
                 static_cast<unsigned>(frame.height()));
    x11.FreeGC(display, context);
    // Waits until the server has processed the request; False leaves queued events in place for
    // SDL to read.
    x11.Sync(display, False);
    return true;
}

#endif

}  // namespace

bool SdlEarlyFrame::show(void* sdlWindow, const Image& frame) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    // SDL compares this version before filling the structure, so it must be set before the
    // SDL_GetWindowWMInfo call.
    SDL_VERSION(&wm.version);
    if (frame.width() <= 0 || frame.height() <= 0 ||
        !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &wm) ||
        wm.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const X11Library* x11 = X11Library::shared();
    if (!x11) {
        // The caller learns of the failure from the result, so no stale message is left for a
        // later SDL_GetError.
        SDL_ClearError();
        return false;
    }
    return put(*x11, wm.info.x11.display, wm.info.x11.window, frame);
#else
    (void)sdlWindow;
    (void)frame;
    return false;
#endif
}

}  // namespace engine
