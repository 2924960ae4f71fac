#include "engine/render/AtlasHold.h"

#include "engine/render/SpriteFrameCache.h"

namespace engine {

AtlasHold::~AtlasHold() {
    for (const std::string& file : files_) {
        SpriteFrameCache::shared().releaseAtlas(file);
    }
}

bool AtlasHold::add(const std::string& atlasFile) {
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    if (!cache.addFramesFromFile(atlasFile)) {
        return false;
    }
    cache.retainAtlas(atlasFile);
    files_.push_back(atlasFile);
    return true;
}

}  // namespace engine
