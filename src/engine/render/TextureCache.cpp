#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/StartTrace.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/PngReader.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

// Picks the upload of one file out of the queue.
auto uploadOf(const std::string& file) {
    return [&file](const auto& upload) { return upload.file == file; };
}

// Scales a little apart differ by less than a pixel in most pictures: they are rounded up to
// eighths, so that a window resized by dragging makes its pictures again a few times at most.
constexpr float kScaleSteps = 8.0f;

float pictureScaleFor(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0.0f) || pixelsPerUnit >= 1.0f) {
        return 1.0f;
    }
    return std::min(1.0f, std::ceil(pixelsPerUnit * kScaleSteps - 1e-3f) / kScaleSteps);
}

// Below this a texture holds fewer pixels than the window's scale asks for.
bool belowScale(float scale, float wanted) {
    return scale < wanted - 1e-3f;
}

// Puts the next band of `picture` into `texture` and frees it; false when the renderer refuses it.
bool uploadBand(Renderer* renderer, Texture& texture, BandedImage& picture, std::size_t& next) {
    const std::size_t band = next++;
    const bool accepted =
        renderer && renderer->updateTexture(texture, 0, picture.firstRow(band), picture.band(band));
    picture.release(band);
    return accepted;
}

}  // namespace

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::texture(const std::string& file) {
    auto found = textures_.find(file);
    if (found != textures_.end()) {
        return found->second.get();
    }
    auto uploading = std::find_if(uploads_.begin(), uploads_.end(), uploadOf(file));
    if (uploading != uploads_.end()) {
        uploadAll(*uploading);
        return finish(uploading);
    }
    std::string problem;
    Texture* made = nullptr;
    std::string path = Files::shared().fullPath(file);
    if (!Renderer::current()) {
        problem = "no renderer to make it with";
    } else if (path.empty()) {
        problem = "file not found";
    } else if (!(made = madeFrom(file, path))) {
        problem = Image::refusal(path);
        if (problem.empty()) {
            problem = "not a readable picture";
        }
    }
    if (!problem.empty() && reportedMissing_.insert(file).second) {
        std::fprintf(stderr, "warning: texture \"%s\": %s\n", file.c_str(), problem.c_str());
    }
    return made;
}

// From the pixels decoded ahead when the file was prefetched (unless made for a smaller window
// than the one now), otherwise read now.
Texture* TextureCache::madeFrom(const std::string& file, const std::string& path) {
    auto prefetched = ImageDecoder::shared().take(path);
    if (prefetched && !*prefetched) {
        return nullptr;
    }
    if (prefetched && !belowScale((**prefetched).scale(), pictureScale_)) {
        StartTrace::mark("decoded " + file);
        Texture* made = addDecoded(file, std::move(**prefetched));
        StartTrace::mark("uploaded " + file);
        return made;
    }
    Texture* made = readStraightIn(file, path);
    if (made) {
        StartTrace::mark("decoded and uploaded " + file);
    }
    return made;
}

// Read now, each band going into the texture as soon as it is inflated, and freed, so that the
// picture never waits whole beside its texture. A picture of one band, or for a renderer that
// cannot fill a texture in place, is made whole.
Texture* TextureCache::readStraightIn(const std::string& file, const std::string& path) {
    Renderer* renderer = Renderer::current();
    RefPtr<Texture> filling;
    bool refused = false;
    Size fullSize;
    std::optional<BandedImage> picture = PngReader::read(
        path, [this] { return pictureScale_; }, &fullSize, kReadBandBytes,
        [&](BandedImage& image, std::size_t band) {
            if (band == 0 && image.bandCount() > 1) {
                filling = renderer->createTextureToFill(image.width(), image.height());
            }
            std::size_t next = band;
            if (filling && !uploadBand(renderer, *filling, image, next)) {
                refused = true;
                filling = nullptr;
            }
        });
    if (!picture) {
        return nullptr;
    }
    if (refused) {
        return addReadAgain(file);
    }
    if (!filling) {
        return addDecoded(file, DecodedImage{std::move(*picture), fullSize});
    }
    return keep(file, filling, fullSize);
}

// A picture of several bands goes into a texture band by band, each freed once it is in, where
// the renderer can fill a texture so; otherwise its bands are joined into one picture.
Texture* TextureCache::addDecoded(const std::string& file, DecodedImage picture) {
    Renderer* renderer = Renderer::current();
    BandedImage& image = picture.image;
    RefPtr<Texture> made;
    if (renderer && image.bandCount() > 1) {
        made = renderer->createTextureToFill(image.width(), image.height());
    }
    if (!made) {
        Texture* whole = addImage(file, std::move(image).joined());
        if (whole) {
            whole->setContentSize(picture.contentSize);
        }
        return whole;
    }
    for (std::size_t next = 0; next < image.bandCount();) {
        if (!uploadBand(renderer, *made, image, next)) {
            return addReadAgain(file);
        }
    }
    return keep(file, made, picture.contentSize);
}

// A texture filled band by band, drawn at the size of the picture in design units.
Texture* TextureCache::keep(const std::string& file, const RefPtr<Texture>& texture,
                            Size contentSize) {
    texture->setContentSize(contentSize);
    textures_[file] = texture;
    return texture.get();
}

// For a renderer that refused a band, whose pixels are gone: the file is read again, whole.
Texture* TextureCache::addReadAgain(const std::string& file) {
    Size fullSize;
    std::optional<Image> image = readWhole(file, &fullSize);
    Texture* made = image ? addImage(file, *image) : nullptr;
    if (made) {
        made->setContentSize(fullSize);
    }
    return made;
}

