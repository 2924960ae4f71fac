#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

// The frames of a flip-book animation, each shown for `delayPerFrame` seconds, the whole run
// `loops` times. Frames are taken from the SpriteFrameCache by name when the animation is made;
// names the cache does not know are left out. Retains its frames.
class Animation : public Ref {
  public:
    static Animation* create(const std::vector<std::string>& frameNames, float delayPerFrame,
                             unsigned loops = 1);
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                             unsigned loops = 1);

    const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    unsigned loops() const { return loops_; }
    double duration() const;

  private:
    Animation(float delayPerFrame, unsigned loops);

    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_;
    unsigned loops_;
};

}  // namespace engine
