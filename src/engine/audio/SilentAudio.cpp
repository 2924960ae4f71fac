/*
 * Keeps the music as playing, paused or neither; the two flags are never both set, and pausing or
 * resuming from any other state does nothing.
 */
#include "engine/audio/SilentAudio.h"

namespace engine {

void SilentAudio::playMusic(const std::string&, bool) {
    musicPlaying_ = true;
    musicPaused_ = false;
}

void SilentAudio::stopMusic(bool) {
    musicPlaying_ = false;
    musicPaused_ = false;
}

void SilentAudio::pauseMusic() {
    if (musicPlaying_) {
        musicPlaying_ = false;
        musicPaused_ = true;
    }
}

void SilentAudio::resumeMusic() {
    if (musicPaused_) {
        musicPlaying_ = true;
        musicPaused_ = false;
    }
}

AudioEngine::EffectId SilentAudio::playEffect(const std::string&, bool, float, float, float) {
    return nextId_++;
}

void SilentAudio::stopEffect(EffectId) {}

void SilentAudio::stopAllEffects() {}

void SilentAudio::pauseAll() {
    // Noted before `pauseMusic` clears it. Music already paused gives false here and so stays
    // paused after `resumeAll`.
    musicHeldAway_ = musicPlaying_;
    pauseMusic();
}

void SilentAudio::resumeAll() {
    if (musicHeldAway_) {
        resumeMusic();
    }
    musicHeldAway_ = false;
}

}  // namespace engine
