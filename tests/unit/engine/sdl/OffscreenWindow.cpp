#include "OffscreenWindow.h"

namespace engine::testing {

SdlWindow* offscreenWindow() {
    static SdlWindow* window =
        SdlWindow::open("engine tests", 200, 200, SdlWindow::Mode::Offscreen).release();
    return window;
}

}  // namespace engine::testing
