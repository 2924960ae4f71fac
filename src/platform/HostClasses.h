#pragma once

// The two host classes the native core calls into, as the host's class loader names them, and
// the signatures of their static methods. A host that embeds the core provides these.
namespace HostClasses {

inline constexpr const char* kActivity = "org/quorvel/app/QuorvelActivity";
inline constexpr const char* kAdModule = "org/quorvel/app/QuorvelAdModule";

inline constexpr const char* kGetDensity = "getDensity";
inline constexpr const char* kGetDensitySignature = "()F";
inline constexpr const char* kGetScreenWidth = "getScreenWidth";
inline constexpr const char* kGetScreenHeight = "getScreenHeight";
inline constexpr const char* kScreenSizeSignature = "()I";
inline constexpr const char* kPostTwitter = "postTwitter";
inline constexpr const char* kPostTwitterSignature = "(Ljava/lang/String;Ljava/lang/String;)V";

inline constexpr const char* kCreateInterstitial = "createInterstitial";
inline constexpr const char* kCreateInterstitialSignature = "(Ljava/lang/String;I)V";
inline constexpr const char* kShowInterstitialView = "showInterstitialView";
inline constexpr const char* kShowInterstitialViewSignature = "()V";

}  // namespace HostClasses
