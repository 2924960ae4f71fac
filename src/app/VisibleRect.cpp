/*
 * Derives sizes and landmark points from the view's visible rectangle, which getVisibleRect()
 * fetches from the Runtime and stores in the shared rect_ on each call.
 */
#include "app/VisibleRect.h"

#include "engine/runtime/Runtime.h"

engine::Rect VisibleRect::rect_;

engine::Rect VisibleRect::getVisibleRect() {
    rect_ = engine::Runtime::shared().view().visibleRect();
    return rect_;
}

float VisibleRect::width() {
    return getVisibleRect().size.width;
}

float VisibleRect::height() {
    return getVisibleRect().size.height;
}

engine::Point VisibleRect::center() {
    const auto r = getVisibleRect();
    // The origin counts because the area may start away from zero: origin x 20 and width 100
    // centre at x 70.
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

engine::Point VisibleRect::top() {
    const auto r = getVisibleRect();
    // With y growing upward, the top edge is origin plus height.
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height};
}

engine::Point VisibleRect::right() {
    const auto r = getVisibleRect();
    return {r.origin.x + r.size.width, r.origin.y + r.size.height / 2};
}

engine::Point VisibleRect::leftTop() {
    const auto r = getVisibleRect();
    return {r.origin.x, r.origin.y + r.size.height};
}

engine::Point VisibleRect::rightTop() {
    const auto r = getVisibleRect();
    return {r.origin.x + r.size.width, r.origin.y + r.size.height};
}
