#pragma once

#include <string>

// The maker-side (cross-promotion) interstitial, run entirely by the host's ad-module class.
// Stateless; one instance for the run. When the host lacks the class or a method the calls do
// nothing.
class PelmoInterstitialModule {
  public:
    static PelmoInterstitialModule* getInstance();

    static void createInterstitial(const std::string& placementId, int option);
    static void showInterstitialView();

  private:
    PelmoInterstitialModule() = default;
};
