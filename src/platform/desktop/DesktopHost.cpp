/*
 * Serves the host calls of the game on the desktop: install() adds one function per call to the
 * registry, and each reads or changes the state of this object. A share call goes from post()
 * through writePost(), which takes a fresh name from nextPostName(), and ends with the outcome
 * handed to TwitterHelper. The interstitial takes two calls in order, since showing does nothing
 * until creating has set a flag.
 */
#include "platform/desktop/DesktopHost.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/HostClasses.h"
#include "platform/TwitterHelper.h"

using engine::HostCalls;

// sharesDirectory_ is built from config_, not from the parameter, which has already been moved
// from. This relies on config_ being declared first in the class, because members are initialised
// in declaration order.
DesktopHost::DesktopHost(Config config)
    : config_(std::move(config)), sharesDirectory_(config_.writableDirectory / "shares") {}

void DesktopHost::install(HostCalls::Registry& registry) {
    registry.add(HostClasses::kActivity, HostClasses::kGetDensity,
                 HostClasses::kGetDensitySignature,
                 [this](const HostCalls::Arguments&) { return HostCalls::Value{config_.density}; });
    registry.add(HostClasses::kActivity, HostClasses::kGetScreenWidth,
                 HostClasses::kScreenSizeSignature, [this](const HostCalls::Arguments&) {
                     // Calling an empty std::function would throw, so an unset callback falls back
                     // to a default Size. The cast below drops any fraction: 1279.8 is answered as
                     // 1279.
                     const auto size =
                         config_.screenPixels ? config_.screenPixels() : engine::Size();
                     return HostCalls::Value{static_cast<int>(size.width)};
                 });
    registry.add(HostClasses::kActivity, HostClasses::kGetScreenHeight,
                 HostClasses::kScreenSizeSignature, [this](const HostCalls::Arguments&) {
                     const auto size =
                         config_.screenPixels ? config_.screenPixels() : engine::Size();
                     return HostCalls::Value{static_cast<int>(size.height)};
                 });
    registry.add(HostClasses::kActivity, HostClasses::kPostTwitter,
                 HostClasses::kPostTwitterSignature, [this](const HostCalls::Arguments& arguments) {
                     post(arguments);
                     return HostCalls::Value{};
                 });
    registry.add(HostClasses::kAdModule, HostClasses::kCreateInterstitial,
                 HostClasses::kCreateInterstitialSignature, [this](const HostCalls::Arguments&) {
                     makerInterstitialCreated_ = true;
                     return HostCalls::Value{};
                 });
    registry.add(HostClasses::kAdModule, HostClasses::kShowInterstitialView,
                 HostClasses::kShowInterstitialViewSignature, [this](const HostCalls::Arguments&) {
                     showMakerInterstitial();
                     return HostCalls::Value{};
                 });
}

void DesktopHost::post(const HostCalls::Arguments& arguments) {
    // get_if gives nullptr when the argument does not hold a string. A missing message becomes an
    // empty text, while a missing picture stays nullptr and makes writePost() skip the copy. Both
    // positions are read directly, so a call must carry two arguments.
    const auto* message = std::get_if<std::string>(&arguments[0]);
    const auto* picture = std::get_if<std::string>(&arguments[1]);
    // A post that could not be written is reported as not posted, like a share sheet the user
    // closed.
    TwitterHelper::shareDidFinish(writePost(message ? *message : std::string(), picture));
}

bool DesktopHost::writePost(const std::string& message, const std::string* picturePath) {
    std::error_code error;
    std::filesystem::create_directories(sharesDirectory_, error);
    if (error) {
        return false;
    }
    const std::string name = nextPostName();
    {
        std::ofstream text(sharesDirectory_ / (name + ".txt"), std::ios::binary);
        text << message;
        // Output is buffered, so a full disk may only show at the flush. A file that could not be
        // opened ends here too, as the stream is already in its failed state.
        if (!text.flush()) {
            return false;
        }
    }
    if (picturePath) {
        std::filesystem::copy_file(*picturePath, sharesDirectory_ / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            return false;
        }
    }
    return true;
}

// "post-20261223-023519-1": the local time, then a running number so two posts in one second
// never overwrite each other.
std::string DesktopHost::nextPostName() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name;
    // The counter starts at 0 in each run, so a restart within the same second could produce a
    // used name. Each pass raises the number until no such text file exists.
    do {
        name = "post-" + std::string(stamp) + "-" + std::to_string(++postsWritten_);
    } while (std::filesystem::exists(sharesDirectory_ / (name + ".txt")));
    return name;
}

void DesktopHost::showMakerInterstitial() {
    // The flag is not cleared by showing, so one creation allows repeated shows.
    if (makerInterstitialCreated_ && config_.showMakerInterstitial) {
        config_.showMakerInterstitial();
    }
}
