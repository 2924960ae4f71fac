#pragma once

#include <map>

#include "engine/base/Geometry.h"

namespace engine {

class InputSink;
class SdlWindow;
class View;

// Takes SDL's pending events and hands them to an InputSink, in view coordinates: the left
// mouse button acts as one finger (id 0), touch-screen fingers keep their own ids (from 1),
// the wheel scrolls, Escape and F12 are passed as keys, resizes and quit as such. Mouse motion
// without a button held is not a touch. The wheel's `lines` follow InputSink: turning it towards
// the user (SDL's negative y) gives positive lines.
//
// The window's presence is the app's: minimising or hiding it (and, when asked, the window
// losing the keyboard focus) is `Application::enterBackground`, and the window back on screen
// (and focused, when asked) is `Application::enterForeground`.
class SdlEventPump {
  public:
    SdlEventPump(SdlWindow& window, const View& view, InputSink& sink);

    void setBackgroundOnFocusLoss(bool on);

    // Handles every event waiting now; returns how many there were.
    int pump();

  private:
    void handle(const void* event);
    Point mouseToView(int x, int y) const;
    Point fingerToView(float x, float y) const;
    int fingerId(long long sdlFinger, bool add);
    void windowEvent(const void* event);
    void reportPresence() const;

    SdlWindow& window_;
    const View& view_;
    InputSink& sink_;
    bool mouseDown_ = false;
    bool hidden_ = false;
    bool minimised_ = false;
    bool unfocused_ = false;
    bool backgroundOnFocusLoss_ = false;
    std::map<long long, int> fingers_;
};

}  // namespace engine
