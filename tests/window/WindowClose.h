#pragma once

#include <string>

// What a window manager's close button does: sends WM_DELETE_WINDOW to `window` on `display`.
// Kept apart from the tests: Xlib's macros clash with GoogleTest's names.
bool askWindowToClose(const std::string& display, unsigned long window);
