#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

// The renderer of headless runs: textures are made by the real (offscreen) renderer, but a
// frame is drawn only when a capture has been asked for. Nobody looks at the other frames, and
// drawing them in software costs most of a headless run's time. The real renderer is not owned.
// With `drawAllFrames(true)` every frame is drawn (the browser build draws its frames through it,
// and holds back only those of the steps it runs between two browser frames).
class CaptureOnlyRenderer : public engine::Renderer {
  public:
    explicit CaptureOnlyRenderer(engine::Renderer& real) : real_(real) {}

    engine::RefPtr<engine::Texture> createTexture(const engine::Image& image) override;
    bool updateTexture(engine::Texture& texture, int x, int y, const engine::Image& image) override;
    engine::RefPtr<engine::Texture> createTextureToFill(int width, int height) override {
        return real_.createTextureToFill(width, height);
    }
    bool replaceTexture(engine::Texture& texture, const engine::Image& image) override;
    engine::Size outputSize() const override { return real_.outputSize(); }

    void beginFrame(engine::Color clearColor) override;
    void drawTriangles(const engine::Texture* texture, const engine::Vertex* vertices,
                       int vertexCount, const int* indices, int indexCount) override;
    void setClip(const engine::Rect* pixelRect) override;
    void endFrame() override;
    void captureNextFrame(const std::string& path,
                          std::function<void(bool, const std::string&)> done) override;

    int framesDrawn() const { return framesDrawn_; }
    void drawAllFrames(bool on) { drawAll_ = on; }

  private:
    engine::Renderer& real_;
    int capturesPending_ = 0;
    bool drawing_ = false;
    bool drawAll_ = false;
    int framesDrawn_ = 0;
};
