/*
 * Gives tests a private folder and small helpers to name and fill files in it.
 */
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh directory under the system temp folder, removed with everything in it when the
// object goes away.
class TempDirectory {
  public:
    TempDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
        // `mkdtemp` replaces the six X characters in place, so it needs the string's writable
        // buffer. It returns null on failure.
        char* made = mkdtemp(pattern.data());
        path_ = made ? made : pattern;
    }
    ~TempDirectory() {
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    // A copy would hold the same path, and whichever object went first would delete the folder
    // under the other.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Creates missing parent folders first, since opening a stream does not, and replaces any
    // earlier contents.
    void write(const std::string& name, const std::string& contents) const {
        std::filesystem::path full = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << contents;
    }

  private:
    std::string path_;
};
