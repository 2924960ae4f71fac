/*
 * Computes window sizes that keep the design's width-to-height ratio, for the opening window and
 * after each resize. keepAspect hands lockedSize the current size, the one remembered in last_ and
 * the usable area, then resizes the window if the result is more than a point off.
 */
#include "main/WindowFit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

engine::Size WindowFit::initialSize(engine::Size design, engine::Size usable) {
    if (usable.width <= 0 || usable.height <= 0) {
        return design;
    }
    // The 1.0 cap means a design is never enlarged. A 750x1334 design on a usable 1920x1040 gets a
    // fit of about 0.74, so the width becomes 555.
    const float fit = std::min(
        {1.0f, 0.95f * usable.width / design.width, 0.95f * usable.height / design.height});
    return {std::floor(design.width * fit), std::floor(design.height * fit)};
}

engine::Size WindowFit::lockedSize(engine::Size design, engine::Size before, engine::Size now,
                                   engine::Size usable) {
    const float aspect = design.width / design.height;
    // Changes are relative to the old side. For a 750x1334 design, going from 750x1334 to 900x1334
    // changes the width by 0.2 and the height by 0, so 900 stays and the height becomes 1601. With
    // an empty earlier size the width leads.
    const float widthChange = before.width > 0 ? std::abs(now.width / before.width - 1) : 1;
    const float heightChange = before.height > 0 ? std::abs(now.height / before.height - 1) : 0;
    engine::Size locked =
        widthChange > heightChange
            ? engine::Size(now.width, std::max(1.0f, std::round(now.width / aspect)))
            : engine::Size(std::max(1.0f, std::round(now.height * aspect)), now.height);
    if (usable.width <= 0 || usable.height <= 0) {
        return locked;
    }
    if (locked.width > usable.width) {
        locked = {usable.width, std::max(1.0f, std::floor(usable.width / aspect))};
    }
    // Runs after the width limit and takes the width down with the height: 900x1601 in a usable
    // 1920x1040 becomes 584x1040.
    if (locked.height > usable.height) {
        locked = {std::max(1.0f, std::floor(usable.height * aspect)), usable.height};
    }
    return locked;
}

// The usable part of the window's display less the window's own frame (title bar, borders);
// empty when the system cannot tell.
engine::Size WindowFit::usableArea(void* sdlWindow) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        return {};
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    // At least 1, because lockedSize takes zero or less as an unknown area and would apply no
    // limit.
    return {static_cast<float>(std::max(1, usable.w - left - right)),
            static_cast<float>(std::max(1, usable.h - top - bottom))};
}

bool WindowFit::keepAspect(void* sdlWindow, engine::Size design) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const engine::Size now(static_cast<float>(width), static_cast<float>(height));
    const Uint32 flags = SDL_GetWindowFlags(window);
    // The first call has no earlier size to compare with, so it only records one. Maximised and
    // full-screen sizes are recorded too, as the base for the next change.
    if (last_.width <= 0 ||
        (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))) {
        last_ = now;
        return false;
    }
    if (now.width == last_.width && now.height == last_.height) {
        return false;
    }
    const engine::Size locked = lockedSize(design, last_, now, usableArea(sdlWindow));
    // Stores the corrected size, so finding the window at that size next time counts as no change.
    last_ = locked;
    // Rounding to whole points can leave a side slightly off the exact aspect; a one-point
    // difference does not trigger another resize.
    if (std::abs(locked.width - now.width) <= 1 && std::abs(locked.height - now.height) <= 1) {
        return false;
    }
    SDL_SetWindowSize(window, static_cast<int>(locked.width), static_cast<int>(locked.height));
    return true;
}
