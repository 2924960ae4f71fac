#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "engine/sdl/LibraryFile.h"

namespace engine {

// The Xlib functions that put pixels straight into a window, one pointer each (`CreateGC` for
// XCreateGC, and so on).
#define QUORVEL_X11_CALLS(CALL)  \
    CALL(X, CreateGC)            \
    CALL(X, FreeGC)              \
    CALL(X, GetWindowAttributes) \
    CALL(X, InitImage)           \
    CALL(X, PutImage)            \
    CALL(X, Flush)               \
    CALL(X, Sync)

// Xlib, opened from QUORVEL_X11_LIBRARY where SDL's X11 video already has it loaded; the program
// is not linked with it. Desktop builds only.
struct X11Library {
    QUORVEL_X11_CALLS(QUORVEL_LIBRARY_MEMBER)

    // The library, opened on the first call and kept for the process; nullptr (and SDL's error
    // set) when it cannot be opened or lacks one of the functions (see LibraryFile).
    static const X11Library* shared();

    // An image over `pixels` (not copied): `width` x `height` 32-bit words, red above green above
    // blue, in this machine's byte order, for a window `depth` bits deep. To be readied by
    // InitImage before it is put.
    static XImage wordImage(int width, int height, int depth, const std::uint32_t* pixels);
    // Whether a window takes such words as they are: 24 or 32 bits deep, 8 bits a channel in the
    // usual places. A direct-colour visual counts: SDL gives its window a linear ramp, and the
    // renderer's frames go through the same one.
    static bool takesWords(const XWindowAttributes& window);
};

}  // namespace engine
