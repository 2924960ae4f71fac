#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/base/StartTrace.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, texCoord) == offsetof(SDL_Vertex, tex_coord));

namespace {

// The pictures kept to be shown again: a few, of small areas (a flicker's, not a dragged shape's).
constexpr std::size_t kKeptPictures = 4;
constexpr float kKeptPictureMostPixels = 64 * 64;

// SDL frees every texture when its renderer goes, so a texture only frees its own while the
// renderer that made it is alive.
class SdlTexture : public Texture {
  public:
    SdlTexture(int width, int height, SDL_Texture* texture, bool opaque,
               std::shared_ptr<bool> alive)
        : Texture(width, height, texture), opaque_(opaque), alive_(std::move(alive)) {}
    ~SdlTexture() override {
        if (*alive_ && handle()) {
            SDL_DestroyTexture(static_cast<SDL_Texture*>(handle()));
        }
    }

    // The new texture replaces the one held, which is destroyed; blending follows the new pixels.
    void replaceWith(SDL_Texture* texture, int width, int height, bool opaque) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(handle()));
        replaced(width, height, texture);
        opaque_ = opaque;
        blending_ = true;
        setBlending(!opaque);
    }

    bool opaque() const { return opaque_; }
    bool madeWith(const std::shared_ptr<bool>& alive) const { return alive_ == alive; }
    void markTranslucent() {
        opaque_ = false;
        setBlending(true);
    }
    // Blending costs a read of every covered pixel; an opaque picture drawn fully opaque needs
    // none. Switched only when it changes.
    void blendFor(const Vertex* vertices, int count) {
        setBlending(!opaque_ || std::any_of(vertices, vertices + count,
                                            [](const Vertex& v) { return v.color.a != 255; }));
    }
    void setBlending(bool blend) {
        if (blend != blending_) {
            blending_ = blend;
            SDL_SetTextureBlendMode(static_cast<SDL_Texture*>(handle()),
                                    blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        }
    }

  private:
    bool opaque_;
    bool blending_ = true;
    std::shared_ptr<bool> alive_;
};

// The texture as one of this renderer's own, with pixels; nullptr for anything else (a texture
// of a renderer that is gone, even if this one was made at its address, or of another kind).
SdlTexture* ownTexture(const Texture* texture, const std::shared_ptr<bool>& alive) {
    auto* own = dynamic_cast<SdlTexture*>(const_cast<Texture*>(texture));
    return own && own->handle() && own->madeWith(alive) ? own : nullptr;
}

bool isOpaque(const std::uint8_t* p, std::size_t pixels) {
    for (std::size_t i = 3; i < pixels * 4; i += 4) {
        if (p[i] != 255) {
            return false;
        }
    }
    return true;
}

bool isOpaque(const Image& image) {
    return isOpaque(image.data(), static_cast<std::size_t>(image.width()) * image.height());
}

SDL_Renderer* sdl(void* renderer) {
    return static_cast<SDL_Renderer*>(renderer);
}

// Where the frame just presented stays in the buffer drawn next and a clip changes no pixel
// inside it: Mesa's software rasterisers, which present by copying their back buffer to the
// window. Other GL drivers may hand out another buffer after a present, and SDL's software
// renderer rasterises a triangle differently under a clip.
bool keepsPresentedFrame(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) {
        return false;
    }
    const std::string name = info.name;
    if (name != "opengl" || !SDL_GL_GetCurrentContext()) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* rasteriser = getString ? getString(GL_RENDERER) : nullptr;
    const std::string driver = rasteriser ? reinterpret_cast<const char*>(rasteriser) : "";
    return driver.find("llvmpipe") != std::string::npos ||
           driver.find("softpipe") != std::string::npos;
}

