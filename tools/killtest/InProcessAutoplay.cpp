/*
 * Sets up the process-wide services for a bot-played game, then advances the bot, the
 * advertisements and the harness together frame by frame. The constructor points shared objects
 * (settings store, renderer, audio, random sources) at this run, and the destructor undoes that in
 * a deliberate order. With a tour, the advertisement service is shared between this object and the
 * ads controller.
 */
#include "InProcessAutoplay.h"

#include "app/AppController.h"
#include "app/PersistentStoreHelper.h"
#include "app/Utils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "game/RandomStream.h"
#include "platform/AdsController.h"
#include "scenes/GamePlayLayer.h"

InProcessAutoplay::InProcessAutoplay(const std::filesystem::path& dataDirectory, unsigned seed,
                                     engine::Renderer* renderer, bool tour) {
    std::filesystem::create_directories(dataDirectory);
    engine::SettingsStore::openSharedAt(dataDirectory.string());
    engine::Files::shared().setSearchPaths({"data", "res", "fonts", "sounds"});
    // These go into the store opened just above, so the order matters.
    PersistentStoreHelper::storeBool("key_first_launch", false);
    PersistentStoreHelper::storeBool("user_did_finish_tutorial", true);
    Utils::seedRandom(seed);
    RandomStream::seedNewGames(seed);
    harness_ = std::make_unique<engine::Harness>();
    if (renderer) {
        engine::Renderer::setCurrent(renderer);
        harness_->useRenderer(renderer);
    }
    engine::Runtime::shared().setAudio(&audio_);
    AppController::getInstance()->init();
    if (tour) {
        setUpAdvertisements();
    }
    engine::RefPtr<GamePlayLayer> screen(GamePlayLayer::create());
    harness_->scene()->addChild(screen.get());
    bot_ = std::make_unique<AutoPlayer>(harness_->scene());
    if (tour) {
        // The callback uses `ads_`, which `setUpAdvertisements` has already filled, and captures
        // `this`; the bot that owns the tour is destroyed first in the destructor.
        bot_->setTour(std::make_unique<ScreenTour>(Utils::drawSeed(), [this](bool filled) {
            ads_->setFill(filled ? DesktopAdService::Fill::Fill : DesktopAdService::Fill::NoFill);
        }));
    }
}

void InProcessAutoplay::setUpAdvertisements() {
    adOverlay_ = DesktopAdOverlay::create(nullptr);
    harness_->scene()->addChild(adOverlay_.get(), DesktopAdOverlay::kZOrder);
    // The service is given the overlay by reference, which is why the destructor lets go of `ads_`
    // before `adOverlay_`.
    ads_ = std::make_shared<DesktopAdService>(DesktopAdService::Fill::Fill, *adOverlay_);
    AdsController* controller = AdsController::getInstance();
    controller->setService(ads_);
    controller->initAd();
    controller->cacheAd("gameover");
    controller->cacheAd("char_unlock");
}

InProcessAutoplay::~InProcessAutoplay() {
    // The bot was built on the harness's scene, so it goes while that scene still exists.
    bot_.reset();
    if (ads_) {
        AdsController::getInstance()->setService(nullptr);
    }
    harness_->scene()->removeAllChildren();
    ads_.reset();
    adOverlay_.reset();
    // Drained after the scene and the references are emptied but before the harness goes, so
    // objects awaiting release do not outlive it.
    engine::AutoreleasePool::shared().drain();
    // The runtime was given the address of a member, which ends with this object.
    engine::Runtime::shared().setAudio(nullptr);
    harness_.reset();
    engine::Renderer::setCurrent(nullptr);
    engine::SettingsStore::resetShared();
    Utils::useSystemRandom();
    RandomStream::useSystemSeeds();
}

void InProcessAutoplay::frame() {
    bot_->step();
    if (ads_) {
        // Advanced by the fixed step and not by real time, so advertisement delays follow the
        // virtual clock.
        ads_->advance(static_cast<float>(engine::Runtime::kFixedStep));
    }
    harness_->step();
}
