#include "engine/render/Renderer.h"

#include <cstring>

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

bool Renderer::updateTextureRows(Texture& texture, int x, int y, int width, int rows,
                                 const std::uint8_t* pixels) {
    Image band(width, rows);
    std::memcpy(band.data(), pixels, static_cast<std::size_t>(width) * rows * 4);
    return updateTexture(texture, x, y, band);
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
    SpriteFrameCache::shared().removeAll();
    TextureCache::shared().removeAll();
    currentRenderer = renderer;
    ++currentGeneration;
}

bool Renderer::beginPartialFrame(Color, const Rect&) {
    return false;
}

}  // namespace engine
