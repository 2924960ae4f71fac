/*
 * Notes each call in one list and leaves the music state and the effect ids to the silent service.
 * The two stop calls for effects go no further than this class, as the base does nothing for them;
 * the set of running loops is kept here alone.
 */
#include "engine/audio/RecordingAudio.h"

namespace engine {

void RecordingAudio::playMusic(const std::string& file, bool loop) {
    calls_.push_back({Op::PlayMusic, file, loop});
    // Kept when the music stops, so `currentMusic()` answers the last file started, not whether it
    // still plays.
    music_ = file;
    musicLoops_ = loop;
    SilentAudio::playMusic(file, loop);
}

void RecordingAudio::stopMusic(bool releaseData) {
    calls_.push_back({Op::StopMusic, "", releaseData});
    SilentAudio::stopMusic(releaseData);
}

void RecordingAudio::pauseMusic() {
    calls_.push_back({Op::PauseMusic});
    SilentAudio::pauseMusic();
}

void RecordingAudio::resumeMusic() {
    calls_.push_back({Op::ResumeMusic});
    SilentAudio::resumeMusic();
}

AudioEngine::EffectId RecordingAudio::playEffect(const std::string& file, bool loop, float pitch,
                                                 float pan, float gain) {
    // The base goes first here because the record needs the id it hands out.
    EffectId id = SilentAudio::playEffect(file, loop, pitch, pan, gain);
    calls_.push_back({Op::PlayEffect, file, loop, pitch, pan, gain, id});
    if (loop) {
        loops_.insert(id);
    }
    return id;
}

void RecordingAudio::stopEffect(EffectId id) {
    Call call{Op::StopEffect};
    call.id = id;
    calls_.push_back(call);
    // Erasing an id that is not in the set, such as that of an effect played once, changes
    // nothing.
    loops_.erase(id);
}

void RecordingAudio::stopAllEffects() {
    calls_.push_back({Op::StopAllEffects});
    loops_.clear();
}

void RecordingAudio::pauseAll() {
    calls_.push_back({Op::PauseAll});
    SilentAudio::pauseAll();
}

void RecordingAudio::resumeAll() {
    calls_.push_back({Op::ResumeAll});
    SilentAudio::resumeAll();
}

std::vector<std::string> RecordingAudio::effectsPlayed() const {
    std::vector<std::string> files;
    for (const Call& call : calls_) {
        if (call.op == Op::PlayEffect) {
            files.push_back(call.file);
        }
    }
    return files;
}

void RecordingAudio::clear() {
    calls_.clear();
}

}  // namespace engine
