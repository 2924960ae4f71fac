#pragma once

#include "engine/audio/AudioEngine.h"

namespace engine {

// The audio service of headless runs: plays nothing, but keeps the music state a caller can ask
// about and hands out increasing effect ids, like a real device would.
class SilentAudio : public AudioEngine {
  public:
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }

    EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    void pauseAll() override;
    void resumeAll() override;

  private:
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    bool musicHeldAway_ = false;
    EffectId nextId_ = 1;
};

}  // namespace engine
