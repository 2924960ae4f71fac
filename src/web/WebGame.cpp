/*
 * Drives the game from the browser's frame callback. start() builds the window, renderer, audio,
 * services, app and input in that order, then registers frame(), which pumps input, runs the steps
 * and flushes the store when a step wrote to it. A pending flush holds back later frames, so
 * storage sets the pace of play. An idle game or a hidden page pauses the loop through
 * loopPaused_; SDL's event watch, or a timer in the idle case, starts it again.
 */
#include "web/WebGame.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/GameApp.h"
#include "engine/input/InputRecorder.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sdl/SdlEventPump.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/testing/Harness.h"
#include "main/MoveLog.h"
#include "platform/AdsController.h"
#include "platform/desktop/DesktopAdOverlay.h"
#include "platform/desktop/DesktopAdService.h"
#include "platform/desktop/DesktopHost.h"
#include "scenes/AutoPlayer.h"
#include "web/WebStorage.h"

// From library.js: calling it links in the helpers SDL's audio uses.
extern "C" void quorvel_sdl_helpers();

namespace {

// Set by the constructor and cleared by the destructor; callers of current() have to expect null
// outside that span.
WebGame* currentGame = nullptr;

// While nothing moves, the paused loop still wakes this often so that timers come due.
constexpr int kIdleWakeMilliseconds = 100;
// The frame costs kept for the page's figures.
constexpr std::size_t kFrameCostsKept = 600;
// Before the page has sized the canvas, half the design screen.
constexpr int kFirstWidth = 375;
constexpr int kFirstHeight = 667;

// Emscripten's clock counts milliseconds, while the runtime's steps are measured in seconds.
double nowSeconds() {
    return emscripten_get_now() / 1000.0;
}

void openInNewTab(const std::string& url) {
    // clang-format off
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    // clang-format on
}

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void tellPageFirstFrame() {
    // clang-format off
    EM_ASM({ if (typeof Module['onFirstFrame'] === 'function') Module['onFirstFrame'](); });
    // clang-format on
}

}  // namespace

WebGame::WebGame(const WebOptions& options) : options_(options) {
    currentGame = this;
}

// Everything that was handed `this` or a pointer to a member is unhooked here, while the members
// still exist. This also runs after a failed start(), when the event watch may not have been
// added; SDL then finds nothing to remove.
WebGame::~WebGame() {
    SDL_DelEventWatch(&WebGame::watchEvent, this);
    engine::Application::setUrlHandler(nullptr);
    engine::HostCalls::setBackend(nullptr);
    AdsController::getInstance()->setService(nullptr);
    engine::Runtime::shared().reset();
    currentGame = nullptr;
}

WebGame* WebGame::current() {
    return currentGame;
}

bool WebGame::start() {
    auto& runtime = engine::Runtime::shared();
    window_ = engine::SdlWindow::open("Quorvel", kFirstWidth, kFirstHeight,
                                      engine::SdlWindow::Mode::Window);
    if (!window_) {
        return false;
    }
    renderer_.emplace(window_->renderer());
    renderer_->drawAllFrames(true);
    engine::Renderer::setCurrent(&window_->renderer());
    runtime.setRenderer(&*renderer_);
    runtime.view().setFrameSize(window_->pixelSize());
    // The page's audio context starts suspended and is resumed at the first touch.
    quorvel_sdl_helpers();
    // When the mixer does not open, the game runs on the silent engine. Both are members, so the
    // pointer the runtime keeps outlives the launch.
    runtime.setAudio(mixer_.open() ? static_cast<engine::AudioEngine*>(&mixer_) : &silent_);
    // Installed before the app launches, so that the launch already finds its host and ad service.
    setUpServices();

    app_ = std::make_unique<GameApp>();
    // A launch without a running scene counts as a failure: the overlay is added to that scene and
    // the bot is built on it.
    if (!app_->launchFinished() || !runtime.runningScene()) {
        return false;
    }
    runtime.runningScene()->addChild(overlay_.get(), DesktopAdOverlay::kZOrder);
    setUpInput();
    runtime.setDrawOnlyChanges(true);
    // A damaged store moved aside when it opened is stored as it now is.
    WebStorage::shared().flush();
    // Taken last, so that the time spent loading does not count towards the first step.
    lastTime_ = nowSeconds();
    // A rate of 0 follows the browser's own animation frames, and the last 0 lets this call return
    // instead of never coming back, so start() can report success.
    emscripten_set_main_loop_arg(&WebGame::frameCallback, this, 0, 0);
    return true;
}

