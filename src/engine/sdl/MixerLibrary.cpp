#include "engine/sdl/MixerLibrary.h"

#include <SDL.h>

#include <optional>

namespace engine {

namespace {

#if defined(QUORVEL_MIXER_LIBRARY)
std::optional<MixerLibrary> opened() {
    void* handle = SDL_LoadObject(QUORVEL_MIXER_LIBRARY);
    if (!handle) {
        return std::nullopt;
    }
    MixerLibrary library;
    bool complete = true;
#define QUORVEL_MIXER_FIND(name)                                                          \
    library.name =                                                                        \
        reinterpret_cast<decltype(library.name)>(SDL_LoadFunction(handle, "Mix_" #name)); \
    complete = complete && library.name;
    QUORVEL_MIXER_CALLS(QUORVEL_MIXER_FIND)
#undef QUORVEL_MIXER_FIND
    // Kept open for the process: its codecs may keep threads and allocations of their own.
    return complete ? std::optional<MixerLibrary>(library) : std::nullopt;
}
#else
std::optional<MixerLibrary> opened() {
    MixerLibrary library;
#define QUORVEL_MIXER_LINK(name) library.name = &Mix_##name;
    QUORVEL_MIXER_CALLS(QUORVEL_MIXER_LINK)
#undef QUORVEL_MIXER_LINK
    return library;
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::shared() {
    static const std::optional<MixerLibrary> library = opened();
    return library ? &*library : nullptr;
}

}  // namespace engine
