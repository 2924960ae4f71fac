#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/AdListener.h"

class AdService;

// The game's single doorway to the ad service. It forwards load, show, hide and availability by
// placement name, remembers placements asked for before they were loaded (the waiting list) and
// shows them when they arrive, keeps the callback of the last request for rewards, and pauses
// the music while a full-screen advertisement covers the game.
//
// One process-wide instance (getInstance), never destroyed; it owns its service (a
// NullAdService until the program sets another). Tests may make their own instances.
class AdsController : public AdListener {
  public:
    using RewardCallback = std::function<void()>;

    static AdsController* getInstance();

    AdsController();
    ~AdsController() override;

    // Replaces the service; takes effect at the next initAd().
    void setService(std::shared_ptr<AdService> service);
    AdService& service() { return *service_; }

    void initAd();
    void requestShowAdmobAd(const std::string& name, bool wait, RewardCallback callback);
    void showAd(const std::string& name);
    void hideAd(const std::string& name);
    void cacheAd(const std::string& name);
    bool isAdAvailable(const std::string& name);
    void removeAdFromWaitingList(const std::string& name);
    // Height of the banner in scene units, 0 when there is none.
    int getBannerAdHeight();

    const std::set<std::string>& waitingList() const { return waitingList_; }

    void adViewDidReceiveAd(const std::string& name) override;
    void adViewDidFailToReceiveAdWithError(const std::string& name,
                                           const std::string& message) override;
    void adViewWillPresentScreen(const std::string& name) override;
    void adViewDidDismissScreen(const std::string& name) override;
    void adViewWillDismissScreen(const std::string& name) override;
    void adViewWillLeaveApplication(const std::string& name) override;
    void reward(const std::string& name, const std::string& currency, double amount) override;

  private:
    std::shared_ptr<AdService> service_;
    std::set<std::string> waitingList_;
    RewardCallback rewardCallback_;
};
