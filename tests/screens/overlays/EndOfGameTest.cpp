/*
 * Plays the end of a game through its screens: the last drop, the game-over message, the result
 * with robots, rank and tip, the ranking, and the new game after it. Two tests start from a saved
 * board one drop from full; the others create a screen directly and put it in the scene. Checks
 * before and after each advance of the virtual clock pin down the order of fades and scrolls.
 * Scores reach the message and the ranking through the AppController's record, so tests store them
 * before creating those layers.
 */
#include <algorithm>
#include <cmath>

#include "app/VisibleRect.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "scenes/GameOverLayer.h"
#include "scenes/ModalOverlay.h"
#include "scenes/RankingLayer.h"
#include "scenes/ResultLayer.h"
#include "screens/overlays/OverlayFixture.h"

namespace {

// An empty string stands for any node that is not a label, which lets rowTexts drop pictures and
// empty labels with one check.
std::string labelText(const engine::Node* node) {
    auto* label = dynamic_cast<const engine::Label*>(node);
    return label ? label->text() : "";
}

// The texts of a ranking row's labels, in the order they were added.
std::vector<std::string> rowTexts(const engine::Node* row) {
    std::vector<std::string> texts;
    for (const engine::Node* child : row->children()) {
        if (const std::string text = labelText(child); !text.empty()) {
            texts.push_back(text);
        }
    }
    return texts;
}

}  // namespace

class EndOfGameTest : public OverlayTest {};

TEST_F(EndOfGameTest, LastDropLeadsThroughResultAndRankingToExactlyOneNewGame) {
    // The drop adds 3 to the score and 1 to the days, so 120 and 41 become the 123 and 42 checked
    // below.
    seedLastMove(120, 41);
    // The reference keeps the ended screen alive after it leaves the scene, so its controller,
    // parent and address can still be checked at the end.
    engine::RefPtr<GamePlayLayer> ended(startGame());
    ASSERT_TRUE(ended);
    // Slot 0 holds the single block and (0, 0) is the one empty cell, so this drop fills the
    // board.
    dropSlotAt(ended.get(), 0, Point(0, 0));
    harness.advance(GamePlayLayer::kSettleSeconds + 1.0 / 60);  // the placed blocks settle
    ASSERT_TRUE(ended->isGameOver());

    // The score is in the stored ranking before anything is shown.
    EXPECT_NE(PersistentStoreHelper::getString("key_ranked_scores", "")
                  .find(R"({"score":123,"time":42,"rank":"D"})"),
              std::string::npos);
    // The saved board is already erased as well, so a finished game leaves nothing to resume.
    EXPECT_EQ(PersistentStoreHelper::getString("key_saved_board_data", ""), "");

    // The layer is in the tree before it is shown, so finding it is not enough; the wait is for it
    // to become visible.
    ASSERT_TRUE(advanceUntil(
        [&] {
            auto layers = all<GameOverLayer>();
            return !layers.empty() && layers.front()->isVisible();
        },
        5.0));
    GameOverLayer* message = all<GameOverLayer>().front();
    EXPECT_EQ(message->parent(), ended.get());
    EXPECT_EQ(message->bestScoreLabel()->text(), "Best: 123");
    // The entrance ran while the layer was hidden, so it is complete when it shows.
    EXPECT_EQ(message->message()->position(), VisibleRect::center());
    EXPECT_EQ(message->background()->opacity(), 255);

    ASSERT_TRUE(advanceUntil([&] { return count<ResultLayer>() == 1; }, 2.5));
    EXPECT_EQ(count<GameOverLayer>(), 0);
    harness.advance(1.0);
    // The ended board can no longer be played: the result layer takes every touch.
    harness.tap(ended->cellCentre(Point(3, 3)));
    EXPECT_EQ(ended->controller()->getStepCounter(), 42);

    tapButton("btn_ok.png");
    ASSERT_EQ(count<RankingLayer>(), 1);
    RankingLayer* ranking = all<RankingLayer>().front();
    EXPECT_EQ(ranking->parent(), harness.scene());
    EXPECT_LT(ranking->opacity(), 32);  // the fade has just begun
    harness.advance(0.6);
    EXPECT_EQ(ranking->opacity(), 255);
    EXPECT_EQ(count<ResultLayer>(), 0);
    ASSERT_EQ(ranking->listView()->items().size(), 1u);
    EXPECT_EQ(rowTexts(ranking->listView()->items().front()),
              (std::vector<std::string>{"1.", "SCORE: 123", "DAYS: 42"}));

    tapButton("btn_v.png");
    // Closing the ranking replaces the ended screen at once: there is one game screen in the tree,
    // and it is not the one held above.
    const std::vector<GamePlayLayer*> screens = all<GamePlayLayer>();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_NE(screens.front(), ended.get());
    EXPECT_EQ(ended->parent(), nullptr);
    EXPECT_EQ(count<RankingLayer>(), 0);
    EXPECT_EQ(AdsController::getInstance()->waitingList().count("gameover"), 1u);

    harness.advance(1.5);
    EXPECT_EQ(screens.front()->controller()->getScore(), 0);
    EXPECT_FALSE(screens.front()->isGameOver());
}

