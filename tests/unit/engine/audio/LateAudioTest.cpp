/*
 * Checks that LateAudio can take calls before it has a backend and hand the resulting state over
 * once one is attached. Music is remembered as a state, so the last track and whether it is held
 * carry over to the backend. Effects asked for early are dropped. After attach, calls go through
 * to the RecordingAudio, whose log and running loops show what arrived.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/LateAudio.h"
#include "engine/audio/RecordingAudio.h"

namespace engine {
namespace {

// What was asked before the backend came, and what the backend then plays.
TEST(LateAudioTest, TheMusicAskedForBeforeTheBackendStartsOnIt) {
    // One row: the calls made before attach, then the track and playing state expected on both
    // sides of it.
    struct Case {
        const char* what;
        std::function<void(AudioEngine&)> before;
        std::string music;
        bool playing;
    };
    const Case cases[] = {
        {"played", [](AudioEngine& a) { a.playMusic("bgm.mp3", true); }, "bgm.mp3", true},
        {"replaced",
         [](AudioEngine& a) {
             a.playMusic("one.mp3", true);
             a.playMusic("two.mp3", false);
         },
         "two.mp3", true},
        {"paused",
         [](AudioEngine& a) {
             a.playMusic("bgm.mp3", true);
             a.pauseMusic();
         },
         "bgm.mp3", false},
        {"away from the screen",
         [](AudioEngine& a) {
             a.playMusic("bgm.mp3", true);
             a.pauseAll();
         },
         "bgm.mp3", false},
        {"stopped",
         [](AudioEngine& a) {
             a.playMusic("bgm.mp3", true);
             a.stopMusic(true);
         },
         "", false},
        {"nothing", [](AudioEngine&) {}, "", false},
    };
    for (const Case& c : cases) {
        LateAudio late;
        c.before(late);
        // The answer must already be right with no backend to ask, and attach must not change it.
        EXPECT_EQ(late.isMusicPlaying(), c.playing) << c.what << ", before";
        RecordingAudio backend;
        late.attach(backend);
        // A held track still has to be known to the backend: "paused" expects bgm.mp3 with playing
        // false, while "stopped" expects no track.
        EXPECT_EQ(backend.currentMusic(), c.music) << c.what;
        EXPECT_EQ(backend.isMusicPlaying(), c.playing) << c.what;
        EXPECT_EQ(late.isMusicPlaying(), c.playing) << c.what << ", after";
    }
}

TEST(LateAudioTest, EffectsBeforeTheBackendAreNotPlayedAndStopNothingAfter) {
    LateAudio late;
    const AudioEngine::EffectId early = late.playEffect("tap.mp3", true, 1, 0, 1);
    // Zero stands for no effect; RecordingAudio numbers its effects from 1, so stopping 0 later
    // can't match a running loop.
    EXPECT_EQ(early, 0u);
    RecordingAudio backend;
    late.attach(backend);
    const AudioEngine::EffectId gear = late.playEffect("gear.mp3", true, 1, 0, 1);
    late.stopEffect(early);
    // A list of just gear.mp3 proves that attach did not replay the early tap.
    EXPECT_TRUE(backend.effectsPlayed() == std::vector<std::string>{"gear.mp3"});
    EXPECT_EQ(backend.runningLoops().count(gear), 1u) << "the early id stopped another loop";
    late.stopEffect(gear);
    EXPECT_TRUE(backend.runningLoops().empty());
}

}  // namespace
}  // namespace engine
