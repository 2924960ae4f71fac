/*
 * Maps each Link to a fixed web address and opens it through engine::Application. The strings have
 * static storage, so the returned references stay valid after the call.
 */
#include "platform/ExternalLinks.h"

#include "engine/platform/Application.h"

namespace ExternalLinks {

namespace {

const std::string kPrivacyPolicy = "https://quorvel.example.org/privacy";
const std::string kSocialPage = "https://quorvel.example.org/news";
const std::string kStorePage = "https://quorvel.example.org/store";

}  // namespace

const std::string& address(Link link) {
    switch (link) {
        case Link::PrivacyPolicy:
            return kPrivacyPolicy;
        case Link::SocialPage:
            return kSocialPage;
        case Link::StorePage:
            return kStorePage;
    }
    // Reached only by a Link value outside the cases above.
    return kStorePage;
}

const std::string& storeLinkForShare() {
    return kStorePage;
}

void open(Link link) {
    engine::Application::openURL(address(link));
}

}  // namespace ExternalLinks
