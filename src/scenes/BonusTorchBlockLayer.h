#pragma once

#include <string>

#include "app/CommonPopupLayer.h"

namespace engine {
class IntervalAction;
class Sprite;
}  // namespace engine

// The banner that announces a bonus torch block ("100日経過！", "工具パネルゲット！") with the
// torch-block icon and "+1". Unlike the other popups it installs no touch listener: play goes
// on underneath while it shows. It removes itself at the end of its show-and-hide action; the
// game screen adds it and runs that action on it.
class BonusTorchBlockLayer : public CommonPopupLayer {
  public:
    // An autoreleased banner layer, or nullptr when it cannot be built.
    static BonusTorchBlockLayer* create(const std::string& text);

    // Slide in (0.4 s), pulse the icon then rest (2 s), hold (0.8 s), remove the layer: 3.2 s in
    // all. Autoreleased; to be run on the layer itself.
    engine::IntervalAction* showAndHideAction();

    engine::Sprite* bannerPicture() const { return banner_; }
    engine::Sprite* torchIcon() const { return icon_; }

  protected:
    BonusTorchBlockLayer() = default;
    bool init(const std::string& text);
    void constructUI(const std::string& text);

  private:
    engine::Sprite* banner_ = nullptr;
    engine::Sprite* icon_ = nullptr;
};
