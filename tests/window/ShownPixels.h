#pragma once

#include "engine/render/Image.h"

// The pixels of an SDL window as the X server shows them (alpha 255), read through the window's
// own display connection, so everything the program sent before is drawn. Empty when the window
// is not an X11 one. Kept apart from the tests: Xlib's macros clash with GoogleTest's names.
engine::Image shownPixels(void* sdlWindow);