// With pictures decoded ahead, as in the program: the move that ends the game asks for the
// pictures of the message and of the screens after it while it plays out, so that the frames
// showing them find them decoded (or nearly) instead of inflating them there.
TEST_F(EndOfGameTest, LastMoveStartsDecodingTheEndScreensPictures) {
    seedLastMove(120, 41);
    engine::RefPtr<GamePlayLayer> ended(startGame());
    ASSERT_TRUE(ended);
    // Switched on only once the game screen is up, so the loop below can still find the three
    // pictures neither requested nor loaded.
    harness.decodeAhead(true);
    engine::TextureCache& textures = engine::TextureCache::shared();
    std::vector<std::string> pictures;
    for (const char* atlas : {"game_over-0001.plist", "result-0001.plist", "ranking-0001.plist"}) {
        pictures.push_back(engine::SpriteFrameCache::shared().pictureOf(atlas));
        // Without this check, a picture that was already loading would let the test pass whatever
        // the move did.
        ASSERT_FALSE(textures.isLoading(pictures.back()) || textures.contains(pictures.back()))
            << atlas;
    }
    dropSlotAt(ended.get(), 0, Point(0, 0));
    // No message layer exists yet, so the loading seen next was started by the move and not by
    // building that layer.
    ASSERT_EQ(count<GameOverLayer>(), 0);
    for (const std::string& picture : pictures) {
        EXPECT_TRUE(textures.isLoading(picture)) << picture << " asked for by the last move";
    }
    ASSERT_TRUE(advanceUntil(
        [&] {
            auto layers = all<GameOverLayer>();
            return !layers.empty() && layers.front()->isVisible();
        },
        5.0));
    EXPECT_NE(all<GameOverLayer>().front()->message(), nullptr);
    EXPECT_TRUE(advanceUntil([&] { return count<ResultLayer>() == 1; }, 2.5));
}

TEST_F(EndOfGameTest, MakerInterstitialComesHalfASecondInFromTheSecondGameOfARunOn) {
    struct Case {
        int gamesEnded;
        int shown;
    };
    // One ended game gives no interstitial, two or five give one. The checks fall at 0.45 and 1.45
    // seconds, either side of the half second.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{5, 1}}) {
        makerInterstitials = 0;
        AppController::getInstance()->gameOverCounter = c.gamesEnded;
        GameOverLayer* layer = GameOverLayer::create(10);
        ASSERT_NE(layer, nullptr);
        harness.scene()->addChild(layer);
        // The interstitial is due even while the layer is hidden, as it is at first in a real
        // game.
        layer->setVisible(false);
        harness.advance(0.45);
        EXPECT_EQ(makerInterstitials, 0) << "after " << c.gamesEnded << " games";
        harness.advance(1.0);
        EXPECT_EQ(makerInterstitials, c.shown) << "after " << c.gamesEnded << " games";
        layer->removeFromParent();
    }
}

TEST_F(EndOfGameTest, GameOverMessageShowsTheBestScoreNotThisGamesScore) {
    AppController::getInstance()->storeScore(900, 10);
    AppController::getInstance()->storeScore(40, 3);
    // Given 40, the layer must still show 900: the label comes from the stored record, not from
    // the argument.
    GameOverLayer* layer = GameOverLayer::create(40);
    harness.scene()->addChild(layer);
    EXPECT_EQ(layer->bestScoreLabel()->text(), "Best: 900");
    EXPECT_LT(layer->message()->position().x, 0.0f);
    EXPECT_EQ(layer->background()->scaleY(), 0.0f);
    harness.advance(GameOverLayer::kEntranceSeconds + 0.05);
    EXPECT_EQ(layer->message()->position(), VisibleRect::center());
    EXPECT_EQ(layer->background()->scaleY(), 1.0f);
}

