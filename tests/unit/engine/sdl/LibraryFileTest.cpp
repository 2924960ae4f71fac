#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/LibraryFile.h"

namespace engine {
namespace {

// A table with a function a library has and one it may lack: a file is complete only when it
// opened and every lookup found its function, so a table is never handed out with a null entry.
TEST(LibraryFileTest, CompleteOnlyWhenOpenedWithEveryFunction) {
    struct Row {
        const char* file;
        const char* second;
        bool complete;
    };
    const Row rows[] = {
        {"libSDL2-2.0.so.0", "SDL_GetTicks", true},
        {"libSDL2-2.0.so.0", "SDL_NoSuchFunction", false},
        {"libquorvel-no-such-library.so.0", "SDL_GetTicks", false},
    };
    for (const Row& row : rows) {
        SDL_ClearError();
        LibraryFile file(row.file);
        decltype(&SDL_GetVersion) first = nullptr;
        decltype(&SDL_GetTicks) second = nullptr;
        file.find(first, "SDL_GetVersion");
        file.find(second, row.second);
        EXPECT_EQ(file.complete(), row.complete) << row.file << " " << row.second;
        EXPECT_EQ(second != nullptr, row.complete) << row.file << " " << row.second;
        if (!row.complete) {
            EXPECT_NE(std::string(SDL_GetError()), "") << row.file << " " << row.second;
        }
    }
}

}  // namespace
}  // namespace engine
