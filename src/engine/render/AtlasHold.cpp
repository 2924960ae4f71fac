/*
 * Pairs each successful load with one retain in the shared cache and one entry in `files_`, so
 * `clear` gives back as many as were taken: an atlas added twice is released twice.
 */
#include "engine/render/AtlasHold.h"

#include "engine/render/SpriteFrameCache.h"

namespace engine {

AtlasHold::~AtlasHold() {
    clear();
}

void AtlasHold::clear() {
    for (const std::string& file : files_) {
        SpriteFrameCache::shared().releaseAtlas(file);
    }
    // Emptied so that the destructor, which clears again, releases nothing a second time.
    files_.clear();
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

bool AtlasHold::add(const std::vector<std::string>& atlasFiles) {
    bool all = true;
    for (const std::string& file : atlasFiles) {
        // `add` stands first so that an earlier failure does not short-circuit the remaining
        // files.
        all = add(file) && all;
    }
    return all;
}

}  // namespace engine
