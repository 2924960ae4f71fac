/*
 * Passes calls on to the backend once there is one. Before that, the music and away calls only
 * edit a small record of what should be sounding, which `attach` replays. The record is not
 * updated afterwards, because the backend then holds the state.
 */
#include "engine/audio/LateAudio.h"

namespace engine {

void LateAudio::attach(AudioEngine& backend) {
    // The first backend stays for good; a later one is ignored. It is held by plain pointer and
    // not owned, so it must outlive its use here.
    if (backend_) {
        return;
    }
    backend_ = &backend;
    if (!music_.empty()) {
        backend.playMusic(music_, loop_);
        // Pausing the music before `pauseAll` lets the backend tell it from music held by the
        // absence, so `resumeAll` leaves it paused.
        if (musicPaused_) {
            backend.pauseMusic();
        }
    }
    if (away_) {
        backend.pauseAll();
    }
}

void LateAudio::playMusic(const std::string& file, bool loop) {
    if (backend_) {
        backend_->playMusic(file, loop);
        return;
    }
    music_ = file;
    loop_ = loop;
    musicPaused_ = false;
}

void LateAudio::stopMusic(bool releaseData) {
    if (backend_) {
        backend_->stopMusic(releaseData);
        return;
    }
    // An empty name means no music is wanted. A pause flag left over does no harm, since
    // `playMusic` resets it.
    music_.clear();
}

void LateAudio::pauseMusic() {
    if (backend_) {
        backend_->pauseMusic();
        return;
    }
    musicPaused_ = true;
}

void LateAudio::resumeMusic() {
    if (backend_) {
        backend_->resumeMusic();
        return;
    }
    musicPaused_ = false;
}

bool LateAudio::isMusicPlaying() const {
    if (backend_) {
        return backend_->isMusicPlaying();
    }
    return !music_.empty() && !musicPaused_ && !away_;
}

AudioEngine::EffectId LateAudio::playEffect(const std::string& file, bool loop, float pitch,
                                            float pan, float gain) {
    return backend_ ? backend_->playEffect(file, loop, pitch, pan, gain) : 0;
}

void LateAudio::stopEffect(EffectId id) {
    if (backend_ && id != 0) {
        backend_->stopEffect(id);
    }
}

void LateAudio::stopAllEffects() {
    if (backend_) {
        backend_->stopAllEffects();
    }
}

void LateAudio::pauseAll() {
    if (backend_) {
        backend_->pauseAll();
        return;
    }
    away_ = true;
}

void LateAudio::resumeAll() {
    if (backend_) {
        backend_->resumeAll();
        return;
    }
    away_ = false;
}

}  // namespace engine
