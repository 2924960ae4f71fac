#include "engine/sdl/MixerLibrary.h"

#include <optional>

namespace engine {

namespace {

std::optional<MixerLibrary> opened() {
    MixerLibrary table;
#if defined(QUORVEL_MIXER_LIBRARY)
    LibraryFile file(QUORVEL_MIXER_LIBRARY);
    QUORVEL_MIXER_CALLS(QUORVEL_LIBRARY_FIND)
    return file.complete() ? std::optional<MixerLibrary>(table) : std::nullopt;
#else
    QUORVEL_MIXER_CALLS(QUORVEL_LIBRARY_LINK)
    return table;
#endif
}

}  // namespace

const MixerLibrary* MixerLibrary::shared() {
    static const std::optional<MixerLibrary> library = opened();
    return library ? &*library : nullptr;
}

}  // namespace engine
