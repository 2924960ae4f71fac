/*
 * Checks the two audio backends that make no sound, RecordingAudio and SilentAudio, so that other
 * tests can rely on their answers. RecordingAudio keeps a log of calls next to its live state of
 * music and running loops, and the two can be cleared apart. Music state is checked by one
 * template run on both backends, so they can't drift apart.
 */
#include <gtest/gtest.h>

#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SilentAudio.h"

namespace engine {
namespace {

using Op = RecordingAudio::Op;

TEST(RecordingAudioTest, RecordsCallsWithArgumentsAndHandsOutIncreasingIds) {
    RecordingAudio audio;
    audio.playMusic("bgm.mp3", true);
    auto first = audio.playEffect("tap.mp3", false, 1.5f, -0.5f, 0.25f);
    auto second = audio.playEffect("tap.mp3", false, 1, 0, 1);
    audio.stopEffect(first);
    audio.stopMusic(true);

    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    // The log is in call order: music at 0, the effects at 1 and 2, then the two stops at 3 and 4.
    const auto& calls = audio.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].op, Op::PlayMusic);
    EXPECT_EQ(calls[0].file, "bgm.mp3");
    EXPECT_TRUE(calls[0].flag);
    EXPECT_EQ(calls[1].op, Op::PlayEffect);
    EXPECT_EQ(calls[1].pitch, 1.5f);
    EXPECT_EQ(calls[1].pan, -0.5f);
    EXPECT_EQ(calls[1].gain, 0.25f);
    EXPECT_EQ(calls[1].id, first);
    EXPECT_EQ(calls[3].op, Op::StopEffect);
    EXPECT_EQ(calls[3].id, first);
    EXPECT_EQ(calls[4].op, Op::StopMusic);
    EXPECT_TRUE(calls[4].flag);
    // Lists plays, not what still sounds: the same file appears twice, and the stopped first one
    // stays in.
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"tap.mp3", "tap.mp3"}));
}

TEST(RecordingAudioTest, TracksRunningLoops) {
    RecordingAudio audio;
    auto gear = audio.playEffect("gear.mp3", true, 1, 0, 1);
    // A one-shot takes an id but doesn't join the running loops.
    audio.playEffect("tap.mp3", false, 1, 0, 1);
    auto hum = audio.playEffect("hum.mp3", true, 1, 0, 1);
    EXPECT_EQ(audio.runningLoops(), (std::set<AudioEngine::EffectId>{gear, hum}));
    audio.stopEffect(gear);
    EXPECT_EQ(audio.runningLoops(), (std::set<AudioEngine::EffectId>{hum}));
    audio.clear();
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_EQ(audio.runningLoops().size(), 1u) << "clearing the log leaves the loops running";
    audio.stopAllEffects();
    EXPECT_TRUE(audio.runningLoops().empty());
    // Ids 1 to 3 went to gear, tap and hum. Neither clear nor stopAllEffects starts the count
    // again, so an old id can't come to name a new effect.
    EXPECT_EQ(audio.playEffect("tap.mp3", false, 1, 0, 1), 4u);
}

// Both stand-in backends answer the music state the way a device would.
template <typename Backend>
void checkMusicState() {
    Backend audio;
    EXPECT_FALSE(audio.isMusicPlaying());
    // Resume is tried in three states, and it works just from the paused one: before any track and
    // after a stop it must do nothing.
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying()) << "resume without a paused track starts nothing";
    audio.playMusic("bgm.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic(false);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying()) << "a stopped track does not resume";
}

TEST(RecordingAudioTest, MusicStateOfTheStandInBackends) {
    checkMusicState<RecordingAudio>();
    checkMusicState<SilentAudio>();
    SilentAudio silent;
    // Silent effects get real ids too, from 1 up, with loops and one-shots sharing one count.
    EXPECT_EQ(silent.playEffect("a.mp3", false, 1, 0, 1), 1u);
    EXPECT_EQ(silent.playEffect("a.mp3", true, 1, 0, 1), 2u);
}

}  // namespace
}  // namespace engine
