#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/input/TouchListener.h"
#include "engine/scene/Node.h"
#include "engine/ui/TouchEventType.h"

namespace engine {

class ScrollView;
class Sprite;

// Where a button's picture names come from.
enum class TextureSource { SpriteFrame, File };

// A push button with three looks: normal, pressed (while the finger is on it) and disabled.
// An empty picture name falls back to the normal look. The content size is the normal picture's
// size; setting another one stretches every look to it. The anchor starts at the centre.
//
// Touches: a touch that begins inside the button (and inside any clipping ancestor) while the
// button is enabled and shown is claimed and swallowed. The callback hears Began, then Moved
// for each move, then Ended when the finger lifts inside the button, or Cancelled when it lifts
// outside, when the touch is cancelled, or when the touch turned into a drag of a ScrollView
// that holds the button (the button hears nothing more of that touch). The callback is held by
// value.
class Button : public Node {
  public:
    using Callback = std::function<void(Button* sender, TouchEventType type)>;

    // An empty normal name makes a button without pictures (and without size until one is set).
    static Button* create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "",
                          TextureSource source = TextureSource::SpriteFrame);

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureSource source);
    void setTouchCallback(Callback callback) { callback_ = std::move(callback); }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // A button with touch disabled lets touches through without changing its look.
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    // While pressed, the look grows by `scale` (1.1 when switched on without a value).
    void setZoomOnPress(bool zoom, float scale = 1.1f);
    bool isPressed() const { return pressed_; }

    void setContentSize(Size size) override;
    void onExit() override;
    std::string description() const override;

  protected:
    Button();

  private:
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled(const Touch& touch);
    bool hits(Point worldPoint) const;
    void setPressed(bool pressed);
    void updateLook();
    void report(TouchEventType type);
    ScrollView* enclosingScrollView() const;

    RefPtr<TouchListener> listener_;
    Sprite* look_ = nullptr;
    std::string names_[3];
    TextureSource source_ = TextureSource::SpriteFrame;
    Callback callback_;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool pressed_ = false;
    bool zoomOnPress_ = false;
    float zoomScale_ = 1.1f;
    // The touch being followed turned into a scroll; the rest of it is not the button's.
    bool lostToScroll_ = false;
    RefPtr<ScrollView> scrollView_;
};

}  // namespace engine
