#pragma once

#include <string>

class AdListener;

// An advertising plug-in driven by placement name ("footer", "gameover", "char_unlock").
// Implementations: NullAdService (nothing ever fills) and the desktop stand-in. The service
// keeps a plain pointer to its listener, which must outlive it (AdsController lives for the
// whole run).
class AdService {
  public:
    virtual ~AdService() = default;

    virtual void init(AdListener* listener) = 0;
    // Starts loading a placement ahead of use; the listener hears when it arrives or fails.
    virtual void cache(const std::string& name) = 0;
    virtual bool isAvailable(const std::string& name) = 0;
    virtual void show(const std::string& name) = 0;
    virtual void hide(const std::string& name) = 0;
    // Height of the banner now on screen, in screen pixels; 0 when there is none. The empty
    // name asks about whichever banner is showing.
    virtual int bannerHeightInPixels(const std::string& name) = 0;
};
