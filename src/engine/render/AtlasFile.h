#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// The contents of a sprite atlas file: a property-list XML in the common texture-packer layout
// (format 0 to 3). Parsing knows nothing of textures, so it can be checked on text alone.
struct AtlasFrame {
    std::string name;
    Rect rect;  // texture pixels, origin top-left, unrotated size
    bool rotated = false;
    Point offset;       // pixels, y up
    Size originalSize;  // before trimming
};

struct AtlasFile {
    std::string textureFileName;  // as written in the metadata, relative to the atlas file
    Size textureSize;             // zero when the file does not say
    std::vector<AtlasFrame> frames;

    // Nothing when the text is not a property list with a "frames" dictionary; a frame whose
    // entries cannot be read is left out and named in `skippedFrames`.
    static std::optional<AtlasFile> parse(const std::string& xml,
                                          std::vector<std::string>* skippedFrames = nullptr);
};

}  // namespace engine
