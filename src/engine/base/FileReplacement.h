#pragma once

#include <string>

namespace engine {

// A whole file written under a temporary name in the folder it belongs in, then renamed into
// place once it is complete: the place holds the old file or the new one, never a part of one,
// and a write that fails or is given up leaves the old file as it was. The temporary file is
// ".NAME.PID.tmp" beside the place; it is removed unless `commit` has moved it there.
class FileReplacement {
  public:
    explicit FileReplacement(const std::string& path);
    ~FileReplacement();
    FileReplacement(FileReplacement&& other) noexcept;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    FileReplacement& operator=(FileReplacement&&) = delete;

    // Where to write the new file.
    const std::string& temporaryPath() const { return temporary_; }
    // Renames the written file into place; false when it cannot be (the temporary is removed).
    bool commit();

  private:
    std::string path_;
    std::string temporary_;
};

}  // namespace engine
