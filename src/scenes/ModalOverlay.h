#pragma once

#include "engine/scene/ColorLayer.h"

// The small popup inside a screen: a full-screen colour layer that swallows every touch while it
// is up, so only what is laid on it can be pressed. The screen that opens it adds it as a child
// and owns it through the node tree; its close button removes it again (by tag, when it has one).
class ModalOverlay : public engine::ColorLayer {
  public:
    // The tag by which a close button finds the overlay it belongs to.
    static constexpr int kTag = 1341;

    // An autoreleased overlay of `color` covering the window, or nullptr when it cannot be made.
    static ModalOverlay* create(engine::Color color);

  protected:
    ModalOverlay() = default;
};
