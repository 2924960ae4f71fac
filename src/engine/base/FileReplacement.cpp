/*
 * A non-empty `temporary_` means there may be a file to remove; a successful commit or a move
 * empties it, and the destructor goes by that.
 */
#include "engine/base/FileReplacement.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <utility>

namespace engine {

namespace {

std::string temporaryNameFor(const std::string& path) {
    const std::filesystem::path place(path);
    // For "saves/a.txt" in process 42 this gives "saves/.a.txt.42.tmp". Staying in the same folder
    // keeps the rename within one file system.
    const std::string name =
        "." + place.filename().string() + "." + std::to_string(getpid()) + ".tmp";
    return (place.parent_path() / name).string();
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path)
    : path_(path), temporary_(temporaryNameFor(path)) {}

FileReplacement::~FileReplacement() {
    if (!temporary_.empty()) {
        std::remove(temporary_.c_str());
    }
}

// The exchange empties the source for certain, which a plain string move does not promise, so only
// one object removes the file.
FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::exchange(other.temporary_, std::string())) {}

bool FileReplacement::commit() {
    if (temporary_.empty()) {
        return false;
    }
    const bool moved = std::rename(temporary_.c_str(), path_.c_str()) == 0;
    if (moved) {
        temporary_.clear();
    }
    return moved;
}

}  // namespace engine
