#include "engine/render/TextureCache.h"

#include <cstdio>

#include "engine/base/StartTrace.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// The pixels of `path`: those decoded ahead when the file was prefetched, otherwise read now.
std::optional<Image> decoded(const std::string& path) {
    if (auto prefetched = ImageDecoder::shared().take(path)) {
        return std::move(*prefetched);
    }
    return Image::load(path);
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
    std::string problem;
    std::optional<Image> image;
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
    Texture* made = addImage(file, *image);
    StartTrace::mark("uploaded " + file);
    return made;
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
}

void TextureCache::removeAll() {
    textures_.clear();
    reportedMissing_.clear();
}

void TextureCache::prefetch(const std::string& file) {
    if (textures_.count(file)) {
        return;
    }
    ImageDecoder::shared().prefetch(Files::shared().fullPath(file), [file](const std::string&) {
        if (Renderer::current()) {
            TextureCache::shared().texture(file);
        }
    });
}

}  // namespace engine
