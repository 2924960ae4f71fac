#include "OffscreenWindow.h"

#include <SDL.h>

namespace engine::testing {

namespace {

SdlWindow* open(const char* driver) {
    // With the software driver asked for, the accelerated renderer cannot be made and the
    // window takes its fallback.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    SdlWindow* window =
        SdlWindow::open("engine tests", 200, 200, SdlWindow::Mode::Offscreen).release();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    return window;
}

}  // namespace

SdlWindow* offscreenWindow(Drawing drawing) {
    if (drawing == Drawing::Software) {
        static SdlWindow* software = open("software");
        return software;
    }
    static SdlWindow* accelerated = open("");
    return accelerated;
}

}  // namespace engine::testing
