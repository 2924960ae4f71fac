/*
 * Stands between requests made by placement name and the AdService, and is also the listener that
 * service reports to. A request that finds nothing loaded can leave its name in waitingList_, and
 * adViewDidReceiveAd shows the placement once it arrives. Other reports pause or resume the music
 * and run the stored reward callback. initAd is what hands the service its listener.
 */
#include "platform/AdsController.h"

#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/runtime/Runtime.h"
#include "platform/NullAdService.h"
#include "platform/ScreenMeasures.h"

AdsController* AdsController::getInstance() {
    // Only the pointer is static, so no destructor runs at exit and the instance stays usable
    // while other statics are destroyed.
    static AdsController* instance = new AdsController();
    return instance;
}

AdsController::AdsController() : service_(std::make_shared<NullAdService>()) {}

AdsController::~AdsController() = default;

void AdsController::setService(std::shared_ptr<AdService> service) {
    // Null is replaced by a NullAdService, so service_ is always set and the other methods call it
    // unchecked.
    service_ = service ? std::move(service) : std::make_shared<NullAdService>();
}

void AdsController::initAd() {
    service_->init(this);
}

void AdsController::requestShowAdmobAd(const std::string& name, bool wait,
                                       RewardCallback callback) {
    if (service_->isAvailable(name)) {
        service_->show(name);
        // Drops a wait left by an earlier request, so a later arrival report does not show the
        // placement again.
        removeAdFromWaitingList(name);
    } else if (wait) {
        waitingList_.insert(name);
    }
    // There is one slot for all placements: each request replaces the previous callback, even when
    // nothing was shown or the new one is empty.
    rewardCallback_ = std::move(callback);
}

void AdsController::showAd(const std::string& name) {
    service_->show(name);
}

void AdsController::hideAd(const std::string& name) {
    service_->hide(name);
    // Without this, a placement still loading would appear when it arrived, after it had been
    // hidden.
    removeAdFromWaitingList(name);
}

void AdsController::cacheAd(const std::string& name) {
    service_->cache(name);
}

bool AdsController::isAdAvailable(const std::string& name) {
    return service_->isAvailable(name);
}

void AdsController::removeAdFromWaitingList(const std::string& name) {
    waitingList_.erase(name);
}

int AdsController::getBannerAdHeight() {
    const float height =
        ScreenMeasures::toSceneUnits(static_cast<float>(service_->bannerHeightInPixels("")),
                                     ScreenMeasures::Orientation::Vertical);
    // The cast drops the fraction, so 99.7 gives 99.
    return height < 0.0f ? 0 : static_cast<int>(height);
}

void AdsController::adViewDidReceiveAd(const std::string& name) {
    if (waitingList_.count(name) == 0) {
        return;
    }
    // Leaves the list before showing, so a service that reports again from inside show()
    // cannot show it twice.
    waitingList_.erase(name);
    service_->show(name);
}

void AdsController::adViewDidFailToReceiveAdWithError(const std::string&, const std::string&) {}

void AdsController::adViewWillPresentScreen(const std::string&) {
    engine::Runtime::shared().audio().pauseMusic();
}

void AdsController::adViewDidDismissScreen(const std::string&) {
    engine::Runtime::shared().audio().resumeMusic();
}

void AdsController::adViewWillDismissScreen(const std::string&) {}

void AdsController::adViewWillLeaveApplication(const std::string&) {}

// The placement, currency and amount are ignored; the callback of the latest request runs, and
// stays stored afterwards.
void AdsController::reward(const std::string&, const std::string&, double) {
    if (rewardCallback_) {
        // A copy: the callback may make a new request, which replaces the stored one.
        const RewardCallback callback = rewardCallback_;
        callback();
    }
}
