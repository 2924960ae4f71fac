#pragma once

#include <string>

#include "app/CommonPopupLayer.h"

namespace engine {
class IntervalAction;
class Sprite;
}  // namespace engine

// The banner that announces a robot just produced: title, the robot's picture and a caption
// with its type, name and number. It swallows every touch while it is up and removes itself at
// the end of its show-and-hide action. The game screen adds it and runs that action on it.
class RobotsReleaseLayer : public CommonPopupLayer {
  public:
    // An autoreleased banner layer, or nullptr when it cannot be built. `pictureName` is the
    // robot's frame in the sprite-frame cache.
    static RobotsReleaseLayer* create(const std::string& typeName, int number,
                                      const std::string& robotName, const std::string& pictureName);

    // Slide in (0.2 s), pulse the robot (0.4 s), hold (0.4 s), remove the layer: 1.0 s in all.
    // Autoreleased; to be run on the layer itself.
    engine::IntervalAction* showAndHideAction();

    engine::Sprite* bannerPicture() const { return banner_; }
    engine::Sprite* robotPicture() const { return robot_; }

  protected:
    RobotsReleaseLayer() = default;
    bool init(const std::string& typeName, int number, const std::string& robotName,
              const std::string& pictureName);
    void constructUI(const std::string& typeName, int number, const std::string& robotName,
                     const std::string& pictureName);

  private:
    engine::Sprite* banner_ = nullptr;
    engine::Sprite* robot_ = nullptr;
};
