#include "main/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>

#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/platform/Application.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Sprite.h"
#include "engine/sdl/SdlEventPump.h"
#include "engine/sdl/SdlWindow.h"
#include "main/FrameTimes.h"
#include "main/MoveLog.h"
#include "main/SavedGameWatch.h"
#include "main/StatusFile.h"
#include "main/WindowFit.h"
#include "scenes/AutoPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stopRequested = 0;

// While nothing moves, the loop sleeps in the event queue until the first delay, schedule or
// service's timer ends, and at most this long, only to see a stop signal.
constexpr int kIdleWaitMilliseconds = 500;
// The longest step a busy frame is given: a stall (a debugger, a suspended machine) beyond it
// is not played out at once.
constexpr double kLongestStep = 0.25;
// In the background the loop wakes this often only to see a stop signal.
constexpr int kAwayWaitMilliseconds = 500;
const engine::Size kDesign(750, 1334);

double now() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// During a replay the window's own input must not mix with the recorded one: only quitting
// and resizing get through.
class ReplayFilter : public engine::InputSink {
  public:
    explicit ReplayFilter(engine::InputSink& target) : target_(target) {}
    void touchBegan(int, engine::Point) override {}
    void touchMoved(int, engine::Point) override {}
    void touchEnded(int, engine::Point) override {}
    void touchCancelled(int, engine::Point) override {}
    void wheel(engine::Point, float) override {}
    void keyPressed(engine::Key) override {}
    void windowResized(int width, int height) override { target_.windowResized(width, height); }
    void quitRequested() override { target_.quitRequested(); }

  private:
    engine::InputSink& target_;
};

// Exposed windows are drawn again; nothing else on screen changed.
int redrawOnExpose(void*, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED) {
        engine::Runtime::shared().setNeedsRedraw();
    }
    return 0;
}

}  // namespace

FrameLoop::FrameLoop(const ProgramOptions& options, const Parts& parts)
    : options_(options),
      parts_(parts),
      runtime_(engine::Runtime::shared()),
      frameTimes_(FrameTimes::fromEnvironment()) {
    if (parts_.window && !options_.headless) {
        engine::InputSink* sink = &runtime_;
        if (parts_.replayer) {
            replayFilter_ = std::make_unique<ReplayFilter>(runtime_);
            sink = replayFilter_.get();
        } else if (parts_.recorder) {
            sink = parts_.recorder;
        }
        pump_ = std::make_unique<engine::SdlEventPump>(*parts_.window, runtime_.view(), *sink);
        pump_->setBackgroundOnFocusLoss(parts_.backgroundOnFocusLoss);
        SDL_AddEventWatch(redrawOnExpose, nullptr);
    }
    // Frames are drawn only when they would differ; a screenshot asks for its own frame.
    runtime_.setDrawOnlyChanges(true);
    // Runs that must go the same frame by frame read every picture when first asked for: a
    // screen waiting for the decoder's worker would open at a frame that depends on the machine.
    if (virtualClock() || parts_.recorder || parts_.replayer) {
        engine::ImageDecoder::shared().setDecodingAhead(false);
    }
}

FrameLoop::~FrameLoop() {
    if (pump_) {
        SDL_DelEventWatch(redrawOnExpose, nullptr);
    }
}

void FrameLoop::requestStop() {
    stopRequested = 1;
}

bool FrameLoop::virtualClock() const {
    return options_.headless &&
           (options_.seconds || parts_.replayer || (parts_.bot && options_.games));
}

bool FrameLoop::fixedSteps() const {
    return virtualClock() || parts_.recorder || parts_.replayer || parts_.bot;
}

bool FrameLoop::mayIdle() const {
    return pump_ && !fixedSteps();
}

bool FrameLoop::run() {
    WindowFit fit;
    if (pump_) {
        fit.keepAspect(parts_.window->sdlWindow(), kDesign);
    }
    lastTime_ = now();
    while (!finished()) {
        if (pump_ && engine::Application::inBackground()) {
            waitInBackground();
            continue;
        }
        const unsigned long frame = runtime_.frameCount() + 1;
        if (parts_.replayer) {
            parts_.replayer->deliver(frame, runtime_, options_.headless);
        }
        const bool idle = mayIdle() && !runtime_.needsRedraw();
        pumpEvents(idle);
        if (pump_) {
            fit.keepAspect(parts_.window->sdlWindow(), kDesign);
        }
        if (parts_.bot) {
            parts_.bot->step();
        }
        const double frameStart = now();
        const double dt = frameTime(idle, idle && runtime_.needsRedraw());
        if (isLastFrame(dt)) {
            requestScreenshot();
            lastFrame_ = true;
        }
        if (parts_.beforeStep) {
            parts_.beforeStep(dt);
        }
        stepTimed(dt);
        afterStep();
        refreshStatus();
        if (!virtualClock() && !idle) {
            std::this_thread::sleep_until(
                Clock::time_point(std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(frameStart + engine::Runtime::kFixedStep))));
        }
    }
    if (parts_.recorder) {
        parts_.recorder->finish(runtime_.frameCount());
    }
    if (parts_.replayer) {
        parts_.replayer->finish(runtime_.frameCount());
    }
    captureEndingFrame();
    return options_.screenshot.empty() || screenshotWritten_;
}

