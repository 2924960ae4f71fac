#pragma once

#include <SDL_mixer.h>

namespace engine {

// The SDL_mixer functions the audio backend calls, one pointer each.
#define QUORVEL_MIXER_CALLS(CALL) \
    CALL(Init)                    \
    CALL(Quit)                    \
    CALL(OpenAudio)               \
    CALL(CloseAudio)              \
    CALL(QuerySpec)               \
    CALL(AllocateChannels)        \
    CALL(LoadWAV)                 \
    CALL(QuickLoad_RAW)           \
    CALL(FreeChunk)               \
    CALL(PlayChannel)             \
    CALL(HaltChannel)             \
    CALL(Pause)                   \
    CALL(Resume)                  \
    CALL(Volume)                  \
    CALL(SetPanning)              \
    CALL(LoadMUS)                 \
    CALL(FreeMusic)               \
    CALL(PlayMusic)               \
    CALL(HaltMusic)               \
    CALL(PauseMusic)              \
    CALL(ResumeMusic)             \
    CALL(PausedMusic)             \
    CALL(PlayingMusic)

// SDL_mixer, reached through a table of its functions. Where the program may open libraries
// itself (QUORVEL_MIXER_LIBRARY names the file), SDL_mixer and the codec libraries it brings are
// opened on first use rather than with the program, whose start then waits for fewer libraries;
// elsewhere (the browser) the functions are linked in.
struct MixerLibrary {
#define QUORVEL_MIXER_MEMBER(name) decltype(&Mix_##name) name = nullptr;
    QUORVEL_MIXER_CALLS(QUORVEL_MIXER_MEMBER)
#undef QUORVEL_MIXER_MEMBER

    // The library, opened on the first call and kept for the process; nullptr (and SDL's error
    // set) when it cannot be opened or lacks one of the functions.
    static const MixerLibrary* shared();
};

}  // namespace engine
