#include "engine/sdl/X11Library.h"

namespace engine {

QUORVEL_OPENED_LIBRARY(X11Library, QUORVEL_X11_CALLS, QUORVEL_X11_LIBRARY)

}  // namespace engine
