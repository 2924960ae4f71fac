#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class TouchListener;
}

// The one-line notice above the board that progress cannot be saved. It shows while the
// settings store reports a problem, goes when the player taps it (and comes back for the next
// new problem), and goes by itself once saving works again.
class StoreNotice : public engine::Node {
  public:
    static constexpr const char* kText =
        "進行状況を保存できません。空き容量と権限を確認してください";
    static constexpr float kHeight = 52;

    // An autoreleased notice as wide as `width`, its bottom-left corner at its position.
    static StoreNotice* create(float width);

    void onEnter() override;
    void onExit() override;

  protected:
    StoreNotice() = default;
    bool initWithWidth(float width);

  private:
    void refresh();
    bool contains(engine::Point worldPoint) const;

    engine::RefPtr<engine::TouchListener> listener_;
    int observer_ = 0;
    int dismissedCount_ = 0;
};
