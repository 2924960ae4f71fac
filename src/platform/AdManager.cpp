/*
 * Passes interstitial preparation and display on to PelmoInterstitialModule, using one fixed
 * placement id.
 */
#include "platform/AdManager.h"

#include "platform/PelmoInterstitialModule.h"

namespace AdManager {

void initializePelmoInterstitial() {
    PelmoInterstitialModule::createInterstitial(kPelmoPlacementId, 0);
}

void showInterstitial() {
    PelmoInterstitialModule::showInterstitialView();
}

}  // namespace AdManager
