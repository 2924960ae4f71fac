#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Texture.h"

namespace engine {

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
    // finds its pixels ready. Once decoded (and when there is a renderer by then), its texture is
    // uploaded from the next frame on, kUploadBytesPerFrame of rows a frame, and joins the cache
    // when the last band is in, so that nothing is drawn from it half uploaded; `texture(file)`
    // asked meanwhile uploads the rest at once. Renderers that cannot update a texture in place
    // get it whole. Nothing for a file already cached or not found.
    void prefetch(const std::string& file);
    // True from `prefetch` until the texture is in the cache, or the decode has failed.
    bool isLoading(const std::string& file) const;
    bool contains(const std::string& file) const { return textures_.count(file) != 0; }
    // Makes a texture from pixels already in memory and keeps it under `key`.
    Texture* addImage(const std::string& key, const Image& image);

    // The pixels per unit the window shows pictures at (View::contentScale). Pictures read from
    // files are held at that scale, rounded up to the next eighth, when it is below 1, and at
    // their full size otherwise; those made smaller than the new scale are read again at it.
    // A smaller scale leaves the textures as they are until they are read again.
    void setPictureScale(float pixelsPerUnit);
    float pictureScale() const { return pictureScale_; }

    void remove(const std::string& file);
    void removeAll();
    std::size_t size() const { return textures_.size(); }

    // About a millisecond of copying under Mesa's software rasteriser: one band of a decoded
    // picture.
    static constexpr std::size_t kUploadBytesPerFrame = ImageDecoder::kBandBytes;
    // A picture read when first asked for goes into its texture in bands of this many bytes as
    // libpng inflates it, so that little of it waits beside the texture, which holds its whole
    // size from the first band on.
    static constexpr std::size_t kReadBandBytes = std::size_t{256} << 10;

  private:
    // A picture going up band by band. Its texture is made with its first band, so that the
    // pictures waiting their turn hold no texture yet; Mesa's software rasteriser takes a
    // texture's whole memory when it is made.
    struct Upload {
        std::string file;
        DecodedImage picture;
        RefPtr<Texture> texture;
        std::size_t nextBand = 0;
        bool refused = false;

        bool done() const { return nextBand >= picture.image.bandCount(); }
    };

    TextureCache() = default;
    void beginUpload(const std::string& file);
    void uploadThisFrame();
    // Uploads the next band of `upload`; false when the renderer refused it or its texture.
    bool uploadNext(Upload& upload);
    void uploadAll(Upload& upload);
    // The texture of a finished (or refused) upload, now in the cache.
    Texture* finish(std::deque<Upload>::iterator upload);
    Texture* madeFrom(const std::string& file, const std::string& path);
    Texture* readStraightIn(const std::string& file, const std::string& path);
    Texture* addDecoded(const std::string& file, DecodedImage picture);
    Texture* addReadAgain(const std::string& file);
    Texture* keep(const std::string& file, const RefPtr<Texture>& texture, Size contentSize);
    // The picture of `file` at the picture scale, in one piece.
    std::optional<Image> readWhole(const std::string& file, Size* fullSize) const;
    void remake(const std::string& file, Texture& texture);

    std::map<std::string, RefPtr<Texture>> textures_;
    std::deque<Upload> uploads_;
    bool uploadPosted_ = false;
    std::set<std::string> reportedMissing_;
    float pictureScale_ = 1.0f;
};

}  // namespace engine
