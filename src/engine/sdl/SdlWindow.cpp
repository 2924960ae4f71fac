#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdio>

#include "engine/base/StartTrace.h"
#include "engine/sdl/SdlEarlyFrame.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {

namespace {

SDL_Window* window(void* handle) {
    return static_cast<SDL_Window*>(handle);
}

SDL_Renderer* createRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        std::fprintf(stderr, "warning: no accelerated renderer (%s), drawing in software\n",
                     SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

// One load of its own keeps the GL library from being unloaded with the last window, which would
// throw away the driver's state (and leave its memory unaccounted for). Answers whether there is
// one.
bool keepGlLibraryLoaded() {
    static bool tried = false;
    static bool loaded = false;
    if (tried) {
        return loaded;
    }
    tried = true;
    loaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!loaded) {
        SDL_ClearError();
    }
    StartTrace::mark("GL library loaded");
    return loaded;
}

// A window made for GL from the start: SDL's accelerated renderer would otherwise make the X
// window again, as one for GL, before its first frame. Without GL, a plain one.
SDL_Window* createWindow(const std::string& title, int width, int height, Uint32 flags, bool gl) {
    if (gl) {
        if (SDL_Window* window =
                SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 width, height, flags | SDL_WINDOW_OPENGL)) {
            return window;
        }
        SDL_ClearError();
    }
    return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                            height, flags);
}

// The early frame, if the program has one for this window and it can be shown.
void showEarlyFrame(SDL_Window* window, const SdlWindow::EarlyFrame& earlyFrame) {
    if (!earlyFrame) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    std::optional<Image> frame =
        earlyFrame(Size(static_cast<float>(width), static_cast<float>(height)));
    if (!frame) {
        return;
    }
    StartTrace::mark("early frame drawn");
    StartTrace::mark(SdlEarlyFrame::show(window, *frame) ? "first present"
                                                         : "early frame not shown");
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           Mode mode, const EarlyFrame& earlyFrame) {
    if (mode == Mode::Offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Video stays up once started (the program may have started it to look at the display):
    // windows may come and go, the display connection and the GL driver are set up once per
    // process.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "warning: video cannot start: %s\n", SDL_GetError());
        return nullptr;
    }
    StartTrace::mark("video started");
    const bool gl = keepGlLibraryLoaded();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (mode == Mode::Offscreen) {
        flags = SDL_WINDOW_HIDDEN;
    }
    SDL_Window* created = createWindow(title, width, height, flags, gl && mode == Mode::Window);
    if (!created) {
        std::fprintf(stderr, "warning: no window: %s\n", SDL_GetError());
        return nullptr;
    }
    StartTrace::mark("window created");
    if (mode == Mode::Window) {
        showEarlyFrame(created, earlyFrame);
    }
    SDL_Renderer* renderer = createRenderer(created);
    if (!renderer) {
        std::fprintf(stderr, "warning: no renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(created);
        return nullptr;
    }
    StartTrace::mark("renderer and GL context");
    return std::unique_ptr<SdlWindow>(
        new SdlWindow(created, std::make_unique<SdlRenderer>(renderer), mode));
}

SdlWindow::SdlWindow(void* window, std::unique_ptr<SdlRenderer> renderer, Mode mode)
    : window_(window), renderer_(std::move(renderer)), mode_(mode) {}

SdlWindow::~SdlWindow() {
    void* sdlRenderer = renderer_->sdlRenderer();
    renderer_.reset();
    SDL_DestroyRenderer(static_cast<SDL_Renderer*>(sdlRenderer));
    SDL_DestroyWindow(window(window_));
}

Size SdlWindow::pixelSize() const {
    return renderer_->outputSize();
}

float SdlWindow::pixelRatio() const {
    int points = 0;
    int unused = 0;
    SDL_GetWindowSize(window(window_), &points, &unused);
    return points > 0 ? pixelSize().width / static_cast<float>(points) : 1.0f;
}

bool SdlWindow::accelerated() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(static_cast<SDL_Renderer*>(renderer_->sdlRenderer()), &info);
    return (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

std::string SdlWindow::rendererName() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(static_cast<SDL_Renderer*>(renderer_->sdlRenderer()), &info);
    return info.name ? info.name : "";
}

}  // namespace engine
