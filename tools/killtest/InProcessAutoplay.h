#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/SilentAudio.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "platform/desktop/DesktopAdOverlay.h"
#include "platform/desktop/DesktopAdService.h"
#include "scenes/AutoPlayer.h"

namespace engine {
class Renderer;
}

// Whole games played in this process by the autoplay bot through the real game screen and the
// screens over it, on the virtual clock: a settings store of its own in `dataDirectory`, the
// player past the first launch and the tutorial, a seeded random source and silent audio. The
// harness draws into `renderer` (not owned) or, when it is null, into its NullRenderer.
//
// With `tour` the bot also visits every screen around the game; the stand-in advertisements
// (filling after their delay, switched to no fill for the tour's no-fill stop) then serve its
// videos and interstitials, advanced with the frames.
//
// The autoplay owns the harness, the first game screen and the bot; one autoplay at a time.
class InProcessAutoplay {
  public:
    InProcessAutoplay(const std::filesystem::path& dataDirectory, unsigned seed,
                      engine::Renderer* renderer = nullptr, bool tour = false);
    ~InProcessAutoplay();
    InProcessAutoplay(const InProcessAutoplay&) = delete;
    InProcessAutoplay& operator=(const InProcessAutoplay&) = delete;

    // One bot step and one frame.
    void frame();
    AutoPlayer& bot() { return *bot_; }
    const AutoPlayer& bot() const { return *bot_; }
    engine::Harness& harness() { return *harness_; }

  private:
    void setUpAdvertisements();

    engine::SilentAudio audio_;
    std::unique_ptr<engine::Harness> harness_;
    std::unique_ptr<AutoPlayer> bot_;
    engine::RefPtr<DesktopAdOverlay> adOverlay_;
    std::shared_ptr<DesktopAdService> ads_;
};
