#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlPartialPresent.h"

namespace engine {

// The Renderer on an SDL_Renderer: textured triangles through SDL_RenderGeometry, straight-alpha
// blending, linear filtering. Where the presented frame stays in the buffer drawn next (Mesa's
// software rasterisers), a frame may draw again only the area that
// changed (beginPartialFrame), and is presented by copying only that area to the window where
// the driver can (SdlPartialPresent); elsewhere every frame is drawn whole. There, too, the last
// few small areas drawn again are kept as the window showed them, with what was drawn in them:
// a frame that brings one back (a flicker between two states) puts the kept pixels into the
// window, and no GL drawing, flush or wait for the X server is done for it. Capture reads the
// finished frame back before it is presented and saves it as PNG. Owned by its SdlWindow; textures
// it made stay valid objects after it is gone (they then draw nothing).
class SdlRenderer : public Renderer {
  public:
    // `sdlRenderer` is an SDL_Renderer*, owned by the caller (the window).
    explicit SdlRenderer(void* sdlRenderer);
    ~SdlRenderer() override;

    RefPtr<Texture> createTexture(const Image& image) override;
    bool updateTexture(Texture& texture, int x, int y, const Image& image) override;
    RefPtr<Texture> createTextureToFill(int width, int height) override;
    bool replaceTexture(Texture& texture, const Image& image) override;
    Size outputSize() const override;
    void beginFrame(Color clearColor) override;
    bool beginPartialFrame(Color clearColor, const Rect& area) override;
    bool keepsPicturesOf(const Rect& area) const override;
    bool presentKept(Color clearColor, const Rect& area,
                     const std::vector<std::uint8_t>& picture) override;
    bool beginFrameOver(const Rect& area) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void setClip(const Rect* pixelRect) override;
    void endFrame() override;
    void captureNextFrame(const std::string& path,
                          std::function<void(bool, const std::string&)> done) override;

    // The pixels drawn so far in this frame (before endFrame presents them).
    Image readPixels() const;
    // One plain copy of a texture region (for the comparison benchmark): `source` in texture
    // pixels, `destination` in window pixels (both origin top-left), rotated about its centre.
    void copyTexture(const Texture* texture, const Rect& source, const Rect& destination,
                     double degrees, Color color);
    // Whether a partial frame is presented by copying only its area to the window.
    bool presentsPartially() const { return keepsPresentedFrame_ && partialPresent_.available(); }
    int drawCallsLastFrame() const { return lastFrameDrawCalls_; }
    void* sdlRenderer() const { return renderer_; }

  private:
    struct PendingCapture {
        std::string path;
        std::function<void(bool, const std::string&)> done;
    };

    // An area as a frame showed it: what was drawn there (see RenderQueue::describeArea) and
    // the pixels, in memory and in a texture to draw them back with.
    struct KeptPicture {
        Rect area;
        Color clearColor;
        std::vector<std::uint8_t> picture;
        std::vector<std::uint32_t> pixels;
        void* texture = nullptr;
        unsigned long lastShown = 0;
    };

    void keep(KeptPicture picture);
    void catchUpWithWindow();

    void* renderer_;
    std::shared_ptr<bool> alive_;
    bool keepsPresentedFrame_;
    SdlPartialPresent partialPresent_;
    // The output size of the last frame presented; none yet when empty.
    Size presentedSize_;
    std::optional<Rect> partialArea_;
    // Every area drawn again in this partial frame, to be presented.
    std::vector<Rect> frameAreas_;
    std::vector<PendingCapture> captures_;
    std::vector<KeptPicture> kept_;
    // The picture of the area this frame draws again, to keep once drawn; asked for by a frame
    // that found none kept.
    std::optional<KeptPicture> toKeep_;
    // The kept pictures shown since the last frame drawn, in order: the buffer drawn next
    // still holds that frame there, and gets them before anything else is drawn.
    std::vector<std::size_t> behindWindow_;
    unsigned long shownPictures_ = 0;
    int drawCalls_ = 0;
    int lastFrameDrawCalls_ = 0;
};

}  // namespace engine
