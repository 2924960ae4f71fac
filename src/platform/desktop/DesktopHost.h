#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/platform/HostCalls.h"

// The desktop stand-in for the host activity and the host ad module, as host-call functions:
// the density (from --density) and the screen size (from the window, asked on every call),
// a share flow that writes each post into "shares/" of the writable directory, and the
// maker-side interstitial, which is shown through a callback once it has been created.
//
// Owned by the program; install() registers functions that refer to this object, so it must
// outlive the registry's use (the program keeps both for the whole run).
class DesktopHost {
  public:
    struct Config {
        float density = 1.0f;
        std::function<engine::Size()> screenPixels;
        std::filesystem::path writableDirectory;
        std::function<void()> showMakerInterstitial;
    };

    explicit DesktopHost(Config config);

    void install(engine::HostCalls::Registry& registry);

    // Writes the post: "<name>.txt" with the text, and "<name>.png", a copy of the picture, when
    // there is one. Answers false when the folder or a file cannot be written.
    bool writePost(const std::string& message, const std::string* picturePath);

    const std::filesystem::path& sharesDirectory() const { return sharesDirectory_; }
    bool makerInterstitialCreated() const { return makerInterstitialCreated_; }

  private:
    std::string nextPostName();
    void post(const engine::HostCalls::Arguments& arguments);
    void showMakerInterstitial();

    Config config_;
    std::filesystem::path sharesDirectory_;
    bool makerInterstitialCreated_ = false;
    int postsWritten_ = 0;
};
