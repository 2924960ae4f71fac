#pragma once

#include "app/BaseLayer.h"

// The game screen, the root of everything the player sees after the splash. This is its
// opening form: a full-screen layer in the game's base colour that the splash hands over to.
class GamePlayLayer : public BaseLayer {
  public:
    static constexpr engine::Color kBaseColor{246, 240, 228, 255};

    static GamePlayLayer* create();

    bool init() override;

  private:
    GamePlayLayer() = default;
};
