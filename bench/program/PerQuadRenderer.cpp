/*
 * Splits each batch of triangles into draw calls of at most one quad and passes them to another
 * renderer in their order. Everything else is forwarded as it came, so textures belong to the
 * target and can be used with either renderer.
 */
#include "PerQuadRenderer.h"

#include <algorithm>
#include <array>

engine::RefPtr<engine::Texture> PerQuadRenderer::createTexture(const engine::Image& image) {
    return target_.createTexture(image);
}

bool PerQuadRenderer::updateTexture(engine::Texture& texture, int x, int y,
                                    const engine::Image& image) {
    return target_.updateTexture(texture, x, y, image);
}

bool PerQuadRenderer::replaceTexture(engine::Texture& texture, const engine::Image& image) {
    return target_.replaceTexture(texture, image);
}

engine::Size PerQuadRenderer::outputSize() const {
    return target_.outputSize();
}

void PerQuadRenderer::beginFrame(engine::Color clearColor) {
    target_.beginFrame(clearColor);
}

// A quad is two triangles, six indices; its corners are copied out so each call stands alone.
void PerQuadRenderer::drawTriangles(const engine::Texture* texture, const engine::Vertex* vertices,
                                    int vertexCount, const int* indices, int indexCount) {
    constexpr int kQuadIndices = 6;
    std::array<engine::Vertex, kQuadIndices> corners{};
    std::array<int, kQuadIndices> local{};
    // A batch of 24 indices becomes 4 calls. If the count isn't a multiple of six, the last call
    // is shorter: 9 indices give calls of 6 and 3.
    for (int first = 0; first < indexCount; first += kQuadIndices) {
        const int count = std::min(kQuadIndices, indexCount - first);
        for (int i = 0; i < count; ++i) {
            const int index = indices[first + i];
            // An index outside the vertices ends the whole batch: quads before it are already
            // drawn, its own and the later ones are not.
            if (index < 0 || index >= vertexCount) {
                return;
            }
            // Corners are stored in index order, shared ones twice, so indices 4, 5, 6, 6, 7, 4
            // become 0 to 5.
            corners[static_cast<std::size_t>(i)] = vertices[index];
            local[static_cast<std::size_t>(i)] = i;
        }
        target_.drawTriangles(texture, corners.data(), count, local.data(), count);
    }
}

void PerQuadRenderer::setClip(const engine::Rect* pixelRect) {
    target_.setClip(pixelRect);
}

void PerQuadRenderer::endFrame() {
    target_.endFrame();
}

void PerQuadRenderer::captureNextFrame(const std::string& path,
                                       std::function<void(bool, const std::string&)> done) {
    target_.captureNextFrame(path, std::move(done));
}
