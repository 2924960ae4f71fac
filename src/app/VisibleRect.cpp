#include "app/VisibleRect.h"

#include "engine/render/View.h"

const engine::View* VisibleRect::view_ = nullptr;
engine::Rect VisibleRect::rect_;

void VisibleRect::useView(const engine::View* view) {
    view_ = view;
}

engine::Rect VisibleRect::getVisibleRect() {
    rect_ = view_ ? view_->visibleRect() : engine::Rect(0.0f, 0.0f, 750.0f, 1334.0f);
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
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

engine::Point VisibleRect::top() {
    const auto r = getVisibleRect();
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
