#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

// The baseline the batched path is measured against: hands every quad of a batch to the target
// renderer as a call of its own, as a renderer would that draws one plain SDL call per sprite.
// Textures, clips, frames and captures go to the target unchanged. The target is not owned.
class PerQuadRenderer : public engine::Renderer {
  public:
    explicit PerQuadRenderer(engine::Renderer& target) : target_(target) {}

    engine::RefPtr<engine::Texture> createTexture(const engine::Image& image) override;
    bool updateTexture(engine::Texture& texture, int x, int y, const engine::Image& image) override;
    bool replaceTexture(engine::Texture& texture, const engine::Image& image) override;
    engine::Size outputSize() const override;
    void beginFrame(engine::Color clearColor) override;
    void drawTriangles(const engine::Texture* texture, const engine::Vertex* vertices,
                       int vertexCount, const int* indices, int indexCount) override;
    void setClip(const engine::Rect* pixelRect) override;
    void endFrame() override;
    void captureNextFrame(const std::string& path,
                          std::function<void(bool, const std::string&)> done) override;

  private:
    engine::Renderer& target_;
};