std::optional<Image> TextureCache::readWhole(const std::string& file, Size* fullSize) const {
    const std::string path = Files::shared().fullPath(file);
    if (path.empty()) {
        return std::nullopt;
    }
    return Image::load(
        path, [this] { return pictureScale_; }, fullSize);
}

void TextureCache::setPictureScale(float pixelsPerUnit) {
    const float scale = pictureScaleFor(pixelsPerUnit);
    if (scale == pictureScale_) {
        return;
    }
    pictureScale_ = scale;
    ImageDecoder::shared().setScale(scale);
    while (!uploads_.empty()) {
        uploadAll(uploads_.front());
        finish(uploads_.begin());
    }
    for (auto& [file, texture] : textures_) {
        if (belowScale(texture->scale(), scale)) {
            remake(file, *texture);
        }
    }
}

// Sprites and frames keep the texture they were given: its pixels are replaced where it is.
void TextureCache::remake(const std::string& file, Texture& texture) {
    Renderer* renderer = Renderer::current();
    Size fullSize;
    std::optional<Image> image = readWhole(file, &fullSize);
    if (renderer && image && fullSize == texture.contentSize()) {
        renderer->replaceTexture(texture, *image);
    }
}

Texture* TextureCache::addImage(const std::string& key, const Image& image) {
    Renderer* renderer = Renderer::current();
    if (!renderer) {
        return nullptr;
    }
    RefPtr<Texture> made = renderer->createTexture(image);
    textures_[key] = made;
    return made.get();
}

void TextureCache::remove(const std::string& file) {
    textures_.erase(file);
    uploads_.erase(std::remove_if(uploads_.begin(), uploads_.end(), uploadOf(file)),
                   uploads_.end());
}

void TextureCache::removeAll() {
    textures_.clear();
    uploads_.clear();
    reportedMissing_.clear();
}

void TextureCache::prefetch(const std::string& file) {
    if (textures_.count(file)) {
        return;
    }
    ImageDecoder::shared().prefetch(Files::shared().fullPath(file), [file](const std::string&) {
        if (Renderer::current()) {
            TextureCache::shared().beginUpload(file);
        }
    });
}

bool TextureCache::isLoading(const std::string& file) const {
    if (textures_.count(file)) {
        return false;
    }
    if (std::any_of(uploads_.begin(), uploads_.end(), uploadOf(file))) {
        return true;
    }
    const std::string path = Files::shared().fullPath(file);
    return !path.empty() && ImageDecoder::shared().isPending(path);
}

// A picture that could not be decoded is left to `texture(file)`, which says so.
void TextureCache::beginUpload(const std::string& file) {
    if (textures_.count(file) || std::any_of(uploads_.begin(), uploads_.end(), uploadOf(file))) {
        return;
    }
    const std::string path = Files::shared().fullPath(file);
    auto prefetched = ImageDecoder::shared().take(path);
    if (!prefetched || !*prefetched) {
        return;
    }
    DecodedImage& picture = **prefetched;
    if (belowScale(picture.scale(), pictureScale_)) {
        readStraightIn(file, path);
        return;
    }
    uploads_.push_back({file, std::move(picture), {}, 0, false});
    if (!uploadPosted_) {
        uploadPosted_ = true;
        Runtime::shared().runOnMainThread([] { TextureCache::shared().uploadThisFrame(); });
    }
}

// Whole bands, the first even when it is larger than the budget.
void TextureCache::uploadThisFrame() {
    uploadPosted_ = false;
    std::size_t budget = kUploadBytesPerFrame;
    bool sent = false;
    while (!uploads_.empty()) {
        Upload& upload = uploads_.front();
        const Image& band = upload.picture.image.band(upload.nextBand);
        const std::size_t bytes = static_cast<std::size_t>(band.width()) * band.height() * 4;
        if (sent && bytes > budget) {
            break;
        }
        sent = true;
        budget -= std::min(budget, bytes);
        if (!uploadNext(upload) || upload.done()) {
            finish(uploads_.begin());
        }
    }
    if (!uploads_.empty()) {
        uploadPosted_ = true;
        Runtime::shared().runOnMainThread([] { TextureCache::shared().uploadThisFrame(); });
    }
}

bool TextureCache::uploadNext(Upload& upload) {
    Renderer* renderer = Renderer::current();
    if (!upload.texture && upload.nextBand == 0 && renderer) {
        const BandedImage& image = upload.picture.image;
        upload.texture = renderer->createTextureToFill(image.width(), image.height());
    }
    if (!upload.texture ||
        !uploadBand(renderer, *upload.texture, upload.picture.image, upload.nextBand)) {
        upload.refused = true;
        upload.texture = nullptr;
    }
    return !upload.refused;
}

void TextureCache::uploadAll(Upload& upload) {
    while (!upload.refused && !upload.done()) {
        uploadNext(upload);
    }
}

// Without a texture to fill the picture is made whole, as it is; a refused band leaves the file to
// be read again, some of its bands being gone.
Texture* TextureCache::finish(std::deque<Upload>::iterator upload) {
    const std::string file = upload->file;
    Texture* made = nullptr;
    if (!upload->refused && upload->done()) {
        made = keep(file, upload->texture, upload->picture.contentSize);
    } else if (upload->nextBand == 0) {
        made = addDecoded(file, std::move(upload->picture));
    } else {
        made = addReadAgain(file);
    }
    uploads_.erase(upload);
    return made;
}

}  // namespace engine
