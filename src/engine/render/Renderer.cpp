/*
 * Holds the current renderer with a count of its changes, and gives the optional renderer
 * operations defaults that refuse: they touch nothing and return false or an empty RefPtr, which
 * sends the caller to its other way of drawing.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {
Renderer* currentRenderer = nullptr;
unsigned currentGeneration = 0;
}  // namespace

bool Renderer::updateTexture(Texture&, int, int, const Image&) {
    return false;
}

RefPtr<Texture> Renderer::createTextureToFill(int, int) {
    return {};
}

bool Renderer::replaceTexture(Texture&, const Image&) {
    return false;
}

unsigned Renderer::generation() {
    return currentGeneration;
}

Renderer* Renderer::current() {
    return currentRenderer;
}

void Renderer::setCurrent(Renderer* renderer) {
    if (renderer == currentRenderer) {
        return;
    }
    // Frames go before textures because a SpriteFrame holds a reference to its texture. Both
    // caches are emptied while currentRenderer still names the old renderer.
    SpriteFrameCache::shared().removeAll();
    TextureCache::shared().removeAll();
    currentRenderer = renderer;
    ++currentGeneration;
}

bool Renderer::beginPartialFrame(Color, const Rect&) {
    return false;
}

bool Renderer::keepsPicturesOf(const Rect&) const {
    return false;
}

bool Renderer::presentKept(Color, const Rect&, const std::vector<std::uint8_t>&) {
    return false;
}

bool Renderer::beginFrameOver(const Rect&) {
    return false;
}

}  // namespace engine
