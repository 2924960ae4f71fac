/*
 * Scrolls by moving one container node vertically inside a clipping node. Touches, whether its own
 * or forwarded by buttons, go through beginDrag(), moveDrag() and endDrag(); the release speed
 * comes from recent position samples and is then played out by glide(), a scheduled step. The
 * container is kept at least as large as the window, so its resting range runs from minY(), zero
 * or below, up to 0. Starting a drag, jumping or scrolling by hand first stops any glide.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ClippingRect.h"

namespace engine {

namespace {

const char* const kGlideKey = "scroll_view_glide";
// Speeds in units per second; the glide loses about 95 % of its speed per second.
constexpr float kDeceleration = 3.0f;
// At this rate 600 units per second fall below 30 in about 0.15 s, some 28 units past the end.
constexpr float kOverscrollBrake = 20.0f;
// Slower releases do not glide; past an end, the spring takes over below this speed.
constexpr float kMinGlideSpeed = 30.0f;
// Lower than the starting limit, so even the slowest glide runs for about 0.6 s.
constexpr float kStopSpeed = 5.0f;
// Share of the remaining gap closed per second, not a speed.
constexpr float kSpring = 12.0f;
// Only the last moments of a drag count for the speed at release.
constexpr double kVelocityWindow = 0.1;

}  // namespace

ScrollView::ScrollView() : listener_(TouchListener::create()) {
    clip_ = ClippingRect::create(Size());
    container_ = Node::create();
    clip_->addChild(container_);
    addChild(clip_);
    listener_->setSwallowTouches(true);
    listener_->began = [this](const Touch& t) { return touchBegan(t); };
    listener_->moved = [this](const Touch& t) { moveDrag(t); };
    listener_->ended = [this](const Touch&) { endDrag(); };
    // A cancelled drag glides on like a released one.
    listener_->cancelled = [this](const Touch&) { endDrag(); };
    EventDispatcher::shared().addTouchListener(listener_.get(), this);
    EventDispatcher::shared().addWheelListener(
        [this](Point p, float lines) { return wheelTurned(p, lines); }, this);
}

ScrollView* ScrollView::create(Size viewSize) {
    auto* view = new ScrollView();
    view->setContentSize(viewSize);
    view->jumpToTop();
    view->autorelease();
    return view;
}

Size ScrollView::innerContainerSize() const {
    return container_->contentSize();
}

void ScrollView::setContentSize(Size size) {
    Node::setContentSize(size);
    clip_->setContentSize(size);
    setInnerContainerSize(container_->contentSize());
}

void ScrollView::setInnerContainerSize(Size size) {
    Size view = contentSize();
    // Measured before the resize, which moves minY(). With a view of 100, an inner height of 300
    // and y -150, the distance is 50; growing to 500 puts y at -350, still 50 from the top.
    float fromTop = container_->position().y - minY();
    size.width = std::max(size.width, view.width);
    size.height = std::max(size.height, view.height);
    container_->setContentSize(size);
    container_->setPositionX(0);
    setContainerY(clampY(minY() + fromTop));
}

float ScrollView::minY() const {
    return contentSize().height - container_->contentSize().height;
}

float ScrollView::clampY(float y) const {
    // The inner min keeps the lower bound from exceeding the upper one, which std::clamp requires.
    return std::clamp(y, std::min(minY(), 0.0f), 0.0f);
}

void ScrollView::setContainerY(float y) {
    container_->setPositionY(y);
}

void ScrollView::jumpToTop() {
    stopMoving();
    setContainerY(minY());
}

void ScrollView::jumpToBottom() {
    stopMoving();
    setContainerY(0);
}

void ScrollView::scrollBy(float dy) {
    stopMoving();
    setContainerY(clampY(container_->position().y + dy));
}

// Goes negative while the content is pulled past its top.
float ScrollView::scrolledDistance() const {
    return container_->position().y - minY();
}

float ScrollView::maxScrollDistance() const {
    return -std::min(minY(), 0.0f);
}

bool ScrollView::hits(Point worldPoint) const {
    Rect local(Point(), contentSize());
    return local.containsPoint(convertToNodeSpace(worldPoint)) &&
           ClippingRect::isPointShown(this, worldPoint);
}

bool ScrollView::touchBegan(const Touch& touch) {
    if (!hits(touch.location())) {
        return false;
    }
    beginDrag(touch);
    return true;
}

void ScrollView::childTouchBegan(const Touch& touch) {
    beginDrag(touch);
}

bool ScrollView::childTouchMoved(const Touch& touch) {
    moveDrag(touch);
    return dragging_;
}

void ScrollView::childTouchEnded(const Touch&) {
    endDrag();
}

void ScrollView::beginDrag(const Touch&) {
    stopMoving();
    tracking_ = true;
    dragging_ = false;
    sampleCount_ = 0;
    recordSample();
}

void ScrollView::moveDrag(const Touch& touch) {
    if (!tracking_) {
        return;
    }
    // Crossing the threshold applies just this move's delta, so the content does not jump by the
    // distance already travelled.
    if (!dragging_ && touch.distanceFromStart() > kDragThreshold) {
        dragging_ = true;
    }
    if (!dragging_) {
        return;
    }
    // Converted to node space so that a scaled view still follows the finger.
    float delta =
        convertToNodeSpace(touch.location()).y - convertToNodeSpace(touch.previousLocation()).y;
    float y = container_->position().y;
    // Judged before the move: from y -5, a delta of 20 reaches 15 at full speed, and a further 10
    // adds 5.
    bool outside = y > 0 || y < std::min(minY(), 0.0f);
    if (!bounce_) {
        setContainerY(clampY(y + delta));
    } else {
        // Past an end the content follows the finger at half speed.
        setContainerY(y + (outside ? delta * 0.5f : delta));
    }
    recordSample();
}

void ScrollView::endDrag() {
    if (!tracking_) {
        return;
    }
    tracking_ = false;
    bool wasDragging = dragging_;
    dragging_ = false;
    velocity_ = 0;
    if (wasDragging && inertia_) {
        // A sample at release time makes a finger that rested before lifting count as still, as
        // its older moves fall outside the window.
        recordSample();
        float speed = releaseVelocity();
        if (std::abs(speed) >= kMinGlideSpeed) {
            velocity_ = speed;
        }
    }
    // Needed without a drag too: a tap that halted a spring-back has to let it resume.
    startMoving();
}

void ScrollView::recordSample() {
    Sample sample{Runtime::shared().time(), container_->position().y};
    if (sampleCount_ < samples_.size()) {
        samples_[sampleCount_++] = sample;
        return;
    }
    // When full, the oldest sample drops out, keeping the array in time order.
    std::rotate(samples_.begin(), samples_.begin() + 1, samples_.end());
    samples_.back() = sample;
}

float ScrollView::releaseVelocity() const {
    if (sampleCount_ < 2) {
        return 0;
    }
    const Sample& last = samples_[sampleCount_ - 1];
    std::size_t first = sampleCount_ - 1;
    // For samples (0.00 s, 0), (0.05 s, 10) and (0.12 s, 24) the first is too old, giving 14 /
    // 0.07 = 200 units per second. The tiny margin admits a sample exactly at the limit despite
    // rounding.
    while (first > 0 && last.time - samples_[first - 1].time <= kVelocityWindow + 1e-9) {
        --first;
    }
    double span = last.time - samples_[first].time;
    // Samples taken at the same time would divide by zero.
    if (span <= 0) {
        return 0;
    }
    return static_cast<float>((last.y - samples_[first].y) / span);
}

void ScrollView::startMoving() {
    float y = container_->position().y;
    movingBack_ = clampY(y) != y;
    if (velocity_ == 0 && !movingBack_) {
        return;
    }
    schedule(kGlideKey, [this](float dt) { glide(dt); });
}

void ScrollView::stopMoving() {
    velocity_ = 0;
    movingBack_ = false;
    unschedule(kGlideKey);
}

void ScrollView::glide(float dt) {
    float y = container_->position().y;
    float bound = clampY(y);
    bool outside = bound != y;
    // Reached when bounce is switched off while the content is past an end.
    if (outside && !bounce_) {
        setContainerY(bound);
        stopMoving();
        return;
    }
    if (outside) {
        // Exponential decay gives the same slowdown over a given time at any frame rate.
        velocity_ *= std::exp(-kOverscrollBrake * dt);
        if (std::abs(velocity_) < kMinGlideSpeed) {
            velocity_ = 0;
            // Spring back towards the end that was passed.
            y += (bound - y) * std::min(1.0f, kSpring * dt);
            // Snaps at the end, which the shrinking steps would otherwise approach ever more
            // slowly.
            if (std::abs(bound - y) < 0.5f) {
                y = bound;
            }
        }
    } else {
        velocity_ *= std::exp(-kDeceleration * dt);
        if (std::abs(velocity_) < kStopSpeed) {
            velocity_ = 0;
        }
    }
    y += velocity_ * dt;
    if (!bounce_) {
        if (clampY(y) != y) {
            velocity_ = 0;
        }
        y = clampY(y);
    }
    setContainerY(y);
    // Keeps the step scheduled when the speed is gone but the content is still past an end.
    movingBack_ = clampY(y) != y;
    if (velocity_ == 0 && !movingBack_) {
        stopMoving();
    }
}

bool ScrollView::wheelTurned(Point scenePoint, float lines) {
    if (!hits(scenePoint)) {
        return false;
    }
    // Three lines scroll 120 units; the wheel is claimed even when the view is already at an end.
    scrollBy(lines * kWheelStep);
    return true;
}

void ScrollView::onExit() {
    tracking_ = false;
    dragging_ = false;
    Node::onExit();
}

}  // namespace engine
