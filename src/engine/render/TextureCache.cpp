#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/StartTrace.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecoder.h"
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
        uploadRows(*uploading, uploading->picture.image.height());
        return finish(uploading);
    }
    std::string problem;
    std::optional<DecodedImage> image;
    Renderer* renderer = Renderer::current();
    std::string path = Files::shared().fullPath(file);
    if (!renderer) {
        problem = "no renderer to make it with";
    } else if (path.empty()) {
        problem = "file not found";
    } else if (!(image = decoded(path))) {
        problem = Image::refusal(path);
        if (problem.empty()) {
            problem = "not a readable picture";
        }
    }
    if (!problem.empty()) {
        if (reportedMissing_.insert(file).second) {
            std::fprintf(stderr, "warning: texture \"%s\": %s\n", file.c_str(), problem.c_str());
        }
        return nullptr;
    }
    StartTrace::mark("decoded " + file);
    Texture* made = addDecoded(file, *image);
    StartTrace::mark("uploaded " + file);
    return made;
}

Texture* TextureCache::addDecoded(const std::string& file, const DecodedImage& picture) {
    Texture* made = addImage(file, picture.image);
    if (made) {
        made->setContentSize(picture.contentSize);
    }
    return made;
}

// The pixels of `path`: those decoded ahead when the file was prefetched (unless made for a
// smaller window than the one now), otherwise read now.
std::optional<DecodedImage> TextureCache::decoded(const std::string& path) const {
    if (auto prefetched = ImageDecoder::shared().take(path)) {
        if (!*prefetched || !belowScale((*prefetched)->scale(), pictureScale_)) {
            return std::move(*prefetched);
        }
    }
    return ImageDecoder::decode(path, [this] { return pictureScale_; });
}

void TextureCache::setPictureScale(float pixelsPerUnit) {
    const float scale = pictureScaleFor(pixelsPerUnit);
    if (scale == pictureScale_) {
        return;
    }
    pictureScale_ = scale;
    ImageDecoder::shared().setScale(scale);
    while (!uploads_.empty()) {
        uploadRows(uploads_.front(), uploads_.front().picture.image.height());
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
    std::string path = Files::shared().fullPath(file);
    std::optional<DecodedImage> image =
        path.empty() ? std::nullopt : ImageDecoder::decode(path, [this] { return pictureScale_; });
    if (renderer && image && image->contentSize == texture.contentSize()) {
        renderer->replaceTexture(texture, image->image);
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
        if (auto again = ImageDecoder::decode(path, [this] { return pictureScale_; })) {
            addDecoded(file, *again);
        }
        return;
    }
    RefPtr<Texture> texture =
        Renderer::current()->createTextureToFill(picture.image.width(), picture.image.height());
    if (!texture) {
        addDecoded(file, picture);
        return;
    }
    texture->setContentSize(picture.contentSize);
    uploads_.push_back({file, std::move(picture), texture, 0});
    if (!uploadPosted_) {
        uploadPosted_ = true;
        Runtime::shared().runOnMainThread([] { TextureCache::shared().uploadThisFrame(); });
    }
}

void TextureCache::uploadThisFrame() {
    uploadPosted_ = false;
    std::size_t budget = kUploadBytesPerFrame;
    while (budget > 0 && !uploads_.empty()) {
        Upload& upload = uploads_.front();
        const std::size_t rowBytes = static_cast<std::size_t>(upload.picture.image.width()) * 4;
        const int rows = static_cast<int>(std::max<std::size_t>(1, budget / rowBytes));
        const int sent = std::min(rows, upload.picture.image.height() - upload.nextRow);
        const bool accepted = uploadRows(upload, sent);
        budget -= std::min(budget, static_cast<std::size_t>(sent) * rowBytes);
        if (!accepted || upload.nextRow >= upload.picture.image.height()) {
            finish(uploads_.begin());
        }
    }
    if (!uploads_.empty()) {
        uploadPosted_ = true;
        Runtime::shared().runOnMainThread([] { TextureCache::shared().uploadThisFrame(); });
    }
}

bool TextureCache::uploadRows(Upload& upload, int rows) {
    rows = std::min(rows, upload.picture.image.height() - upload.nextRow);
    if (rows <= 0) {
        return true;
    }
    const Image& image = upload.picture.image;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * 4;
    const std::uint8_t* band = image.data() + rowBytes * static_cast<std::size_t>(upload.nextRow);
    Renderer* renderer = Renderer::current();
    if (!renderer || !renderer->updateTextureRows(*upload.texture, 0, upload.nextRow, image.width(),
                                                  rows, band)) {
        upload.texture = nullptr;
        return false;
    }
    upload.nextRow += rows;
    return true;
}

// A refused band leaves the texture to be made from the whole picture.
Texture* TextureCache::finish(std::deque<Upload>::iterator upload) {
    const std::string file = upload->file;
    Texture* made = nullptr;
    if (upload->texture && upload->nextRow >= upload->picture.image.height()) {
        textures_[file] = upload->texture;
        made = upload->texture.get();
    } else {
        made = addDecoded(file, upload->picture);
    }
    uploads_.erase(upload);
    return made;
}

}  // namespace engine
