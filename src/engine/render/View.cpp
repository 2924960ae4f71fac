/*
 * Derives from a frame in pixels and a design size how large the scene is and how many pixels one
 * unit takes, then converts points and rectangles with the result. Frame, design and policy
 * changes go through update(), which alone sets scene_, scaleX_ and scaleY_. Insets stay in pixels
 * and are divided by the scales when asked for, so they remain right after a resize.
 */
#include "engine/render/View.h"

#include <algorithm>

namespace engine {

View::View(Size framePixels, Size designSize, ResolutionPolicy policy)
    : frame_(framePixels), design_(designSize), policy_(policy) {
    update();
}

void View::setFrameSize(Size framePixels) {
    frame_ = framePixels;
    update();
}

void View::setDesignResolution(Size designSize, ResolutionPolicy policy) {
    design_ = designSize;
    policy_ = policy;
    update();
}

// Negative insets count as 0. They play no part in the scales, so update() is not needed here.
void View::setSafeAreaInsets(float left, float top, float right, float bottom) {
    insetLeft_ = std::max(0.0f, left);
    insetTop_ = std::max(0.0f, top);
    insetRight_ = std::max(0.0f, right);
    insetBottom_ = std::max(0.0f, bottom);
}

// A frame or design size without area (a minimised window, a caller's mistake) keeps one pixel
// per unit and the design size, so conversions never divide by zero.
void View::update() {
    bool usable = frame_.width > 0 && frame_.height > 0 && design_.width > 0 && design_.height > 0;
    if (!usable) {
        scene_ = design_;
        scaleX_ = scaleY_ = 1.0f;
        return;
    }
    switch (policy_) {
        case ResolutionPolicy::Stretch:
            scene_ = design_;
            scaleX_ = frame_.width / design_.width;
            scaleY_ = frame_.height / design_.height;
            break;
        case ResolutionPolicy::KeepHeight:
            scaleX_ = scaleY_ = frame_.height / design_.height;
            scene_ = Size(frame_.width / scaleX_, design_.height);
            break;
        // For example, a 750 x 1334 design in a 1500 x 3000 frame gives scale 2 and a scene of 750
        // x 1500.
        case ResolutionPolicy::KeepWidth:
            scaleX_ = scaleY_ = frame_.width / design_.width;
            scene_ = Size(design_.width, frame_.height / scaleY_);
            break;
    }
}

float View::contentScale() const {
    return std::max(scaleX_, scaleY_);
}

Rect View::safeAreaRect() const {
    float left = insetLeft_ / scaleX_;
    float bottom = insetBottom_ / scaleY_;
    // Insets that add up to more than the frame give a width of 0, not a negative one.
    float width = std::max(0.0f, scene_.width - (insetLeft_ + insetRight_) / scaleX_);
    float height = std::max(0.0f, scene_.height - (insetTop_ + insetBottom_) / scaleY_);
    return {left, bottom, width, height};
}

Point View::windowToView(Point pixel) const {
    return {pixel.x / scaleX_, pixel.y / scaleY_};
}

Point View::viewToScene(Point viewPoint) const {
    return {viewPoint.x, scene_.height - viewPoint.y};
}

Point View::sceneToWindow(Point scenePoint) const {
    return {scenePoint.x * scaleX_, (scene_.height - scenePoint.y) * scaleY_};
}

Rect View::sceneToWindow(const Rect& sceneRect) const {
    // The y axis flips, so the scene's maxY becomes the pixel top: at scale 2 in a scene 1000
    // high, y from 100 to 300 starts at pixel (1000 - 300) * 2 = 1400 and is 400 high.
    Point topLeft = sceneToWindow(Point(sceneRect.minX(), sceneRect.maxY()));
    return {topLeft, Size(sceneRect.size.width * scaleX_, sceneRect.size.height * scaleY_)};
}

}  // namespace engine