class ResultScreenTest : public OverlayTest {
  protected:
    ResultLayer* showResult(ResultLayer::Robots robots, int score, int days = 40) {
        ResultLayer* result = ResultLayer::createWithRobots(std::move(robots), score, days);
        EXPECT_NE(result, nullptr);
        harness.scene()->addChild(result);
        return result;
    }

    static ResultLayer::Robots robots(int count) {
        ResultLayer::Robots list;
        for (int i = 0; i < count; ++i) {
            list.emplace_back(i % 3 + 1, i / 3 + 1);
        }
        return list;
    }
};

TEST_F(ResultScreenTest, TenRobotsFillFourRowsAndAppearOneByOneBeforeRankOkAndTip) {
    ResultLayer* result = showResult(robots(10), 60000);
    ASSERT_EQ(result->robotPictures().size(), 10u);
    EXPECT_EQ(result->rankPicture()->frameName(), "rank_B.png");

    // Cells run left to right, top to bottom; the tenth opens a fourth row in the left column.
    std::vector<engine::Point> cells;
    for (engine::Sprite* picture : result->robotPictures()) {
        // The picture sits inside its cell, so the grid position is that of its parent.
        cells.push_back(picture->parent()->position());
    }
    const engine::Size cell = result->robotPictures()[0]->parent()->contentSize();
    // Three columns leave four gaps of 8, hence the 32. On a stage 750 wide a cell is 718 / 3,
    // about 239.3, by 382.9 high.
    EXPECT_FLOAT_EQ(cell.width, (VisibleRect::width() - 32) / 3);
    EXPECT_FLOAT_EQ(cell.height, cell.width * 1.6f);
    EXPECT_FLOAT_EQ(cells[0].x, 8.0f);
    EXPECT_FLOAT_EQ(cells[2].x, 8.0f + 2 * (cell.width + 8));
    EXPECT_FLOAT_EQ(cells[9].x, cells[0].x);
    // y grows upwards, so lower rows have smaller values. Index 9 is column 9 % 3 = 0 and row 9 /
    // 3 = 3, three cell-and-gap heights below the first.
    EXPECT_FLOAT_EQ(cells[9].y, cells[0].y - 3 * (cell.height + 8));
    EXPECT_FLOAT_EQ(cells[3].y, cells[0].y - (cell.height + 8));

    const std::vector<engine::Sprite*>& pictures = result->robotPictures();
    // One picture starts per step: just past the third step, index 3 is growing and index 4 has
    // not begun.
    harness.advance(3 * ResultLayer::kStepSeconds + 0.15);
    EXPECT_GT(pictures[2]->scale(), 0.0f);
    EXPECT_GT(pictures[3]->scale(), 0.0f);
    EXPECT_EQ(pictures[4]->scale(), 0.0f);
    EXPECT_EQ(result->rankPicture()->opacity(), 0);
    // The clock is now just past ten steps, one per robot, so the last tag is opaque while the OK
    // button is still invisible. The three steps after that bring in the rank, the button and the
    // tip.
    harness.advance(7 * ResultLayer::kStepSeconds);
    EXPECT_EQ(result->robotTags()[9]->opacity(), 255);
    EXPECT_EQ(result->okButton()->opacity(), 0);
    harness.advance(3 * ResultLayer::kStepSeconds);
    EXPECT_EQ(result->rankPicture()->opacity(), 255);
    EXPECT_EQ(result->okButton()->opacity(), 255);
    EXPECT_EQ(result->tipLabel()->opacity(), 255);
}

// Beside the rank it earned, the result shows the game's own score (left) and days (right),
// fading in with the rank picture.
TEST_F(ResultScreenTest, ScoreAndDaysStandBesideTheRank) {
    ResultLayer* result = showResult(robots(2), 1234, 56);
    auto texts = [](engine::Node* summary) {
        std::vector<std::string> found;
        for (engine::Label* label : engine::Harness::findAll<engine::Label>(summary)) {
            found.push_back(label->text());
        }
        return found;
    };
    ASSERT_NE(result->scoreSummary(), nullptr);
    ASSERT_NE(result->daysSummary(), nullptr);
    EXPECT_EQ(texts(result->scoreSummary()), (std::vector<std::string>{"Score", "1234"}));
    EXPECT_EQ(texts(result->daysSummary()), (std::vector<std::string>{"Days", "56"}));
    const engine::Rect rank = result->rankPicture()->boundingBox();
    const engine::Rect score = result->scoreSummary()->boundingBox();
    const engine::Rect days = result->daysSummary()->boundingBox();
    EXPECT_LE(score.maxX(), rank.minX());
    EXPECT_GE(score.minX(), 0.0f);
    EXPECT_GE(days.minX(), rank.maxX());
    EXPECT_LE(days.maxX(), VisibleRect::width());
    EXPECT_FLOAT_EQ(score.midY(), rank.midY());
    EXPECT_EQ(result->scoreSummary()->opacity(), 0);

    // Two robots take two steps and the rank's fade takes the third; the extra 0.05 is margin.
    harness.advance(3 * ResultLayer::kStepSeconds + 0.05);
    EXPECT_EQ(result->rankPicture()->opacity(), 255);
    EXPECT_EQ(result->scoreSummary()->opacity(), 255);
    EXPECT_EQ(result->daysSummary()->opacity(), 255);
}

