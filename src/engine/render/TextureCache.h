#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

class Image;

// Textures by file name, made by the current Renderer (Renderer::current()). The cache keeps
// each texture until it is removed or the current renderer changes; callers that keep one hold
// it in a RefPtr.
class TextureCache {
  public:
    static TextureCache& shared();

    // The texture of `file`, found through Files; nullptr with one warning line per name when it
    // is missing or unreadable, or when there is no current renderer.
    Texture* texture(const std::string& file);
    // Starts decoding `file` on the decoder's worker (ImageDecoder), so that `texture(file)`
    // finds its pixels ready; once decoded, the texture is made in the next frame (when there is
    // a renderer by then). Nothing for a
    // file already cached or not found.
    void prefetch(const std::string& file);
    // Makes a texture from pixels already in memory and keeps it under `key`.
    Texture* addImage(const std::string& key, const Image& image);

    void remove(const std::string& file);
    void removeAll();
    std::size_t size() const { return textures_.size(); }

  private:
    TextureCache() = default;

    std::map<std::string, RefPtr<Texture>> textures_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
