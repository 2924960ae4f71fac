/*
 * Follows a share from the game's request to the host call, and the host's outcome back to the
 * game's status event. A request waits for the next frame, which captures the picture into the
 * writable directory and posts the share text with its path, or with null if the capture failed.
 * Outcomes may be reported from any thread; they are queued and dispatched by the thread that runs
 * the next frame. Here that thread is the test's own, and harness_.step() is the frame.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Utils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostCalls.h"
#include "engine/runtime/Runtime.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/testing/Harness.h"
#include "platform/HostClasses.h"
#include "platform/TwitterHelper.h"

namespace {

namespace fs = std::filesystem;
using engine::HostCalls;

class ShareFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        directory_ =
            fs::temp_directory_path() / ("quorvel-share-flow-test-" + std::to_string(::getpid()));
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        engine::Files::shared().setWritableDirectory(directory_.string());
        // Takes the host's place and only records the post. It reports no outcome, so statuses_
        // fills only when a test calls shareDidFinish itself.
        registry_->add(HostClasses::kActivity, HostClasses::kPostTwitter,
                       HostClasses::kPostTwitterSignature,
                       [this](const HostCalls::Arguments& arguments) {
                           posts_.push_back(arguments);
                           return HostCalls::Value{};
                       });
        HostCalls::setBackend(registry_);
        engine::Runtime::shared().eventDispatcher().addCustomListener(
            TwitterHelper::kStatusEvent,
            [this](engine::CustomEvent& event) {
                statuses_.push_back(*static_cast<std::string*>(event.data));
                statusThreads_.push_back(std::this_thread::get_id());
            },
            0);
    }
    void TearDown() override {
        HostCalls::setBackend(nullptr);
        fs::remove_all(directory_);
    }

    // Declared first, so it is built before the other members and destroyed after them.
    engine::Harness harness_;
    fs::path directory_;
    std::shared_ptr<HostCalls::Registry> registry_ = std::make_shared<HostCalls::Registry>();
    std::vector<HostCalls::Arguments> posts_;
    std::vector<std::string> statuses_;
    std::vector<std::thread::id> statusThreads_;
};

TEST_F(ShareFlowTest, CapturedFrameIsSharedWithItsPath) {
    // Kept for the whole process, as the program keeps its window: a graphics driver may hold
    // allocations until exit.
    static engine::SdlWindow* window =
        engine::SdlWindow::open("share", 75, 133, engine::SdlWindow::Mode::Offscreen).release();
    ASSERT_TRUE(window);
    // Gives the harness something to draw with, without which there would be no frame to capture.
    // The test below leaves this out to make the capture fail.
    harness_.useRenderer(&window->renderer());

    Utils::requestToShare();
    // Nothing is posted inside the request itself; the capture and the post both happen in the
    // step.
    EXPECT_TRUE(posts_.empty());
    harness_.step();
    ASSERT_EQ(posts_.size(), 1u);
    const std::string path = (directory_ / "captured.png").string();
    EXPECT_EQ(std::get<std::string>(posts_[0][0]), TwitterHelper::shareText());
    EXPECT_EQ(std::get<std::string>(posts_[0][1]), path);
    EXPECT_TRUE(fs::exists(path));
    // The window, and with it the renderer, stays for the whole process, so the harness must let
    // go of it here.
    harness_.useRenderer(nullptr);
}

TEST_F(ShareFlowTest, FailedCaptureSharesTheTextWithANullPicture) {
    Utils::requestToShare();
    harness_.step();
    ASSERT_EQ(posts_.size(), 1u);
    EXPECT_EQ(std::get<std::string>(posts_[0][0]), TwitterHelper::shareText());
    // The post still goes out when there is no picture, and its second argument is null rather
    // than a path to a file that was never written.
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(posts_[0][1]));
}

TEST_F(ShareFlowTest, HostOutcomeFromAnyThreadIsDispatchedOnTheMainThreadNextFrame) {
    std::thread host([] {
        TwitterHelper::shareDidFinish(true);
        TwitterHelper::shareDidFinish(false);
    });
    // After the join both reports have certainly been made, so an empty list shows that they are
    // waiting for a frame and not merely late.
    host.join();
    EXPECT_TRUE(statuses_.empty());

    harness_.step();
    EXPECT_EQ(statuses_, (std::vector<std::string>{"tweet_successful", "tweet_cancelled"}));
    // The listener noted the thread it ran on; it must be this one, which calls step(), and not
    // the one that reported.
    for (const auto& id : statusThreads_) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
    // A second frame finds the queue empty: each outcome is dispatched once.
    harness_.step();
    EXPECT_EQ(statuses_.size(), 2u);
}

}  // namespace
