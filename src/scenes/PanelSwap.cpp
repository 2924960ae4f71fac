/*
 * Holds the panel on display and, during a change, its successor; the old one leaves the screen
 * when the fade ends.
 */
#include "scenes/PanelSwap.h"

#include "scenes/PanelCrossFade.h"

void PanelSwap::show(engine::Node& screen, engine::Sprite* panel) {
    current_ = panel;
    screen.addChild(panel);
}

void PanelSwap::change(engine::Node& screen, engine::Sprite* panel) {
    incoming_ = panel;
    // Starts clear so that it stays unseen while the old panel fades out.
    panel->setOpacity(0);
    screen.addChild(panel);
    screen.runAction(PanelCrossFade::create(current_.get(), panel, [this] { finish(); }));
}

void PanelSwap::finish() {
    current_->removeFromParent();
    current_ = incoming_;
    incoming_.reset();
}
