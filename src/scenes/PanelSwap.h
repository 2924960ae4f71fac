#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Node;
}

// The item panel of a paged screen (robot catalog, centre-part screen) and the change to the
// next page's panel: the incoming panel is added to the screen at opacity 0 and cross-faded in
// (PanelCrossFade), and the outgoing one leaves the screen when the fade is done. One change at a
// time. The screen owns the swap as a member and both panels through it.
class PanelSwap {
  public:
    // The first page's panel, shown at once.
    void show(engine::Node& screen, engine::Sprite* panel);
    // Starts the change to `panel`; the caller checks `busy()` first.
    void change(engine::Node& screen, engine::Sprite* panel);

    bool busy() const { return incoming_ != nullptr; }
    engine::Sprite* current() const { return current_.get(); }
    // The panel fading in while a change runs; null otherwise.
    engine::Sprite* incoming() const { return incoming_.get(); }

  private:
    void finish();

    engine::RefPtr<engine::Sprite> current_;
    engine::RefPtr<engine::Sprite> incoming_;
};
