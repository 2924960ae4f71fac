/*
 * Turns game events into calls on the runtime's audio service, gated by the stored sound switch.
 * Music goes through startTrack, which compares the wanted file with currentTrack_ to avoid
 * restarting it; one-shot sounds go through playSoundEffect; the two loops go through startLoop
 * and stopLoop, which keep the running effect's id. Whatever stops the music or all effects must
 * also clear these records, or a later start would be taken for a repeat and skipped.
 */
#include "app/SoundController.h"

#include <cstdio>

#include "app/PersistentStoreHelper.h"
#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Runtime.h"

namespace {

// Placing a shape and cycling its colours sound alike.
constexpr const char* kShapePlacedSound = "shape_placed.mp3";

constexpr const char* kSoundEnabledKey = "sound_enabled";

std::string trackName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "bg_music_%d.mp3", number);
    return name;
}

}  // namespace

SoundController* SoundController::getInstance() {
    static SoundController* instance = new SoundController();
    // Picks up a switch value written to the store by other code since the last call.
    instance->readSwitch();
    return instance;
}

SoundController::SoundController() {
    readSwitch();
}

engine::AudioEngine& SoundController::audio() {
    return engine::Runtime::shared().audio();
}

void SoundController::readSwitch() {
    soundEnabled_ = PersistentStoreHelper::getBool(kSoundEnabledKey, true);
}

void SoundController::toggleSoundEnabled() {
    soundEnabled_ = !soundEnabled_;
    PersistentStoreHelper::storeBool(kSoundEnabledKey, soundEnabled_);
    if (soundEnabled_) {
        playMainBGM();
    } else {
        // Forgetting the track lets switching back on start it again; otherwise startTrack would
        // find the same name and return.
        stopMusicAndForget();
    }
}

void SoundController::playMainBGM() {
    startTrack();
}

void SoundController::changeBgMusic() {
    // The number starts at 2, so bg_music_2.mp3 plays first and the changes go 1, 2, 1. It
    // advances even with the sound off, and the new track is heard once sound is back on.
    trackNumber_ = trackNumber_ == 1 ? 2 : 1;
    startTrack();
}

void SoundController::startTrack() {
    if (!soundEnabled_) {
        stopAllSoundEffect();
        stopMusicAndForget();
        return;
    }
    const std::string name = trackName(trackNumber_);
    // Screens may ask for the music repeatedly without it jumping back to the beginning. A paused
    // track counts as current too, so this does not resume it; resumeBackgroundMusic does.
    if (name == currentTrack_) {
        return;
    }
    audio().playMusic(name, true);
    currentTrack_ = name;
}

void SoundController::stopMusicAndForget() {
    audio().stopMusic(false);
    currentTrack_.clear();
}

void SoundController::pauseBackgroundMusic() {
    audio().pauseMusic();
}

void SoundController::resumeBackgroundMusic() {
    audio().resumeMusic();
}

unsigned SoundController::playSoundEffect(const std::string& file, bool loop) {
    if (!soundEnabled_) {
        return kNoEffect;
    }
    return audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

// The loops stop with everything else, so their ids are forgotten too: a loop id left behind
// would make the next start of that loop think it is still running.
void SoundController::stopAllSoundEffect() {
    audio().stopAllEffects();
    gearLoopId_ = -1;
    buildingLoopId_ = -1;
}

void SoundController::playShapePlacedSound() {
    playSoundEffect(kShapePlacedSound, false);
}
void SoundController::playShapeColorSwapSound() {
    playSoundEffect(kShapePlacedSound, false);
}
void SoundController::playBlockMerging() {
    playSoundEffect("blocks_merging.mp3", false);
}
void SoundController::playSuperBlockDidAppear() {
    playSoundEffect("super_block_appear.mp3", false);
}
void SoundController::playBuildingRobotPopup() {
    playSoundEffect("robot_building_popup.mp3", false);
}
void SoundController::playSmallRobotReleased() {
    playSoundEffect("small_robot_release.mp3", false);
}
void SoundController::playMedRobotReleased() {
    playSoundEffect("medium_robot_release.mp3", false);
}
void SoundController::playBigRobotReleased() {
    playSoundEffect("big_robot_release.mp3", false);
}
void SoundController::playBonusTorchBlock() {
    playSoundEffect("torch_block_bonus.mp3", false);
}
void SoundController::playTorchBlockRunsOut() {
    playSoundEffect("torch_block_run_out.mp3", false);
}
void SoundController::playGameOver() {
    playSoundEffect("game_over.mp3", false);
}

void SoundController::playGearRotating() {
    startLoop("blocks_rotating.mp3", gearLoopId_);
}
void SoundController::stopGearRotatingSound() {
    stopLoop(gearLoopId_);
}
void SoundController::playBuildingRobot() {
    startLoop("robot_building.mp3", buildingLoopId_);
}
void SoundController::stopBuildingRobotSound() {
    stopLoop(buildingLoopId_);
}

void SoundController::startLoop(const std::string& file, int& loopId) {
    // An id of -1 means the loop is idle. The reference is to the caller's own field, so the gear
    // and building loops are tracked apart.
    if (loopId != -1 || !soundEnabled_) {
        return;
    }
    // Should nothing be started, kNoEffect converts to -1 and the loop still counts as idle.
    loopId = static_cast<int>(playSoundEffect(file, true));
}

void SoundController::stopLoop(int& loopId) {
    if (loopId == -1) {
        return;
    }
    // The switch is not consulted, so a loop started earlier can be stopped after sound is turned
    // off.
    audio().stopEffect(static_cast<unsigned>(loopId));
    loopId = -1;
}
