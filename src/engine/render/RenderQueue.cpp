#include "engine/render/RenderQueue.h"

#include "engine/render/Renderer.h"
#include "engine/render/View.h"

namespace engine {

RenderQueue::RenderQueue(Renderer& renderer, const View& view) : renderer_(renderer), view_(view) {}

void RenderQueue::beginFrame() {
    vertices_.clear();
    indices_.clear();
    if (!clips_.empty()) {
        clips_.clear();
        renderer_.setClip(nullptr);
    }
    batchTexture_ = nullptr;
    drawCalls_ = 0;
    quads_ = 0;
}

void RenderQueue::addQuad(const Texture* texture, const Vertex (&corners)[4]) {
    // Inside an empty clip nothing can show.
    if (!clips_.empty() && (clips_.back().size.width <= 0 || clips_.back().size.height <= 0)) {
        return;
    }
    if (texture != batchTexture_ && !vertices_.empty()) {
        flushBatch();
    }
    batchTexture_ = texture;
    int first = static_cast<int>(vertices_.size());
    for (const Vertex& corner : corners) {
        Vertex mapped = corner;
        mapped.position = view_.sceneToWindow(corner.position);
        vertices_.push_back(mapped);
    }
    // Corners are bottom-left, bottom-right, top-left, top-right.
    for (int index : {0, 1, 2, 1, 3, 2}) {
        indices_.push_back(first + index);
    }
    ++quads_;
}

void RenderQueue::pushClip(const Rect& sceneRect) {
    flushBatch();
    Rect clip = clips_.empty() ? sceneRect : clips_.back().intersection(sceneRect);
    clips_.push_back(clip);
    applyClip();
}

void RenderQueue::popClip() {
    if (clips_.empty()) {
        return;
    }
    flushBatch();
    clips_.pop_back();
    applyClip();
}

void RenderQueue::applyClip() {
    if (clips_.empty()) {
        renderer_.setClip(nullptr);
        return;
    }
    Rect pixels = view_.sceneToWindow(clips_.back());
    renderer_.setClip(&pixels);
}

void RenderQueue::flush() {
    flushBatch();
}

void RenderQueue::flushBatch() {
    if (vertices_.empty()) {
        return;
    }
    renderer_.drawTriangles(batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                            indices_.data(), static_cast<int>(indices_.size()));
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