// The desktop program's stand-ins for the phone's host and ad network, as its window runs them.
void WebGame::setUpServices() {
    auto& runtime = engine::Runtime::shared();
    overlay_ = DesktopAdOverlay::create(nullptr);
    presenter_ = std::make_unique<RedrawingAdPresenter>(*overlay_);
    ads_ = std::make_shared<DesktopAdService>(options_.program.ads, *presenter_);
    AdsController::getInstance()->setService(ads_);

    DesktopHost::Config config;
    config.density = options_.program.density;
    config.screenPixels = [&runtime] { return runtime.view().frameSize(); };
    config.writableDirectory = engine::Files::shared().writableDirectory();
    config.showMakerInterstitial = [this] {
        overlay_->showMakerInterstitial();
        // The overlay changes outside the game's own drawing, and with only changes drawn it would
        // stay unseen until something else moved.
        engine::Runtime::shared().setNeedsRedraw();
    };
    host_ = std::make_unique<DesktopHost>(config);
    registry_ = std::make_shared<engine::HostCalls::Registry>();
    host_->install(*registry_);
    engine::HostCalls::setBackend(registry_);
    engine::Application::setUrlHandler([](const std::string& url) {
        openInNewTab(url);
        return true;
    });
}

// The order matters: the recorder's first checkpoint reads the watch, the bot and the sink depend
// on whether there is a recorder, and the pump needs the sink.
void WebGame::setUpInput() {
    auto& runtime = engine::Runtime::shared();
    keys_ = std::make_unique<DesktopKeys>(runtime, engine::Files::shared().writableDirectory());
    runtime.setKeyHandler([this](engine::Key key) { keys_->handle(key); });
    watch_ = std::make_unique<SavedGameWatch>(engine::SettingsStore::shared(),
                                              [this] { storeWritten_ = true; });
    if (options_.record) {
        // Input is taken before a step runs, so it is stamped with the coming frame: with the
        // count at 41, a touch is recorded for 42.
        recorder_ = std::make_unique<engine::InputRecorder>(
            recordStream_, runtime, [&runtime] { return runtime.frameCount() + 1; },
            options_.program.recordingHeader());
        // Checkpoint 0 fingerprints the saved values the recording starts from.
        recorder_->checkpoint(0, SavedGameWatch::fingerprint(watch_->values()));
    }
    engine::InputSink& sink = recorder_ ? static_cast<engine::InputSink&>(*recorder_)
                                        : static_cast<engine::InputSink&>(runtime);
    if (options_.program.autoplay) {
        bot_ = std::make_unique<AutoPlayer>(runtime.runningScene(), MovePlanner::Strategy::Greedy,
                                            recorder_ ? recorder_.get() : nullptr);
    }
    pump_ = std::make_unique<engine::SdlEventPump>(*window_, runtime.view(), sink);
    SDL_AddEventWatch(&WebGame::watchEvent, this);
}

void WebGame::frameCallback(void* self) {
    static_cast<WebGame*>(self)->frame();
}

void WebGame::frame() {
    // Nothing happens until the last write is stored: the canvas's input waits in SDL's queue,
    // and the game's time stands still, so that the same input at the same game time plays the
    // same game whatever the storage's speed.
    if (WebStorage::shared().pending() != 0) {
        return;
    }
    const double started = emscripten_get_now();
    // Compared after the steps to tell whether this frame drew; frames that drew nothing stay out
    // of the cost figures.
    const int drawnBefore = renderer_->framesDrawn();
    pump_->pump();
    runSteps(options_.fixedSteps ? options_.stepsPerFrame : 1);
    if (storeWritten_) {
        // Cleared before the flush, so that a write made later is seen as a new one. The watch's
        // callback sets it during the steps.
        storeWritten_ = false;
        WebStorage::shared().flush();
    }
    if (renderer_->framesDrawn() > drawnBefore) {
        noteDrawnFrame(emscripten_get_now() - started);
    }
    idleIfNothingMoves();
}