void FrameLoop::pumpEvents(bool idle) {
    if (!pump_) {
        return;
    }
    if (idle) {
        SDL_WaitEventTimeout(nullptr, idleWaitMilliseconds());
    }
    pump_->pump();
}

// Away from the screen no frame is stepped, so none of the game's time (actions, schedules, the
// advertisements' clocks) passes; the time spent away is not given to the first step back.
void FrameLoop::waitInBackground() {
    refreshStatus();
    SDL_WaitEventTimeout(nullptr, kAwayWaitMilliseconds);
    pump_->pump();
    lastTime_ = now();
}

void FrameLoop::refreshStatus() {
    if (parts_.status) {
        parts_.status->refresh();
    }
}

// Whole milliseconds, rounded up, so that the delay has surely ended when the loop wakes.
int FrameLoop::idleWaitMilliseconds() const {
    double quiet = runtime_.quietSeconds();
    if (parts_.servicesQuietSeconds) {
        quiet = std::min(quiet, parts_.servicesQuietSeconds());
    }
    if (quiet >= kIdleWaitMilliseconds / 1000.0) {
        return kIdleWaitMilliseconds;
    }
    return std::max(1, static_cast<int>(std::ceil(quiet * 1000.0)));
}

// The step's length. After an idle wait that ran its course, the whole wait: the delay it
// waited for ends in this step, not a quarter of a second later. Woken from it by input, the
// waited time passes first, quietly, and the step is one ordinary frame, with which an
// animation the input starts begins. A stall beyond that is cut, as for any step.
double FrameLoop::frameTime(bool waited, bool woken) {
    const double time = now();
    const double elapsed = time - lastTime_;
    lastTime_ = time;
    if (fixedSteps()) {
        return engine::Runtime::kFixedStep;
    }
    if (woken) {
        runtime_.passQuietTime(elapsed - engine::Runtime::kFixedStep);
        return std::min(elapsed, engine::Runtime::kFixedStep);
    }
    if (waited) {
        return std::min(elapsed, kIdleWaitMilliseconds / 1000.0 + kLongestStep);
    }
    return std::min(kLongestStep, elapsed);
}

void FrameLoop::stepTimed(double dt) {
    if (!frameTimes_) {
        runtime_.step(dt);
        return;
    }
    const unsigned long drawn = runtime_.framesDrawn();
    const double begin = now();
    runtime_.step(dt);
    if (runtime_.framesDrawn() != drawn) {
        frameTimes_->add(runtime_.frameCount(), (now() - begin) * 1000.0);
    }
}

void FrameLoop::afterStep() {
    if (!parts_.watch || !parts_.watch->takeStored()) {
        return;
    }
    const SavedGameWatch::Values values = parts_.watch->values();
    if (parts_.moveLog) {
        parts_.moveLog->append(values);
    }
    const std::string fingerprint = SavedGameWatch::fingerprint(values);
    const unsigned long frame = runtime_.frameCount();
    if (parts_.recorder) {
        parts_.recorder->checkpoint(frame, fingerprint);
    }
    if (parts_.replayer) {
        parts_.replayer->checkpoint(frame, fingerprint);
    }
}

bool FrameLoop::finished() const {
    if (lastFrame_ || stopRequested || runtime_.quitWasRequested()) {
        return true;
    }
    if (parts_.replayer && parts_.replayer->isOver(runtime_.frameCount())) {
        return true;
    }
    if (parts_.bot && options_.games &&
        (parts_.bot->hasPlayed(*options_.games) || parts_.bot->isStalled())) {
        return true;
    }
    return false;
}

bool FrameLoop::isLastFrame(double dt) const {
    if (!options_.seconds) {
        return false;
    }
    return runtime_.time() + dt >= *options_.seconds - 1e-9;
}

// A run that ended on its own count (games played, a replay done) rather than on --seconds still
// leaves its screenshot: one more frame of no time is drawn to hold it.
void FrameLoop::captureEndingFrame() {
    if (lastFrame_ || options_.screenshot.empty()) {
        return;
    }
    requestScreenshot();
    runtime_.step(0.0);
}

void FrameLoop::requestScreenshot() {
    if (options_.screenshot.empty() || !runtime_.renderer()) {
        return;
    }
    runtime_.renderer()->captureNextFrame(
        options_.screenshot,
        [this](bool written, const std::string&) { screenshotWritten_ = written; });
    runtime_.setNeedsRedraw();
}
