/*
 * Plays the game by itself through touch events, as a finger would, and collects figures about the
 * games it finishes. step() runs once per frame: it first observes the screen, then either
 * delivers a queued touch, rests, or decides on something new. Decisions only queue events through
 * tap() and drag(); send() hands them to the sink on later frames. Advertisements come before tour
 * stops, those before overlays, and the planner moves last. Results are read from the labels on
 * the screen, and summary() turns them into text.
 */
#include "scenes/AutoPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/Utils.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/GameMove.h"
#include "platform/desktop/DesktopAdOverlay.h"
#include "scenes/ConfirmBuildRobotPopup.h"
#include "scenes/GameOverLayer.h"
#include "scenes/RankingLayer.h"
#include "scenes/ResultLayer.h"
#include "scenes/Shape.h"
#include "scenes/TutorialLayer.h"

namespace {

// Frames a player takes between two touches, and between the touch events of one drag.
constexpr int kRestFrames = 6;
constexpr int kDragMoves = 6;
constexpr int kTapHoldFrames = 2;

// The last node of type T in draw order that is on the stage and shown, or nullptr.
template <typename T>
T* findShown(const engine::Node* root) {
    // A matching child replaces whatever its own subtree yielded, and a later sibling replaces an
    // earlier one. The root itself is not tested.
    T* found = nullptr;
    for (engine::Node* child : root->children()) {
        if (T* deeper = findShown<T>(child)) {
            found = deeper;
        }
        if (auto* match = dynamic_cast<T*>(child); match && match->isVisibleOnStage()) {
            found = match;
        }
    }
    return found;
}

// "robot_3_1.png" gives 3. Both numbers must be read, otherwise the answer is 0, which
// recordRobots() ignores.
int robotTypeOf(const std::string& frameName) {
    int type = 0;
    int variant = 0;
    return std::sscanf(frameName.c_str(), "robot_%d_%d.png", &type, &variant) == 2 ? type : 0;
}

// Picks the nearest existing value and does not interpolate. For 10, 20, 30, 40 and q = 0.5 the
// index is 1.5, rounded to 2, which gives 30. The vector is taken by value because it gets sorted.
int quantile(std::vector<int> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(
        std::lround(q * static_cast<double>(values.size() - 1)))];
}

}  // namespace

AutoPlayer::AutoPlayer(engine::Scene* scene, MovePlanner::Strategy strategy,
                       engine::InputSink* sink)
    : scene_(scene),
      planner_(strategy, RandomStream(Utils::drawSeed())),
      sink_(sink ? sink : &engine::Runtime::shared()) {}

void AutoPlayer::step() {
    // Counted up before observe(), which sets it back to 0 on a new screen, a new day or a
    // finished game.
    ++framesWithoutProgress_;
    GamePlayLayer* screen = currentScreen();
    observe(screen);
    // At most one event leaves per frame, and nothing new is decided until the queue is empty. An
    // event with a wait of 1 goes out two frames after the one before it: one frame counts down,
    // the next sends.
    if (!finger_.empty()) {
        FingerEvent& next = finger_.front();
        if (next.waitFrames > 0) {
            --next.waitFrames;
            return;
        }
        send(next);
        finger_.pop_front();
        return;
    }
    // The rest set by tap() or drag() starts counting only after the last event of that gesture
    // has been sent.
    if (restFrames_ > 0) {
        --restFrames_;
        return;
    }
    if (answerAdvertisement()) {
        return;
    }
    // A tour inside a stop takes the frame before the overlays are looked at, and even when there
    // is no game screen, so the screen passed on may be null.
    if (tour_ && tour_->inStop()) {
        driveTour(screen);
        return;
    }
    if (answerOverlays() || !screen) {
        return;
    }
    // Between stops the tour is asked only while the board is idle. If it declines, the planner
    // makes an ordinary move in the same frame.
    if (tour_ && !isBusy(screen) && driveTour(screen)) {
        return;
    }
    play(screen);
}

bool AutoPlayer::driveTour(GamePlayLayer* screen) {
    const engine::Button* button = nullptr;
    const bool driving = tour_->drive(screen, button);
    if (button) {
        tapNode(button);
    }
    return driving;
}

GamePlayLayer* AutoPlayer::currentScreen() const {
    // During the hand-over to the next game both screens are on the stage for a moment; the one
    // added last is the new one.
    GamePlayLayer* found = nullptr;
    for (engine::Node* child : scene_->children()) {
        if (auto* screen = dynamic_cast<GamePlayLayer*>(child)) {
            found = screen;
        }
    }
    return found;
}

// Joins all digits and skips everything else: "1,250" gives 1250, and a text without digits gives
// 0. Two numbers in one text would run together, "3/10" becoming 310, so a label must hold a
// single number.
int AutoPlayer::numberIn(const std::string& text) {
    int value = 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = value * 10 + (c - '0');
        }
    }
    return value;
}

