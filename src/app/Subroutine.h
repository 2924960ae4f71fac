#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/ui/Button.h"

// The standard button of every screen: it acts once per tap, when the finger is lifted on it,
// playing its tap sound (when sound is on) and then calling its callback with the Ended type.
// Began, moved and cancelled touches are neither sounded nor passed on.
class Subroutine {
  public:
    // An autoreleased button at `position` with the three looks; an empty name means no picture
    // for that look. `callback` must not be empty.
    static engine::Button* myButton(engine::Point position, engine::Button::Callback callback,
                                    const std::string& sound, int zOrder, const std::string& normal,
                                    const std::string& pressed, const std::string& disabled,
                                    engine::TextureSource source);
};
