/*
 * Chooses, frame by frame, which button an automatic player should tap to visit the screens around
 * the game. `drive` is a small state machine: it counts down moves, starts a stop, works through
 * that stop's steps, then closes whatever lies over the game until `finish` sets the next
 * countdown. Nothing is remembered about the screens themselves; each call searches the live node
 * tree again by picture. One wait counter is shared by the steps and the way back, and is reset
 * after each tap or abandoned step.
 */
#include "scenes/ScreenTour.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "engine/ui/Button.h"
#include "scenes/ButtonLookup.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/TutorialLayer.h"

namespace {

using ButtonLookup::inDrawOrder;
using ButtonLookup::showsPicture;

// A screen still moving in gets this long before its button is tapped all the same (a screen
// with a looping animation never stands still); a button not there after kGiveUpFrames is
// skipped.
constexpr int kSettleFrames = 90;
constexpr int kGiveUpFrames = 300;
// Moves between two stops.
constexpr int kFewestMoves = 12;
constexpr int kMostMoves = 36;
// Every second retry question is answered yes.
constexpr int kRetriesPerNewGame = 2;

// The retry question has no close button, so its cancel button stands in for one on the way back.
const char* const kCloseButtons[] = {"btn_settings_close.png", "btn_close.png", "btn_v.png",
                                     "confirm_retry_btn_cancel.png"};

// The front-most shown, usable button below `root` showing one of `pictures`.
const engine::Button* frontMost(const engine::Node* root,
                                const std::vector<const char*>& pictures) {
    // Children come in draw order, so a later hit overwrites an earlier one and the last one left
    // is the front-most. A hit inside a child likewise replaces the child itself.
    const engine::Button* found = nullptr;
    for (const engine::Node* child : inDrawOrder(root)) {
        // Skipping a hidden child skips its whole subtree, so a visible button under a hidden
        // parent is not found.
        if (!child->isVisible()) {
            continue;
        }
        if (const auto* button = dynamic_cast<const engine::Button*>(child);
            button && button->isEnabled() && button->isTouchEnabled() &&
            std::any_of(pictures.begin(), pictures.end(),
                        [&](const char* picture) { return showsPicture(button, picture); })) {
            found = button;
        }
        if (const engine::Button* deeper = frontMost(child, pictures)) {
            found = deeper;
        }
    }
    return found;
}

// The screens laid over the game screen, back to front.
std::vector<engine::Node*> overlaysOf(const GamePlayLayer* screen) {
    std::vector<engine::Node*> overlays;
    for (engine::Node* child : inDrawOrder(screen)) {
        if (child->zOrder() >= GamePlayLayer::kOverlayZOrder && child->isVisible()) {
            overlays.push_back(child);
        }
    }
    return overlays;
}

// One running action anywhere in the subtree is enough to answer false; a node with no children is
// judged by its own actions.
bool standsStill(const engine::Node* node) {
    if (node->runningActionCount() > 0) {
        return false;
    }
    const std::vector<engine::Node*> children = node->children();
    return std::all_of(children.begin(), children.end(), standsStill);
}

// Searches depth first and returns the first match that is visible on the stage, or nullptr. A
// match that is hidden is still searched below.
template <typename T>
T* shownIn(const engine::Node* root) {
    for (engine::Node* child : root->children()) {
        if (auto* match = dynamic_cast<T*>(child); match && match->isVisibleOnStage()) {
            return match;
        }
        if (T* deeper = shownIn<T>(child)) {
            return deeper;
        }
    }
    return nullptr;
}

}  // namespace

ScreenTour::ScreenTour(std::uint32_t seed, FillSwitch fillSwitch)
    : random_(seed), fillSwitch_(std::move(fillSwitch)) {
    for (int k = 0; k < kStopCount; ++k) {
        // Relies on the `Stop` values running from 0 without gaps, as many as `kStopCount`; the
        // same numbers index `visits_`.
        order_[static_cast<std::size_t>(k)] = static_cast<Stop>(k);
    }
    // The first wait is drawn from a lower range than the later ones, so a run meets its first
    // stop early.
    movesUntilStop_ = random_.randInt(1, kFewestMoves);
}