void AutoPlayer::observe(GamePlayLayer* screen) {
    if (screen != screen_.get()) {
        screen_ = screen;
        current_ = GameSummary{};
        // No day has been seen yet, so the first one read does not count as a change from an
        // earlier day.
        lastDay_ = -1;
        recorded_ = false;
        framesWithoutProgress_ = 0;
        // Robots already in the plant come from a rebuilt saved game, not from this bot.
        seenRobots_.clear();
        if (screen) {
            seenRobots_ = screen->robotRow();
        }
    }
    if (!screen || !screen->dayLabel() || !screen->scoreLabel()) {
        return;
    }
    const int day = numberIn(screen->dayLabel()->text());
    if (day != lastDay_) {
        // The stock is sampled when the day label changes, so a game seen on days 1, 2 and 3 gets
        // two entries. A stock that reaches zero and recovers within one day leaves no trace here.
        if (lastDay_ >= 0 && screen->torchBlockCountLabel()) {
            current_.torchStock.push_back(numberIn(screen->torchBlockCountLabel()->text()));
        }
        lastDay_ = day;
        framesWithoutProgress_ = 0;
    }
    recordRobots(screen);
    // The game stays over for many frames; the flag lets it enter the list once.
    if (screen->isGameOver() && !recorded_) {
        recorded_ = true;
        current_.score = numberIn(screen->scoreLabel()->text());
        current_.days = day;
        games_.push_back(current_);
        framesWithoutProgress_ = 0;
    }
}

void AutoPlayer::recordRobots(GamePlayLayer* screen) {
    for (const engine::RefPtr<engine::Sprite>& robot : screen->robotRow()) {
        // The row is read again each frame, so robots counted before have to be passed over.
        if (std::find(seenRobots_.begin(), seenRobots_.end(), robot) != seenRobots_.end()) {
            continue;
        }
        seenRobots_.push_back(robot);
        const int type = robotTypeOf(robot->frameName());
        if (type >= 1 && type <= 4) {
            ++current_.robotsByType[static_cast<std::size_t>(type)];
        }
    }
}

// A full-screen advertisement covers everything: it is closed as soon as it may be.
bool AutoPlayer::answerAdvertisement() {
    auto* ads = findShown<DesktopAdOverlay>(scene_.get());
    if (!ads || !ads->isShowingFullScreen()) {
        return false;
    }
    const engine::Rect close = ads->closeButtonRect();
    // While the close button has no area the bot taps nothing, but the answer is still true, so it
    // keeps waiting and does not play underneath.
    if (close.size.width > 0 && close.size.height > 0) {
        tap(Point(close.midX(), close.midY()));
    }
    return true;
}

// The screens laid over the game, top-most first. True when one of them is up (the bot waits
// for it or answers it), false when the game screen itself has the player's attention.
bool AutoPlayer::answerOverlays() {
    const engine::Node* root = scene_.get();
    if (auto* popup = findShown<ConfirmBuildRobotPopup>(root)) {
        // The popup is tapped only once its animation has ended. Until then the true below holds
        // back every other move.
        if (popup->runningActionCount() == 0) {
            tapNode(popup->yesButton());
        }
        return true;
    }
    if (auto* ranking = findShown<RankingLayer>(root)) {
        if (ranking->runningActionCount() == 0 && ranking->opacity() == 255) {
            tapNode(ranking->vButton());
        }
        return true;
    }
    if (auto* result = findShown<ResultLayer>(root)) {
        if (result->okButton() && result->okButton()->opacity() == 255) {
            tapNode(result->okButton());
        }
        return true;
    }
    // Nothing is tapped here: the bot waits until this layer is no longer shown.
    if (findShown<GameOverLayer>(root)) {
        return true;
    }
    if (auto* pages = findShown<TutorialLayer>(root)) {
        if (pages->runningActionCount() == 0) {
            // Pages count from 1; the bar closes them on the last one only.
            tapNode(pages->currentPage() >= TutorialLayer::kPageCount ? pages->barButton()
                                                                      : pages->nextButton());
        }
        return true;
    }
    return false;
}

bool AutoPlayer::isBusy(const GamePlayLayer* screen) const {
    if (screen->isProcessing() || screen->isGameOver() || screen->runningActionCount() > 0) {
        return true;
    }
    for (int slot = 0; slot < 3; ++slot) {
        // An empty tray slot counts as busy. play() relies on this when it uses the shape of a
        // slot without testing for null.
        const Shape* shape = screen->trayShape(slot);
        if (!shape || shape->runningActionCount() > 0) {
            return true;
        }
    }
    return false;
}

