#include "engine/platform/Files.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool pathExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

fs::path executableDirectory() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path(error) : exe.parent_path();
}

std::string defaultAssetRoot() {
    std::string fromEnvironment = environment("QUORVEL_ASSETS");
    if (!fromEnvironment.empty()) {
        return fromEnvironment;
    }
#ifdef QUORVEL_INSTALL_ASSET_DIR
    const char* installDir = QUORVEL_INSTALL_ASSET_DIR;
#else
    const char* installDir = "share/quorvel";
#endif
    // An installed program uses the assets installed beside it, even while the build tree it
    // came from is still there.
    std::string installed =
        (executableDirectory().parent_path() / installDir).lexically_normal().string();
    if (isDirectory(installed)) {
        return installed;
    }
#ifdef QUORVEL_DEFAULT_ASSET_ROOT
    if (isDirectory(QUORVEL_DEFAULT_ASSET_ROOT)) {
        return QUORVEL_DEFAULT_ASSET_ROOT;
    }
#endif
    return installed;
}

// HOME when it is an absolute path, else the user's home in the password database; empty when
// neither gives one.
std::string homeFolder() {
    std::string home = environment("HOME");
    if (fs::path(home).is_absolute()) {
        return home;
    }
    const passwd* user = getpwuid(getuid());
    if (user && user->pw_dir && fs::path(user->pw_dir).is_absolute()) {
        return user->pw_dir;
    }
    return {};
}

// As the XDG base directories have it: a relative XDG_DATA_HOME is ignored. Without a home there
// is no default at all, rather than the current folder.
std::string defaultWritableDirectory() {
    std::string fromEnvironment = environment("QUORVEL_DATA_DIR");
    if (!fromEnvironment.empty()) {
        return fromEnvironment;
    }
    fs::path xdg = environment("XDG_DATA_HOME");
    if (xdg.is_absolute()) {
        return (xdg / "quorvel").string();
    }
    std::string home = homeFolder();
    return home.empty() ? home : (fs::path(home) / ".local" / "share" / "quorvel").string();
}

// A relative name may not climb out of the folder it is looked up in: "../x" and "a/../../x"
// are simply not found, even when such a file exists.
bool climbsOut(const fs::path& relative) {
    for (const fs::path& part : relative) {
        if (part == "..") {
            return true;
        }
    }
    return false;
}

}  // namespace

Files& Files::shared() {
    static Files instance;
    return instance;
}

void Files::setAssetRoot(const std::string& directory) {
    assetRoot_ = directory;
}

const std::string& Files::assetRoot() {
    if (!assetRoot_) {
        assetRoot_ = defaultAssetRoot();
    }
    return *assetRoot_;
}

void Files::setWritableDirectory(const std::string& directory) {
    writableDirectory_ = directory;
}

const std::string& Files::writableDirectory() {
    if (!writableDirectory_) {
        writableDirectory_ = defaultWritableDirectory();
    }
    if (!writableDirectory_->empty() && !isDirectory(*writableDirectory_)) {
        std::error_code error;
        fs::create_directories(*writableDirectory_, error);
    }
    return *writableDirectory_;
}

void Files::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
}

void Files::resetLocations() {
    assetRoot_.reset();
    writableDirectory_.reset();
}

std::string Files::fullPath(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    fs::path path(name);
    if (path.is_absolute()) {
        return pathExists(path) ? name : std::string();
    }
    if (climbsOut(path)) {
        return {};
    }
    fs::path root(assetRoot());
    for (const std::string& folder : searchPaths_) {
        fs::path candidate = root / folder / path;
        if (pathExists(candidate)) {
            return candidate.string();
        }
    }
    fs::path candidate = root / path;
    return pathExists(candidate) ? candidate.string() : std::string();
}

std::optional<std::string> Files::readAll(const std::string& name) {
    std::string path = fullPath(name);
    if (path.empty() || isDirectory(path)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return contents;
}

}  // namespace engine
