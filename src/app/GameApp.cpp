/*
 * Chooses how the fixed design screen maps onto the frame and brings the game up in order.
 * prepareAhead and firstFrameDrawnEarly pass straight to the splash; launchFinished sets up the
 * view and the asset paths, hands the splash scene to the runtime, and only then starts the player
 * record and the ads. The early frame and the launch share designPolicyFor, so both map the design
 * alike for the same frame and density.
 */
#include "app/GameApp.h"

#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/SplashLayer.h"
#include "app/Utils.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/TextRenderer.h"
#include "platform/AdManager.h"
#include "platform/AdsController.h"

namespace {

const std::vector<std::string> kSearchPaths{"data", "res", "fonts", "sounds"};

}  // namespace

engine::ResolutionPolicy GameApp::designPolicyFor(engine::Size framePixels, float density) {
    if (framePixels.width * density < 2.0f * kDesignSize.width) {
        return engine::ResolutionPolicy::Stretch;
    }
    // A 1170 x 2532 frame at density 3 passes the first test with 3510 and has aspect 0.462
    // against the design's 0.562, so its height is kept.
    if (kDesignSize.width / kDesignSize.height > framePixels.width / framePixels.height) {
        return engine::ResolutionPolicy::KeepHeight;
    }
    constexpr float kRoundingUnits = 1.0f;
    // A 1536 x 2048 frame gives 750 * 2048 / 1536 = 1000 units, short of 1333, so it falls through
    // to keeping the height.
    const float heightAtDesignWidth = kDesignSize.width * framePixels.height / framePixels.width;
    if (heightAtDesignWidth > kDesignSize.height - kRoundingUnits) {
        return engine::ResolutionPolicy::KeepWidth;
    }
    return engine::ResolutionPolicy::KeepHeight;
}

void GameApp::setSearchPaths() {
    engine::Files::shared().setSearchPaths(kSearchPaths);
}

void GameApp::prepareAhead() {
    SplashLayer::prefetchPictures();
}

std::optional<engine::Image> GameApp::firstFrameDrawnEarly(engine::Size framePixels,
                                                           float density) {
    return SplashLayer::firstFrameDrawnEarly(
        engine::View(framePixels, kDesignSize, designPolicyFor(framePixels, density)));
}

bool GameApp::launchFinished() {
    auto& runtime = engine::Runtime::shared();
    runtime.setFrameInterval(kFrameInterval);

    auto& view = runtime.view();
    view.setDesignResolution(kDesignSize,
                             designPolicyFor(view.frameSize(), Utils::getScreenScale()));

    // Must come before the scene is made, since the splash asks for its atlas by bare file name.
    setSearchPaths();
    // Texts share page textures, so a screen's labels draw in a few batches instead of one each.
    engine::TextRenderer::shared().setPacking(true);
    runtime.runWithScene(SplashLayer::createScene());

    AppController::getInstance()->init();
    AdManager::initializePelmoInterstitial();
    auto* ads = AdsController::getInstance();
    ads->initAd();
    ads->cacheAd("gameover");
    ads->cacheAd("char_unlock");
    return true;
}

void GameApp::didEnterBackground() {
    engine::Runtime::shared().stop();
}

void GameApp::willEnterForeground() {
    engine::Runtime::shared().start();
}
