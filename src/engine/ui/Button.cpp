/*
 * Drives a tappable picture: one child sprite shows the look that the enabled and pressed flags
 * call for, painted by updateLook(). A touch runs from touchBegan() through touchMoved() to
 * touchEnded() or touchCancelled(), and is passed on to the nearest enclosing ScrollView along the
 * way. Once that view takes the touch as a drag, lostToScroll_ mutes the callback until the next
 * touch begins. While moves still arrive in that state scrollView_ must stay set, because
 * touchMoved() then uses it unchecked.
 */
#include "engine/ui/Button.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingRect.h"
#include "engine/scene/KeepAlive.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {

// Scene units: about a fingertip on a phone-sized design screen.
constexpr float kMissingPictureSize = 88.0f;

// Used as indices into names_, so another look here needs a larger array there.
enum Look { kNormal = 0, kPressed = 1, kDisabled = 2 };

}  // namespace

// look_ has to exist before anything resizes the button, since setContentSize() paints through it.
Button::Button() : listener_(TouchListener::create()) {
    setAnchorPoint(Point(0.5f, 0.5f));
    look_ = Sprite::create();
    look_->setAnchorPoint(Point(0.5f, 0.5f));
    addChild(look_);
    listener_->setSwallowTouches(true);
    listener_->began = [this](const Touch& t) { return touchBegan(t); };
    listener_->moved = [this](const Touch& t) { touchMoved(t); };
    listener_->ended = [this](const Touch& t) { touchEnded(t); };
    listener_->cancelled = [this](const Touch& t) { touchCancelled(t); };
    EventDispatcher::shared().addTouchListener(listener_.get(), this);
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureSource source) {
    auto* button = new Button();
    button->loadTextures(normal, pressed, disabled, source);
    button->autorelease();
    return button;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureSource source) {
    names_[kNormal] = normal;
    names_[kPressed] = pressed;
    names_[kDisabled] = disabled;
    source_ = source;
    // The normal picture decides the size.
    Size size;
    // The probe sprite serves for its size alone. A 64 x 32 normal picture gives a 64 x 32 button,
    // a named one that yields no size gives 88 x 88, and an empty name leaves 0 x 0.
    if (!normal.empty()) {
        Sprite* probe = source == TextureSource::File ? Sprite::createWithFile(normal)
                                                      : Sprite::createWithFrameName(normal);
        size = probe->contentSize();
    }
    // A missing picture leaves a button the finger can still find, so a screen without its
    // pictures can still be left.
    if (!normal.empty() && (size.width <= 0 || size.height <= 0)) {
        size = Size(kMissingPictureSize, kMissingPictureSize);
    }
    // Calls the base version because the override would paint the look once more than needed.
    Node::setContentSize(size);
    updateLook();
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling during a press drops the pressed look at once. The touch goes on, and lifting the
    // finger while still disabled reports Cancelled.
    if (!enabled_) {
        pressed_ = false;
    }
    updateLook();
}

void Button::setZoomOnPress(bool zoom, float scale) {
    zoomOnPress_ = zoom;
    zoomScale_ = scale;
    updateLook();
}

// A size set here lasts until the next loadTextures(), which sizes the button from the normal
// picture again.
void Button::setContentSize(Size size) {
    Node::setContentSize(size);
    updateLook();
}

void Button::updateLook() {
    int look = !enabled_ ? kDisabled : pressed_ ? kPressed : kNormal;
    const std::string& name = names_[look].empty() ? names_[kNormal] : names_[look];
    if (name.empty()) {
        look_->setSpriteFrame(nullptr);
    } else if (source_ == TextureSource::File) {
        Texture* texture = TextureCache::shared().texture(name);
        look_->setSpriteFrame(texture ? SpriteFrame::create(RefPtr<Texture>(texture)).get()
                                      : nullptr);
    } else {
        look_->setSpriteFrame(SpriteFrameCache::shared().frame(name));
    }
    Size size = contentSize();
    // Set after the picture so that the button's size has the last word.
    look_->setContentSize(size);
    look_->setPosition(size.width / 2, size.height / 2);
    // Zoom scales the sprite, not the button: at 1.1 a 100-unit button is drawn 110 wide, but
    // hits() still tests 100.
    look_->setScale(pressed_ && zoomOnPress_ ? zoomScale_ : 1.0f);
}

