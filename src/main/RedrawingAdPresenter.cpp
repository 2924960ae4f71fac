#include "main/RedrawingAdPresenter.h"

#include "engine/runtime/Runtime.h"

namespace {

// The overlay's nodes change, so drawing where the picture differs is enough: a countdown
// that changes its number every frame must not redraw the whole window every frame.
void redraw() {
    engine::Runtime::shared().setNeedsDraw();
}

}  // namespace

void RedrawingAdPresenter::showBanner() {
    shown_.showBanner();
    redraw();
}

void RedrawingAdPresenter::hideBanner() {
    shown_.hideBanner();
    redraw();
}

void RedrawingAdPresenter::showInterstitial(std::function<void()> closed) {
    shown_.showInterstitial(std::move(closed));
    redraw();
}

void RedrawingAdPresenter::showRewarded(int seconds, std::function<void()> closed) {
    shown_.showRewarded(seconds, std::move(closed));
    redraw();
}

void RedrawingAdPresenter::updateCountdown(int secondsLeft) {
    shown_.updateCountdown(secondsLeft);
    redraw();
}

void RedrawingAdPresenter::finishCountdown() {
    shown_.finishCountdown();
    redraw();
}
