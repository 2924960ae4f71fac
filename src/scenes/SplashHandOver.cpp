/*
 * Gives the splash three callbacks that create, prefetch and prepare the game screen; calling this
 * builds nothing by itself.
 */
#include "scenes/SplashHandOver.h"

#include "app/SplashLayer.h"
#include "scenes/GamePlayLayer.h"

void SplashHandOver::toGameScreen() {
    SplashLayer::setFollowingScreen({
        .create = [] { return GamePlayLayer::create(); },
        .prefetch = [] { GamePlayLayer::prefetchAtlases(); },
        .prepare = [] { GamePlayLayer::prepareText(); },
    });
}
