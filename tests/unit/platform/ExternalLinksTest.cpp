/*
 * Opens each of the three external links through a recording URL handler and checks that it gets
 * exactly the configured https address.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "platform/ExternalLinks.h"

namespace {

TEST(ExternalLinksTest, OnlyTheConfiguredAddressesAreOpened) {
    std::vector<std::string> opened;
    engine::Application::setUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    using Link = ExternalLinks::Link;
    const Link links[] = {Link::PrivacyPolicy, Link::SocialPage, Link::StorePage};
    std::set<std::string> distinct;
    for (Link link : links) {
        ExternalLinks::open(link);
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), ExternalLinks::address(link));
        EXPECT_EQ(opened.back().rfind("https://", 0), 0u) << opened.back();
        distinct.insert(opened.back());
    }
    // The set swallows duplicates, so three entries prove that no two links lead to the same
    // address.
    EXPECT_EQ(distinct.size(), 3u);
    // The handler captures the local list by reference and has to go before that list does.
    engine::Application::setUrlHandler(nullptr);
}

}  // namespace