const char* ScreenTour::nameOf(Stop stop) {
    switch (stop) {
        case Stop::Menu:
            return "menu";
        case Stop::Catalog:
            return "catalog";
        case Stop::CentrePartsVideo:
            return "centre parts (video)";
        case Stop::CentrePartsNoVideo:
            return "centre parts (no fill)";
        case Stop::RankingFromMenu:
            return "ranking";
        case Stop::Credits:
            return "credits";
        case Stop::ReviewPrompt:
            return "review prompt";
        case Stop::HowToPlay:
            return "how-to pages";
        case Stop::Retry:
            return "retry";
    }
    return "";
}

void ScreenTour::moveMade() {
    // Moves made during a stop do not count, and the countdown rests at zero until `drive` starts
    // the next stop.
    if (!inStop_ && movesUntilStop_ > 0) {
        --movesUntilStop_;
    }
}

// Each inner list is one tap, with its pictures as alternatives in order of preference. Call this
// once per visit: the retry stop advances a counter here.
std::vector<std::vector<const char*>> ScreenTour::stepsOf(Stop stop) {
    constexpr const char* kMenu = "btn_menu.png";
    switch (stop) {
        case Stop::Menu:
            return {{kMenu}};
        case Stop::Catalog:
            return {{kMenu},      {"btn_settings_picture.png"},
                    {"next.png"}, {"next.png"},
                    {"next.png"}, {"next.png"},
                    {"next.png"}, {"prev.png"}};
        case Stop::CentrePartsVideo:
        case Stop::CentrePartsNoVideo:
            // A locked part comes first because tapping one opens the video popup. If an unlocked
            // or selected part is tapped instead, no popup opens, and the watch step runs out of
            // time and is skipped.
            return {{kMenu},
                    {"btn_settings_char.png"},
                    {"item_locked.png", "item_unlocked.png", "item_selected.png"},
                    {"btn_watch_ad.png"}};
        case Stop::RankingFromMenu:
            return {{kMenu}, {"btn_settings_ranking.png"}};
        case Stop::Credits:
            return {{kMenu}, {"btn_settings_credit.png"}};
        case Stop::ReviewPrompt:
            return {{kMenu}, {"btn_settings_review.png"}};
        case Stop::HowToPlay:
            return {{kMenu}, {"btn_settings_how_to_play.png"}};
        case Stop::Retry: {
            // Counted before the test, so visit 1 gives 1 % 2 = 1 and cancels, while visit 2 gives
            // 0 and confirms.
            ++retries_;
            const bool confirm = retries_ % kRetriesPerNewGame == 0;
            return {{kMenu},
                    {"btn_settings_retry.png"},
                    {confirm ? "confirm_retry_btn_ok.png" : "confirm_retry_btn_cancel.png"}};
        }
    }
    return {};
}

void ScreenTour::start() {
    // `nextInOrder_` begins at `kStopCount`, so the first start shuffles too, and no stop repeats
    // before the round is through.
    if (nextInOrder_ >= kStopCount) {
        std::shuffle(order_.begin(), order_.end(), random_);
        nextInOrder_ = 0;
    }
    stop_ = order_[static_cast<std::size_t>(nextInOrder_++)];
    steps_ = stepsOf(stop_);
    step_ = 0;
    waitedFrames_ = 0;
    inStop_ = true;
    // Switched off before the first tap, so that the advertisement is already without fill when
    // its button is reached. `finish` switches it back on, and both ends of a stop must go through
    // this pair.
    if (stop_ == Stop::CentrePartsNoVideo && fillSwitch_) {
        fillSwitch_(false);
    }
}

void ScreenTour::finish() {
    if (stop_ == Stop::CentrePartsNoVideo && fillSwitch_) {
        fillSwitch_(true);
    }
    // A visit is counted even when some of its steps were skipped.
    ++visits_[static_cast<std::size_t>(stop_)];
    inStop_ = false;
    movesUntilStop_ = random_.randInt(kFewestMoves, kMostMoves);
}

