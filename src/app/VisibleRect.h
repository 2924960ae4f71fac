#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class View;
}

// The visible part of the design screen, in scene units, and its landmarks. Every call reads
// the view's visible rectangle afresh (nothing is cached), so layouts follow a resized window.
//
// The view is the program's (set once it exists; not owned). Without one the whole 750 x 1334
// design screen counts as visible.
class VisibleRect {
  public:
    static void useView(const engine::View* view);

    static engine::Rect getVisibleRect();
    static float width();
    static float height();
    static engine::Point center();
    static engine::Point top();
    static engine::Point right();
    static engine::Point leftTop();
    static engine::Point rightTop();

  private:
    static const engine::View* view_;
    static engine::Rect rect_;
};
