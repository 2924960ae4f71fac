/*
 * Forwards the two cross-promotion requests to static methods of the host's ad-module class
 * through engine::HostCalls; the arguments have to keep matching the signature passed beside them,
 * a string and then an int for creation and none for showing.
 */
#include "platform/PelmoInterstitialModule.h"

#include "engine/platform/HostCalls.h"
#include "platform/HostClasses.h"

PelmoInterstitialModule* PelmoInterstitialModule::getInstance() {
    static PelmoInterstitialModule* instance = new PelmoInterstitialModule();
    return instance;
}

void PelmoInterstitialModule::createInterstitial(const std::string& placementId, int option) {
    getInstance();
    engine::HostCalls::callStaticVoid(HostClasses::kAdModule, HostClasses::kCreateInterstitial,
                                      HostClasses::kCreateInterstitialSignature,
                                      {placementId, option});
}

void PelmoInterstitialModule::showInterstitialView() {
    engine::HostCalls::callStaticVoid(HostClasses::kAdModule, HostClasses::kShowInterstitialView,
                                      HostClasses::kShowInterstitialViewSignature);
}
