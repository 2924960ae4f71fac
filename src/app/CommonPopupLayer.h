#pragma once

#include "engine/scene/ColorLayer.h"

namespace engine {
class Touch;
}

// The base of every modal popup: a colour layer over the whole window whose touch listener
// claims and swallows every touch while the popup is on the stage, so nothing beneath it can be
// touched. The listener is tied to the layer (the dispatcher drops it with the layer).
class CommonPopupLayer : public engine::ColorLayer {
  public:
    bool initWithBackgroundColor(engine::Color color);

    void onEnter() override;
    void onExit() override;

    // Claims the touch.
    virtual bool onTouchBegan(const engine::Touch& touch);
    // Nothing; popups that react to a tap anywhere override it.
    virtual void onTouchEnded(const engine::Touch& touch);

  protected:
    CommonPopupLayer() = default;
};
