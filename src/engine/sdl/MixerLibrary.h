#pragma once

#include <SDL_mixer.h>

#include "engine/sdl/LibraryFile.h"

namespace engine {

// The SDL_mixer functions the audio backend calls, one pointer each.
#define QUORVEL_MIXER_CALLS(CALL) \
    CALL(Mix_, Init)              \
    CALL(Mix_, Quit)              \
    CALL(Mix_, OpenAudio)         \
    CALL(Mix_, CloseAudio)        \
    CALL(Mix_, QuerySpec)         \
    CALL(Mix_, AllocateChannels)  \
    CALL(Mix_, LoadWAV)           \
    CALL(Mix_, QuickLoad_RAW)     \
    CALL(Mix_, FreeChunk)         \
    CALL(Mix_, PlayChannel)       \
    CALL(Mix_, HaltChannel)       \
    CALL(Mix_, Pause)             \
    CALL(Mix_, Resume)            \
    CALL(Mix_, Volume)            \
    CALL(Mix_, SetPanning)        \
    CALL(Mix_, LoadMUS)           \
    CALL(Mix_, FreeMusic)         \
    CALL(Mix_, PlayMusic)         \
    CALL(Mix_, HaltMusic)         \
    CALL(Mix_, PauseMusic)        \
    CALL(Mix_, ResumeMusic)       \
    CALL(Mix_, PausedMusic)       \
    CALL(Mix_, PlayingMusic)      \
    CALL(Mix_, HookMusic)

// SDL_mixer, reached through a table of its functions. Where the program may open libraries
// itself (QUORVEL_MIXER_LIBRARY names the file), SDL_mixer and the codec libraries it brings are
// opened on first use rather than with the program, whose start then waits for fewer libraries;
// elsewhere (the browser) the functions are linked in.
struct MixerLibrary {
    QUORVEL_MIXER_CALLS(QUORVEL_LIBRARY_MEMBER)

    // The library, opened on the first call and kept for the process; nullptr (and SDL's error
    // set) when it cannot be opened or lacks one of the functions (see LibraryFile).
    static const MixerLibrary* shared();
};

}  // namespace engine
