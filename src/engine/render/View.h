#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// How the design area is laid onto the frame.
//   Stretch:    the whole design area covers the whole frame, each axis scaled on its own.
//   KeepHeight: the scene is design-height units high; its width follows the frame's aspect.
//   KeepWidth:  the scene is design-width units wide; its height follows the frame's aspect.
enum class ResolutionPolicy { Stretch, KeepHeight, KeepWidth };

// The window's drawing area (the frame, in pixels) and the scene shown in it.
//
// Three spaces meet here:
//   window pixels: origin top-left of the frame, y down;
//   view coordinates: scene units, origin top-left of the visible area, y down (input arrives
//     in these);
//   scene coordinates: origin bottom-left of the visible area, y up (nodes live in these).
// With the three policies the visible area is the whole frame, so the visible rectangle is
// (0, 0, sceneSize()). For example, a 1080 x 2340 frame kept at height 1334 gives a scene of
// about 615.7 x 1334 units at 1.7541 pixels per unit.
class View {
  public:
    View(Size framePixels, Size designSize, ResolutionPolicy policy);

    void setFrameSize(Size framePixels);
    void setDesignResolution(Size designSize, ResolutionPolicy policy);
    // Parts of the frame (pixels) covered by notches or system bars; none on desktop.
    void setSafeAreaInsets(float left, float top, float right, float bottom);

    Size frameSize() const { return frame_; }
    Size designSize() const { return design_; }
    ResolutionPolicy policy() const { return policy_; }

    // Scene units covering the frame.
    Size sceneSize() const { return scene_; }
    // Pixels per scene unit along each axis; equal unless stretched.
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Pixels per unit at which text and other generated pictures are drawn to look sharp.
    float contentScale() const;

    Rect visibleRect() const { return {Point(0, 0), scene_}; }
    Rect safeAreaRect() const;

    Point windowToView(Point pixel) const;
    Point viewToScene(Point viewPoint) const;
    Point windowToScene(Point pixel) const { return viewToScene(windowToView(pixel)); }
    Point sceneToWindow(Point scenePoint) const;
    // A scene rectangle as a pixel rectangle whose origin is its top-left corner.
    Rect sceneToWindow(const Rect& sceneRect) const;

  private:
    void update();

    Size frame_;
    Size design_;
    ResolutionPolicy policy_;
    Size scene_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float insetLeft_ = 0.0f;
    float insetTop_ = 0.0f;
    float insetRight_ = 0.0f;
    float insetBottom_ = 0.0f;
};

}  // namespace engine
