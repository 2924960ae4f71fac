/*
 * Passes texture work straight to the wrapped renderer, but frame calls only while a frame counts
 * as drawn. That is decided once, in beginFrame, from the draw-all switch and the number of
 * captures still pending, and holds until endFrame.
 */
#include "main/CaptureOnlyRenderer.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

engine::RefPtr<engine::Texture> CaptureOnlyRenderer::createTexture(const engine::Image& image) {
    return real_.createTexture(image);
}

bool CaptureOnlyRenderer::updateTexture(engine::Texture& texture, int x, int y,
                                        const engine::Image& image) {
    return real_.updateTexture(texture, x, y, image);
}

bool CaptureOnlyRenderer::replaceTexture(engine::Texture& texture, const engine::Image& image) {
    return real_.replaceTexture(texture, image);
}

void CaptureOnlyRenderer::beginFrame(engine::Color clearColor) {
    // Fixed for the whole frame: a capture asked for halfway through cannot send the real renderer
    // an endFrame without its beginFrame.
    drawing_ = drawAll_ || capturesPending_ > 0;
    if (drawing_) {
        real_.beginFrame(clearColor);
    }
}

void CaptureOnlyRenderer::drawTriangles(const engine::Texture* texture,
                                        const engine::Vertex* vertices, int vertexCount,
                                        const int* indices, int indexCount) {
    if (drawing_) {
        real_.drawTriangles(texture, vertices, vertexCount, indices, indexCount);
    }
}

void CaptureOnlyRenderer::setClip(const engine::Rect* pixelRect) {
    if (drawing_) {
        real_.setClip(pixelRect);
    }
}

void CaptureOnlyRenderer::endFrame() {
    if (drawing_) {
        real_.endFrame();
        ++framesDrawn_;
    }
    // Draw and clip calls made between frames are dropped.
    drawing_ = false;
}

void CaptureOnlyRenderer::captureNextFrame(const std::string& path,
                                           std::function<void(bool, const std::string&)> done) {
    // Counted before the request is passed on, so the next beginFrame draws.
    ++capturesPending_;
    real_.captureNextFrame(path,
                           [this, done = std::move(done)](bool written, const std::string& file) {
                               // Runs for failed captures too, or every later frame would be
                               // drawn. It uses this object, which must outlive pending captures.
                               --capturesPending_;
                               if (done) {
                                   done(written, file);
                               }
                           });
}
