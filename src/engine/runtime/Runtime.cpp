/*
 * Drives the program frame by frame: platform events and posted tasks wait in queues until step()
 * hands them out, moves the clock on and draws the scene. The flag changed_ says that a draw is
 * due and redrawAll_ that it must cover the whole window; frameShown() clears both once a picture
 * is out. With drawOnlyChanges_ on, drawFrame() tries the cheapest way first: nothing at all, a
 * picture the renderer kept, the damaged areas, and last the full frame. Queues are swapped out
 * before they are worked through, so handlers and tasks may add to them.
 */
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SilentAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Ticker.h"
#include "engine/text/TextRenderer.h"

namespace engine {

namespace {

// Serves as both frame and design size, so a fresh or reset view has one pixel per unit.
const Size kDefaultDesign(750, 1334);

// Each area `damage.again` cleared and drawn again on its own, the renderer clipping to it, and
// each area `damage.over` drawn over with what the frame adds to the last; false, with nothing
// drawn, when the renderer keeps no last frame to draw over.
bool drawAreas(Renderer& renderer, RenderQueue& queue, Color clearColor,
               const RenderQueue::Damage& damage) {
    for (const Rect& area : damage.again) {
        if (!renderer.beginPartialFrame(clearColor, area)) {
            return false;
        }
        queue.sendBatches(&area);
    }
    for (const Rect& area : damage.over) {
        if (!renderer.beginFrameOver(area)) {
            return false;
        }
        queue.sendAdded(damage, area);
    }
    // Reached only when every area was accepted; after a false return the caller draws a full
    // frame instead.
    queue.frameSent();
    return true;
}

}  // namespace

Runtime& Runtime::shared() {
    static Runtime runtime;
    return runtime;
}

Runtime::Runtime()
    : view_(kDefaultDesign, kDefaultDesign, ResolutionPolicy::Stretch),
      silentAudio_(std::make_unique<SilentAudio>()) {
    // Made first, so they outlive the runtime: nodes deleted with its scene still reach them.
    Ticker::shared();
    EventDispatcher::shared();
    AutoreleasePool::shared();
}

// Defined here because the unique_ptr members hold types that the header only forward-declares,
// and deleting them needs the full definitions.
Runtime::~Runtime() = default;

void Runtime::runWithScene(Scene* scene) {
    // With a scene already held this is a plain replacement: start() is not called, so a stopped
    // loop stays stopped.
    if (scene_) {
        replaceScene(scene);
        return;
    }
    scene_ = scene;
    changed_ = true;
    if (scene_) {
        scene_->onEnter();
    }
    start();
}

void Runtime::replaceScene(Scene* scene) {
    // This reference keeps the old scene alive through onExit() and cleanup() after scene_ has let
    // go of it.
    RefPtr<Scene> old = scene_;
    scene_ = scene;
    changed_ = true;
    if (old && old->isRunning()) {
        old->onExit();
    }
    // Replacing a running scene with itself makes it exit and enter again, but skips cleanup(),
    // which would stop its actions and schedules for good.
    if (old && old != scene_) {
        old->cleanup();
    }
    if (scene_ && !scene_->isRunning()) {
        scene_->onEnter();
    }
}

void Runtime::setFrameInterval(double seconds) {
    // Zero, negative, infinite and NaN values are ignored and the earlier interval stays. step()
    // does not read the interval; it is kept for whoever asks for frameInterval().
    if (seconds > 0 && std::isfinite(seconds)) {
        frameInterval_ = seconds;
    }
}

void Runtime::start() {
    running_ = true;
    changed_ = true;
}

// Input queued before the stop stays in input_ and is dispatched by the first step after start().
void Runtime::stop() {
    running_ = false;
}

void Runtime::step(double dt) {
    if (!running_) {
        return;
    }
    // The clock never runs backwards: a negative dt counts as 0, and so does NaN, because std::max
    // returns its first argument when the comparison fails.
    dt = std::max(0.0, dt);
    time_ += dt;
    ++frames_;
    dispatchInput();
    runTasks();
    const bool moved = Ticker::shared().tick(dt);
    // Input and tasks have raised changed_ by now, so their effects are drawn in this same frame.
    if (!drawOnlyChanges_ || changed_ || moved) {
        drawFrame();
    }
    AutoreleasePool::shared().drain();
}

void Runtime::passQuietTime(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!running_ || !(seconds > 0)) {
        return;
    }
    time_ += seconds;
    // Should something be due after all, the next step draws it.
    if (Ticker::shared().tick(seconds)) {
        changed_ = true;
    }
}

void Runtime::advance(double seconds) {
    // Whole frames; a remainder under half a frame is not run.
    long steps = std::lround(seconds / kFixedStep);
    for (long i = 0; i < steps; ++i) {
        step(kFixedStep);
    }
}