bool ScreenTour::drive(GamePlayLayer* screen, const engine::Button*& tap) {
    tap = nullptr;
    if (!inStop_) {
        if (movesUntilStop_ > 0 || !screen) {
            return false;
        }
        // The starting frame taps nothing; the search for the first button begins with the next
        // call.
        start();
        return true;
    }
    // Without a game screen the stop keeps its place and the wait counter stands still, so this
    // time does not lead to a skip.
    if (!screen) {
        return true;
    }
    return step_ < steps_.size() ? driveStep(screen, tap) : driveWayBack(screen, tap);
}

// The button is there and its screen has come to rest (or had its time). The game screen runs
// some of the entrances itself (the retry question slides in by the game screen's action).
bool ScreenTour::ready(const engine::Button* button, GamePlayLayer* screen) {
    // Climbs to the ancestor directly below the game screen, so the whole overlay has to be at
    // rest and not just the button.
    const engine::Node* top = button;
    while (top->parent() && top->parent() != screen) {
        top = top->parent();
    }
    return (standsStill(top) && screen->runningActionCount() == 0) ||
           waitedFrames_ >= kSettleFrames;
}

// A step's pictures are tried in their order: the first one shown anywhere is tapped.
bool ScreenTour::driveStep(GamePlayLayer* screen, const engine::Button*& tap) {
    const engine::Button* button = nullptr;
    for (const char* picture : steps_[step_]) {
        // Asking for one picture at a time keeps the order of preference; passing the whole list
        // would return the front-most of them instead.
        if ((button = frontMost(screen, {picture}))) {
            break;
        }
    }
    if (button && ready(button, screen)) {
        tap = button;
        // The step counts as done as soon as the button is answered, so the caller must really tap
        // it.
        ++step_;
        waitedFrames_ = 0;
        return true;
    }
    // A button that is present is tapped after 90 waits at the latest, so reaching 300 means none
    // was found. The next step then gets a full wait of its own.
    if (++waitedFrames_ >= kGiveUpFrames) {
        ++skipped_;
        ++step_;
        waitedFrames_ = 0;
    }
    return true;
}

// Back to the game: the pages are read to their end, every other screen closed, front first.
bool ScreenTour::driveWayBack(GamePlayLayer* screen, const engine::Button*& tap) {
    const std::vector<engine::Node*> overlays = overlaysOf(screen);
    const engine::Button* button = nullptr;
    // Overlays run back to front and a later one overwrites the choice, so the front-most is
    // handled first.
    for (engine::Node* overlay : overlays) {
        if (auto* pages = shownIn<TutorialLayer>(overlay)) {
            button = pages->currentPage() >= TutorialLayer::kPageCount ? pages->barButton()
                                                                       : pages->nextButton();
        }
    }
    // Close buttons are looked for only when no tutorial pages are shown; otherwise the pages
    // could be closed before their last one.
    if (!button) {
        const std::vector<const char*> closes(std::begin(kCloseButtons), std::end(kCloseButtons));
        for (engine::Node* overlay : overlays) {
            if (const engine::Button* close = frontMost(overlay, closes)) {
                button = close;
            }
        }
    }
    // An overlay without a usable button does not end the stop; it is waited for, since its button
    // may still appear.
    if (!button && overlays.empty()) {
        finish();
        return true;
    }
    if (button && ready(button, screen)) {
        tap = button;
        waitedFrames_ = 0;
        return true;
    }
    if (++waitedFrames_ >= kGiveUpFrames) {
        // A way back that stalls counts as one skipped step and ends the stop, so the tour cannot
        // hold the bot for good.
        ++skipped_;
        finish();
    }
    return true;
}

std::string ScreenTour::summary() const {
    std::ostringstream text;
    text << "  tour:";
    // Gives text such as "  tour: menu 2, catalog 1, ...; steps skipped 0", with the comma left
    // out after the last stop.
    for (int k = 0; k < kStopCount; ++k) {
        text << " " << nameOf(static_cast<Stop>(k)) << " " << visits_[static_cast<std::size_t>(k)]
             << (k + 1 < kStopCount ? "," : "");
    }
    text << "; steps skipped " << skipped_ << "\n";
    return text.str();
}
