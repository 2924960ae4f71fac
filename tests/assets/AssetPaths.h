#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// Where the checks find the built asset root and the sources: the test environment's
// QUORVEL_ASSETS and QUORVEL_SOURCE_DIR, else the folders this build was configured with.
inline std::string assetRoot() {
    const char* root = std::getenv("QUORVEL_ASSETS");
    return root && *root ? root : QUORVEL_BUILT_ASSET_ROOT;
}

inline std::string sourceDir() {
    const char* dir = std::getenv("QUORVEL_SOURCE_DIR");
    return dir && *dir ? dir : QUORVEL_PROJECT_SOURCE_DIR;
}

// The atlases the build promises to write, as listed in the pictures' CMakeLists.txt.
inline std::vector<std::string> builtAtlasNames() {
    std::vector<std::string> names;
    std::istringstream list(QUORVEL_ATLAS_NAMES);
    std::string name;
    while (std::getline(list, name, ',')) {
        names.push_back(name);
    }
    return names;
}
