#include "main/DesktopRun.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/GameApp.h"
#include "app/Utils.h"
#include "engine/audio/SilentAudio.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostCalls.h"
#include "engine/render/NullRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlEventPump.h"
#include "engine/sdl/SdlMixerAudio.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/AdsController.h"
#include "platform/desktop/DesktopAdOverlay.h"
#include "platform/desktop/DesktopAdService.h"
#include "platform/desktop/DesktopHost.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stopRequested = 0;
// volatile: an optimised build would otherwise drop the store, and the kept window would look lost.
engine::SdlWindow* volatile windowKeptUntilExit = nullptr;

void onStopSignal(int) {
    stopRequested = 1;
}

// A real display: SDL's video starts with a driver that shows windows (SDL falls back to its
// offscreen or dummy drivers when there is no display at all).
bool displayAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool shows = driver != "offscreen" && driver != "dummy" && driver != "evdev";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shows;
}

// The design screen scaled down to fit the usable part of the main display, unless the frame
// size was given.
engine::Size windowSizeFor(const ProgramOptions& options) {
    if (options.frameSizeGiven || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return options.frameSize;
    }
    SDL_Rect usable{};
    engine::Size size = options.frameSize;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const float fit =
            std::min({1.0f, 0.95f * usable.w / size.width, 0.95f * usable.h / size.height});
        size = {std::floor(size.width * fit), std::floor(size.height * fit)};
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return size;
}

// The frame loop and what it needs to end: the asked game time and the last frame's capture.
class FrameLoop {
  public:
    FrameLoop(const ProgramOptions& options, engine::SdlWindow* window)
        : options_(options), window_(window) {}

    // False when the screenshot was asked for and could not be written.
    bool run() {
        auto& runtime = engine::Runtime::shared();
        runtime.setKeyHandler([this](engine::Key key) {
            if (key == engine::Key::Escape) {
                quit_ = true;
            }
        });
        std::unique_ptr<engine::SdlEventPump> pump;
        if (window_ && !options_.headless) {
            pump = std::make_unique<engine::SdlEventPump>(*window_, runtime.view(), runtime);
        }
        const bool virtualClock = options_.headless && options_.seconds;
        auto last = Clock::now();
        while (!finished()) {
            if (pump) {
                pump->pump();
            }
            double dt = engine::Runtime::kFixedStep;
            if (!virtualClock) {
                const auto now = Clock::now();
                dt = std::min(0.25, std::chrono::duration<double>(now - last).count());
                last = now;
            }
            if (isLastFrame(dt)) {
                requestScreenshot();
                lastFrame_ = true;
            }
            runtime.step(dt);
            if (!virtualClock) {
                paceToSixtyHertz(last);
            }
        }
        return options_.screenshot.empty() || screenshotWritten_;
    }

  private:
    bool finished() const {
        return quit_ || lastFrame_ || stopRequested || engine::Runtime::shared().quitWasRequested();
    }

    bool isLastFrame(double dt) const {
        if (!options_.seconds) {
            return false;
        }
        return engine::Runtime::shared().time() + dt >= *options_.seconds - 1e-9;
    }

    void requestScreenshot() {
        if (options_.screenshot.empty() || !engine::Runtime::shared().renderer()) {
            return;
        }
        engine::Runtime::shared().renderer()->captureNextFrame(
            options_.screenshot,
            [this](bool written, const std::string&) { screenshotWritten_ = written; });
    }

    static void paceToSixtyHertz(Clock::time_point frameStart) {
        const auto next =
            frameStart + std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(engine::Runtime::kFixedStep));
        std::this_thread::sleep_until(next);
    }

    const ProgramOptions& options_;
    engine::SdlWindow* window_;
    bool quit_ = false;
    bool lastFrame_ = false;
    bool screenshotWritten_ = false;
};

}  // namespace

int runDesktop(const ProgramOptions& options) {
    auto& files = engine::Files::shared();
    if (!options.dataDirectory.empty()) {
        files.setWritableDirectory(options.dataDirectory);
    }
    if (!options.assetDirectory.empty()) {
        files.setAssetRoot(options.assetDirectory);
    }
    if (options.seed) {
        Utils::seedRandom(*options.seed);
    }
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);

    if (!options.headless && !displayAvailable()) {
        std::fprintf(stderr,
                     "quorvel: no display available; run with --headless to play offscreen\n");
        return 2;
    }
    // Offscreen frames are drawn by SDL's software renderer: the same pixels on every machine,
    // and no graphics driver is loaded.
    if (options.headless) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    const auto mode =
        options.headless ? engine::SdlWindow::Mode::Offscreen : engine::SdlWindow::Mode::Window;
    const engine::Size size = options.headless ? options.frameSize : windowSizeFor(options);
    auto window = engine::SdlWindow::open("Quorvel", static_cast<int>(size.width),
                                          static_cast<int>(size.height), mode);
    if (!window && !options.headless) {
        std::fprintf(stderr,
                     "quorvel: no display available; run with --headless to play offscreen\n");
        return 2;
    }

    auto& runtime = engine::Runtime::shared();
    engine::NullRenderer nullRenderer;
    engine::Renderer* renderer = window ? static_cast<engine::Renderer*>(&window->renderer())
                                        : static_cast<engine::Renderer*>(&nullRenderer);
    engine::Renderer::setCurrent(renderer);
    runtime.setRenderer(renderer);
    runtime.view().setFrameSize(window ? window->pixelSize() : size);

    engine::SilentAudio silent;
    engine::SdlMixerAudio mixer;
    runtime.setAudio(!options.headless && mixer.open() ? static_cast<engine::AudioEngine*>(&mixer)
                                                       : &silent);

    std::shared_ptr<DesktopAdService> ads;
    engine::RefPtr<DesktopAdOverlay> overlay = DesktopAdOverlay::create([&ads](float dt) {
        if (ads) {
            ads->advance(dt);
        }
    });
    ads = std::make_shared<DesktopAdService>(options.ads, *overlay);
    AdsController::getInstance()->setService(ads);

    DesktopHost::Config hostConfig;
    hostConfig.density = options.density;
    hostConfig.screenPixels = [&runtime] { return runtime.view().frameSize(); };
    hostConfig.writableDirectory = files.writableDirectory();
    hostConfig.showMakerInterstitial = [&overlay] { overlay->showMakerInterstitial(); };
    DesktopHost host(hostConfig);
    auto registry = std::make_shared<engine::HostCalls::Registry>();
    host.install(*registry);
    engine::HostCalls::setBackend(registry);
    if (!options.headless) {
        engine::Application::setUrlHandler(
            [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    }

    int status = 0;
    {
        GameApp app;
        if (app.launchFinished() && runtime.runningScene()) {
            runtime.runningScene()->addChild(overlay.get(), DesktopAdOverlay::kZOrder);
            FrameLoop loop(options, window.get());
            if (!loop.run()) {
                std::fprintf(stderr, "quorvel: could not write the screenshot %s\n",
                             options.screenshot.c_str());
                status = 1;
            }
        } else {
            status = 1;
        }
    }

    // Everything that refers to the window, the host or the overlay goes before they do.
    engine::Application::setUrlHandler(nullptr);
    engine::HostCalls::setBackend(nullptr);
    AdsController::getInstance()->setService(nullptr);
    runtime.reset();
    overlay.reset();
    engine::Renderer::setCurrent(nullptr);
    // The window, and SDL's video with it, stay up until the process ends: the graphics stack
    // keeps allocations that tearing it down now would only hand back as lost memory.
    windowKeptUntilExit = window.release();
    return status;
}
