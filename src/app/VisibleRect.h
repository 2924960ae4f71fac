#pragma once

#include "engine/base/Geometry.h"

// The visible part of the design screen, in scene units, and its landmarks. Every call reads
// the view's visible rectangle afresh (nothing is cached), so layouts follow a resized window.
//
// The rectangle is the Runtime's view's, the one the program configured at launch.
class VisibleRect {
  public:
    static engine::Rect getVisibleRect();
    static float width();
    static float height();
    static engine::Point center();
    static engine::Point top();
    static engine::Point right();
    static engine::Point leftTop();
    static engine::Point rightTop();

  private:
    static engine::Rect rect_;
};
