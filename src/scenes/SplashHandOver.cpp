// The splash of a launch hands over to the game screen, and starts its pictures decoding.

#include "app/SplashLayer.h"
#include "scenes/GamePlayLayer.h"

engine::Scene* SplashLayer::createScene() {
    return createScene([] { return GamePlayLayer::create(); });
}

SplashLayer* SplashLayer::create() {
    return create([] { return GamePlayLayer::create(); });
}

void SplashLayer::prefetchGameScreen() {
    GamePlayLayer::prefetchAtlases();
}
