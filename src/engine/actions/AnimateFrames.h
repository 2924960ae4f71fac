#pragma once

#include "engine/actions/Animation.h"
#include "engine/actions/IntervalAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Plays an Animation on a Sprite: frame k of a loop shows from k x delay to (k + 1) x delay;
// at the end the last frame stays. A target that is not a Sprite is left alone. Showing a frame
// gives the sprite that frame's size (as `Sprite::setSpriteFrame` does).
class AnimateFrames : public IntervalAction {
  public:
    static AnimateFrames* create(Animation* animation);
    AnimateFrames* clone() const override;

    void startWithTarget(Node* target) override;
    void update(float progress) override;

  private:
    explicit AnimateFrames(Animation* animation);

    RefPtr<Animation> animation_;
    long shown_ = -1;
};

}  // namespace engine