// A static texture holding `image`; nullptr for an empty image or when SDL cannot make it.
SDL_Texture* uploaded(SDL_Renderer* renderer, const Image& image) {
    if (image.empty()) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(
        renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width(), image.height());
    if (texture) {
        SDL_UpdateTexture(texture, nullptr, image.data(), image.width() * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

}  // namespace

SdlRenderer::SdlRenderer(void* sdlRenderer)
    : renderer_(sdlRenderer),
      alive_(std::make_shared<bool>(true)),
      keepsPresentedFrame_(keepsPresentedFrame(sdl(sdlRenderer))),
      partialPresent_(sdlRenderer) {
    SDL_SetRenderDrawBlendMode(sdl(renderer_), SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    if (Renderer::current() == this) {
        Renderer::setCurrent(nullptr);
    }
    for (const KeptPicture& kept : kept_) {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(kept.texture));
    }
    *alive_ = false;
}

RefPtr<Texture> SdlRenderer::createTexture(const Image& image) {
    RefPtr<Texture> made(new SdlTexture(image.width(), image.height(),
                                        uploaded(sdl(renderer_), image), isOpaque(image), alive_));
    made->release();
    return made;
}

// Opaque until a band of translucent pixels arrives (updateTexture).
RefPtr<Texture> SdlRenderer::createTextureToFill(int width, int height) {
    SDL_Texture* texture = nullptr;
    if (width > 0 && height > 0) {
        texture = SDL_CreateTexture(sdl(renderer_), SDL_PIXELFORMAT_RGBA32,
                                    SDL_TEXTUREACCESS_STATIC, width, height);
    }
    if (!texture) {
        return {};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    RefPtr<Texture> made(new SdlTexture(width, height, texture, true, alive_));
    made->release();
    return made;
}

bool SdlRenderer::replaceTexture(Texture& texture, const Image& image) {
    SdlTexture* own = ownTexture(&texture, alive_);
    SDL_Texture* made = own ? uploaded(sdl(renderer_), image) : nullptr;
    if (!made) {
        return false;
    }
    own->replaceWith(made, image.width(), image.height(), isOpaque(image));
    return true;
}

bool SdlRenderer::updateTexture(Texture& texture, int x, int y, const Image& image) {
    const int width = image.width();
    const int rows = image.height();
    const std::uint8_t* pixels = image.data();
    SdlTexture* own = ownTexture(&texture, alive_);
    if (!own || width <= 0 || rows <= 0 || x < 0 || y < 0 || x + width > texture.width() ||
        y + rows > texture.height()) {
        return false;
    }
    if (!isOpaque(pixels, static_cast<std::size_t>(width) * rows)) {
        own->markTranslucent();
    }
    SDL_Rect area{x, y, width, rows};
    if (SDL_UpdateTexture(static_cast<SDL_Texture*>(own->handle()), &area, pixels, width * 4) !=
        0) {
        return false;
    }
    own->pixelsChanged(Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                            static_cast<float>(rows)));
    return true;
}

Size SdlRenderer::outputSize() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(sdl(renderer_), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlRenderer::beginFrame(Color clearColor) {
    behindWindow_.clear();
    drawCalls_ = 0;
    partialArea_.reset();
    frameAreas_.clear();
    SDL_RenderSetClipRect(sdl(renderer_), nullptr);
    SDL_SetRenderDrawColor(sdl(renderer_), clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(sdl(renderer_));
}

bool SdlRenderer::beginPartialFrame(Color clearColor, const Rect& area) {
    if (!beginFrameOver(area)) {
        return false;
    }
    // A clear ignores the clip: the area is filled with the clear colour, replacing what is there.
    SDL_Rect pixels{static_cast<int>(area.origin.x), static_cast<int>(area.origin.y),
                    static_cast<int>(area.size.width), static_cast<int>(area.size.height)};
    SDL_SetRenderDrawBlendMode(sdl(renderer_), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl(renderer_), clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderFillRect(sdl(renderer_), &pixels);
    SDL_SetRenderDrawBlendMode(sdl(renderer_), SDL_BLENDMODE_BLEND);
    return true;
}

bool SdlRenderer::beginFrameOver(const Rect& area) {
    if (!keepsPresentedFrame_ || presentedSize_ != outputSize()) {
        return false;
    }
    if (!partialArea_) {
        drawCalls_ = 0;
        catchUpWithWindow();
    }
    partialArea_ = area;
    frameAreas_.push_back(area);
    setClip(nullptr);
    return true;
}

bool SdlRenderer::keepsPicturesOf(const Rect& area) const {
    return presentsPartially() && partialPresent_.putsPixels() &&
           area.size.width * area.size.height <= kKeptPictureMostPixels;
}

bool SdlRenderer::presentKept(Color clearColor, const Rect& area,
                              const std::vector<std::uint8_t>& picture) {
    toKeep_.reset();
    if (!keepsPicturesOf(area) || !captures_.empty() || presentedSize_ != outputSize()) {
        return false;
    }
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        KeptPicture& kept = kept_[i];
        if (kept.area != area || kept.clearColor != clearColor || kept.picture != picture) {
            continue;
        }
        if (!partialPresent_.putPixels(static_cast<int>(area.origin.x),
                                       static_cast<int>(area.origin.y),
                                       static_cast<int>(area.size.width),
                                       static_cast<int>(area.size.height), kept.pixels.data())) {
            return false;
        }
        kept.lastShown = ++shownPictures_;
        behindWindow_.erase(std::remove(behindWindow_.begin(), behindWindow_.end(), i),
                            behindWindow_.end());
        behindWindow_.push_back(i);
        return true;
    }
    toKeep_ = KeptPicture{area, clearColor, picture, {}, nullptr, 0};
    return false;
}

// The kept pictures shown since the last frame drawn, drawn into the buffer in the order shown,
// so that it holds what the window shows before a frame draws over it again. SDL and the
// rasteriser draw them with the frame that follows, not now.
void SdlRenderer::catchUpWithWindow() {
    for (std::size_t index : behindWindow_) {
        const KeptPicture& kept = kept_[index];
        const SDL_Rect to{
            static_cast<int>(kept.area.origin.x), static_cast<int>(kept.area.origin.y),
            static_cast<int>(kept.area.size.width), static_cast<int>(kept.area.size.height)};
        SDL_RenderSetClipRect(sdl(renderer_), nullptr);
        SDL_RenderCopy(sdl(renderer_), static_cast<SDL_Texture*>(kept.texture), nullptr, &to);
    }
    behindWindow_.clear();
}

// The area of the frame just drawn, read back as the window will show it, replacing the picture
// shown longest ago when enough are kept.
void SdlRenderer::keep(KeptPicture picture) {
    const int width = static_cast<int>(picture.area.size.width);
    const int height = static_cast<int>(picture.area.size.height);
    const SDL_Rect from{static_cast<int>(picture.area.origin.x),
                        static_cast<int>(picture.area.origin.y), width, height};
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    if (SDL_RenderReadPixels(sdl(renderer_), &from, SDL_PIXELFORMAT_ARGB8888, picture.pixels.data(),
                             width * 4) != 0) {
        return;
    }
    SDL_Texture* texture = SDL_CreateTexture(sdl(renderer_), SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        return;
    }
    SDL_UpdateTexture(texture, nullptr, picture.pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    picture.texture = texture;
    picture.lastShown = ++shownPictures_;
    if (kept_.size() < kKeptPictures) {
        kept_.push_back(std::move(picture));
        return;
    }
    auto oldest = std::min_element(
        kept_.begin(), kept_.end(),
        [](const KeptPicture& a, const KeptPicture& b) { return a.lastShown < b.lastShown; });
    SDL_DestroyTexture(static_cast<SDL_Texture*>(oldest->texture));
    *oldest = std::move(picture);
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        // A texture without pixels, or not this renderer's, draws nothing rather than a block.
        SdlTexture* own = ownTexture(texture, alive_);
        if (!own) {
            return;
        }
        own->blendFor(vertices, vertexCount);
        sdlTexture = static_cast<SDL_Texture*>(own->handle());
    }
    SDL_RenderGeometry(sdl(renderer_), sdlTexture, reinterpret_cast<const SDL_Vertex*>(vertices),
                       vertexCount, indices, indexCount);
    ++drawCalls_;
}

void SdlRenderer::setClip(const Rect* pixelRect) {
    // A partial frame draws nowhere but in its area.
    std::optional<Rect> kept;
    if (pixelRect) {
        kept = partialArea_ ? pixelRect->intersection(*partialArea_) : *pixelRect;
    } else if (partialArea_) {
        kept = partialArea_;
    }
    if (!kept) {
        SDL_RenderSetClipRect(sdl(renderer_), nullptr);
        return;
    }
    pixelRect = &*kept;
    int x0 = static_cast<int>(std::floor(pixelRect->origin.x));
    int y0 = static_cast<int>(std::floor(pixelRect->origin.y));
    int x1 = static_cast<int>(std::ceil(pixelRect->origin.x + pixelRect->size.width));
    int y1 = static_cast<int>(std::ceil(pixelRect->origin.y + pixelRect->size.height));
    SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(sdl(renderer_), &clip);
}

Image SdlRenderer::readPixels() const {
    Size size = outputSize();
    Image image(static_cast<int>(size.width), static_cast<int>(size.height));
    if (image.empty() || SDL_RenderReadPixels(sdl(renderer_), nullptr, SDL_PIXELFORMAT_RGBA32,
                                              image.data(), image.width() * 4) != 0) {
        return {};
    }
    return image;
}

void SdlRenderer::endFrame() {
    lastFrameDrawCalls_ = drawCalls_;
    if (!captures_.empty()) {
        std::vector<PendingCapture> finished;
        finished.swap(captures_);
        Image frame = readPixels();
        for (PendingCapture& capture : finished) {
            capture.done(frame.savePng(capture.path), capture.path);
        }
    }
    const bool partial = partialArea_.has_value();
    partialArea_.reset();
    if (toKeep_ && partial && frameAreas_.size() == 1 && frameAreas_.front() == toKeep_->area) {
        keep(std::move(*toKeep_));
    }
    toKeep_.reset();
    StartTrace::mark("frame drawn");
    if (!partial || !partialPresent_.present(frameAreas_)) {
        SDL_RenderPresent(sdl(renderer_));
    }
    frameAreas_.clear();
    presentedSize_ = outputSize();
    StartTrace::finish(StartTrace::presented() ? "renderer's first present" : "first present");
}

void SdlRenderer::captureNextFrame(const std::string& path,
                                   std::function<void(bool, const std::string&)> done) {
    captures_.push_back({path, std::move(done)});
}

void SdlRenderer::copyTexture(const Texture* texture, const Rect& source, const Rect& destination,
                              double degrees, Color color) {
    SdlTexture* own = ownTexture(texture, alive_);
    if (!own) {
        return;
    }
    own->setBlending(true);
    auto* sdlTexture = static_cast<SDL_Texture*>(own->handle());
    SDL_SetTextureColorMod(sdlTexture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(sdlTexture, color.a);
    SDL_Rect from{static_cast<int>(source.origin.x), static_cast<int>(source.origin.y),
                  static_cast<int>(source.size.width), static_cast<int>(source.size.height)};
    SDL_FRect to{destination.origin.x, destination.origin.y, destination.size.width,
                 destination.size.height};
    SDL_RenderCopyExF(sdl(renderer_), sdlTexture, &from, &to, degrees, nullptr, SDL_FLIP_NONE);
    ++drawCalls_;
}

}  // namespace engine
