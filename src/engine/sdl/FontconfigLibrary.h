#pragma once

#include <fontconfig/fontconfig.h>

#include "engine/sdl/LibraryFile.h"

namespace engine {

// The fontconfig functions the text renderer calls to find its fallback face, one pointer each.
#define QUORVEL_FONTCONFIG_CALLS(CALL) \
    CALL(Fc, InitLoadConfigAndFonts)   \
    CALL(Fc, NameParse)                \
    CALL(Fc, ConfigSubstitute)         \
    CALL(Fc, DefaultSubstitute)        \
    CALL(Fc, FontMatch)                \
    CALL(Fc, PatternGetString)         \
    CALL(Fc, PatternDestroy)           \
    CALL(Fc, ConfigDestroy)

// fontconfig, opened from QUORVEL_FONTCONFIG_LIBRARY when the text renderer first needs its
// fallback face, not with the program. The browser has no system faces and builds without it.
struct FontconfigLibrary {
    QUORVEL_FONTCONFIG_CALLS(QUORVEL_LIBRARY_MEMBER)

    // The library, opened on the first call and kept for the process; nullptr (and SDL's error
    // set) when it cannot be opened or lacks one of the functions (see LibraryFile).
    static const FontconfigLibrary* shared();
};

}  // namespace engine
