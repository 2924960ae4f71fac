#pragma once

#include <string>

namespace engine {

// The audio service: one music channel and any number of effects, each known by the id that
// starting it returned. File names are resolved through the asset search paths. Backends: SDL2
// mixer (real sound), silent (headless runs) and recording (tests inspect what was asked).
// A file that cannot be loaded plays nothing; the call still answers an id.
class AudioEngine {
  public:
    using EffectId = unsigned;

    virtual ~AudioEngine() = default;

    // Starts `file` on the music channel, replacing what it played.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    // Stops the music; `releaseData` also frees the decoded track.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;

    virtual EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) = 0;
    virtual void stopEffect(EffectId id) = 0;
    virtual void stopAllEffects() = 0;

    // The app is away: the music and every effect hold still until `resumeAll`, which leaves
    // paused what was paused before (music paused under a full-screen advertisement stays so).
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

}  // namespace engine
