#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputSink.h"
#include "scenes/AutoPlayer.h"
#include "scenes/ConfirmBuildRobotPopup.h"
#include "scenes/RankingLayer.h"
#include "scenes/ResultLayer.h"
#include "scenes/TutorialLayer.h"
#include "screens/game/GameScreenFixture.h"

namespace {

// Passes every touch on to the Runtime and notes, for each touch that begins, whether the game
// screen on the stage was still answering a move.
class WatchingSink : public engine::InputSink {
  public:
    explicit WatchingSink(std::function<bool()> busy) : busy_(std::move(busy)) {}

    void touchBegan(int id, Point viewPoint) override {
        ++began;
        touchesWhileBusy += busy_() ? 1 : 0;
        engine::Runtime::shared().touchBegan(id, viewPoint);
    }
    void touchMoved(int id, Point viewPoint) override {
        ++moved;
        engine::Runtime::shared().touchMoved(id, viewPoint);
    }
    void touchEnded(int id, Point viewPoint) override {
        ++ended;
        engine::Runtime::shared().touchEnded(id, viewPoint);
    }
    void touchCancelled(int id, Point viewPoint) override {
        engine::Runtime::shared().touchCancelled(id, viewPoint);
    }
    void wheel(Point, float) override {}
    void keyPressed(engine::Key) override {}
    void windowResized(int, int) override {}
    void quitRequested() override {}

    int began = 0;
    int moved = 0;
    int ended = 0;
    int touchesWhileBusy = 0;

  private:
    std::function<bool()> busy_;
};

}  // namespace

class AutoPlayTest : public GameScreenTest {
  protected:
    GamePlayLayer* shownScreen() const {
        GamePlayLayer* found = nullptr;
        for (engine::Node* child : harness.scene()->children()) {
            if (auto* layer = dynamic_cast<GamePlayLayer*>(child)) {
                found = layer;
            }
        }
        return found;
    }

    // Steps the bot and the frame loop together until `done`, at most `frames` frames.
    bool playUntil(AutoPlayer& bot, const std::function<bool()>& done, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) {
                return true;
            }
            bot.step();
            harness.step();
            EXPECT_FALSE(bot.isStalled()) << harness.printTree();
            if (bot.isStalled()) {
                return false;
            }
        }
        return done();
    }
};

TEST_F(AutoPlayTest, SeededBotPlaysAWholeGameThroughTheScreensIntoTheNextGame) {
    start();
    GamePlayLayer* first = screen.get();
    engine::RefPtr<GamePlayController> rulesOfFirst(first->controller());
    // Busy: the board is answering a move and no question is up (the build-robot question comes
    // while the screen still holds its move open).
    WatchingSink sink([&] {
        return shownScreen() == first && !first->isGameOver() &&
               harness.findFirst<ConfirmBuildRobotPopup>() == nullptr &&
               (first->isProcessing() || first->runningActionCount() > 0);
    });
    // The random player's games are short, which keeps this test quick under the sanitizers.
    AutoPlayer bot(harness.scene(), MovePlanner::Strategy::Random, &sink);

    bool sawResult = false;
    bool sawRanking = false;
    ASSERT_TRUE(playUntil(
        bot,
        [&] {
            sawResult = sawResult || harness.findFirst<ResultLayer>() != nullptr;
            sawRanking = sawRanking || harness.findFirst<RankingLayer>() != nullptr;
            GamePlayLayer* shown = shownScreen();
            return bot.hasPlayed(1) && shown && shown != first && first->parent() == nullptr;
        },
        400000));
    EXPECT_TRUE(sawResult);
    EXPECT_TRUE(sawRanking);
    EXPECT_EQ(sink.touchesWhileBusy, 0);
    EXPECT_EQ(sink.began, sink.ended);
    EXPECT_GT(sink.moved, 0);  // drops are dragged, not teleported

    // What the bot saw is what the rules kept: score, days, robots, one stock reading a day.
    const AutoPlayer::GameSummary& game = bot.games().front();
    EXPECT_EQ(game.score, rulesOfFirst->getScore());
    EXPECT_EQ(game.days, rulesOfFirst->getStepCounter());
    EXPECT_GT(game.days, 10);
    EXPECT_EQ(game.torchStock.size(), static_cast<std::size_t>(game.days));
    EXPECT_EQ(game.torchStock.back(), rulesOfFirst->getTouchBlockCounter());
    std::array<int, 5> robots{};
    for (const std::string& key : rulesOfFirst->getReleasedRobots()) {
        ++robots[static_cast<std::size_t>(std::stoi(key))];
    }
    EXPECT_EQ(game.robotsByType, robots);

    // The score is in the stored ranking, and the next game starts afresh.
    EXPECT_NE(stored("key_ranked_scores")
                  .find("{\"score\":" + std::to_string(game.score) +
                        ",\"time\":" + std::to_string(game.days)),
              std::string::npos)
        << stored("key_ranked_scores");
    screen = shownScreen();
    harness.advance(kTraySettles);
    EXPECT_EQ(rules().getScore(), 0);
    EXPECT_EQ(rules().getStepCounter(), 0);
    EXPECT_FALSE(screen->isGameOver());
    EXPECT_NE(bot.summary().find("autoplay: 1 game (random)"), std::string::npos) << bot.summary();
}

TEST_F(AutoPlayTest, BuildsARobotThroughTheConfirmationWhenNothingElseCanBeDone) {
    // A full board without colour chains and a super chain of twelve along rows 0 and 1 (cells
    // (0, 0) to (1, 5)): the only move is a robot of type 2 from a torch block.
    seedBoard(30, 10, 1, {"ABCDAB", "CDABCD", "123412", "341234", "123412", "341234"});
    seedTray(shape(1, 1, "1"), shape(1, 2, "12"), shape(2, 1, "34"));
    start();
    AutoPlayer bot(harness.scene());
    ASSERT_TRUE(playUntil(
        bot, [&] { return rules().getReleasedRobots().size() == 1 && !screen->isProcessing(); },
        3000));
    EXPECT_EQ(rules().getReleasedRobots().front().rfind("2_", 0), 0u);
    EXPECT_EQ(rules().getTouchBlockCounter(), 0);
    EXPECT_EQ(rules().getScore(), 30 + rules().scoreMap[12]);
    EXPECT_EQ(rules().getStepCounter(), 11);
    // The chain has left the board; rows 0 and 1 are free for the next drops.
    for (float column = 0; column < 6; ++column) {
        EXPECT_TRUE(rules().isEmptyBlock(Point(0, column)));
        EXPECT_TRUE(rules().isEmptyBlock(Point(1, column)));
    }
    // A tap on the board block and a tap on the yes button.
    EXPECT_EQ(bot.touchesSent(), 2);
}

TEST_F(AutoPlayTest, LeafsThroughTheFirstLaunchPagesThenPlaysWithColourCycles) {
    PersistentStoreHelper::storeBool("key_first_launch", true);
    start();
    ASSERT_NE(harness.findFirst<TutorialLayer>(), nullptr);
    AutoPlayer bot(harness.scene());
    ASSERT_TRUE(playUntil(
        bot, [&] { return rules().getStepCounter() >= 15; }, 20000));
    EXPECT_EQ(harness.findFirst<TutorialLayer>(), nullptr);
    EXPECT_EQ(rules().getReleasedRobots().size(), 0u);
    // Three pages turned and the bar on the last one; then every day is one drag or one tap,
    // so the touches beyond those are taps that cycled a tray shape's colours.
    EXPECT_GT(bot.touchesSent(), TutorialLayer::kPageCount + rules().getStepCounter());
}
