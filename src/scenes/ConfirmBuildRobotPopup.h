#pragma once

#include "app/CommonPopupLayer.h"
#include "engine/ui/Button.h"

namespace engine {
class IntervalAction;
}

// The question asked when a super chain can become a robot: decorations on both sides and a
// white band at the bottom with the question and the yes and no buttons. It swallows every
// touch while it is up and hides the "footer" banner advertisement meanwhile.
//
// The game screen owns it (as a child), sets the two callbacks and runs its show action; either
// button calls its callback, when one is set, and then removes the popup.
class ConfirmBuildRobotPopup : public CommonPopupLayer {
  public:
    using Callback = engine::Button::Callback;

    // An autoreleased popup, or nullptr when it cannot be built. The rectangle (the board's)
    // does not change the layout.
    static ConfirmBuildRobotPopup* create(const engine::Rect& rect);

    void setAcceptMergingCallback(Callback callback) { acceptCallback_ = std::move(callback); }
    void setDenyMergingCallback(Callback callback) { denyCallback_ = std::move(callback); }

    // Fades every direct child in over 0.2 s; autoreleased, to be run on the popup. nullptr
    // when the popup has no children.
    engine::IntervalAction* showAction();

    void btnAgreePressed(engine::Button* sender, engine::TouchEventType type);
    void btnNotAgreePressed(engine::Button* sender, engine::TouchEventType type);

    engine::Button* yesButton() const { return yesButton_; }
    engine::Button* noButton() const { return noButton_; }

    void onEnter() override;
    void onExit() override;

  protected:
    ConfirmBuildRobotPopup() = default;
    bool init();
    void constructUI();

  private:
    void answer(const Callback& callback, engine::Button* sender, engine::TouchEventType type);

    engine::Button* yesButton_ = nullptr;
    engine::Button* noButton_ = nullptr;
    Callback acceptCallback_;
    Callback denyCallback_;
};
