#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/InputSink.h"
#include "engine/scene/Scene.h"
#include "game/MovePlanner.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/ScreenTour.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// A bot that plays through the real game screen with real touches, like a finger: a drag is a
// touch began on a tray shape, a few moves over as many frames and an ended over the board; a
// tap is a began and an ended two frames apart. It waits while the screen answers a move, then
// asks MovePlanner on the screen's controller what to do next; it accepts the build-robot
// question with its yes button, and at the end of a game goes on through the result (OK) and
// the ranking (V) into the next game. Besides the controller it uses for planning, it reads only
// what a player sees: the counters on the screen, the robots entering the plant, the buttons of
// the screens laid over the game.
//
// The program (or a test) creates one for the scene that holds the game screen (kept alive by
// the bot) and calls `step()` once every frame, before the frame runs; touches go to `sink`
// (the Runtime unless told otherwise) at design coordinates, so they are handled as the frame
// dispatches its input.
//
// With a tour (`setTour`) the bot also visits every screen around the game between its moves
// (ScreenTour); the tour chooses what to tap, the bot taps it.
class AutoPlayer {
  public:
    // One finished game, as the screen showed it.
    struct GameSummary {
        int score = 0;
        int days = 0;
        std::array<int, 5> robotsByType{};  // index 1-4 by robot type
        std::vector<int> torchStock;        // the torch-block count after each day
    };

    // Frames without a day passing, a game ending or a new game beginning after which the bot
    // counts itself stalled (two minutes at 60 frames a second).
    static constexpr int kStallFrames = 7200;

    explicit AutoPlayer(engine::Scene* scene,
                        MovePlanner::Strategy strategy = MovePlanner::Strategy::Greedy,
                        engine::InputSink* sink = nullptr);

    void step();

    void setTour(std::unique_ptr<ScreenTour> tour) { tour_ = std::move(tour); }
    const ScreenTour* tour() const { return tour_.get(); }

    int gamesPlayed() const { return static_cast<int>(games_.size()); }
    bool hasPlayed(int games) const { return gamesPlayed() >= games; }
    bool isStalled() const { return framesWithoutProgress_ >= kStallFrames; }
    const std::vector<GameSummary>& games() const { return games_; }
    int touchesSent() const { return touchesSent_; }

    // A few lines: games played, the spread of scores and days, robots by type, how the
    // torch-block stock went.
    std::string summary() const;

  private:
    enum class Phase { Began, Moved, Ended };
    struct FingerEvent {
        Phase phase;
        Point scenePoint;
        int waitFrames;
    };

    GamePlayLayer* currentScreen() const;
    void observe(GamePlayLayer* screen);
    void recordRobots(GamePlayLayer* screen);
    bool answerAdvertisement();
    bool answerOverlays();
    bool driveTour(GamePlayLayer* screen);
    void play(GamePlayLayer* screen);
    bool isBusy(const GamePlayLayer* screen) const;

    void drag(Point from, Point to);
    void tap(Point scenePoint);
    bool tapNode(const engine::Node* node);
    void send(const FingerEvent& event);

    static int numberIn(const std::string& text);

    engine::RefPtr<engine::Scene> scene_;
    MovePlanner planner_;
    engine::InputSink* sink_;

    std::deque<FingerEvent> finger_;
    int restFrames_ = 0;
    int touchesSent_ = 0;
    int framesWithoutProgress_ = 0;

    engine::RefPtr<GamePlayLayer> screen_;
    GameSummary current_;
    int lastDay_ = -1;
    bool recorded_ = false;
    std::vector<engine::RefPtr<engine::Sprite>> seenRobots_;
    std::vector<GameSummary> games_;
    std::unique_ptr<ScreenTour> tour_;
};
