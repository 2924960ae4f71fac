#pragma once

#include <mpg123.h>

#include "engine/sdl/LibraryFile.h"

namespace engine {

// The libmpg123 functions the MP3 music decoder calls, one pointer each (`_new` for
// mpg123_new, and so on: `new` itself is no member's name).
#define QUORVEL_MPG123_CALLS(CALL) \
    CALL(mpg123, _init)            \
    CALL(mpg123, _new)             \
    CALL(mpg123, _delete)          \
    CALL(mpg123, _param)           \
    CALL(mpg123, _format_none)     \
    CALL(mpg123, _format)          \
    CALL(mpg123, _open)            \
    CALL(mpg123, _getformat)       \
    CALL(mpg123, _read)            \
    CALL(mpg123, _seek)

// libmpg123, opened from QUORVEL_MPG123_LIBRARY when the music first starts, not with the
// program. The browser builds without it.
struct Mpg123Library {
    QUORVEL_MPG123_CALLS(QUORVEL_LIBRARY_MEMBER)

    // The library, opened on the first call and kept for the process; nullptr (and SDL's error
    // set) when it cannot be opened or lacks one of the functions (see LibraryFile).
    static const Mpg123Library* shared();
};

}  // namespace engine
