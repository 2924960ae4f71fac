/*
 * Opens a second connection to the X server, shows a plain window on it, and takes both down
 * again.
 */
#include "window/OtherWindow.h"

#include <X11/Xlib.h>

struct OtherWindow::Connection {
    Display* display = nullptr;
};

OtherWindow::OtherWindow(const std::string& display, const std::string& title)
    : connection_(std::make_unique<Connection>()) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) {
        // Leaves the display null and the id 0, which the destructor checks for.
        return;
    }
    connection_->display = x;
    const int screen = DefaultScreen(x);
    window_ = XCreateSimpleWindow(x, RootWindow(x, screen), 0, 0, 320, 240, 0,
                                  BlackPixel(x, screen), WhitePixel(x, screen));
    XStoreName(x, window_, title.c_str());
    XMapWindow(x, window_);
    // Xlib buffers requests, and no event loop here would send them.
    XFlush(x);
}

OtherWindow::~OtherWindow() {
    if (connection_->display) {
        XDestroyWindow(connection_->display, window_);
        XCloseDisplay(connection_->display);
    }
}
