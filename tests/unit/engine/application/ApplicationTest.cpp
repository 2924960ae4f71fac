#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Application.h"

namespace engine {
namespace {

class RecordingApp : public Application {
  public:
    bool launchFinished() override { return true; }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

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
    EXPECT_FALSE(Application::openURL(""));
    EXPECT_TRUE(opened.empty());
    Application::setUrlHandler(nullptr);
}

}  // namespace
}  // namespace engine
