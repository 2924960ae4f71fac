/*
 * Checks what the helper hands to the host for a post: the text and the picture's path, in that
 * order. The fixture registers a recording function under the real class, method and signature, so
 * a tweet travels through the same lookup as in the game. Leaving out the picture or the host
 * function must not break the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/platform/HostCalls.h"
#include "platform/ExternalLinks.h"
#include "platform/HostClasses.h"
#include "platform/TwitterHelper.h"

namespace {

using engine::HostCalls;

class TwitterHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registry_->add(HostClasses::kActivity, HostClasses::kPostTwitter,
                       HostClasses::kPostTwitterSignature,
                       [this](const HostCalls::Arguments& arguments) {
                           received_ = arguments;
                           return HostCalls::Value{};
                       });
        HostCalls::setBackend(registry_);
    }
    void TearDown() override { HostCalls::setBackend(nullptr); }

    std::shared_ptr<HostCalls::Registry> registry_ = std::make_shared<HostCalls::Registry>();
    // Empty until the host function has run, which tells "never called" from "called with these
    // arguments".
    std::optional<HostCalls::Arguments> received_;
};

TEST_F(TwitterHelperTest, ShareTextHasItsFiveLinesExactly) {
    // The store link is the third of the five lines, between the title and the two tags, and no
    // line break follows the last tag.
    EXPECT_EQ(TwitterHelper::shareText(), "コツコツ系パズル\n「ゼルブリン」\n" +
                                              ExternalLinks::storeLinkForShare() +
                                              "\n#VANTORGAME\n#ZELBRIN!");
    EXPECT_EQ(ExternalLinks::storeLinkForShare(),
              ExternalLinks::address(ExternalLinks::Link::StorePage));
}

TEST_F(TwitterHelperTest, PostWithPictureSendsItsPath) {
    TwitterHelper::getInstance()->tweet(
        {{"message", TwitterHelper::shareText()}, {"img", "/data/captured.png"}});
    // Stops here if the host was not called, since reading an empty optional is undefined.
    ASSERT_TRUE(received_);
    ASSERT_EQ(received_->size(), 2u);
    EXPECT_EQ(std::get<std::string>((*received_)[0]), TwitterHelper::shareText());
    EXPECT_EQ(std::get<std::string>((*received_)[1]), "/data/captured.png");
}

TEST_F(TwitterHelperTest, PostWithoutPictureSendsANullPath) {
    TwitterHelper::getInstance()->tweet({{"message", "text"}});
    ASSERT_TRUE(received_);
    // The signature takes two strings, so a missing "img" still fills its place, with null,
    // instead of shortening the list.
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>((*received_)[1]));
}

TEST_F(TwitterHelperTest, MissingHostMethodDoesNothing) {
    // With the function gone the lookup fails, and the tweet has to return quietly without a host
    // to take it.
    registry_->remove(HostClasses::kActivity, HostClasses::kPostTwitter,
                      HostClasses::kPostTwitterSignature);
    TwitterHelper::getInstance()->tweet({{"message", "text"}});
    EXPECT_FALSE(received_);
}

}  // namespace
