#pragma once

// Entry points for the maker-side interstitial: prepared once at launch, shown after games.
namespace AdManager {

inline constexpr const char* kPelmoPlacementId = "zelbrin_puzzle";

void initializePelmoInterstitial();
void showInterstitial();

}  // namespace AdManager