TEST_F(ResultScreenTest, TallGridScrollsByWheelAndFingerShortOneShrinksTheView) {
    ResultLayer* tall = showResult(robots(12), 100);
    engine::ScrollView* view = tall->scrollView();
    EXPECT_GT(view->maxScrollDistance(), 0.0f);
    const engine::Point inside = worldCentre(view);
    // The wheel takes effect at once: the distance is read without moving the clock.
    harness.wheel(inside, 2);
    EXPECT_FLOAT_EQ(view->scrolledDistance(), 2 * engine::ScrollView::kWheelStep);
    // Dragging up by 150 must scroll further than the wheel did; the two seconds after it let the
    // movement settle.
    harness.drag(inside, inside + engine::Point(0, 150), 10, 0.3);
    harness.advance(2.0);
    EXPECT_GT(view->scrolledDistance(), 2 * engine::ScrollView::kWheelStep);
    tall->removeFromParent();

    ResultLayer* none = showResult({}, 100);
    engine::ScrollView* small = none->scrollView();
    EXPECT_TRUE(none->robotPictures().empty());
    // The picture's position is its centre, so half its height is added to reach the top edge.
    const float rankTop =
        none->rankPicture()->position().y + none->rankPicture()->contentSize().height / 2;
    EXPECT_FLOAT_EQ(small->contentSize().height, 16 + rankTop + 32);
    EXPECT_FLOAT_EQ(small->innerContainerSize().height, small->contentSize().height);
    EXPECT_FLOAT_EQ(small->maxScrollDistance(), 0.0f);
    // Only the three fades run.
    harness.advance(3 * ResultLayer::kStepSeconds + 0.05);
    EXPECT_EQ(none->tipLabel()->opacity(), 255);
}

TEST_F(ResultScreenTest, EachResultShowsTheCurrentTipAndMovesItOn) {
    AppController* record = AppController::getInstance();
    std::vector<std::string> tips;
    for (int index = 0; index < 7; ++index) {
        record->setResultTipsIndex(index);
        tips.push_back(record->getCurrentResultTips());
    }
    // The loop above leaves the index away from 0, so it is set back before the first result is
    // shown.
    record->setResultTipsIndex(0);
    // Nine results over seven tips show the wrap: result 7 gets tip 0 again and result 8 gets tip
    // 1.
    for (std::size_t game = 0; game < 9; ++game) {
        ResultLayer* result = showResult({}, 10);
        EXPECT_EQ(result->tipLabel()->text(), tips[game % 7]) << "result " << game;
        result->removeFromParent();
    }
}

TEST_F(ResultScreenTest, RobotPictureScaleTakesTheLargerFitButNeverGrows) {
    struct Case {
        const char* name;
        engine::Size picture;
        float expected;
    };
    const engine::Size cell(100, 160);  // minus 8 and a 20-high tag: room 92 x 132
    // The scale is the larger of the width and height fits, capped at 1. For 184 x 100 they are 92
    // / 184 = 0.5 and 132 / 100 = 1.32, so it stays at 1 and the picture is wider than the room;
    // for 184 x 264 both are 0.5. A 0 x 0 picture has no size to divide by and gets 1.
    for (const Case& c :
         {Case{"smaller on both sides", {50, 60}, 1.0f}, Case{"wider only", {184, 100}, 1.0f},
          Case{"larger on both sides", {184, 264}, 0.5f}, Case{"no picture", {0, 0}, 1.0f}}) {
        EXPECT_FLOAT_EQ(ResultLayer::robotScale(c.picture, cell, 20), c.expected) << c.name;
    }
}

