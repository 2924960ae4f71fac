#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/sdl/SdlMixerAudio.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A short 16-bit stereo tone as a WAV file.
std::string writeTone(const std::string& name) {
    // One file per process: CTest runs the cases of this suite side by side.
    fs::path file = fs::path(::testing::TempDir()) / (std::to_string(::getpid()) + "-" + name);
    const std::uint32_t rate = 44100;
    const std::uint32_t frames = rate / 5;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 4);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(frames * 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        auto s = static_cast<std::int16_t>(8000 * std::sin(i * 0.06));
        u16(static_cast<std::uint16_t>(s));
        u16(static_cast<std::uint16_t>(s));
    }
    return file.string();
}

// Runs on SDL's dummy audio driver: real decoding and mixing, no sound device.
class SdlMixerAudioTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

TEST_F(SdlMixerAudioTest, PlaysEffectsAndMusicFromFiles) {
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.open());
    std::string tone = writeTone("tone.wav");

    auto first = audio.playEffect(tone, false, 1.0f, -1.0f, 0.5f);
    auto higher = audio.playEffect(tone, true, 2.0f, 0.5f, 1.0f);
    auto lower = audio.playEffect(tone, false, 0.5f, 0.0f, 1.0f);
    EXPECT_LT(first, higher);
    EXPECT_LT(higher, lower);
    audio.stopEffect(higher);
    audio.stopAllEffects();

    audio.playMusic(tone, true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic(true);
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(SdlMixerAudioTest, MissingFilesPlaySilenceWithOneWarningEach) {
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.open());
    ::testing::internal::CaptureStderr();
    auto a = audio.playEffect("no-such-sound.mp3", false, 1, 0, 1);
    auto b = audio.playEffect("no-such-sound.mp3", false, 1, 0, 1);
    audio.playMusic("no-such-music.mp3", true);
    std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(a, b);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 2) << warnings;
}

TEST_F(SdlMixerAudioTest, UnopenedBackendStillAnswersIds) {
    SdlMixerAudio audio;
    EXPECT_EQ(audio.playEffect("tap.mp3", false, 1, 0, 1), 1u);
    EXPECT_EQ(audio.playEffect("tap.mp3", false, 1, 0, 1), 2u);
    audio.playMusic("bgm.mp3", true);
    EXPECT_FALSE(audio.isMusicPlaying());
}

}  // namespace
}  // namespace engine
