#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// File access for the whole program: the read-only asset root with its search paths, and the
// writable directory where the settings database, captures and shares go.
//
// The asset root comes from QUORVEL_ASSETS, else the build's asset folder, else the installed
// one found relative to the executable; the writable directory from QUORVEL_DATA_DIR, else
// $XDG_DATA_HOME/quorvel when that is an absolute path, else ~/.local/share/quorvel (the home
// from HOME when absolute, else from the password database), created on first use; with no home
// at all there is none (empty). Both are read when first needed and may be set explicitly
// before that (command-line flags, tests).
class Files {
  public:
    static Files& shared();

    void setAssetRoot(const std::string& directory);
    const std::string& assetRoot();
    void setWritableDirectory(const std::string& directory);
    // Empty when no folder can be found (no --data-dir, no variable, no home).
    const std::string& writableDirectory();

    // Sub-folders of the asset root searched in order, e.g. {"data", "res", "fonts", "sounds"}.
    void setSearchPaths(const std::vector<std::string>& paths);
    // Forgets both folders, so that the next use reads them from the environment again.
    void resetLocations();
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // The full path of `name`: an absolute path that exists, else the first search path (then
    // the asset root itself) that holds it; empty when it is nowhere.
    std::string fullPath(const std::string& name);
    bool exists(const std::string& name) { return !fullPath(name).empty(); }
    // The whole file, or nothing when it is missing or unreadable.
    std::optional<std::string> readAll(const std::string& name);

  private:
    Files() = default;

    std::optional<std::string> assetRoot_;
    std::optional<std::string> writableDirectory_;
    std::vector<std::string> searchPaths_;
};

}  // namespace engine