bool Button::hits(Point worldPoint) const {
    Rect local(Point(), contentSize());
    return local.containsPoint(convertToNodeSpace(worldPoint)) &&
           ClippingRect::isPointShown(this, worldPoint);
}

// With nested scroll views the innermost one gets the touch.
ScrollView* Button::enclosingScrollView() const {
    for (Node* node = parent(); node; node = node->parent()) {
        if (auto* scroll = dynamic_cast<ScrollView*>(node)) {
            return scroll;
        }
    }
    return nullptr;
}

void Button::setPressed(bool pressed) {
    if (pressed != pressed_) {
        pressed_ = pressed;
        updateLook();
    }
}

// The touch handlers call this as their last step, because the button may be gone once the
// callback returns and KeepAlive lets go.
void Button::report(TouchEventType type) {
    if (callback_) {
        // A copy: the callback may replace itself or remove the button.
        Callback callback = callback_;
        KeepAlive keep(this);
        callback(this, type);
    }
}

bool Button::touchBegan(const Touch& touch) {
    if (!enabled_ || !touchEnabled_ || !hits(touch.location())) {
        return false;
    }
    lostToScroll_ = false;
    scrollView_ = enclosingScrollView();
    if (scrollView_) {
        // Also halts a glide in progress, so pressing a button stops a moving list.
        scrollView_->childTouchBegan(touch);
    }
    setPressed(true);
    report(TouchEventType::Began);
    return true;
}

void Button::touchMoved(const Touch& touch) {
    if (lostToScroll_) {
        scrollView_->childTouchMoved(touch);
        return;
    }
    // This call both scrolls the view and tells whether the touch is now a drag. The first true
    // answer cancels the press, once; later moves take the branch above.
    if (scrollView_ && scrollView_->childTouchMoved(touch)) {
        lostToScroll_ = true;
        setPressed(false);
        report(TouchEventType::Cancelled);
        return;
    }
    // The pressed look follows the finger out of the button and back in; Moved is reported either
    // way.
    setPressed(enabled_ && hits(touch.location()));
    report(TouchEventType::Moved);
}

void Button::touchEnded(const Touch& touch) {
    // The local holds the view until this function returns. Its drag is ended before the callback
    // runs, so a callback that scrolls the view is not overruled by the release.
    RefPtr<ScrollView> scroll = std::move(scrollView_);
    if (scroll) {
        scroll->childTouchEnded(touch);
    }
    if (lostToScroll_) {
        return;
    }
    bool inside = enabled_ && hits(touch.location());
    setPressed(false);
    report(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Button::touchCancelled(const Touch& touch) {
    RefPtr<ScrollView> scroll = std::move(scrollView_);
    if (scroll) {
        // A cancelled touch ends the view's drag just as a lifted finger does.
        scroll->childTouchEnded(touch);
    }
    if (lostToScroll_) {
        return;
    }
    setPressed(false);
    report(TouchEventType::Cancelled);
}

void Button::onExit() {
    // A touch followed now will not be finished for this button.
    scrollView_ = nullptr;
    // Cleared together with scrollView_, which a muted touch would otherwise go on using. The
    // callback hears no Cancelled here.
    lostToScroll_ = false;
    setPressed(false);
    Node::onExit();
}

std::string Button::description() const {
    return Node::description() + " button=\"" + names_[kNormal] + "\"" +
           (enabled_ ? "" : " disabled");
}

}  // namespace engine
