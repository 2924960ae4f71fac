#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/RandomStream.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

class GamePlayLayer;

// The autoplay bot's tour of the screens around the game: between moves, at moments drawn from
// its own seeded stream, it opens the settings menu and from there one screen after another,
// works it a little as a player would and closes everything again, so that a long autoplayed
// run passes every screen, not just the board.
//
// The stops, in an order shuffled anew for every round of them: the menu alone; the robot
// catalog, leafed through to its last page and back one; the centre parts, asking the rewarded
// video for a locked part once as the run's advertisements fill and once with no fill; the
// ranking from the menu; the credits; the review prompt; the how-to pages from the menu, read
// to the last page; the retry question, cancelled and the next time confirmed (a new game).
//
// A stop is a list of buttons to tap, each found by its picture on the front-most screen that
// shows it, and then the way back: the front-most close button (or the pages' next and bar
// buttons) until no screen is left over the game. A button waits until its screen has finished
// moving in; one that does not appear within a few seconds is skipped and counted.
//
// The bot calls `drive` whenever it would choose a move, and `moveMade` after each move; the
// tour taps nothing itself but answers the button to tap.
class ScreenTour {
  public:
    enum class Stop {
        Menu,
        Catalog,
        CentrePartsVideo,
        CentrePartsNoVideo,
        RankingFromMenu,
        Credits,
        ReviewPrompt,
        HowToPlay,
        Retry
    };
    static constexpr int kStopCount = 9;

    // Switches the rewarded video between filling as the run's advertisements do (true) and no
    // fill (false); empty when the run cannot switch (the no-fill stop then behaves as the run's).
    using FillSwitch = std::function<void(bool filled)>;

    ScreenTour(std::uint32_t seed, FillSwitch fillSwitch);

    void moveMade();

    // True when the tour has the screen this frame (a stop under way or starting); `tap` is the
    // button to tap now, or nullptr to wait. `screen` is the game screen, not busy with a move.
    bool drive(GamePlayLayer* screen, const engine::Button*& tap);

    bool inStop() const { return inStop_; }
    int visits(Stop stop) const { return visits_[static_cast<std::size_t>(stop)]; }
    int skippedSteps() const { return skipped_; }
    static const char* nameOf(Stop stop);
    // One line: the visits of every stop, and the skipped steps.
    std::string summary() const;

  private:
    void start();
    void finish();
    bool driveStep(GamePlayLayer* screen, const engine::Button*& tap);
    bool driveWayBack(GamePlayLayer* screen, const engine::Button*& tap);
    bool ready(const engine::Button* button, GamePlayLayer* screen);
    std::vector<std::vector<const char*>> stepsOf(Stop stop);

    RandomStream random_;
    FillSwitch fillSwitch_;
    std::array<Stop, kStopCount> order_{};
    int nextInOrder_ = kStopCount;
    int movesUntilStop_ = 0;
    bool inStop_ = false;
    Stop stop_ = Stop::Menu;
    std::vector<std::vector<const char*>> steps_;
    std::size_t step_ = 0;
    int waitedFrames_ = 0;
    int retries_ = 0;
    std::array<int, kStopCount> visits_{};
    int skipped_ = 0;
};
