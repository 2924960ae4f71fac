#pragma once

namespace engine {

class InputSink;
class SdlWindow;
class View;

// Takes SDL's pending events and hands them to an InputSink, in view coordinates: the left
// mouse button acts as one finger (id 0), touch-screen fingers keep their own ids (from 1),
// the wheel scrolls, Escape and F12 are passed as keys, resizes and quit as such. Mouse motion
// without a button held is not a touch.
class SdlEventPump {
  public:
    SdlEventPump(SdlWindow& window, const View& view, InputSink& sink);

    // Handles every event waiting now; returns how many there were.
    int pump();

  private:
    void handle(const void* event);

    SdlWindow& window_;
    const View& view_;
    InputSink& sink_;
    bool mouseDown_ = false;
};

}  // namespace engine
