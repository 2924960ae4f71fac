/*
 * Defines the SDL_ttf function table, opened at run time or linked in.
 */
#include "engine/sdl/TtfLibrary.h"

namespace engine {

#if defined(QUORVEL_TTF_LIBRARY)
QUORVEL_OPENED_LIBRARY(TtfLibrary, QUORVEL_TTF_CALLS, QUORVEL_TTF_LIBRARY)
#else
QUORVEL_LINKED_LIBRARY(TtfLibrary, QUORVEL_TTF_CALLS)
#endif

}  // namespace engine
