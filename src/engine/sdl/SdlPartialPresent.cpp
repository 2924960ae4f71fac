/*
 * Shows parts of a window on X11 without presenting the whole frame, in two ways: copying areas of
 * the GL back buffer, or putting the caller's pixels straight into the window. The constructor
 * settles once what is possible; a check that fails leaves the matching pointer null, and the
 * calls then answer false. Putting pixels is prepared only after the GLX extension was found, so
 * it is never offered where that is missing.
 */
#include "engine/sdl/SdlPartialPresent.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)
#include "engine/sdl/X11Library.h"
#endif

namespace engine {

namespace {

SDL_Renderer* sdl(void* renderer) {
    return static_cast<SDL_Renderer*>(renderer);
}

// Compares whole words, since one extension's name can be the beginning of another's. A null list
// counts as empty.
bool listed(const char* extensions, const std::string& name) {
    std::istringstream words(extensions ? extensions : "");
    std::string word;
    while (words >> word) {
        if (word == name) {
            return true;
        }
    }
    return false;
}

// SDL's GL renderer on its X11 video driver draws through GLX unless EGL was asked for.
bool drawsThroughGlx(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    const char* video = SDL_GetCurrentVideoDriver();
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
           std::strcmp(info.name, "opengl") == 0 && video && std::strcmp(video, "x11") == 0 &&
           !SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
}

}  // namespace

SdlPartialPresent::SdlPartialPresent(void* sdlRenderer) : renderer_(sdlRenderer) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_Window* window = SDL_RenderGetWindow(sdl(renderer_));
    SDL_SysWMinfo wm;
    // SDL fills in the window information only when told which version of the structure the caller
    // was built with.
    SDL_VERSION(&wm.version);
    if (!window || !drawsThroughGlx(sdl(renderer_)) || !SDL_GetWindowWMInfo(window, &wm) ||
        wm.subsystem != SDL_SYSWM_X11) {
        return;
    }
    using QueryExtensions = const char* (*)(Display*, int);
    auto query =
        reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    Display* display = wm.info.x11.display;
    // The list is consulted first because GLX may return a non-null address even for a function
    // the driver does not support.
    if (!query || !listed(query(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) {
        return;
    }
    copySubBuffer_ = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    display_ = display;
    drawable_ = wm.info.x11.window;
    // Comes last, as it reads display_ and drawable_.
    preparePutting();
#endif
}

SdlPartialPresent::~SdlPartialPresent() {
#if defined(SDL_VIDEO_DRIVER_X11)
    // A graphics context exists only if the X11 library was found, so shared() needs no check
    // here. The display must still be open.
    if (gc_) {
        X11Library::shared()->FreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
    }
#endif
}

// Only a window that takes 32-bit words, red above green above blue, takes the renderer's ARGB
// words as they are.
void SdlPartialPresent::preparePutting() {
#if defined(SDL_VIDEO_DRIVER_X11)
    const X11Library* x11 = X11Library::shared();
    auto* display = static_cast<Display*>(display_);
    XWindowAttributes attributes{};
    if (!x11 || !x11->GetWindowAttributes(display, drawable_, &attributes) ||
        !X11Library::takesWords(attributes)) {
        return;
    }
    depth_ = attributes.depth;
    gc_ = x11->CreateGC(display, drawable_, 0, nullptr);
#endif
}

// The back buffer does not receive these pixels, so the caller must draw them there before a later
// frame builds on it, as SdlRenderer does in catchUpWithWindow().
bool SdlPartialPresent::putPixels(int x, int y, int width, int height,
                                  const std::uint32_t* pixels) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!gc_ || width <= 0 || height <= 0) {
        return false;
    }
    const X11Library* x11 = X11Library::shared();
    XImage image = X11Library::wordImage(width, height, depth_, pixels);
    auto* display = static_cast<Display*>(display_);
    if (!x11->InitImage(&image)) {
        return false;
    }
    // Xlib copies the pixels into its request, so the caller may reuse them after the return.
    x11->PutImage(display, drawable_, static_cast<GC>(gc_), &image, 0, 0, x, y,
                  static_cast<unsigned>(width), static_cast<unsigned>(height));
    x11->Flush(display);
    return true;
#else
    (void)x;
    (void)y;
    (void)width;
    (void)height;
    (void)pixels;
    return false;
#endif
}

bool SdlPartialPresent::present(const std::vector<Rect>& areas) {
    if (!copySubBuffer_) {
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(sdl(renderer_), &width, &height);
    // SDL batches its drawing; unsent commands would be missing from the back buffer when it is
    // copied.
    SDL_RenderFlush(sdl(renderer_));
    for (const Rect& area : areas) {
        // Rounds outwards, then limits to the window: x from 10.4 to 15.6 becomes 10 to 16. An
        // area wholly outside shrinks to nothing and is skipped. In a window 600 high, rows 100 to
        // 150 from the top start at GL row 450.
        const int x0 = std::clamp(static_cast<int>(std::floor(area.origin.x)), 0, width);
        const int y0 = std::clamp(static_cast<int>(std::floor(area.origin.y)), 0, height);
        const int x1 = std::clamp(static_cast<int>(std::ceil(area.maxX())), 0, width);
        const int y1 = std::clamp(static_cast<int>(std::ceil(area.maxY())), 0, height);
        if (x1 > x0 && y1 > y0) {
            // GL counts rows from the bottom of the window.
            copySubBuffer_(display_, drawable_, x0, height - y1, x1 - x0, y1 - y0);
        }
    }
    return true;
}

}  // namespace engine
