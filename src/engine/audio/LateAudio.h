#pragma once

#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

// The audio service of a program whose real backend is opened after it has started (opening a
// sound library and its device takes longer than showing the first frame). Until `attach`
// nothing sounds: the music asked for is kept, with its pause, and starts on the backend when it
// comes; effects asked for before are not played and answer id 0, which stops nothing. From
// `attach` on every call goes to the backend.
class LateAudio : public AudioEngine {
  public:
    void attach(AudioEngine& backend);
    bool attached() const { return backend_ != nullptr; }

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;

    EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    void pauseAll() override;
    void resumeAll() override;

  private:
    AudioEngine* backend_ = nullptr;
    std::string music_;
    bool loop_ = false;
    bool musicPaused_ = false;
    bool away_ = false;
};

}  // namespace engine
