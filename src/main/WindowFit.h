#pragma once

#include "engine/base/Geometry.h"

// The window's shape. At start: the design screen scaled down to fit the usable part of the
// display, keeping its aspect. Afterwards the launch keeps the view's resolution policy (at a
// desktop density of 1 that is the stretch policy), so a resized window is brought back to the
// design's aspect: the side the user changed more is kept and the other follows, unless that
// would make the window larger than the usable part of its display; then it is the largest
// size of the design's aspect that fits there. A maximised or full-screen window is left as
// it is.
class WindowFit {
  public:
    // The size that fits `usable` (both in window points) with the aspect of `design`, at most
    // `design` itself, at 95 % of the usable area so the frame stays on screen.
    static engine::Size initialSize(engine::Size design, engine::Size usable);
    // The size with the aspect of `design` nearest to `now`, given the size before the change,
    // no larger than `usable` (ignored when empty).
    static engine::Size lockedSize(engine::Size design, engine::Size before, engine::Size now,
                                   engine::Size usable);

    // Corrects the SDL window (`sdlWindow`) when its shape left the aspect; true when it did.
    bool keepAspect(void* sdlWindow, engine::Size design);

  private:
    static engine::Size usableArea(void* sdlWindow);

    engine::Size last_;
};
