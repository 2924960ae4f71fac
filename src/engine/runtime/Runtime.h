#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/InputSink.h"
#include "engine/input/Touch.h"
#include "engine/render/View.h"

namespace engine {

class AudioEngine;
class EventDispatcher;
class RenderQueue;
class Renderer;
class Scene;

// The frame loop, one per process (`shared()`).
//
// One frame (`step(dt)`), in this order: the input queued since the last frame is dispatched;
// tasks posted with `runOnMainThread` run; schedules, then actions of the nodes on the stage
// advance by dt; the running scene is drawn into the current renderer (when one is set); the
// autorelease pool is drained. While stopped (`stop()`: the app is in the background) a step
// does nothing at all, and input that arrives is dropped.
//
// The virtual clock: `advance(seconds)` runs fixed steps of 1/60 s, so tests and the autoplay
// bot play in milliseconds what takes seconds on screen. The desktop loop calls `step` with the
// real time between frames instead.
//
// Holds the View (by value; configure it through `view()`), the renderer (not owned), the audio
// service (not owned; a silent one when none is set) and hands out the event dispatcher.
// Everything but `runOnMainThread` belongs to the main thread.
//
// A program calls `reset()` before it closes its renderer: the scene's pictures belong to that
// renderer, and a scene still held at exit would be freed after it.
class Runtime : public InputSink {
  public:
    static constexpr double kFixedStep = 1.0 / 60.0;

    static Runtime& shared();

    // Shows `scene` (retained) from the next frame on; the first call starts the loop.
    void runWithScene(Scene* scene);
    // Puts `scene` in place of the running one, which leaves the stage and is cleaned up
    // (its actions and schedules stop for good).
    void replaceScene(Scene* scene);
    Scene* runningScene() const { return scene_.get(); }

    void setFrameInterval(double seconds);
    double frameInterval() const { return frameInterval_; }
    void start();
    void stop();
    bool isRunning() const { return running_; }

    void step(double dt);
    void advance(double seconds);
    // Time in which nothing was due to change (a wait for input that came before the quiet time
    // was over): delays and schedules move on by it, so they still end on time, and no frame is
    // drawn for it.
    void passQuietTime(double seconds);
    // Seconds the loop has advanced since the process (or the last reset) began.
    double time() const { return time_; }
    unsigned long frameCount() const { return frames_; }
    // Frames drawn into the renderer (steps that drew nothing are not counted).
    unsigned long framesDrawn() const { return framesDrawn_; }

    // Thread-safe: `task` runs on the main thread at the start of the next frame's work.
    void runOnMainThread(std::function<void()> task);

    View& view() { return view_; }
    const View& view() const { return view_; }
    Renderer* renderer() const { return renderer_; }
    // The renderer frames are drawn into (not owned); nullptr draws nothing.
    void setRenderer(Renderer* renderer);
    void setClearColor(Color color) { clearColor_ = color; }
    AudioEngine& audio();
    // nullptr goes back to the silent default; not owned.
    void setAudio(AudioEngine* audio);
    EventDispatcher& eventDispatcher();

    // Draws the running scene into the renderer now (what a step does after the actions).
    // Also the benchmarks' way to draw one frame of a scene.
    void drawFrame();
    // True when something changed since the last drawn frame (input, a posted task, a resize,
    // a new scene, a redraw asked for) or the next frame is likely to change: new actions or
    // schedules, or running actions that changed something in the last frame. Actions that only
    // wait (delays, loops between their moves) do not count.
    bool needsRedraw() const;
    // Seconds until the next step may change the picture, when nothing needs a redraw now: what
    // is left of the first delay or schedule to end (infinity when nothing waits); 0 otherwise.
    double quietSeconds() const;
    // The next step draws the whole frame even when nothing changed (an uncovered window, a
    // capture).
    void setNeedsRedraw() {
        changed_ = true;
        redrawAll_ = true;
    }
    // The next step draws, but only where the picture differs from the frame on screen: for a
    // change made outside the frame's input, tasks and actions (a service that sets a node).
    void setNeedsDraw() { changed_ = true; }
    // When on, a step draws only when input, a task, a resize, an action or a schedule's
    // callback may have changed the picture (an idle window costs next to nothing), and then
    // only the window pixels that differ from the frame on screen, where the renderer keeps its
    // last frame; a frame that would look the same is not drawn at all. Off by default: every
    // step draws a whole frame.
    void setDrawOnlyChanges(bool on) { drawOnlyChanges_ = on; }
    // Draw calls of the last drawn frame.
    int lastDrawCalls() const { return lastDrawCalls_; }

    // Key presses and the quit request from the platform go to these (optional) handlers.
    void setKeyHandler(std::function<void(Key)> handler) { keyHandler_ = std::move(handler); }
    bool quitWasRequested() const { return quitRequested_; }

    // Back to the state of a fresh process: no scene, no listeners, nothing queued, clock at 0,
    // stopped, default view, no renderer, silent audio. For tests.
    void reset();

    // InputSink: input is queued and dispatched at the start of the next step.
    void touchBegan(int id, Point viewPoint) override;
    void touchMoved(int id, Point viewPoint) override;
    void touchEnded(int id, Point viewPoint) override;
    void touchCancelled(int id, Point viewPoint) override;
    void wheel(Point viewPoint, float lines) override;
    void keyPressed(Key key) override;
    void windowResized(int pixelWidth, int pixelHeight) override;
    void quitRequested() override;

    ~Runtime() override;

  private:
    Runtime();

    enum class InputKind { Began, Moved, Ended, Cancelled, Wheel, Key };
    struct InputEvent {
        InputKind kind;
        int id = 0;
        Point viewPoint;
        float lines = 0;
        Key key = Key::Other;
    };

    void queueInput(const InputEvent& event);
    void dispatchInput();
    void dispatchTouch(const InputEvent& event);
    void runTasks();
    void syncContentScale();
    bool presentKept(const Rect& area);
    void finishFrame();
    void frameShown();
    Touch* findTouch(int id);

    RefPtr<Scene> scene_;
    View view_;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<RenderQueue> queue_;
    AudioEngine* audio_ = nullptr;
    std::unique_ptr<AudioEngine> silentAudio_;
    Color clearColor_ = Color(0, 0, 0, 255);
    double frameInterval_ = kFixedStep;
    bool running_ = false;
    double time_ = 0;
    unsigned long frames_ = 0;
    unsigned long framesDrawn_ = 0;
    bool changed_ = true;
    bool redrawAll_ = true;
    Color drawnClearColor_ = Color(0, 0, 0, 255);
    bool drawOnlyChanges_ = false;
    int lastDrawCalls_ = 0;
    // What the frame draws in the one area it changes, kept from frame to frame.
    std::vector<std::uint8_t> picture_;

    std::vector<InputEvent> input_;
    std::vector<InputEvent> dispatching_;
    std::vector<Touch> touches_;

    mutable std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    std::vector<std::function<void()>> runningTasks_;

    std::function<void(Key)> keyHandler_;
    bool quitRequested_ = false;
};

}  // namespace engine
