#pragma once

#include <memory>
#include <string>

// A window of a second X client on `display`, shown while the object lives: something else
// for the window manager to give the focus to. Kept apart from the tests: Xlib's macros clash
// with GoogleTest's names.
class OtherWindow {
  public:
    OtherWindow(const std::string& display, const std::string& title);
    ~OtherWindow();
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    // The X window id; 0 when it could not be made.
    unsigned long id() const { return window_; }

  private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    unsigned long window_ = 0;
};
