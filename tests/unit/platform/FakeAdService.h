#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/AdListener.h"
#include "platform/AdService.h"

// An ad service whose placements load when the test says so; it records what it was asked.
class FakeAdService : public AdService {
  public:
    void init(AdListener* listener) override { listener_ = listener; }
    void cache(const std::string& name) override { cached.push_back(name); }
    bool isAvailable(const std::string& name) override { return loaded.count(name) > 0; }
    void show(const std::string& name) override { shown.push_back(name); }
    void hide(const std::string& name) override { hidden.push_back(name); }
    int bannerHeightInPixels(const std::string&) override { return bannerPixels; }

    // The placement arrives: it is loaded and the listener hears of it.
    void deliver(const std::string& name) {
        loaded.insert(name);
        listener_->adViewDidReceiveAd(name);
    }
    AdListener& listener() { return *listener_; }

    std::set<std::string> loaded;
    std::vector<std::string> cached;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    int bannerPixels = 0;

  private:
    AdListener* listener_ = nullptr;
};
