#pragma once

#include <array>

#include "engine/base/RefPtr.h"
#include "engine/input/TouchListener.h"
#include "engine/input/WheelListener.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingRect;
class Touch;

// A vertical scroll view: a window of `viewSize` (its content size, anchor (0, 0)) onto an inner
// container that may be taller. Content goes into `container()`; what lies outside the window is
// clipped. The container's y runs from (view height - inner height), where its top edge shows at
// the top of the window, to 0, where its bottom edge shows at the bottom; it starts at the top.
//
// Dragging (a touch that begins inside the window and moves more than kDragThreshold units)
// moves the content with the finger; released, it glides on with the finger's speed, slowing
// down, and springs back when it went past an end (bounce) or stops at the end (no bounce).
// The mouse wheel scrolls by kWheelStep units per line, stopping at the ends.
//
// Buttons inside forward their touches through `childTouch...`, so a drag that starts on a
// button scrolls the view and does not press the button.
class ScrollView : public Node {
  public:
    static constexpr float kDragThreshold = 10.0f;
    static constexpr float kWheelStep = 40.0f;

    static ScrollView* create(Size viewSize);

    Node* container() const { return container_; }
    Size innerContainerSize() const;
    // At least the view size; the part of the content seen at the top stays where it is.
    void setInnerContainerSize(Size size);
    void setContentSize(Size size) override;

    bool isBounceEnabled() const { return bounce_; }
    void setBounceEnabled(bool bounce) { bounce_ = bounce; }
    bool isInertiaEnabled() const { return inertia_; }
    void setInertiaEnabled(bool inertia) { inertia_ = inertia; }

    void jumpToTop();
    void jumpToBottom();
    // Scrolls by `dy` units (positive moves the content up), within the ends.
    void scrollBy(float dy);
    // 0 with the top of the content at the top of the window, growing as the content moves up.
    float scrolledDistance() const;
    float maxScrollDistance() const;
    bool isDragging() const { return dragging_; }
    // Still gliding or springing back after a release.
    bool isMoving() const { return velocity_ != 0 || movingBack_; }

    // Touches of children that claim them themselves (buttons). `childTouchMoved` answers true
    // once the touch has become a drag of this view.
    void childTouchBegan(const Touch& touch);
    bool childTouchMoved(const Touch& touch);
    void childTouchEnded(const Touch& touch);

    void onExit() override;

  protected:
    ScrollView();

  private:
    struct Sample {
        double time = 0;
        float y = 0;
    };

    bool touchBegan(const Touch& touch);
    void beginDrag(const Touch& touch);
    void moveDrag(const Touch& touch);
    void endDrag();
    bool wheelTurned(Point scenePoint, float lines);
    bool hits(Point worldPoint) const;
    float minY() const;
    float clampY(float y) const;
    void setContainerY(float y);
    void recordSample();
    float releaseVelocity() const;
    void startMoving();
    void stopMoving();
    void glide(float dt);

    ClippingRect* clip_ = nullptr;
    Node* container_ = nullptr;
    RefPtr<TouchListener> listener_;
    bool bounce_ = true;
    bool inertia_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    bool movingBack_ = false;
    float velocity_ = 0;
    std::array<Sample, 8> samples_{};
    std::size_t sampleCount_ = 0;
};

}  // namespace engine
