/*
 * Checks that background and foreground changes, and URLs to open, get from the static calls of
 * Application to the instance and the handler in place. Constructing a RecordingApp is enough to
 * make it the current one, so the fixture's app hears the changes without being registered. Music
 * is watched through the audio that the fixture hands to the shared Runtime. Presence and the URL
 * handler outlive a single test, so both are put back at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/RecordingAudio.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

class RecordingApp : public Application {
  public:
    bool launchFinished() override { return true; }
    void didEnterBackground() override { changes += "B"; }
    void willEnterForeground() override { changes += "F"; }

    std::string changes;
};

class ApplicationPresenceTest : public ::testing::Test {
  protected:
    // The Runtime gets the address of a fixture member, so TearDown resets it before that member
    // is destroyed.
    void SetUp() override { Runtime::shared().setAudio(&audio); }
    void TearDown() override {
        // Leaves the background while the app still exists, so a test that ends there doesn't pass
        // that state on.
        Application::enterForeground();
        Runtime::shared().reset();
    }

    RecordingAudio audio;
    RecordingApp app;
};

// Minimised and unfocused at once, then back: the app hears of each change once.
TEST_F(ApplicationPresenceTest, EachChangeReachesTheAppOnceAndHoldsTheMusic) {
    audio.playMusic("bgm.mp3", true);
    Application::enterBackground();
    Application::enterBackground();
    EXPECT_TRUE(Application::inBackground());
    EXPECT_EQ(app.changes, "B");
    EXPECT_FALSE(audio.isMusicPlaying());

    Application::enterForeground();
    Application::enterForeground();
    EXPECT_FALSE(Application::inBackground());
    EXPECT_EQ(app.changes, "BF");
    EXPECT_TRUE(audio.isMusicPlaying());
}

// Coming back must not start music that was already paused on leaving; the later resumeMusic shows
// the track was still held.
TEST_F(ApplicationPresenceTest, MusicPausedBeforeStaysPausedOnReturn) {
    audio.playMusic("bgm.mp3", true);
    audio.pauseMusic();
    Application::enterBackground();
    Application::enterForeground();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
}

// A plain TEST, since the fixture's app would already be current and the first check needs null.
TEST(ApplicationTest, TheLatestInstanceIsCurrentAndUrlsGoToTheHandler) {
    EXPECT_EQ(Application::current(), nullptr);
    {
        RecordingApp first;
        RecordingApp second;
        EXPECT_EQ(Application::current(), &second);
    }
    EXPECT_EQ(Application::current(), nullptr);

    EXPECT_FALSE(Application::openURL("https://example.org/quorvel"));
    std::string opened;
    Application::setUrlHandler([&](const std::string& url) {
        opened = url;
        return true;
    });
    EXPECT_TRUE(Application::openURL("https://example.org/quorvel"));
    EXPECT_EQ(opened, "https://example.org/quorvel");
    opened.clear();
    // The handler answers true to whatever it gets, so false here is not its answer.
    EXPECT_FALSE(Application::openURL(""));
    EXPECT_TRUE(opened.empty());
    // The handler captures a local by reference and must be gone before that local is.
    Application::setUrlHandler(nullptr);
}

}  // namespace
}  // namespace engine
