/*
 * Checks the desktop host mostly by the route the game takes: it installs its functions in a
 * registry, and calls find them by class, method and signature. Posts end up as files in a shares
 * directory, and their outcome returns as a custom event on the next frame. The fixture supplies a
 * temporary directory, a screen size the test can change and a counter in place of the
 * interstitial. Tests that go through the registry must make it the global backend, which TearDown
 * takes away again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/input/EventDispatcher.h"
#include "engine/platform/HostCalls.h"
#include "engine/runtime/Runtime.h"
#include "engine/testing/Harness.h"
#include "platform/HostClasses.h"
#include "platform/TwitterHelper.h"
#include "platform/desktop/DesktopHost.h"

namespace {

namespace fs = std::filesystem;
using engine::HostCalls;

// Reads in binary mode so that line breaks come back exactly as written. A file that cannot be
// opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        // Clearing the directory first removes what an interrupted run with the same id may have
        // left.
        directory_ =
            fs::temp_directory_path() / ("quorvel-desktop-host-test-" + std::to_string(::getpid()));
        fs::remove_all(directory_);
        fs::create_directories(directory_);
    }
    void TearDown() override {
        // The backend is global and would outlast the test, while the installed functions lead
        // back to this fixture's members.
        HostCalls::setBackend(nullptr);
        fs::remove_all(directory_);
    }

    DesktopHost makeHost() {
        DesktopHost::Config config;
        config.density = 2.0f;
        // A function rather than a value, so the host can ask for the size again after a change.
        // It captures the fixture, which the host must therefore not outlive.
        config.screenPixels = [this] { return screen_; };
        config.writableDirectory = directory_;
        config.showMakerInterstitial = [this] { ++makerShown_; };
        return DesktopHost(config);
    }

    fs::path directory_;
    engine::Size screen_{750, 1334};
    int makerShown_ = 0;
};

TEST_F(DesktopHostTest, AnswersDensityAndTheCurrentWindowSize) {
    auto host = makeHost();
    auto registry = std::make_shared<HostCalls::Registry>();
    host.install(*registry);
    HostCalls::setBackend(registry);
    EXPECT_EQ(HostCalls::callStaticFloat(HostClasses::kActivity, HostClasses::kGetDensity,
                                         HostClasses::kGetDensitySignature),
              2.0f);
    // Changed after the install: an answer stored at that time would still be 750 by 1334.
    screen_ = {1080, 1920};
    EXPECT_EQ(HostCalls::callStaticInt(HostClasses::kActivity, HostClasses::kGetScreenWidth,
                                       HostClasses::kScreenSizeSignature),
              1080);
    EXPECT_EQ(HostCalls::callStaticInt(HostClasses::kActivity, HostClasses::kGetScreenHeight,
                                       HostClasses::kScreenSizeSignature),
              1920);
}

TEST_F(DesktopHostTest, PostsAreWrittenWithTheirPictureAndNeverOverwritten) {
    auto host = makeHost();
    const fs::path picture = directory_ / "captured.png";
    std::ofstream(picture, std::ios::binary) << "PNGDATA";

    const std::string picturePath = picture.string();
    ASSERT_TRUE(host.writePost("first\nline", &picturePath));
    // Written straight after the first post, so a name made from the clock alone could collide;
    // both files must survive.
    ASSERT_TRUE(host.writePost("second", nullptr));

    std::vector<fs::path> texts;
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(host.sharesDirectory())) {
        (entry.path().extension() == ".txt" ? texts : pictures).push_back(entry.path());
    }
    // Directory iteration has no fixed order. Sorting restores the order of writing, which holds
    // only as long as a later post gets a name that sorts later.
    std::sort(texts.begin(), texts.end());
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(readFile(texts[0]), "first\nline");
    EXPECT_EQ(readFile(texts[1]), "second");
    EXPECT_EQ(readFile(pictures[0]), "PNGDATA");
    // The copied picture takes the stem of its own text file, which is how the two can be matched
    // in the directory.
    EXPECT_EQ(pictures[0].stem(), texts[0].stem());
}

TEST_F(DesktopHostTest, ShareFlowWritesThePostAndReportsAtTheNextFrame) {
    engine::Harness harness;
    std::vector<std::string> statuses;
    engine::Runtime::shared().eventDispatcher().addCustomListener(
        TwitterHelper::kStatusEvent,
        [&](engine::CustomEvent& event) {
            // The event carries an untyped pointer, so the sender and each listener must agree
            // that it points to a std::string.
            statuses.push_back(*static_cast<std::string*>(event.data));
        },
        0);
    auto host = makeHost();
    auto registry = std::make_shared<HostCalls::Registry>();
    host.install(*registry);
    HostCalls::setBackend(registry);

    TwitterHelper::getInstance()->tweet({{"message", "posted text"}});
    // This file is never created, so the post naming it fails and is reported as
    // "tweet_cancelled", without holding up the post after it.
    const std::string missing = (directory_ / "gone.png").string();
    TwitterHelper::getInstance()->tweet({{"message", "with a lost picture"}, {"img", missing}});
    // Calls the host directly with a null text as well as a null picture; this still counts as a
    // successful post.
    HostCalls::callStaticVoid(HostClasses::kActivity, HostClasses::kPostTwitter,
                              HostClasses::kPostTwitterSignature, {nullptr, nullptr});
    // The outcomes wait for the frame instead of being dispatched inside the calls; one step then
    // delivers all three in the order of posting.
    EXPECT_TRUE(statuses.empty());
    harness.step();
    EXPECT_EQ(statuses, (std::vector<std::string>{"tweet_successful", "tweet_cancelled",
                                                  "tweet_successful"}));
}

TEST_F(DesktopHostTest, MissingPictureFailsThePost) {
    auto host = makeHost();
    const std::string missing = (directory_ / "nothing.png").string();
    // A picture that was named but is missing fails the whole post, whereas a null picture simply
    // means a post of text alone.
    EXPECT_FALSE(host.writePost("text", &missing));
}

TEST_F(DesktopHostTest, MakerInterstitialShowsOnlyOnceCreated) {
    auto host = makeHost();
    auto registry = std::make_shared<HostCalls::Registry>();
    host.install(*registry);
    HostCalls::setBackend(registry);
    HostCalls::callStaticVoid(HostClasses::kAdModule, HostClasses::kShowInterstitialView,
                              HostClasses::kShowInterstitialViewSignature);
    // A show request before the interstitial is created is dropped, not kept for later: the final
    // count is 1, not 2.
    EXPECT_EQ(makerShown_, 0);
    HostCalls::callStaticVoid(HostClasses::kAdModule, HostClasses::kCreateInterstitial,
                              HostClasses::kCreateInterstitialSignature,
                              {std::string("zelbrin_puzzle"), 0});
    HostCalls::callStaticVoid(HostClasses::kAdModule, HostClasses::kShowInterstitialView,
                              HostClasses::kShowInterstitialViewSignature);
    EXPECT_EQ(makerShown_, 1);
}

}  // namespace
