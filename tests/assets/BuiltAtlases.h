#pragma once

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "AssetPaths.h"
#include "engine/render/AtlasFile.h"

// The atlases of the built asset root, read once per test program through the engine's own
// atlas reader (as the game reads them).
inline std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::string resPath(const std::string& file) {
    return assetRoot() + "/res/" + file;
}

// Atlas base name ("block-0001") to its parsed contents; atlases that fail to parse are absent.
inline const std::map<std::string, engine::AtlasFile>& builtAtlases() {
    static const std::map<std::string, engine::AtlasFile> atlases = [] {
        std::map<std::string, engine::AtlasFile> map;
        for (const std::string& name : builtAtlasNames()) {
            std::optional<engine::AtlasFile> atlas =
                engine::AtlasFile::parse(readFile(resPath(name + ".plist")));
            if (atlas) {
                map.emplace(name, *atlas);
            }
        }
        return map;
    }();
    return atlases;
}
