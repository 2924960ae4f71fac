#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

// A renderer that keeps no pixels: textures carry only their sizes and drawing only counts.
// Used by headless runs that need no pictures, and by the CPU-cost benchmark.
//
// Capture: there is no frame to read back, so a requested capture fails: at the end of the
// next frame `done(false, path)` is called and no file is written.
class NullRenderer : public Renderer {
  public:
    explicit NullRenderer(Size outputSize = Size(750, 1334));
    ~NullRenderer() override;

    RefPtr<Texture> createTexture(const Image& image) override;
    // Nothing to change, so it always succeeds.
    bool updateTexture(Texture& texture, int x, int y, const Image& image) override;
    // Takes the new size.
    bool replaceTexture(Texture& texture, const Image& image) override;
    // A texture of the given size without pixels.
    RefPtr<Texture> createSizedTexture(int width, int height);
    RefPtr<Texture> createTextureToFill(int width, int height) override {
        return createSizedTexture(width, height);
    }
    Size outputSize() const override { return size_; }

    void beginFrame(Color clearColor) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void setClip(const Rect* pixelRect) override;
    void endFrame() override;
    void captureNextFrame(const std::string& path,
                          std::function<void(bool, const std::string&)> done) override;

    int framesDrawn() const { return frames_; }
    int drawCallsLastFrame() const { return lastFrameDrawCalls_; }

  private:
    struct PendingCapture {
        std::string path;
        std::function<void(bool, const std::string&)> done;
    };

    Size size_;
    int frames_ = 0;
    int drawCalls_ = 0;
    int lastFrameDrawCalls_ = 0;
    std::vector<PendingCapture> captures_;
};

}  // namespace engine
