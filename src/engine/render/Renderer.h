#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Vertex.h"

namespace engine {

class Image;
class Texture;

// Draws batches of textured triangles into a frame. Implementations: the SDL renderer (window or
// offscreen, one code path) and the null renderer (keeps no pixels; textures carry only sizes).
class Renderer {
  public:
    virtual ~Renderer() = default;

    // The renderer that caches and text make their textures with; set by whoever opens the
    // window or the headless output, and cleared by a renderer that is destroyed while current.
    // Changing it empties the texture, sprite-frame and text caches, whose textures belong to
    // the renderer that made them.
    static Renderer* current();
    static void setCurrent(Renderer* renderer);
    // Counts the changes of the current renderer, so that a cache of textures can tell that its
    // textures belong to an earlier one even when a new renderer sits at the old one's address.
    static unsigned generation();

    virtual RefPtr<Texture> createTexture(const Image& image) = 0;
    // A texture of `width` x `height` whose pixels are given afterwards through updateTexture,
    // a band of rows at a time; it must not be drawn before all of them are. Nothing when this
    // renderer cannot change a texture in place (the default); the caller then makes the texture
    // from the whole picture.
    virtual RefPtr<Texture> createTextureToFill(int width, int height);
    // Replaces the pixels of `texture` from (x, y) (texture pixels, origin top-left) on with
    // `image`, which must fit. False when this renderer cannot change a texture in place; the
    // caller then makes a texture of its own instead.
    virtual bool updateTexture(Texture& texture, int x, int y, const Image& image);
    // Gives `texture` the pixels of `image`, whose size may differ from the texture's, keeping
    // its content size, so that what shows it shows the new pixels. False when this renderer
    // cannot (the default); the texture is then left as it was.
    virtual bool replaceTexture(Texture& texture, const Image& image);

    // Output size in pixels.
    virtual Size outputSize() const = 0;
    virtual void beginFrame(Color clearColor) = 0;
    // Starts a frame that draws again only `area` (window pixels, whole ones) over the last
    // frame, which this renderer keeps: the area is cleared and everything drawn is clipped to
    // it. False when the renderer keeps no last frame (the default); the caller then draws a
    // whole frame from beginFrame. Called again before endFrame, the same frame goes on in
    // another area, cleared and clipped in the same way.
    virtual bool beginPartialFrame(Color clearColor, const Rect& area);
    // Whether this renderer keeps pictures of an area that size to show them again
    // (presentKept); none does by default.
    virtual bool keepsPicturesOf(const Rect& area) const;
    // Shows `area` (window pixels, whole ones) as an earlier frame left it, without drawing,
    // where that frame drew there what `picture` describes (RenderQueue::describeArea) over
    // `clearColor` and the renderer kept what it showed. True when it did: the frame is over,
    // and the buffer drawn next holds the picture as if it had been drawn. False otherwise (the
    // default): the caller draws the frame, and a renderer that keeps pictures keeps this one
    // if the frame draws again only that area.
    virtual bool presentKept(Color clearColor, const Rect& area,
                             const std::vector<std::uint8_t>& picture);
    // Starts a frame that draws in `area` over the last frame as it is, without clearing it: for
    // a frame that only adds to the last one. False, as beginPartialFrame, when the renderer
    // keeps no last frame (the default). Called again before endFrame, the same frame goes on in
    // another area.
    virtual bool beginFrameOver(const Rect& area);
    // `vertices` in window pixels; `texture` null draws untextured (solid) triangles.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    // Pixel rectangle (origin top-left); an empty `clip` argument set means no clipping.
    virtual void setClip(const Rect* pixelRect) = 0;
    virtual void endFrame() = 0;

    // Asks for the next finished frame to be written to `path` as PNG; `done(success, path)` is
    // called once, on the main thread, when it has been written or has failed.
    virtual void captureNextFrame(const std::string& path,
                                  std::function<void(bool, const std::string&)> done) = 0;
};

}  // namespace engine
