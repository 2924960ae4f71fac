#pragma once

#include <functional>
#include <string>

namespace engine {

// The application delegate: the game derives from it and the platform calls it. One instance is
// current at a time: constructing one makes it current (a second one replaces the first), and
// destroying the current one leaves none.
//
// The platform reports the app leaving the screen and coming back through `enterBackground` and
// `enterForeground` (a minimised or hidden window, a hidden page, the host's pause): the
// current application hears of each change once, however many causes report it, and while the
// app is away the audio holds still (music and effects pause; what was already paused stays so
// on return).
//
// `openURL` hands the address to a replaceable handler: the desktop program installs one that
// opens the system browser (through SDL), tests install a recording one; with no handler the
// address is not opened and the call answers false, as it does for an empty address.
class Application {
  public:
    using UrlHandler = std::function<bool(const std::string& url)>;

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* current();

    // The platform is ready: set up the view, the first scene and the services. False aborts
    // the start.
    virtual bool launchFinished() = 0;
    // The app goes to the background (the frame loop should stop) / comes back.
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;

    static void enterBackground();
    static void enterForeground();
    static bool inBackground();

    static bool openURL(const std::string& url);
    static void setUrlHandler(UrlHandler handler);
};

}  // namespace engine
