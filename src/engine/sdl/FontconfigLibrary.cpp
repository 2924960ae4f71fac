/*
 * Defines the shared table of fontconfig functions, looked up in the opened library.
 */
#include "engine/sdl/FontconfigLibrary.h"

namespace engine {

QUORVEL_OPENED_LIBRARY(FontconfigLibrary, QUORVEL_FONTCONFIG_CALLS, QUORVEL_FONTCONFIG_LIBRARY)

}  // namespace engine