// Runs `steps` steps and draws the last; a write to the store ends the frame early (its flush
// comes before anything else is taken), and that step is drawn instead.
void WebGame::runSteps(int steps) {
    auto& runtime = engine::Runtime::shared();
    bool heldBack = false;
    for (int i = 0; i < steps; ++i) {
        const bool last = i + 1 == steps;
        stepBot();
        const double dt = stepLength();
        if (!last) {
            // An undrawn step can use up a redraw request, so it is remembered here and raised
            // again before the last step. With 4 steps, a change pending before step 2 still
            // reaches the screen at step 4.
            heldBack |= runtime.needsRedraw();
        } else if (heldBack) {
            runtime.setNeedsRedraw();
        }
        renderer_->drawAllFrames(last);
        ads_->advance(static_cast<float>(dt));
        runtime.step(dt);
        afterStep();
        // A write in the last step needs no special care, as that step was drawn anyway and the
        // loop ends there.
        if (storeWritten_ && !last) {
            renderer_->drawAllFrames(true);
            if (heldBack || runtime.needsRedraw()) {
                runtime.drawFrame();
            }
            break;
        }
    }
    // Drawing is switched back on for whatever draws between frames.
    renderer_->drawAllFrames(true);
}

void WebGame::stepBot() {
    if (!bot_ || botDone_) {
        return;
    }
    bot_->step();
    const auto& games = options_.program.games;
    // Without a `games` option the bot has no end and no summary is printed. With one, it stops
    // for good at that count or when stalled, and the steps go on without it.
    if (games && (bot_->hasPlayed(*games) || bot_->isStalled())) {
        botDone_ = true;
        std::fputs(bot_->summary().c_str(), stdout);
        if (!bot_->hasPlayed(*games)) {
            std::fprintf(stderr, "quorvel: the bot stopped after %d of %d games\n",
                         bot_->gamesPlayed(), *games);
        }
    }
}

void WebGame::afterStep() {
    if (!watch_->takeStored()) {
        return;
    }
    // Read once, so that the log line and the checkpoint describe the same saved state.
    const SavedGameWatch::Values values = watch_->values();
    ++storedMoves_;
    moveLog_ += MoveLog::line(values);
    if (recorder_) {
        recorder_->checkpoint(engine::Runtime::shared().frameCount(),
                              SavedGameWatch::fingerprint(values));
    }
}

// The step's length. Woken by input from an idle wait, the waited time is not given to the step.
double WebGame::stepLength() {
    const double time = nowSeconds();
    const double elapsed = time - lastTime_;
    lastTime_ = time;
    // The flag and lastTime_ are both used up before any return, so neither carries over into a
    // later step.
    const bool woken = wokenByInput_;
    wokenByInput_ = false;
    if (options_.fixedSteps) {
        return engine::Runtime::kFixedStep;
    }
    if (woken) {
        // A touch 0.08 s into an idle wait gives a step of at most kFixedStep. A wake by the timer
        // skips this branch, so the waited time does reach the game's timers.
        return std::min(elapsed, engine::Runtime::kFixedStep);
    }
    // After a long stall the game moves on by a quarter of a second at most: a gap of 2 s becomes
    // 0.25.
    return std::min(0.25, elapsed);
}

void WebGame::noteDrawnFrame(double milliseconds) {
    frameCosts_.push_back(milliseconds);
    // Keeps a sliding window: the 601st cost pushes out the first.
    if (frameCosts_.size() > kFrameCostsKept) {
        frameCosts_.pop_front();
    }
    if (!firstFrameTold_) {
        firstFrameTold_ = true;
        tellPageFirstFrame();
        engine::SettingsStore::shared().proveWritable();
    }
}

void WebGame::idleIfNothingMoves() {
    // Fixed steps must not depend on waiting, and a hidden page has its own pause. While a flush
    // is pending the loop keeps running, so that frame() notices when it is done.
    if (options_.fixedSteps || hidden_ || engine::Runtime::shared().needsRedraw() ||
        WebStorage::shared().pending() != 0) {
        return;
    }
    idle_ = true;
    pauseLoop();
    idleTimer_ = emscripten_set_timeout(&WebGame::idleTimerCallback, kIdleWakeMilliseconds, this);
}

void WebGame::idleTimerCallback(void* self) {
    auto* game = static_cast<WebGame*>(self);
    // This timer has already fired, so its id is dropped before wake() could try to clear it.
    game->idleTimer_ = 0;
    if (game->idle_) {
        game->wake(false);
    }
}

// Ends the idle state and its timer together, so an early wake by input leaves no timer behind. On
// a hidden page the loop stays paused.
void WebGame::wake(bool byInput) {
    idle_ = false;
    wokenByInput_ = byInput;
    if (idleTimer_) {
        emscripten_clear_timeout(idleTimer_);
        idleTimer_ = 0;
    }
    if (!hidden_) {
        resumeLoop();
    }
}

