/*
 * Runs SoundController against an audio double that logs each request, and checks which requests
 * the sound switch, the music tracks and the looping effects lead to. The controller reaches the
 * double through the shared runtime and keeps its switch in the settings store, so both must be
 * set up before a controller is used. Tests often clear the log midway, after which counts cover
 * just the later calls.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/PersistentStoreHelper.h"
#include "app/SoundController.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/runtime/Runtime.h"
#include "unit/app/FreshStore.h"

namespace {

using Op = engine::RecordingAudio::Op;

// Installs the recording audio around each test. The runtime is handed a plain pointer, so
// TearDown takes it away again before the fixture's audio_ is destroyed.
class SoundControllerTest : public FreshStore {
  protected:
    void SetUp() override {
        FreshStore::SetUp();
        engine::Runtime::shared().setAudio(audio_.get());
    }
    void TearDown() override {
        engine::Runtime::shared().setAudio(nullptr);
        FreshStore::TearDown();
    }

    // Builds a controller separate from the one getInstance returns, so a test can make a second
    // one after restart() to stand for the next run.
    std::unique_ptr<SoundController> makeController() {
        return std::make_unique<SoundController>();
    }

    // Counts the requests of one kind logged since the last clear().
    int count(Op op) const {
        int n = 0;
        for (const auto& call : audio_->calls()) {
            n += call.op == op ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<engine::RecordingAudio> audio_ = std::make_shared<engine::RecordingAudio>();
};

TEST_F(SoundControllerTest, FreshInstallHasSoundOnAndSwitchSurvivesRestart) {
    auto sound = makeController();
    EXPECT_TRUE(sound->soundEnabled());
    sound->toggleSoundEnabled();
    EXPECT_FALSE(sound->soundEnabled());

    restart();
    // A new controller is needed here: the old one could answer from memory and hide a switch that
    // was never stored.
    EXPECT_FALSE(makeController()->soundEnabled());
}

TEST_F(SoundControllerTest, MusicStartsOnceAndAlternatesTracks) {
    auto sound = makeController();
    sound->playMainBGM();
    sound->playMainBGM();
    // The second playMainBGM adds no request while the track is running.
    ASSERT_EQ(count(Op::PlayMusic), 1);
    EXPECT_EQ(audio_->currentMusic(), "bg_music_2.mp3");
    EXPECT_TRUE(audio_->musicLoops());

    sound->changeBgMusic();
    EXPECT_EQ(audio_->currentMusic(), "bg_music_1.mp3");
    sound->changeBgMusic();
    EXPECT_EQ(audio_->currentMusic(), "bg_music_2.mp3");
    // One start plus two changes makes three requests, with the tracks going 2, 1, 2.
    EXPECT_EQ(count(Op::PlayMusic), 3);
}

TEST_F(SoundControllerTest, SwitchOffSilencesEverythingAndOnRestartsTheTrack) {
    auto sound = makeController();
    sound->playMainBGM();
    sound->toggleSoundEnabled();
    EXPECT_EQ(sound->currentTrack(), "");
    EXPECT_FALSE(audio_->isMusicPlaying());

    // Drops the requests logged by the start and the toggle, so the counts below begin at zero.
    audio_->clear();
    EXPECT_EQ(sound->playSoundEffect("button_tap.mp3", false), SoundController::kNoEffect);
    sound->playShapePlacedSound();
    sound->playGameOver();
    EXPECT_TRUE(audio_->effectsPlayed().empty());

    sound->playMainBGM();
    EXPECT_EQ(count(Op::StopAllEffects), 1);
    EXPECT_EQ(count(Op::StopMusic), 1);
    // Asking for music with the switch off starts nothing; the calls since the clear lead to one
    // stop of effects and one of music instead.
    EXPECT_EQ(count(Op::PlayMusic), 0);

    // Switching on starts the music by itself, with the same track as before and not the alternate
    // one.
    sound->toggleSoundEnabled();
    EXPECT_EQ(count(Op::PlayMusic), 1);
    EXPECT_EQ(audio_->currentMusic(), "bg_music_2.mp3");
}

TEST_F(SoundControllerTest, EffectsUseUnitPitchCentrePanFullGain) {
    auto sound = makeController();
    const unsigned id = sound->playSoundEffect("button_tap.mp3", false);
    ASSERT_EQ(audio_->calls().size(), 1u);
    const auto& call = audio_->calls().front();
    EXPECT_EQ(call.op, Op::PlayEffect);
    // The caller gets the audio layer's own id back, so it can refer to this very effect later.
    EXPECT_EQ(call.id, id);
    EXPECT_FALSE(call.flag);
    EXPECT_EQ(call.pitch, 1.0f);
    EXPECT_EQ(call.pan, 0.0f);
    EXPECT_EQ(call.gain, 1.0f);
}

TEST_F(SoundControllerTest, NamedEffectsPlayTheirFilesOnce) {
    // Pairs a controller method with its file, so one loop can call them all through member
    // pointers.
    struct Row {
        void (SoundController::*play)();
        const char* file;
    };
    const Row rows[] = {
        {&SoundController::playShapePlacedSound, "shape_placed.mp3"},
        {&SoundController::playShapeColorSwapSound, "shape_placed.mp3"},
        {&SoundController::playBlockMerging, "blocks_merging.mp3"},
        {&SoundController::playSuperBlockDidAppear, "super_block_appear.mp3"},
        {&SoundController::playBuildingRobotPopup, "robot_building_popup.mp3"},
        {&SoundController::playSmallRobotReleased, "small_robot_release.mp3"},
        {&SoundController::playMedRobotReleased, "medium_robot_release.mp3"},
        {&SoundController::playBigRobotReleased, "big_robot_release.mp3"},
        {&SoundController::playBonusTorchBlock, "torch_block_bonus.mp3"},
        {&SoundController::playTorchBlockRunsOut, "torch_block_run_out.mp3"},
        {&SoundController::playGameOver, "game_over.mp3"},
    };
    auto sound = makeController();
    for (const auto& row : rows) {
        // Without this, the count of one below would include the earlier rows.
        audio_->clear();
        ((*sound).*row.play)();
        // Must be fatal, because the next lines index the first entry.
        ASSERT_EQ(audio_->calls().size(), 1u) << row.file;
        EXPECT_EQ(audio_->calls()[0].file, row.file);
        EXPECT_FALSE(audio_->calls()[0].flag) << row.file;
    }
}

TEST_F(SoundControllerTest, LoopsRunOnceAndOutliveTheSwitch) {
    auto sound = makeController();
    sound->playGearRotating();
    sound->playGearRotating();
    sound->playBuildingRobot();
    // Two loops from three calls: the repeated gear call does not stack a second loop.
    ASSERT_EQ(audio_->runningLoops().size(), 2u);
    EXPECT_EQ(audio_->effectsPlayed(),
              (std::vector<std::string>{"blocks_rotating.mp3", "robot_building.mp3"}));

    sound->toggleSoundEnabled();
    // Switching off leaves running loops alone, so their owners still have to stop them.
    EXPECT_EQ(audio_->runningLoops().size(), 2u);
    sound->playGearRotating();
    // Still the two original entries, so this gear request with the switch off started nothing.
    EXPECT_EQ(audio_->effectsPlayed().size(), 2u);

    sound->stopGearRotatingSound();
    sound->stopBuildingRobotSound();
    EXPECT_TRUE(audio_->runningLoops().empty());

    // Stopped loops with the switch off stay stopped; a stop with none running asks nothing.
    audio_->clear();
    // The switch is still off, so no loop starts, and the stop after it has nothing to pass on to
    // the audio.
    sound->playGearRotating();
    sound->stopGearRotatingSound();
    EXPECT_TRUE(audio_->calls().empty());
}

// A retry stops every effect while the gears may be turning; the next game's loops must start.
TEST_F(SoundControllerTest, LoopsStartAgainAfterEverythingWasStopped) {
    auto sound = makeController();
    sound->playGearRotating();
    sound->playBuildingRobot();
    sound->stopAllSoundEffect();
    ASSERT_TRUE(audio_->runningLoops().empty());

    // Loops start once by remembering that they run. If stopping everything left that memory in
    // place, these two calls would be ignored.
    sound->playGearRotating();
    sound->playBuildingRobot();
    EXPECT_EQ(audio_->runningLoops().size(), 2u);
    EXPECT_EQ(audio_->effectsPlayed(),
              (std::vector<std::string>{"blocks_rotating.mp3", "robot_building.mp3",
                                        "blocks_rotating.mp3", "robot_building.mp3"}));

    sound->stopGearRotatingSound();
    sound->stopBuildingRobotSound();
    EXPECT_TRUE(audio_->runningLoops().empty());
}

TEST_F(SoundControllerTest, PauseAndResumeIgnoreTheSwitch) {
    auto sound = makeController();
    sound->toggleSoundEnabled();
    // Removes what the toggle itself logged.
    audio_->clear();
    sound->pauseBackgroundMusic();
    sound->resumeBackgroundMusic();
    EXPECT_EQ(count(Op::PauseMusic), 1);
    EXPECT_EQ(count(Op::ResumeMusic), 1);
}

TEST_F(SoundControllerTest, InstanceRereadsTheSwitchOnEveryCall) {
    // Writes to the store directly, behind the controller's back, so an instance that kept its
    // first answer would fail the second check.
    PersistentStoreHelper::storeBool("sound_enabled", false);
    EXPECT_FALSE(SoundController::getInstance()->soundEnabled());
    PersistentStoreHelper::storeBool("sound_enabled", true);
    EXPECT_TRUE(SoundController::getInstance()->soundEnabled());
}

}  // namespace
