/*
 * Defines the shared table of libmpg123 functions, looked up in the opened library.
 */
#include "engine/sdl/Mpg123Library.h"

namespace engine {

QUORVEL_OPENED_LIBRARY(Mpg123Library, QUORVEL_MPG123_CALLS, QUORVEL_MPG123_LIBRARY)

}  // namespace engine
