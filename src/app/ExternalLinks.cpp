/*
 * Maps each link kind to a constant string and returns it by reference, without a copy.
 */
#include "app/ExternalLinks.h"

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
    // Reached when the value matches no case, so the function still returns a valid reference.
    return kStorePage;
}

const std::string& storeLinkForShare() {
    return kStorePage;
}

}  // namespace ExternalLinks
