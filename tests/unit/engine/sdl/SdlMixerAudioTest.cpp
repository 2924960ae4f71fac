#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/sdl/MixerLibrary.h"
#include "engine/sdl/Mp3Decoder.h"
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

// A sound of the built asset root: MP3 files made by the asset build.
std::string builtSound(const std::string& name) {
    const char* root = std::getenv("QUORVEL_ASSETS");
    return root ? (fs::path(root) / "sounds" / name).string() : std::string();
}

std::vector<std::int16_t> decodedWhole(MusicDecoder& decoder) {
    std::vector<std::int16_t> samples;
    std::int16_t piece[2048];
    while (std::size_t got = decoder.read(reinterpret_cast<std::uint8_t*>(piece), sizeof piece)) {
        samples.insert(samples.end(), piece, piece + got / sizeof(std::int16_t));
    }
    return samples;
}

// How far apart two decodings of one file lie: the largest difference of a sample; -1 when
// their lengths differ.
int largestDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        largest = std::max(largest, std::abs(a[i] - b[i]));
    }
    return largest;
}

// The music decoded ahead is the sound SDL_mixer makes of the same file, and the same again
// after a rewind (the start of a loop). Stereo music comes out sample for sample the same; a
// mono file, which SDL_mixer spreads over both channels by its own conversion, within one step
// of a sample.
TEST_F(SdlMixerAudioTest, Mp3MusicDecodesToTheSoundSdlMixerMakesOfIt) {
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.open());
    struct Case {
        const char* file;
        int largestFromMixer;
    };
    const Case cases[] = {{"bg_music_1.mp3", 0}, {"button_tap.mp3", 1}, {"robot_building.mp3", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = builtSound(c.file);
        ASSERT_TRUE(fs::exists(path)) << path;
        auto decoder = Mp3Decoder::open(path, 44100, 2);
        ASSERT_NE(decoder, nullptr);
        const std::vector<std::int16_t> ours = decodedWhole(*decoder);
        ASSERT_GT(ours.size(), 4000u);
        Mix_Chunk* chunk = MixerLibrary::shared()->LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr);
        const auto* mixed = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const std::vector<std::int16_t> mixers(mixed, mixed + chunk->alen / sizeof(std::int16_t));
        MixerLibrary::shared()->FreeChunk(chunk);
        EXPECT_EQ(largestDifference(ours, mixers), c.largestFromMixer);
        ASSERT_TRUE(decoder->rewind());
        const int afterRewind = largestDifference(decodedWhole(*decoder), ours);
        EXPECT_GE(afterRewind, 0);
        EXPECT_LE(afterRewind, 1);
    }
    EXPECT_EQ(Mp3Decoder::open(builtSound("no-such-music.mp3"), 44100, 2), nullptr);
}

TEST_F(SdlMixerAudioTest, Mp3MusicPlaysPausesAndEndsUnlessItLoops) {
    const std::string tap = builtSound("button_tap.mp3");
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.open());
    audio.playMusic(tap, false);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.pauseAll();
    audio.resumeAll();
    EXPECT_FALSE(audio.isMusicPlaying()) << "paused before, paused after";
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    // The device takes the short sound in a few callbacks and the music ends by itself.
    for (int wait = 0; wait < 100 && audio.isMusicPlaying(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(audio.isMusicPlaying());

    audio.playMusic(tap, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(audio.isMusicPlaying()) << "looping past its end";
    audio.stopMusic(false);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic(tap, true);
    EXPECT_TRUE(audio.isMusicPlaying()) << "kept, and started again";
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
