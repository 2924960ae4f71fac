#pragma once

#include <string>
#include <vector>

namespace engine {

// The atlases a screen draws from, kept in the SpriteFrameCache for as long as the screen
// holds them. When the last hold of an atlas goes, its frames leave the cache and its picture
// the TextureCache, so the texture goes with the last sprite that still shows it; a frame asked
// for after that loads its atlas again. Atlases added without a hold stay as before.
class AtlasHold {
  public:
    AtlasHold() = default;
    ~AtlasHold();
    AtlasHold(const AtlasHold&) = delete;
    AtlasHold& operator=(const AtlasHold&) = delete;

    // Adds the atlas's frames (SpriteFrameCache::addFramesFromFile) and holds it; false, and no
    // hold, when it cannot be loaded.
    bool add(const std::string& atlasFile);
    // Each of them; false when any cannot be loaded (the others are held).
    bool add(const std::vector<std::string>& atlasFiles);
    // Lets go of every atlas held, as the hold's end does.
    void clear();

  private:
    std::vector<std::string> files_;
};

}  // namespace engine
