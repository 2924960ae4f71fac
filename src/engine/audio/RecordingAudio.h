#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/SilentAudio.h"

namespace engine {

// The audio service for tests: the silent service's music state and effect ids, and a record of
// every call, in order, with its arguments. Effect ids start at 1 and increase; looping effects
// stay in `runningLoops()` until they are stopped one by one or all at once.
class RecordingAudio : public SilentAudio {
  public:
    enum class Op {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseAll,
        ResumeAll
    };

    struct Call {
        Op op;
        std::string file = {};  // PlayMusic, PlayEffect
        bool flag = false;      // loop (PlayMusic, PlayEffect) or releaseData (StopMusic)
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        EffectId id = 0;  // PlayEffect: the id handed out; StopEffect: the id asked for
    };

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;

    EffectId playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(EffectId id) override;
    void stopAllEffects() override;
    void pauseAll() override;
    void resumeAll() override;

    const std::vector<Call>& calls() const { return calls_; }
    // The files of every PlayEffect call, in order.
    std::vector<std::string> effectsPlayed() const;
    const std::string& currentMusic() const { return music_; }
    bool musicLoops() const { return musicLoops_; }
    const std::set<EffectId>& runningLoops() const { return loops_; }
    // Forgets the calls but not the state: music and loops keep running and ids keep
    // increasing, so a test may clear between steps.
    void clear();

  private:
    std::vector<Call> calls_;
    std::string music_;
    bool musicLoops_ = false;
    std::set<EffectId> loops_;
};

}  // namespace engine
