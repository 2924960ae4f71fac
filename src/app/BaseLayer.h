#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/ColorLayer.h"

// The base of every full-screen layer (splash, game screen, end screens, settings, credits):
// a colour layer over the whole window that remembers the visible origin and size it was made
// with, so derived layers lay themselves out against the visible rectangle.
class BaseLayer : public engine::ColorLayer {
  public:
    // Transparent white (255, 255, 255, 0).
    virtual bool init();
    bool initWithColor(engine::Color color);

    void onEnter() override;
    void onExit() override;

  protected:
    BaseLayer() = default;

    engine::Point visibleOrigin_;
    engine::Size visibleSize_;
};
