/*
 * Defines the shared SDL_mixer table, from an opened file or from linked functions.
 */
#include "engine/sdl/MixerLibrary.h"

namespace engine {

#if defined(QUORVEL_MIXER_LIBRARY)
QUORVEL_OPENED_LIBRARY(MixerLibrary, QUORVEL_MIXER_CALLS, QUORVEL_MIXER_LIBRARY)
#else
QUORVEL_LINKED_LIBRARY(MixerLibrary, QUORVEL_MIXER_CALLS)
#endif

}  // namespace engine
