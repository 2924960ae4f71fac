#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/View.h"

namespace engine {

// Every sprite frame loaded so far, by name; the one the screens take their pictures from.
// The cache keeps its frames (and through them their textures) until they are removed.
// Textures are made through the TextureCache, hence by the current Renderer.
class SpriteFrameCache {
  public:
    // The frame an atlas names for its small white square: it becomes the page texture's solid
    // texel (see Texture::solidTexel) rather than a frame of the cache.
    static constexpr const char* kSolidWhiteFrame = "solid_white.png";

    static SpriteFrameCache& shared();

    // Reads the atlas `atlasFile` (found through Files) and adds its frames; a file already
    // added is not read again. A missing or malformed atlas, or a missing texture, writes one
    // warning line and adds nothing: false.
    bool addFramesFromFile(const std::string& atlasFile);
    // Starts decoding the picture of `atlasFile` ahead of need (TextureCache::prefetch); the
    // frames are added by a later addFramesFromFile. Nothing for a file already added.
    void prefetchFramesFromFile(const std::string& atlasFile);
    // The picture file the atlas draws from; empty when the atlas cannot be read.
    std::string pictureOf(const std::string& atlasFile) const;
    // The frame `frameName` of `atlasFile` drawn alone over black, centred at `sceneCentre`, into
    // a frame that `view` maps (EarlyFrame), from the atlas's prefetched picture, which stays to
    // be taken; nothing when the atlas or the frame cannot be read, the frame is rotated or
    // trimmed, or its picture was not prefetched.
    std::optional<Image> drawnEarly(const std::string& atlasFile, const std::string& frameName,
                                    const View& view, Point sceneCentre) const;
    bool hasFramesFromFile(const std::string& atlasFile) const {
        return framesByFile_.count(atlasFile) != 0;
    }
    void addFrame(const std::string& name, RefPtr<SpriteFrame> frame);

    // Nothing (nullptr) for an unknown name; the first miss of each name writes a warning line.
    SpriteFrame* frame(const std::string& name);
    bool hasFrame(const std::string& name) const { return frames_.count(name) != 0; }

    // Two atlases may carry a frame of one name (a button drawn on several sheets): the last one
    // added is the one shown, and removing it falls back to the other's while that stays loaded.
    void removeFramesFromFile(const std::string& atlasFile);
    // Holds of an atlas (see AtlasHold): when the last one is released, the atlas's frames and
    // its picture leave the caches; a frame of it asked for later loads it again.
    void retainAtlas(const std::string& atlasFile);
    void releaseAtlas(const std::string& atlasFile);
    void removeAll();

  private:
    using Frames = std::map<std::string, RefPtr<SpriteFrame>>;

    SpriteFrameCache() = default;
    // Another loaded atlas's frame of `name`; nullptr when only `atlasFile` has one.
    RefPtr<SpriteFrame> frameOfAnotherAtlas(const std::string& name,
                                            const std::string& atlasFile) const;

    Frames frames_;
    std::map<std::string, Frames> framesByFile_;
    std::map<std::string, std::string> textureByFile_;
    std::map<std::string, int> holds_;
    // The atlas each frame of a released atlas came from.
    std::map<std::string, std::string> released_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
