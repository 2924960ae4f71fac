/*
 * Does the bookkeeping of a renderer without drawing: textures are made with sizes alone, and each
 * draw call adds to a counter that `endFrame` publishes. Capture requests collect until the frame
 * ends and are then answered as failed.
 */
#include "engine/render/NullRenderer.h"

#include <utility>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// A type of its own lets `replaceTexture` tell, by the cast, textures made here from others, which
// it refuses.
class SizeOnlyTexture : public Texture {
  public:
    SizeOnlyTexture(int width, int height) : Texture(width, height, nullptr) {}
    void resize(int width, int height) { replaced(width, height, nullptr); }
};

}  // namespace

NullRenderer::NullRenderer(Size outputSize) : size_(outputSize) {}

NullRenderer::~NullRenderer() {
    // Another renderer may have become current since; that one is left in place.
    if (Renderer::current() == this) {
        Renderer::setCurrent(nullptr);
    }
}

RefPtr<Texture> NullRenderer::createTexture(const Image& image) {
    return createSizedTexture(image.width(), image.height());
}

bool NullRenderer::updateTexture(Texture&, int, int, const Image&) {
    return true;
}

bool NullRenderer::replaceTexture(Texture& texture, const Image& image) {
    auto* own = dynamic_cast<SizeOnlyTexture*>(&texture);
    if (!own || image.empty()) {
        return false;
    }
    own->resize(image.width(), image.height());
    return true;
}

RefPtr<Texture> NullRenderer::createSizedTexture(int width, int height) {
    RefPtr<Texture> texture(new SizeOnlyTexture(width, height));
    // The RefPtr already holds the texture when the creator's own reference is dropped, leaving
    // the RefPtr as owner.
    texture->release();
    return texture;
}

void NullRenderer::beginFrame(Color) {
    drawCalls_ = 0;
}

void NullRenderer::drawTriangles(const Texture*, const Vertex*, int, const int*, int) {
    ++drawCalls_;
}

void NullRenderer::setClip(const Rect*) {}

void NullRenderer::endFrame() {
    ++frames_;
    // Kept apart from the running count, so the figure stays readable while the next frame counts
    // from 0.
    lastFrameDrawCalls_ = drawCalls_;
    // Callbacks may ask for another capture; that one belongs to the next frame.
    std::vector<PendingCapture> finished;
    finished.swap(captures_);
    for (PendingCapture& capture : finished) {
        capture.done(false, capture.path);
    }
}

void NullRenderer::captureNextFrame(const std::string& path,
                                    std::function<void(bool, const std::string&)> done) {
    captures_.push_back({path, std::move(done)});
}

}  // namespace engine
