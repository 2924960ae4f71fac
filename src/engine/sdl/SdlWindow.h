#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace engine {

class SdlRenderer;

// The program's SDL window and its renderer. Owns both; the renderer lives as long as the
// window. A real window is resizable and high-DPI aware; an offscreen one (headless) uses SDL's
// "offscreen" video driver, which needs no display.
//
// Rendering prefers the accelerated (OpenGL) renderer and falls back to SDL's software renderer
// when no GL context can be had; both go through the same SdlRenderer code.
class SdlWindow {
  public:
    enum class Mode { Window, Offscreen };
    // The window's first frame drawn on the processor, for the window's size in pixels; nothing
    // when there is none to show.
    using EarlyFrame = std::function<std::optional<Image>(Size pixels)>;

    // Nothing when SDL's video cannot start or no renderer can be made. A real window asks
    // `earlyFrame` for a frame once it exists and shows it (SdlEarlyFrame) while its renderer
    // is made.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height,
                                           Mode mode, const EarlyFrame& earlyFrame = {});
    ~SdlWindow();

    SdlRenderer& renderer() { return *renderer_; }
    // The drawable size in pixels (larger than the window size on high-DPI screens).
    Size pixelSize() const;
    // Pixels per window point, for turning mouse positions into pixels.
    float pixelRatio() const;
    bool accelerated() const;
    // SDL's name of the renderer in use ("opengl", "software", ...).
    std::string rendererName() const;
    Mode mode() const { return mode_; }

    void* sdlWindow() const { return window_; }

  private:
    SdlWindow(void* window, std::unique_ptr<SdlRenderer> renderer, Mode mode);

    void* window_;
    std::unique_ptr<SdlRenderer> renderer_;
    Mode mode_;
};

}  // namespace engine
