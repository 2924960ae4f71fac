#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

// The audio service on SDL2_mixer: one music stream and effects on mixer channels.
// Sound files are found through Files; decoded effects are cached by name for the backend's
// life, the music track until another replaces it or stopMusic(true) frees it. MP3 music is
// decoded by libmpg123 in the device's format a second ahead (MusicStream) and handed to the
// mixer as its music, where the library can be opened; other music, and MP3 music elsewhere,
// SDL_mixer decodes itself, a callback's worth at a time. A file that cannot
// be found or decoded plays nothing, with one warning line per name; its call still answers an id.
//
// Pitch: SDL_mixer has no pitch control, so a pitch other than 1 is approximated by resampling
// the effect once (it plays faster and higher, or slower and lower); resampled copies are cached
// by (name, pitch). Pan goes through Mix_SetPanning (-1 left .. 1 right), gain is the channel
// volume (0 .. 1).
//
// open() fails (false) when SDL_mixer or an audio device cannot be opened; callers then use
// SilentAudio. SDL_mixer itself is opened then, not with the program (MixerLibrary).
class SdlMixerAudio : public AudioEngine {
  public:
    SdlMixerAudio();
    ~SdlMixerAudio() override;

    bool open();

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
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
