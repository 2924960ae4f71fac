#pragma once

#include "app/CommonPopupLayer.h"

// The base of the overlays whose own background is fully transparent (the build-robot question
// and the two banners). Their colour would be (0, 0, 0, 0), but a layer's colour and opacity
// are multiplied into everything it holds, which would leave the overlay's pictures black and
// invisible. So the layer keeps a neutral white at full opacity and simply draws no background
// of its own: the screen beneath shows through while the children keep their own looks.
class TransparentOverlayLayer : public CommonPopupLayer {
  protected:
    TransparentOverlayLayer() = default;

    // Covers the window; with `swallowTouches` it claims every touch like any popup, without it
    // it installs no listener at all and touches reach whatever lies beneath.
    bool initTransparent(bool swallowTouches);

    void draw(engine::RenderQueue& queue, const engine::Transform& toScene,
              engine::Color color) override;
};
