#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/audio/SilentAudio.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/HostCalls.h"
#include "engine/sdl/SdlMixerAudio.h"
#include "main/CaptureOnlyRenderer.h"
#include "main/DesktopKeys.h"
#include "main/RedrawingAdPresenter.h"
#include "main/SavedGameWatch.h"
#include "web/WebOptions.h"

class AutoPlayer;
class DesktopAdOverlay;
class DesktopAdService;
class DesktopHost;
class GameApp;
union SDL_Event;

namespace engine {
class InputRecorder;
class SdlEventPump;
class SdlWindow;
}  // namespace engine

// The game in a browser tab: the canvas's SDL window, the audio, the host and ad stand-ins of the
// desktop program, the launched game, and one browser frame at a time.
//
// A frame: the canvas's input, the bot's touches, the step (or `stepsPerFrame` fixed steps, only
// the last drawn), and after a write to the store a flush to IndexedDB that ends the frame; no
// frame runs until the flush is done, so a move is durable before the next is taken. With nothing
// changing the loop pauses and wakes on input, or after a short wait for the timers. A hidden page
// sends the game to the background (no frames, music paused).
//
// One per page (`current()`), made once the stored data is loaded.
class WebGame {
  public:
    explicit WebGame(const WebOptions& options);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // False when the canvas or the game could not start.
    bool start();
    static WebGame* current();

    // What the page's tests read.
    int storedMoves() const { return storedMoves_; }
    const std::string& moveLog() const { return moveLog_; }
    std::string recording() const;
    int gamesPlayed() const;
    int framesDrawn() const;
    std::string frameTimes() const;
    std::string topLayer() const;
    std::string sceneTree() const;

  private:
    void setUpServices();
    void setUpInput();
    void frame();
    void runSteps(int steps);
    void stepBot();
    void afterStep();
    double stepLength();
    void noteDrawnFrame(double milliseconds);
    void idleIfNothingMoves();
    void pauseLoop();
    void resumeLoop();
    void wake(bool byInput);
    void visibilityChanged(bool visible);
    static void frameCallback(void* self);
    static void idleTimerCallback(void* self);
    static int watchEvent(void* self, SDL_Event* event);

    WebOptions options_;
    std::unique_ptr<engine::SdlWindow> window_;
    std::optional<CaptureOnlyRenderer> renderer_;
    engine::SilentAudio silent_;
    engine::SdlMixerAudio mixer_;
    engine::RefPtr<DesktopAdOverlay> overlay_;
    std::unique_ptr<RedrawingAdPresenter> presenter_;
    std::shared_ptr<DesktopAdService> ads_;
    std::unique_ptr<DesktopHost> host_;
    std::shared_ptr<engine::HostCalls::Registry> registry_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<DesktopKeys> keys_;
    std::unique_ptr<SavedGameWatch> watch_;
    std::ostringstream recordStream_;
    std::unique_ptr<engine::InputRecorder> recorder_;
    std::unique_ptr<AutoPlayer> bot_;
    std::unique_ptr<engine::SdlEventPump> pump_;

    bool storeWritten_ = false;
    bool botDone_ = false;
    bool idle_ = false;
    bool loopPaused_ = false;
    long idleTimer_ = 0;
    bool wokenByInput_ = false;
    bool hidden_ = false;
    bool musicPausedByHiding_ = false;
    bool firstFrameTold_ = false;
    double lastTime_ = 0;
    int storedMoves_ = 0;
    std::string moveLog_;
    std::deque<double> frameCosts_;
};
