#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

namespace engine {
class RenderQueue;
class SdlRenderer;
}  // namespace engine

namespace engine {
class Image;
}

namespace bench {

// The atlas picture of the busy frame: a 512 x 512 sheet of 36 soft-edged 75 x 75 discs, one
// every 80 pixels.
engine::Image busyAtlasPicture();

// The busy frame the renderers are measured on, at 750 x 1334: a full-screen background, 300
// alpha-blended 75 x 75 sprites from one atlas (every third one turning) and 40 labels packed on
// a shared text page. Made with the current Renderer; `step()` advances the turning sprites.
class BusyScene {
  public:
    BusyScene();

    void step();
    // Our path: every picture as transformed quads through the queue.
    void draw(engine::RenderQueue& queue) const;
    // The baseline: one SDL_RenderCopyEx per picture.
    void copyEach(engine::SdlRenderer& renderer) const;
    int pictures() const { return static_cast<int>(sprites_.size() + labels_.size() + 1); }

  private:
    struct Sprite {
        engine::SpriteFrame* frame;
        engine::Point position;
        float degrees;
        bool turning;
    };
    struct Label {
        engine::RefPtr<engine::SpriteFrame> frame;
        engine::Point position;
    };

    engine::RefPtr<engine::SpriteFrame> background_;
    std::vector<engine::RefPtr<engine::SpriteFrame>> atlasFrames_;
    std::vector<Sprite> sprites_;
    std::vector<Label> labels_;
};

}  // namespace bench
