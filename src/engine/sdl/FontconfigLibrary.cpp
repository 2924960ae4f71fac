#include "engine/sdl/FontconfigLibrary.h"

#include <optional>

namespace engine {

namespace {

std::optional<FontconfigLibrary> opened() {
    FontconfigLibrary table;
    LibraryFile file(QUORVEL_FONTCONFIG_LIBRARY);
    QUORVEL_FONTCONFIG_CALLS(QUORVEL_LIBRARY_FIND)
    return file.complete() ? std::optional<FontconfigLibrary>(table) : std::nullopt;
}

}  // namespace

const FontconfigLibrary* FontconfigLibrary::shared() {
    static const std::optional<FontconfigLibrary> library = opened();
    return library ? &*library : nullptr;
}

}  // namespace engine
