#pragma once

#include <functional>
#include <memory>
#include <string>

#include "main/ProgramOptions.h"

class AutoPlayer;
class FrameTimes;
class MoveLog;
class SavedGameWatch;
class StatusFile;

namespace engine {
class InputRecorder;
class InputReplayer;
class InputSink;
class Runtime;
class SdlEventPump;
class SdlWindow;
}  // namespace engine

// The program's frame loop and everything that happens between two frames: the window's
// events (into the recorder when recording; only quitting while replaying), the replayed
// events of the next frame, the bot's touches, the step, and after it the stored-move
// checkpoints (the move log, the recording, the replay's comparison) and the status file, which
// is also brought up to date while the app waits in the background.
//
// Time: headless runs with --seconds, a replay or an autoplay of --games run on the virtual
// clock (fixed 1/60 s steps, as fast as they go). Window runs that record, replay or autoplay
// take fixed 1/60 s steps paced to the wall clock, so a replay meets the recorded frames. A
// plain window steps with the real time between frames, draws only when something changed
// and, while nothing moves, waits for events until the first delay, schedule or service's timer
// ends. While the window is minimised or hidden (the app in the background) no step runs at all.
// Recorded, replayed and virtual-clock runs decode no picture ahead (screens open in the frame of
// their tap), so that they go the same on every machine.
//
// The parts are not owned; those not wanted are nullptr.
class FrameLoop {
  public:
    struct Parts {
        engine::SdlWindow* window = nullptr;
        engine::InputRecorder* recorder = nullptr;
        engine::InputReplayer* replayer = nullptr;
        AutoPlayer* bot = nullptr;
        SavedGameWatch* watch = nullptr;
        MoveLog* moveLog = nullptr;
        StatusFile* status = nullptr;
        bool backgroundOnFocusLoss = false;
        // Runs before every step with the step's length (services that follow the game time).
        std::function<void(double)> beforeStep;
        // How long those services are sure to change nothing; an idle window sleeps no longer.
        std::function<double()> servicesQuietSeconds;
    };

    FrameLoop(const ProgramOptions& options, const Parts& parts);
    ~FrameLoop();

    // Runs until the window closes, a stop signal, the asked game time, the end of the replay
    // or of the asked games. False when an asked screenshot could not be written.
    bool run();

    static void requestStop();
    bool screenshotWritten() const { return screenshotWritten_; }

  private:
    bool finished() const;
    bool virtualClock() const;
    bool fixedSteps() const;
    bool mayIdle() const;
    bool isLastFrame(double dt) const;
    void captureEndingFrame();
    void requestScreenshot();
    void pumpEvents(bool idle);
    void waitInBackground();
    int idleWaitMilliseconds() const;
    double frameTime(bool waited, bool woken);
    void stepTimed(double dt);
    void afterStep();
    void refreshStatus();

    const ProgramOptions& options_;
    Parts parts_;
    engine::Runtime& runtime_;
    std::unique_ptr<engine::InputSink> replayFilter_;
    std::unique_ptr<engine::SdlEventPump> pump_;
    std::unique_ptr<FrameTimes> frameTimes_;
    bool lastFrame_ = false;
    bool screenshotWritten_ = false;
    double lastTime_ = 0;
};
