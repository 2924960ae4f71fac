#pragma once

#include "engine/ui/Button.h"

namespace engine {
class Node;
}

// The bottom bar of the paged screens (robot catalog, centre-part screen): a full-width close
// bar "btn_v.png" with the previous button "prev.png" at its left end and the next button
// "next.png" at its right end, in a plain container of the bar's size at (0, 0). The bar keeps
// the picture's proportions at the given width. The screen adds the container and owns it.
class PageButtonBar {
  public:
    struct Parts {
        engine::Node* container = nullptr;
        engine::Button* bar = nullptr;
        engine::Button* prev = nullptr;
        engine::Button* next = nullptr;
        float height = 0;
    };

    // Every button sounds "button_tap.mp3" and acts on release.
    static Parts build(float width, engine::Button::Callback onBar, engine::Button::Callback onPrev,
                       engine::Button::Callback onNext);
    // Previous shows except on the first page, next except on the last (pages count from 1).
    static void showPageButtons(engine::Button* prev, engine::Button* next, int page,
                                int pageCount);
};