void AutoPlayer::play(GamePlayLayer* screen) {
    if (isBusy(screen) || !screen->controller()) {
        return;
    }
    const GameMove move = planner_.nextMove(screen->controller()->state());
    switch (move.kind) {
        case GameMove::Kind::Drop: {
            const Shape* shape = screen->trayShape(move.slot);
            // A dragged shape is drawn at full size, its own height above the finger; the finger
            // is let go where that puts the top-left position of its box on the target cell.
            const engine::Size size = shape->contentSize();
            const Point centre = screen->cellCentre(move.cell);
            // Say cells are 40 wide at a pitch of 44, and the shape has 2 rows and 3 columns, so a
            // size of 128 by 84. For a target centre of (200, 300), left is 180 and bottom is 300
            // - 20 - 44 = 236, and the finger is released at (244, 194). The shape is drawn 84
            // higher, centred at 278 with its top at 320, which puts its top-left cell centre at
            // 300 as wanted.
            const float left = centre.x - GamePlayLayer::kCellSize / 2;
            const float bottom =
                centre.y - GamePlayLayer::kCellSize / 2 -
                GamePlayLayer::kCellPitch * static_cast<float>(shape->getModel().rows - 1);
            const Point release(left + size.width / 2, bottom - size.height / 2);
            // The start is given in the space of the shape's parent and the release point in that
            // of the screen. Both are converted, as queued events hold scene points.
            drag(shape->parent()->convertToWorldSpace(shape->position()),
                 screen->convertToWorldSpace(release));
            break;
        }
        case GameMove::Kind::Tap:
        case GameMove::Kind::AcceptRobot:
            tap(screen->convertToWorldSpace(screen->cellCentre(move.cell)));
            break;
        case GameMove::Kind::Rotate: {
            const Shape* shape = screen->trayShape(move.slot);
            tap(shape->parent()->convertToWorldSpace(shape->position()));
            break;
        }
        // No touch is made for these, and returning here keeps them from being reported to the
        // tour as moves.
        case GameMove::Kind::DenyRobot:
        case GameMove::Kind::None:
            return;
    }
    if (tour_) {
        tour_->moveMade();
    }
}

void AutoPlayer::drag(Point from, Point to) {
    finger_.push_back({Phase::Began, from, 0});
    // Runs from 1/6 to 1, so the last move already lies on the target and the finger lifts without
    // a jump. From (0, 0) to (60, 30) the first two moves are at (10, 5) and (20, 10).
    for (int k = 1; k <= kDragMoves; ++k) {
        const float t = static_cast<float>(k) / kDragMoves;
        finger_.push_back({Phase::Moved, from + (to - from) * t, 1});
    }
    finger_.push_back({Phase::Ended, to, 1});
    restFrames_ = kRestFrames;
}

void AutoPlayer::tap(Point scenePoint) {
    finger_.push_back({Phase::Began, scenePoint, 0});
    finger_.push_back({Phase::Ended, scenePoint, kTapHoldFrames});
    restFrames_ = kRestFrames;
}

bool AutoPlayer::tapNode(const engine::Node* node) {
    // When the node cannot be tapped, nothing is queued and no rest is set, so the next step may
    // try again.
    if (!node || !node->isVisibleOnStage()) {
        return false;
    }
    const engine::Rect box = node->worldBoundingBox();
    tap(Point(box.midX(), box.midY()));
    return true;
}

void AutoPlayer::send(const FingerEvent& event) {
    const engine::View& view = engine::Runtime::shared().view();
    // Converted when the event is sent, not when it is queued, so the view's state at that moment
    // applies.
    const Point viewPoint = view.windowToView(view.sceneToWindow(event.scenePoint));
    switch (event.phase) {
        case Phase::Began:
            sink_->touchBegan(0, viewPoint);
            // Only the start of a touch is counted, so a whole drag adds one, like a tap.
            ++touchesSent_;
            break;
        case Phase::Moved:
            sink_->touchMoved(0, viewPoint);
            break;
        case Phase::Ended:
            sink_->touchEnded(0, viewPoint);
            break;
    }
}

std::string AutoPlayer::summary() const {
    std::vector<int> scores;
    std::vector<int> days;
    std::array<int, 5> robots{};
    int ranDry = 0;
    for (const GameSummary& game : games_) {
        scores.push_back(game.score);
        days.push_back(game.days);
        for (std::size_t type = 1; type <= 4; ++type) {
            robots[type] += game.robotsByType[type];
        }
        // A game adds at most one here, however many of its samples were zero.
        ranDry += std::count(game.torchStock.begin(), game.torchStock.end(), 0) > 0 ? 1 : 0;
    }
    std::ostringstream text;
    text << "autoplay: " << games_.size() << (games_.size() == 1 ? " game" : " games") << " ("
         << MovePlanner::nameOf(planner_.strategy()) << ")\n";
    // Quantiles 0, 0.5 and 1 are the smallest, middle and largest value. With no finished games
    // all of them print as 0.
    for (const auto& [name, values] : {std::pair{"score", scores}, std::pair{"days", days}}) {
        text << "  " << name << ": min " << quantile(values, 0) << ", median "
             << quantile(values, 0.5) << ", max " << quantile(values, 1) << "\n";
    }
    text << "  robots:";
    for (std::size_t type = 1; type <= 4; ++type) {
        text << " type " << type << " " << robots[type] << (type < 4 ? "," : "\n");
    }
    text << "  torch blocks ran out in " << ranDry << " of " << games_.size() << " games\n";
    if (tour_) {
        text << tour_->summary();
    }
    return text.str();
}
