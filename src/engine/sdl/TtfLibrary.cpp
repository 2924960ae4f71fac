#include "engine/sdl/TtfLibrary.h"

#include <optional>

namespace engine {

namespace {

std::optional<TtfLibrary> opened() {
    TtfLibrary table;
#if defined(QUORVEL_TTF_LIBRARY)
    LibraryFile file(QUORVEL_TTF_LIBRARY);
    QUORVEL_TTF_CALLS(QUORVEL_LIBRARY_FIND)
    return file.complete() ? std::optional<TtfLibrary>(table) : std::nullopt;
#else
    QUORVEL_TTF_CALLS(QUORVEL_LIBRARY_LINK)
    return table;
#endif
}

}  // namespace

const TtfLibrary* TtfLibrary::shared() {
    static const std::optional<TtfLibrary> library = opened();
    return library ? &*library : nullptr;
}

}  // namespace engine
