/*
 * Translates SDL's event queue into calls on an InputSink and into the application's foreground or
 * background state. Each pump drains the queue, and every event goes through handle, which passes
 * window events on to windowEvent. Mouse and finger positions are first turned into window pixels
 * and then into view coordinates. Between events the pump remembers whether the mouse is held,
 * which fingers are down, and whether the window is unfocused, hidden or minimised.
 */
#include "engine/sdl/SdlEventPump.h"

#include <SDL.h>

#include "engine/input/InputSink.h"
#include "engine/platform/Application.h"
#include "engine/render/View.h"
#include "engine/sdl/SdlWindow.h"

namespace engine {

SdlEventPump::SdlEventPump(SdlWindow& window, const View& view, InputSink& sink)
    : window_(window), view_(view), sink_(sink) {}

void SdlEventPump::setBackgroundOnFocusLoss(bool on) {
    backgroundOnFocusLoss_ = on;
    // Applied at once, so a window that is already unfocused changes state without waiting for
    // another event.
    reportPresence();
}

int SdlEventPump::pump() {
    int count = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle(&event);
        // Counts every event taken from the queue, including those that handle ignores.
        ++count;
    }
    return count;
}

Point SdlEventPump::mouseToView(int x, int y) const {
    // SDL gives mouse positions in window units, while the view expects pixels: (100, 50) at a
    // ratio of 2 becomes (200, 100).
    float ratio = window_.pixelRatio();
    return view_.windowToView(Point(static_cast<float>(x) * ratio, static_cast<float>(y) * ratio));
}

Point SdlEventPump::fingerToView(float x, float y) const {
    // SDL gives finger positions as fractions of the window: x = 0.5 in a window 1280 pixels wide
    // is 640.
    Size pixels = window_.pixelSize();
    return view_.windowToView(Point(x * pixels.width, y * pixels.height));
}

// Fingers get ids from 1 in the order they touch; id 0 is the mouse.
int SdlEventPump::fingerId(long long sdlFinger, bool add) {
    auto found = fingers_.find(sdlFinger);
    if (found != fingers_.end()) {
        return found->second;
    }
    if (!add) {
        // Returned for a finger whose touch was never recorded; callers drop its events by testing
        // for id > 0.
        return -1;
    }
    // One above the highest id in use, so ids never clash among fingers that are down. With 1 and
    // 2 down, lifting 1 makes the next finger 3; lifting 2 instead makes it 2 again.
    int id = 1;
    for (const auto& [finger, used] : fingers_) {
        id = std::max(id, used + 1);
    }
    fingers_[sdlFinger] = id;
    return id;
}

void SdlEventPump::handle(const void* raw) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events; the finger events already carry them.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                !mouseDown_) {
                mouseDown_ = true;
                // Capture keeps motion and the release coming while the drag is outside the
                // window.
                SDL_CaptureMouse(SDL_TRUE);
                sink_.touchBegan(0, mouseToView(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only during a drag; hovering is not reported.
            if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                sink_.touchMoved(0, mouseToView(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // Without a recorded press there is nothing to end, for instance after a focus loss
            // has already cancelled the drag.
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                SDL_CaptureMouse(SDL_FALSE);
                sink_.touchEnded(0, mouseToView(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN:
            sink_.touchBegan(fingerId(event.tfinger.fingerId, true),
                             fingerToView(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (int id = fingerId(event.tfinger.fingerId, false); id > 0) {
                sink_.touchMoved(id, fingerToView(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERUP:
            if (int id = fingerId(event.tfinger.fingerId, false); id > 0) {
                // The id was read before this, since erasing the entry forgets it.
                fingers_.erase(event.tfinger.fingerId);
                sink_.touchEnded(id, fingerToView(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            // The position comes from the current mouse state, so that the scroll can be aimed at
            // what lies under the pointer.
            SDL_GetMouseState(&x, &y);
            // SDL's positive y is the wheel turned away from the user, which moves content down.
            float lines = -event.wheel.preciseY;
            // In flipped mode SDL reports the opposite sign, so this restores the usual meaning:
            // preciseY = 1 gives -1 line normally and 1 line when flipped.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                lines = -lines;
            }
            sink_.wheel(mouseToView(x, y), lines);
            break;
        }
        case SDL_KEYDOWN:
            // Holding a key down counts as one press; the automatic repeats are skipped.
            if (!event.key.repeat) {
                SDL_Keycode key = event.key.keysym.sym;
                sink_.keyPressed(key == SDLK_ESCAPE ? Key::Escape
                                 : key == SDLK_F12  ? Key::F12
                                                    : Key::Other);
            }
            break;
        case SDL_WINDOWEVENT:
            windowEvent(&event);
            break;
        case SDL_QUIT:
            sink_.quitRequested();
            break;
        default:
            break;
    }
}

void SdlEventPump::windowEvent(const void* raw) {
    const SDL_WindowEvent& event = static_cast<const SDL_Event*>(raw)->window;
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // Asked of the window and not taken from the event, whose size is in window units, not
            // pixels. A resize does not affect presence, so this case returns early.
            Size pixels = window_.pixelSize();
            sink_.windowResized(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
            return;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (mouseDown_) {
                // A drag that loses the window cannot end normally.
                mouseDown_ = false;
                SDL_CaptureMouse(SDL_FALSE);
                int x = 0;
                int y = 0;
                SDL_GetMouseState(&x, &y);
                sink_.touchCancelled(0, mouseToView(x, y));
            }
            // Recorded even when focus loss does not count as background, so that
            // setBackgroundOnFocusLoss can act on it later.
            unfocused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            unfocused_ = false;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // Maximising a minimised window brings it back too, so it clears the flag just as
        // restoring does.
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        default:
            return;
    }
    reportPresence();
}

void SdlEventPump::reportPresence() const {
    // The three conditions are independent: a window shown again while still minimised stays in
    // the background. The state is reported after each presence event, even if the outcome is the
    // same as before.
    if (hidden_ || minimised_ || (backgroundOnFocusLoss_ && unfocused_)) {
        Application::enterBackground();
    } else {
        Application::enterForeground();
    }
}

}  // namespace engine
