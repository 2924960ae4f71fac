/*
 * Asks SDL for the X11 handles behind its window, fetches the window's content as one XImage and
 * converts it pixel by pixel; a failed step before the conversion gives an empty image.
 */
#include "window/ShownPixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

engine::Image shownPixels(void* sdlWindow) {
    SDL_SysWMinfo wm;
    // SDL reads this version to know which layout of the struct the caller was built with, so it
    // must be set before the call.
    SDL_VERSION(&wm.version);
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(wm.info.x11.display, wm.info.x11.window, &attributes)) {
        return {};
    }
    XImage* shown = XGetImage(wm.info.x11.display, wm.info.x11.window, 0, 0,
                              static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!shown) {
        return {};
    }
    engine::Image pixels(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            // Red is taken from bits 16 to 23, green from 8 to 15, blue from the lowest eight:
            // 0x336699 becomes 51, 102, 153.
            const unsigned long value = XGetPixel(shown, x, y);
            pixels.setPixel(x, y,
                            engine::Color(static_cast<unsigned char>((value >> 16) & 0xff),
                                          static_cast<unsigned char>((value >> 8) & 0xff),
                                          static_cast<unsigned char>(value & 0xff), 255));
        }
    }
    XDestroyImage(shown);
    return pixels;
}
