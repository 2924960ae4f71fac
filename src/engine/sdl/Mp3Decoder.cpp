/*
 * Decodes an MP3 file to 16-bit samples through libmpg123, or offers a stand-still variant whose
 * open returns nullptr when the build names no library. Opening gets the initialised library,
 * makes a handle and fixes its output format before the file is opened. A decoder exists only if
 * all of that worked, so reading, rewinding and destruction use the library without checking it.
 */
#include "engine/sdl/Mp3Decoder.h"

#if defined(QUORVEL_MPG123_LIBRARY)
#include <cstdio>

#include "engine/sdl/Mpg123Library.h"
#endif

namespace engine {

#if defined(QUORVEL_MPG123_LIBRARY)

namespace {

// libmpg123 before 1.27 must be initialised once; later ones do nothing here.
const Mpg123Library* library() {
    // Runs once per process, and a failure is kept as well: later calls return nullptr without
    // trying again.
    static const Mpg123Library* mpg = [] {
        const Mpg123Library* opened = Mpg123Library::shared();
        return opened && opened->_init() == MPG123_OK ? opened : nullptr;
    }();
    return mpg;
}

mpg123_handle* handleOf(void* handle) {
    return static_cast<mpg123_handle*>(handle);
}

// Only the device's format is allowed, so libmpg123 converts a mono or differently sampled file
// itself while decoding.
bool startDecoding(const Mpg123Library& mpg, mpg123_handle* handle, const std::string& path,
                   int rate, int channels) {
    long fileRate = 0;
    int fileChannels = 0;
    int encoding = 0;
    // The order matters: the accepted formats are cleared, the one wanted is added, and only then
    // is the file opened. Asking for the format makes libmpg123 parse up to the first frame, so a
    // file without usable audio fails here and not in the first read.
    return mpg._param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0) == MPG123_OK &&
           mpg._format_none(handle) == MPG123_OK &&
           mpg._format(handle, rate, channels == 1 ? MPG123_MONO : MPG123_STEREO,
                       MPG123_ENC_SIGNED_16) == MPG123_OK &&
           mpg._open(handle, path.c_str()) == MPG123_OK &&
           mpg._getformat(handle, &fileRate, &fileChannels, &encoding) == MPG123_OK;
}

}  // namespace

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const std::string& path, int rate, int channels) {
    const Mpg123Library* mpg = library();
    if (!mpg || rate <= 0 || channels < 1 || channels > 2) {
        return nullptr;
    }
    int error = MPG123_OK;
    mpg123_handle* handle = mpg->_new(nullptr, &error);
    if (!handle) {
        return nullptr;
    }
    if (!startDecoding(*mpg, handle, path, rate, channels)) {
        // Deleting the handle also closes the file if it was already open.
        mpg->_delete(handle);
        return nullptr;
    }
    return std::unique_ptr<Mp3Decoder>(new Mp3Decoder(handle));
}

Mp3Decoder::~Mp3Decoder() {
    library()->_delete(handleOf(handle_));
}

std::size_t Mp3Decoder::read(std::uint8_t* out, std::size_t bytes) {
    std::size_t total = 0;
    while (total < bytes) {
        std::size_t done = 0;
        const int result = library()->_read(handleOf(handle_), out + total, bytes - total, &done);
        // Counted before the result is checked, because a call that reports the end or an error
        // may still have delivered bytes.
        total += done;
        // A new format is announced once, before the first samples; they follow in the next read.
        if (result == MPG123_NEW_FORMAT) {
            continue;
        }
        // The end of the file and an error both stop the loop, so the caller sees either as fewer
        // bytes than it asked for, or 0.
        if (result != MPG123_OK || done == 0) {
            break;
        }
    }
    return total;
}

bool Mp3Decoder::rewind() {
    // The offset is in samples, and the result is the new position or a negative error code.
    return library()->_seek(handleOf(handle_), 0, SEEK_SET) >= 0;
}

#else

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const std::string&, int, int) {
    return nullptr;
}

Mp3Decoder::~Mp3Decoder() = default;

std::size_t Mp3Decoder::read(std::uint8_t*, std::size_t) {
    return 0;
}

bool Mp3Decoder::rewind() {
    return false;
}

#endif

}  // namespace engine