// Does not raise changed_, which belongs to the main thread and has no lock. needsRedraw() looks
// into tasks_ instead, and runTasks() raises the flag.
void Runtime::runOnMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(task));
}

void Runtime::runTasks() {
    {
        // The lock covers only the swap. Were it held while tasks run, a task calling
        // runOnMainThread() would lock the same non-recursive mutex twice.
        std::lock_guard<std::mutex> lock(tasksMutex_);
        runningTasks_.swap(tasks_);
    }
    if (!runningTasks_.empty()) {
        changed_ = true;
    }
    // Tasks posted by these tasks run in the next frame.
    for (std::function<void()>& task : runningTasks_) {
        // Calling an empty std::function would throw, so such tasks are skipped.
        if (task) {
            task();
        }
    }
    runningTasks_.clear();
}

void Runtime::setRenderer(Renderer* renderer) {
    if (renderer == renderer_) {
        return;
    }
    // The queue was built on the old renderer, so it goes before the pointer changes. Setting the
    // same renderer again returned above and keeps its queue.
    queue_.reset();
    renderer_ = renderer;
    if (renderer_) {
        queue_ = std::make_unique<RenderQueue>(*renderer_, view_);
    }
    changed_ = true;
    // The new renderer has not drawn this scene's last frame, so there is nothing to compare
    // against.
    redrawAll_ = true;
}

AudioEngine& Runtime::audio() {
    return audio_ ? *audio_ : *silentAudio_;
}

void Runtime::setAudio(AudioEngine* audio) {
    audio_ = audio;
}

EventDispatcher& Runtime::eventDispatcher() {
    return EventDispatcher::shared();
}

void Runtime::drawFrame() {
    if (!renderer_ || !queue_) {
        return;
    }
    syncContentScale();
    queue_->beginFrame();
    if (scene_) {
        scene_->visit(*queue_, Transform::identity(), Color(255, 255, 255, 255));
    }
    // A new clear colour shows wherever nothing covers the background, so it rules out drawing by
    // areas.
    if (drawOnlyChanges_ && !redrawAll_ && clearColor_ == drawnClearColor_) {
        const RenderQueue::Damage damage = queue_->damageSinceLastFrame();
        if (!damage.any) {
            // The same picture as on screen: nothing is drawn or presented.
            changed_ = false;
            return;
        }
        if (damage.areas.size() == 1 && presentKept(damage.area)) {
            return;
        }
        if (drawAreas(*renderer_, *queue_, clearColor_, damage)) {
            finishFrame();
            return;
        }
    }
    renderer_->beginFrame(clearColor_);
    queue_->flush();
    finishFrame();
}

// A small change that brings back a picture the renderer kept, such as a flicker between two
// states, is shown from it: nothing is drawn. False, with nothing shown, otherwise.
bool Runtime::presentKept(const Rect& area) {
    // Asked first, so the area is described only when the renderer may hold a picture of it.
    if (!renderer_->keepsPicturesOf(area)) {
        return false;
    }
    // The description of what this frame draws in the area is what the renderer gets to find a
    // matching picture. picture_ is a member so that its memory is reused.
    queue_->describeArea(area, picture_);
    if (!renderer_->presentKept(clearColor_, area, picture_)) {
        return false;
    }
    queue_->frameSent();
    lastDrawCalls_ = 0;
    frameShown();
    return true;
}

void Runtime::finishFrame() {
    renderer_->endFrame();
    lastDrawCalls_ = queue_->drawCalls();
    frameShown();
}

// Common end of drawn frames and of kept pictures. Remembers the clear colour that drawFrame()
// compares with next time.
void Runtime::frameShown() {
    ++framesDrawn_;
    drawnClearColor_ = clearColor_;
    changed_ = false;
    redrawAll_ = false;
}

// Text is rasterised at the view's pixels per unit, so it stays crisp on large windows; pictures
// are held at no more pixels than the window shows of them.
void Runtime::syncContentScale() {
    TextRenderer& text = TextRenderer::shared();
    if (text.contentScale() != view_.contentScale()) {
        text.setContentScale(view_.contentScale());
    }
    TextureCache::shared().setPictureScale(view_.contentScale());
}

bool Runtime::needsRedraw() const {
    if (changed_ || Ticker::shared().expectsChange()) {
        return true;
    }
    // Taken last, so the lock is skipped when the flag or the ticker already answers. tasksMutex_
    // is mutable for this const method.
    std::lock_guard<std::mutex> lock(tasksMutex_);
    return !tasks_.empty();
}

double Runtime::quietSeconds() const {
    return needsRedraw() ? 0 : Ticker::shared().quietSeconds();
}

