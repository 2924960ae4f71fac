/*
 * Compares where each output path really leads with where the store's files lie. The check takes
 * the output flags in a fixed order, skips those not given and stops at the first clash. Both
 * sides are resolved first, then matched by path and by file identity, since either test alone
 * misses cases.
 */
#include "main/OutputGuard.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/DataFolderLock.h"
#include "engine/platform/SettingsStore.h"
#include "main/ProgramOptions.h"

namespace {

namespace fs = std::filesystem;

// As many links in a row as the system itself follows.
constexpr int kMaxLinks = 40;

std::vector<std::string> storeFileNames() {
    const std::string database = engine::SettingsStore::kFileName;
    return {database, database + "-wal", database + "-shm", database + "-journal",
            engine::DataFolderLock::kFileName};
}

// `path` made absolute with every link followed, a last one to nothing included, and no "." or
// ".." left.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    fs::path current = fs::absolute(path, error);
    // Followed by hand because weakly_canonical treats a link to nothing as a missing name and
    // keeps it, while writing through that link would create its target. The limit also ends a
    // circle of links.
    for (int hop = 0; hop < kMaxLinks && fs::is_symlink(current, error); ++hop) {
        const fs::path target = fs::read_symlink(current, error);
        if (error) {
            break;
        }
        // A relative target counts from the link's own folder: /tmp/out linking to ../data/x gives
        // /tmp/../data/x. An absolute target replaces the whole path.
        current = current.parent_path() / target;
    }
    const fs::path canonical = fs::weakly_canonical(current, error);
    return (error ? current : canonical).lexically_normal();
}

// Device and inode catch a hard link, which has no target to follow. A missing file matches
// nothing here, so names not yet created rest on the path comparison.
bool sameFile(const fs::path& a, const fs::path& b) {
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

std::string OutputGuard::problem(const ProgramOptions& options, const std::string& dataDirectory) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--record", &options.recordFile},
        {"--screenshot", &options.screenshot},
        {"--move-log", &options.moveLog},
        {"--status-file", &options.statusFile},
    };
    for (const auto& [flag, path] : outputs) {
        if (path->empty()) {
            continue;
        }
        if (const std::string file = storeFileNamedBy(*path, dataDirectory); !file.empty()) {
            return std::string(flag) + " would overwrite the store's " +
                   fs::path(file).filename().string() + " (" + file + ", given as " + *path +
                   "); choose another file";
        }
    }
    return {};
}

std::string OutputGuard::storeFileNamedBy(const std::string& path,
                                          const std::string& dataDirectory) {
    const fs::path output = resolved(path);
    const fs::path folder = resolved(dataDirectory);
    for (const std::string& name : storeFileNames()) {
        const fs::path file = (folder / name).lexically_normal();
        if (output == file || sameFile(output, file)) {
            return file.string();
        }
    }
    return {};
}
