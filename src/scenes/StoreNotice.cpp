/*
 * Builds a coloured strip with a message and a close sign, and shows or hides it by comparing the
 * store's problem state with the last dismissal. Entering the stage registers the touch listener
 * and the store observer; leaving removes both. Store reports, taps and stage entry all end in
 * refresh, the one place that decides visibility after construction.
 */
#include "scenes/StoreNotice.h"

#include <string>

#include "app/PersistentStoreHelper.h"
#include "app/Utils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kTextFont = "Makinas-Scrap-5.otf";
constexpr float kTextSize = 22;
constexpr float kMargin = 16;
const engine::Color kAlert(226, 92, 72, 255);
const engine::Color kWhite(255, 255, 255, 255);

}  // namespace

StoreNotice* StoreNotice::create(float width) {
    auto* notice = new StoreNotice();
    if (!notice->initWithWidth(width)) {
        notice->release();
        return nullptr;
    }
    notice->autorelease();
    return notice;
}

bool StoreNotice::initWithWidth(float width) {
    setAnchorPoint({0, 0});
    setContentSize(engine::Size(width, kHeight));
    addChild(Utils::createBatchedLayerColor(kAlert, width, kHeight));

    auto* text = engine::Label::create(kText, kTextFont, kTextSize);
    text->setTextColor(kWhite);
    text->setAnchorPoint({0, 0.5f});
    text->setPosition(kMargin, kHeight / 2);
    addChild(text);

    auto* close = engine::Label::create("×", kTextFont, 30);
    close->setTextColor(kWhite);
    close->setAnchorPoint({1, 0.5f});
    close->setPosition(width - kMargin, kHeight / 2);
    addChild(close);

    setVisible(false);
    // Kept as a member so the same listener can be registered again on each stage entry.
    listener_ = engine::TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->began = [this](const engine::Touch& touch) { return contains(touch.location()); };
    // The whole strip dismisses, not just the close sign; a finger lifted outside it changes
    // nothing.
    listener_->ended = [this](const engine::Touch& touch) {
        if (contains(touch.location())) {
            dismissedCount_ = PersistentStoreHelper::saveProblemCount();
            refresh();
        }
    };
    return true;
}

void StoreNotice::onEnter() {
    engine::Node::onEnter();
    engine::EventDispatcher::shared().addTouchListener(listener_.get(), this);
    // The callback holds a bare pointer to this notice, so onExit has to remove it.
    observer_ =
        PersistentStoreHelper::addSaveProblemObserver([this](const std::string&) { refresh(); });
    // Catches up with changes reported while no observer was registered.
    refresh();
}

void StoreNotice::onExit() {
    PersistentStoreHelper::removeSaveProblemObserver(observer_);
    engine::EventDispatcher::shared().removeTouchListener(listener_.get());
    engine::Node::onExit();
}

void StoreNotice::refresh() {
    // Dismissal stores a count, not a flag: tapped at count 3, the notice stays hidden while the
    // count is 3 and shows again at 4 if a problem still stands.
    const bool show = !PersistentStoreHelper::saveProblem().empty() &&
                      PersistentStoreHelper::saveProblemCount() != dismissedCount_;
    if (show != isVisible()) {
        setVisible(show);
        engine::Runtime::shared().setNeedsRedraw();
    }
}

bool StoreNotice::contains(engine::Point worldPoint) const {
    const engine::Point local = convertToNodeSpace(worldPoint);
    const engine::Size size = contentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}
