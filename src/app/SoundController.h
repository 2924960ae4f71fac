#pragma once

#include <string>

namespace engine {
class AudioEngine;
}

// The single place that starts and stops audio: the player's sound switch ("sound_enabled",
// one switch for music and effects), the alternating background track, and one named call per
// game sound, so callers never deal with file names or the switch.
//
// One process-wide instance (getInstance), never destroyed; tests may make their own. Playback
// goes to the Runtime's audio service (the program's mixer, a silent one headless, a recording
// one in tests), looked up on every call.
class SoundController {
  public:
    // Effect id answered when the switch is off and nothing was started.
    static constexpr unsigned kNoEffect = 0xFFFFFFFFu;

    // The instance; every call re-reads the switch from the store.
    static SoundController* getInstance();

    SoundController();

    bool soundEnabled() const { return soundEnabled_; }
    void toggleSoundEnabled();

    void playMainBGM();
    void changeBgMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    unsigned playSoundEffect(const std::string& file, bool loop);
    void stopAllSoundEffect();

    void playShapePlacedSound();
    void playShapeColorSwapSound();
    void playBlockMerging();
    void playSuperBlockDidAppear();
    void playBuildingRobotPopup();
    void playSmallRobotReleased();
    void playMedRobotReleased();
    void playBigRobotReleased();
    void playBonusTorchBlock();
    void playTorchBlockRunsOut();
    void playGameOver();

    // At most one gear loop and one building loop run at a time.
    void playGearRotating();
    void stopGearRotatingSound();
    void playBuildingRobot();
    void stopBuildingRobotSound();

    int trackNumber() const { return trackNumber_; }
    const std::string& currentTrack() const { return currentTrack_; }

  private:
    static engine::AudioEngine& audio();
    void readSwitch();
    void startTrack();
    void stopMusicAndForget();
    void startLoop(const std::string& file, int& loopId);
    void stopLoop(int& loopId);

    std::string currentTrack_;
    bool soundEnabled_ = true;
    int trackNumber_ = 2;
    int gearLoopId_ = -1;
    int buildingLoopId_ = -1;
};
