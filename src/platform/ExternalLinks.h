#pragma once

#include <string>

// The only outside addresses the game ever opens or prints, kept here so that a release sets
// them in one place. Callers name a link; they never pass an address of their own.
namespace ExternalLinks {

enum class Link { PrivacyPolicy, SocialPage, StorePage };

// The address of `link`.
const std::string& address(Link link);
// The store page as it appears inside the share text.
const std::string& storeLinkForShare();
// Opens `link` through the engine's application object (the system browser on desktop).
void open(Link link);

}  // namespace ExternalLinks
