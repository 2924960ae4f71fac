/*
 * Opens a library through SDL and looks up its functions, recording whether everything has
 * succeeded so far.
 */
#include "engine/sdl/LibraryFile.h"

#include <SDL.h>

namespace engine {

LibraryFile::LibraryFile(const char* file)
    : handle_(SDL_LoadObject(file)), complete_(handle_ != nullptr) {}

void* LibraryFile::address(const char* name) {
    if (!handle_) {
        return nullptr;
    }
    void* function = SDL_LoadFunction(handle_, name);
    // One missing function keeps this false, whatever later lookups find.
    complete_ = complete_ && function;
    return function;
}

}  // namespace engine