TEST_F(ResultScreenTest, RankRuleBoardSwallowsTouchesUntilClosed) {
    showResult({}, 10);
    harness.advance(1.0);
    tapButton("btn_score_rank.png");
    engine::Node* overlay = harness.findByTag(ModalOverlay::kTag);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->zOrder(), ResultLayer::kOverlayZOrder);

    // The OK button is still in the tree, but the overlay takes the tap made at its place. The
    // same button works below once the board is closed, which shows that the overlay was what held
    // it back.
    harness.tap(worldCentre(buttonNamed("btn_ok.png")));
    EXPECT_EQ(count<RankingLayer>(), 0);

    tapButton("btn_close.png");
    EXPECT_EQ(harness.findByTag(ModalOverlay::kTag), nullptr);
    tapButton("btn_ok.png");
    EXPECT_EQ(count<RankingLayer>(), 1);
}

class RankingScreenTest : public OverlayTest {};

TEST_F(RankingScreenTest, RowsNumberTheStoredResultsBestFirst) {
    AppController* record = AppController::getInstance();
    record->storeScore(500, 20);
    record->storeScore(900, 35);
    record->storeScore(100, 7);
    RankingLayer* ranking = RankingLayer::create();
    harness.scene()->addChild(ranking);
    const auto& rows = ranking->listView()->items();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rowTexts(rows[0]), (std::vector<std::string>{"1.", "SCORE: 900", "DAYS: 35"}));
    EXPECT_EQ(rowTexts(rows[1]), (std::vector<std::string>{"2.", "SCORE: 500", "DAYS: 20"}));
    EXPECT_EQ(rowTexts(rows[2]), (std::vector<std::string>{"3.", "SCORE: 100", "DAYS: 7"}));
    // y grows upwards, so the best result must have the larger value to stand on top.
    EXPECT_GT(rows[0]->worldBoundingBox().midY(), rows[1]->worldBoundingBox().midY());
}

TEST_F(RankingScreenTest, EmptyRankingStillShowsHeaderAndV) {
    RankingLayer* ranking = RankingLayer::create();
    harness.scene()->addChild(ranking);
    EXPECT_TRUE(ranking->listView()->items().empty());
    EXPECT_NE(buttonNamed("btn_v.png"), nullptr);
    EXPECT_NE(harness.printTree().find("ranking_header.png"), std::string::npos);
    // It says that no game has been played, inside the list's place.
    ASSERT_NE(ranking->emptyMessage(), nullptr);
    EXPECT_NE(ranking->emptyMessage()->text().find("まだプレイした記録がありません"),
              std::string::npos);
    EXPECT_EQ(ranking->emptyMessage()->textColor(), engine::Color(131, 131, 131, 255));
    const engine::Rect list = ranking->listView()->boundingBox();
    const engine::Rect message = ranking->emptyMessage()->boundingBox();
    EXPECT_GE(message.minX(), list.minX());
    EXPECT_LE(message.maxX(), list.maxX());
    EXPECT_GE(message.minY(), list.minY());
    EXPECT_LE(message.maxY(), list.maxY());
    ranking->removeFromParent();

    // One stored result and the message is gone.
    AppController::getInstance()->storeScore(100, 5);
    // The check uses a new layer, so it says nothing about whether an open ranking follows a later
    // store.
    ranking = RankingLayer::create();
    harness.scene()->addChild(ranking);
    EXPECT_EQ(ranking->listView()->items().size(), 1u);
    EXPECT_EQ(ranking->emptyMessage(), nullptr);
}

TEST_F(RankingScreenTest, FifteenRowsScrollUnderTheFingerAndTheWheel) {
    for (int i = 0; i < 15; ++i) {
        AppController::getInstance()->storeScore(1000 - i, i);
    }
    RankingLayer* ranking = RankingLayer::create();
    harness.scene()->addChild(ranking);
    engine::ListView* list = ranking->listView();
    // Fatal, because if the rows fitted the view, the drag below would have nothing to scroll.
    ASSERT_GT(list->maxScrollDistance(), 0.0f);
    const engine::Point inside = worldCentre(list);
    harness.drag(inside, inside + engine::Point(0, 300), 10, 0.3);
    // The movement must have ended before the distance is taken, or the wheel check below would
    // compare with a changing value.
    harness.advance(2.0);
    const float dragged = list->scrolledDistance();
    EXPECT_GT(dragged, 0.0f);
    harness.wheel(inside, -1);
    // One step back, but not past the top: after a drag shorter than a wheel step the distance is
    // 0, not negative.
    EXPECT_FLOAT_EQ(list->scrolledDistance(),
                    std::max(0.0f, dragged - engine::ScrollView::kWheelStep));
    // A drag is no tap: the ranking is still up.
    EXPECT_EQ(count<RankingLayer>(), 1);
}
