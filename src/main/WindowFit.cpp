#include "main/WindowFit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

engine::Size WindowFit::initialSize(engine::Size design, engine::Size usable) {
    if (usable.width <= 0 || usable.height <= 0) {
        return design;
    }
    const float fit = std::min(
        {1.0f, 0.95f * usable.width / design.width, 0.95f * usable.height / design.height});
    return {std::floor(design.width * fit), std::floor(design.height * fit)};
}

engine::Size WindowFit::lockedSize(engine::Size design, engine::Size before, engine::Size now) {
    const float aspect = design.width / design.height;
    const float widthChange = before.width > 0 ? std::abs(now.width / before.width - 1) : 1;
    const float heightChange = before.height > 0 ? std::abs(now.height / before.height - 1) : 0;
    if (widthChange > heightChange) {
        return {now.width, std::max(1.0f, std::round(now.width / aspect))};
    }
    return {std::max(1.0f, std::round(now.height * aspect)), now.height};
}

bool WindowFit::keepAspect(void* sdlWindow, engine::Size design) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const engine::Size now(static_cast<float>(width), static_cast<float>(height));
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (last_.width <= 0 ||
        (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))) {
        last_ = now;
        return false;
    }
    if (now.width == last_.width && now.height == last_.height) {
        return false;
    }
    const engine::Size locked = lockedSize(design, last_, now);
    last_ = locked;
    if (std::abs(locked.width - now.width) <= 1 && std::abs(locked.height - now.height) <= 1) {
        return false;
    }
    SDL_SetWindowSize(window, static_cast<int>(locked.width), static_cast<int>(locked.height));
    return true;
}