void WebGame::pauseLoop() {
    // Idling and hiding can both ask for a pause; the flag turns repeated requests into one pause
    // and one resume.
    if (!loopPaused_) {
        loopPaused_ = true;
        emscripten_pause_main_loop();
    }
}

void WebGame::resumeLoop() {
    if (loopPaused_) {
        loopPaused_ = false;
        emscripten_resume_main_loop();
    }
}

// Runs as SDL queues each event, also while the loop is paused.
int WebGame::watchEvent(void* self, SDL_Event* event) {
    auto* game = static_cast<WebGame*>(self);
    if (event->type == SDL_WINDOWEVENT) {
        if (event->window.event == SDL_WINDOWEVENT_HIDDEN) {
            game->visibilityChanged(false);
            return 0;
        }
        if (event->window.event == SDL_WINDOWEVENT_SHOWN) {
            game->visibilityChanged(true);
            return 0;
        }
        // Other window events, a resize for instance, may leave the canvas outdated. They fall
        // through to wake an idle loop too.
        engine::Runtime::shared().setNeedsRedraw();
    }
    if (game->idle_) {
        game->wake(true);
    }
    return 0;
}

// The page hidden is the phone's background: no frames, the music paused; shown again, the
// game comes back where it was.
void WebGame::visibilityChanged(bool visible) {
    // Repeated events are ignored. hidden_ starts false, so a first "shown" event does nothing.
    if (visible == !hidden_) {
        return;
    }
    hidden_ = !visible;
    engine::AudioEngine& audio = engine::Runtime::shared().audio();
    if (hidden_) {
        app_->didEnterBackground();
        // Asked after the app has gone to the background, so that music the app itself stopped is
        // not resumed here later.
        musicPausedByHiding_ = audio.isMusicPlaying();
        if (musicPausedByHiding_) {
            audio.pauseMusic();
        }
        // With hidden_ already set, this only clears the idle state and its timer; the pause below
        // covers a loop that was still running.
        wake(false);
        pauseLoop();
        return;
    }
    app_->willEnterForeground();
    if (musicPausedByHiding_) {
        audio.resumeMusic();
        musicPausedByHiding_ = false;
    }
    // The time spent hidden is left out of the next step.
    lastTime_ = nowSeconds();
    engine::Runtime::shared().setNeedsRedraw();
    resumeLoop();
}

std::string WebGame::recording() const {
    if (!recorder_) {
        return "";
    }
    // The closing line goes on a copy, so the recording can be read at any moment and still go on.
    return recordStream_.str() + "end " + std::to_string(engine::Runtime::shared().frameCount()) +
           "\n";
}

int WebGame::gamesPlayed() const {
    return bot_ ? bot_->gamesPlayed() : 0;
}

int WebGame::framesDrawn() const {
    return renderer_ ? renderer_->framesDrawn() : 0;
}

std::string WebGame::frameTimes() const {
    std::string json = "[";
    for (double cost : frameCosts_) {
        char number[32];
        // The comma depends on the opening bracket being the only character so far: costs 3.5 and
        // 4.25 give [3.500,4.250].
        std::snprintf(number, sizeof number, "%s%.3f", json.size() > 1 ? "," : "", cost);
        json += number;
    }
    return json + "]";
}

// The class of the front-most shown layer or popup (the ad overlay aside): the last one drawn.
std::string WebGame::topLayer() const {
    std::string name;
    // Walks the tree in drawing order and overwrites `name` at each match, so the last match wins
    // and a popup inside a layer beats that layer. A hidden node is skipped with all its children.
    const std::function<void(const engine::Node*)> visit = [&](const engine::Node* node) {
        std::vector<const engine::Node*> children(node->children().begin(), node->children().end());
        // Sorts a copy, leaving the scene's own list alone; being stable, it keeps children of
        // equal z-order in their order of adding.
        std::stable_sort(
            children.begin(), children.end(),
            [](const engine::Node* a, const engine::Node* b) { return a->zOrder() < b->zOrder(); });
        for (const engine::Node* child : children) {
            if (!child->isVisible() || child == overlay_.get()) {
                continue;
            }
            const std::string className = engine::Harness::className(child);
            if (endsWith(className, "Layer") || endsWith(className, "Popup")) {
                name = className;
            }
            visit(child);
        }
    };
    if (const engine::Scene* scene = engine::Runtime::shared().runningScene()) {
        visit(scene);
    }
    return name;
}

std::string WebGame::sceneTree() const {
    return engine::Harness::printTree(engine::Runtime::shared().runningScene());
}
