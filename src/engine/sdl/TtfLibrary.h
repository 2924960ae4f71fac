#pragma once

#include <SDL_ttf.h>

#include "engine/sdl/LibraryFile.h"

namespace engine {

// The SDL_ttf functions the text renderer calls, one pointer each.
#define QUORVEL_TTF_CALLS(CALL)   \
    CALL(TTF_, WasInit)           \
    CALL(TTF_, Init)              \
    CALL(TTF_, Quit)              \
    CALL(TTF_, OpenFont)          \
    CALL(TTF_, CloseFont)         \
    CALL(TTF_, SetFontHinting)    \
    CALL(TTF_, SetFontOutline)    \
    CALL(TTF_, GlyphIsProvided32) \
    CALL(TTF_, SizeUTF8)          \
    CALL(TTF_, FontLineSkip)      \
    CALL(TTF_, RenderUTF8_Blended)

// SDL_ttf, reached through a table of its functions. Where the program may open libraries itself
// (QUORVEL_TTF_LIBRARY names the file), SDL_ttf, and FreeType, HarfBuzz and GLib with it, are
// opened when the first text is measured or drawn rather than with the program: the splash draws
// none, so the first frame does not wait for them. Elsewhere (the browser) it is linked in.
struct TtfLibrary {
    QUORVEL_TTF_CALLS(QUORVEL_LIBRARY_MEMBER)

    // The library, opened on the first call and kept for the process; nullptr (and SDL's error
    // set) when it cannot be opened or lacks one of the functions (see LibraryFile).
    static const TtfLibrary* shared();
};

}  // namespace engine
