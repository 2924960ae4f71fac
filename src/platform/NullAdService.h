#pragma once

#include "platform/AdService.h"

// The ad service of runs without advertising: nothing ever loads, nothing shows, no banner.
class NullAdService : public AdService {
  public:
    void init(AdListener*) override {}
    void cache(const std::string&) override {}
    bool isAvailable(const std::string&) override { return false; }
    void show(const std::string&) override {}
    void hide(const std::string&) override {}
    int bannerHeightInPixels(const std::string&) override { return 0; }
};