void Runtime::reset() {
    // The scene leaves and is released while the dispatcher, the ticker and the renderer are still
    // in place; they are emptied or detached afterwards.
    if (scene_ && scene_->isRunning()) {
        scene_->onExit();
    }
    if (scene_) {
        scene_->cleanup();
    }
    scene_ = nullptr;
    EventDispatcher::shared().removeAll();
    Ticker::shared().clear();
    input_.clear();
    touches_.clear();
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks_.clear();
    }
    setRenderer(nullptr);
    audio_ = nullptr;
    view_ = View(kDefaultDesign, kDefaultDesign, ResolutionPolicy::Stretch);
    clearColor_ = Color(0, 0, 0, 255);
    frameInterval_ = kFixedStep;
    running_ = false;
    time_ = 0;
    frames_ = 0;
    framesDrawn_ = 0;
    changed_ = true;
    // Set here as well, because setRenderer(nullptr) returns early when no renderer was set.
    redrawAll_ = true;
    drawOnlyChanges_ = false;
    keyHandler_ = nullptr;
    quitRequested_ = false;
    // Comes last, so objects autoreleased during the teardown above are let go too.
    AutoreleasePool::shared().drain();
}

void Runtime::queueInput(const InputEvent& event) {
    if (!running_) {
        return;
    }
    input_.push_back(event);
    // Raised for any event, as a handler may alter the scene. With drawOnlyChanges_ on, the damage
    // check can still find nothing to draw.
    changed_ = true;
}

void Runtime::touchBegan(int id, Point viewPoint) {
    queueInput({InputKind::Began, id, viewPoint});
}

void Runtime::touchMoved(int id, Point viewPoint) {
    queueInput({InputKind::Moved, id, viewPoint});
}

void Runtime::touchEnded(int id, Point viewPoint) {
    queueInput({InputKind::Ended, id, viewPoint});
}

void Runtime::touchCancelled(int id, Point viewPoint) {
    queueInput({InputKind::Cancelled, id, viewPoint});
}

void Runtime::wheel(Point viewPoint, float lines) {
    queueInput({InputKind::Wheel, 0, viewPoint, lines});
}

void Runtime::keyPressed(Key key) {
    queueInput({InputKind::Key, 0, Point(), 0, key});
}

void Runtime::windowResized(int pixelWidth, int pixelHeight) {
    // A minimised window may report no area; the last usable frame size then stays. The view
    // changes at once, while queued events keep view coordinates and are converted with the new
    // size when dispatched.
    if (pixelWidth > 0 && pixelHeight > 0) {
        view_.setFrameSize(Size(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)));
    }
    changed_ = true;
    redrawAll_ = true;
}

void Runtime::quitRequested() {
    quitRequested_ = true;
}

void Runtime::dispatchInput() {
    // Input queued by a handler lands in input_ and waits for the next step, so the loop's vector
    // does not change under it.
    dispatching_.swap(input_);
    for (const InputEvent& event : dispatching_) {
        switch (event.kind) {
            case InputKind::Wheel:
                EventDispatcher::shared().wheel(view_.viewToScene(event.viewPoint), event.lines);
                break;
            case InputKind::Key:
                if (keyHandler_) {
                    keyHandler_(event.key);
                }
                break;
            default:
                dispatchTouch(event);
                break;
        }
    }
    dispatching_.clear();
}

// The pointer leads into touches_ and holds only until that vector changes.
Touch* Runtime::findTouch(int id) {
    for (Touch& touch : touches_) {
        if (touch.id() == id) {
            return &touch;
        }
    }
    return nullptr;
}

void Runtime::dispatchTouch(const InputEvent& event) {
    Point scenePoint = view_.viewToScene(event.viewPoint);
    EventDispatcher& dispatcher = EventDispatcher::shared();
    if (event.kind == InputKind::Began) {
        // A finger that begins again without having ended: the old touch is cancelled first.
        if (Touch* stale = findTouch(event.id)) {
            // Copied before the erase, which would leave `stale` pointing at another touch or past
            // the end.
            Touch copy = *stale;
            std::erase_if(touches_, [&](const Touch& t) { return t.id() == event.id; });
            dispatcher.touchCancelled(copy);
        }
        touches_.emplace_back(event.id, event.viewPoint, scenePoint);
        Touch copy = touches_.back();
        dispatcher.touchBegan(copy);
        return;
    }
    Touch* touch = findTouch(event.id);
    // Events for an id without a recorded start, for instance one that began while the loop was
    // stopped, are dropped.
    if (!touch) {
        return;
    }
    touch->moveTo(event.viewPoint, scenePoint);
    // Handlers get a copy: they may cause touches_ to change.
    Touch copy = *touch;
    if (event.kind == InputKind::Moved) {
        dispatcher.touchMoved(copy);
        return;
    }
    // Removed before the handlers run, so a finished touch is no longer listed during its own
    // callback.
    std::erase_if(touches_, [&](const Touch& t) { return t.id() == event.id; });
    if (event.kind == InputKind::Ended) {
        dispatcher.touchEnded(copy);
    } else {
        dispatcher.touchCancelled(copy);
    }
}

}  // namespace engine
