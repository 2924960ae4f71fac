/*
 * Builds the result screen of one game, reveals it step by step and hands over to the ranking.
 * createWithRobots() only stores the data; the first onEnter() runs constructUI(). That method
 * stacks the scroll content upwards from the safe area: OK button, rank picture with its
 * summaries, then the robot grid, whose row count sets the content height. Nodes start at opacity
 * or scale 0 and runEntrance() brings them in. robotPictures_ and robotTags_ run parallel to
 * robots_, so one index serves all three.
 */
#include "scenes/ResultLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/AppController.h"
#include "app/Palette.h"
#include "app/SoundNames.h"
#include "app/Subroutine.h"
#include "app/VisibleRect.h"
#include "engine/actions/BoundAction.h"
#include "engine/actions/CallFunction.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "platform/AdsController.h"
#include "platform/Fonts.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/ModalOverlay.h"
#include "scenes/RankingLayer.h"
#include "scenes/TouchSwallower.h"

namespace {

constexpr const char* kAtlas = "result-0001.plist";

constexpr float kRankGap = 32.0f;
constexpr float kSummaryTitleSize = 30.0f;
constexpr float kSummaryValueSize = 56.0f;
constexpr float kOkLift = 32.0f;
constexpr float kRankRuleInsetX = 32.0f;
constexpr float kRankRuleInsetY = 80.0f;
constexpr float kBoardCloseY = 32.0f;
constexpr int kBoardZOrder = 999;

// Type 2 and id 5 with the prefix "robot_" give "robot_2_5.png"; the atlas must hold both a robot
// and a tag frame for each pair.
std::string robotFrame(const char* prefix, int type, int id) {
    return std::string(prefix) + std::to_string(type) + "_" + std::to_string(id) + ".png";
}

}  // namespace

void ResultLayer::prefetchAtlases() {
    engine::SpriteFrameCache::shared().prefetchFramesFromFile(kAtlas);
    RankingLayer::prefetchAtlases();
}

ResultLayer* ResultLayer::createWithRobots(Robots robots, int score, int days) {
    auto* layer = new ResultLayer();
    if (!layer->initWithRobots(std::move(robots), score, days)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ResultLayer::initWithRobots(Robots robots, int score, int days) {
    if (!initWithColor(engine::Color(255, 255, 255, 255))) {
        return false;
    }
    // The atlas is held before constructUI() asks for frames by name.
    atlases_.add(kAtlas);
    TouchSwallower::install(this);
    robots_ = std::move(robots);
    score_ = score;
    days_ = days;
    return true;
}

void ResultLayer::onEnter() {
    ColorLayer::onEnter();
    // Built once: building advances the result tip, which belongs to one result screen.
    if (!built_) {
        // Without the flag a second entry would also add another set of nodes to the layer and
        // append to the picture and tag lists.
        built_ = true;
        constructUI();
    }
}

// Binds a member handler to a button. The callback keeps a plain pointer to this layer, so the
// button has to stay among the layer's descendants and go with it.
engine::Button* ResultLayer::button(void (ResultLayer::*handler)(engine::Button*,
                                                                 engine::TouchEventType),
                                    const char* picture, engine::Point position, int zOrder) {
    return Subroutine::myButton(
        position,
        [this, handler](engine::Button* sender, engine::TouchEventType type) {
            (this->*handler)(sender, type);
        },
        SoundNames::kButtonTap, zOrder, picture, "", "", engine::TextureSource::SpriteFrame);
}

// A margin of 8 is kept in both directions. For a picture of 300 by 400, a cell of 200 by 320 and
// a tag of 40, across is 0.64 and down is 0.68, so the result is 0.68: the height fits exactly and
// the width comes to 204. A picture without a size gets 1, which avoids dividing by zero.
float ResultLayer::robotScale(engine::Size picture, engine::Size cell, float tagHeight) {
    if (picture.width <= 0 || picture.height <= 0) {
        return 1.0f;
    }
    const float across = (cell.width - 8) / picture.width;
    const float down = (cell.height - tagHeight - 8) / picture.height;
    return std::min(1.0f, std::max(across, down));
}

void ResultLayer::constructUI() {
    const engine::Rect visible = VisibleRect::getVisibleRect();
    const float width = visible.size.width;
    const float height = visible.size.height;
    const float centreX = VisibleRect::center().x;
    const float safeBottom = engine::Runtime::shared().view().safeAreaRect().origin.y;

    auto* header = engine::Sprite::createWithFrameName("result_header.png");
    header->setAnchorPoint(engine::Point(0.5f, 1));
    header->setPosition(VisibleRect::top());
    addChild(header, 2);
    const float headerHeight = header->contentSize().height;

    rankRuleButton_ = button(&ResultLayer::btnRankInstructionPressed, "btn_score_rank.png",
                             engine::Point(width - kRankRuleInsetX, height - kRankRuleInsetY), 2);
    // With the upper right corner as anchor, the two insets measure from that corner to the
    // screen's edges. The button is a child of the layer, so it does not scroll with the content.
    rankRuleButton_->setAnchorPoint(engine::Point(1, 1));
    addChild(rankRuleButton_);

    const float spaceUnderHeader = height - headerHeight;
    scrollView_ = engine::ScrollView::create(engine::Size(width, spaceUnderHeader));
    // Anchored at the top, so that the view keeps its upper edge under the header when its height
    // is reduced further down.
    scrollView_->setAnchorPoint(engine::Point(0, 1));
    scrollView_->setPosition(0, spaceUnderHeader);
    addChild(scrollView_);
    engine::Node* content = scrollView_->container();

    // Created at y 0 first, since its own height is needed to work out where it goes.
    okButton_ = button(&ResultLayer::btnOkPressed, "btn_ok.png", engine::Point(centreX, 0), 2);
    const float okHeight = okButton_->contentSize().height;
    // The centre of the button. A safe edge at 34, a banner of 100, the lift of 32 and a height of
    // 80 give 206.
    const float okY = safeBottom +
                      static_cast<float>(AdsController::getInstance()->getBannerAdHeight()) +
                      kOkLift + okHeight / 2;
    okButton_->setPosition(centreX, okY);
    okButton_->setOpacity(0);
    content->addChild(okButton_);

    AppController* record = AppController::getInstance();
    rankPicture_ =
        engine::Sprite::createWithFrameName("rank_" + AppController::rankForScore(score_) + ".png");
    const float rankHeight = rankPicture_->contentSize().height;
    // Again a centre: from the OK button at 206 with half height 40, the gap of 32 and a rank
    // picture 200 high lead to 378.
    const float rankY = okY + okHeight / 2 + kRankGap + rankHeight / 2;
    rankPicture_->setPosition(centreX, rankY);
    rankPicture_->setOpacity(0);
    content->addChild(rankPicture_, 2);
    constructSummaries(rankY, rankPicture_->contentSize().width);

    tipLabel_ =
        engine::Label::create(record->getCurrentResultTips(), Fonts::kText, 22, engine::Size(),
                              engine::TextAlign::Left, engine::VerticalAlign::Top);
    tipLabel_->setTextColor(Palette::kPanelText);
    // The upper edge of the tip touches the lower edge of the OK button, so a longer tip grows
    // downwards.
    tipLabel_->setPosition(centreX, okY - okHeight / 2 - tipLabel_->contentSize().height / 2);
    tipLabel_->setOpacity(0);
    content->addChild(tipLabel_);
    // Moves on only after the current tip has been read into the label, so the next result screen
    // shows the following one.
    record->nextResultTips();

    // The two margins of 16 pay for four gaps of 8: one before each column and one after the last.
    // On a width of 640 a cell is about 202.7 wide, and the columns start at about 8, 218.7 and
    // 429.3.
    const float cellWidth = (width - kGridMargin - kGridMargin) / 3;
    const engine::Size cell(cellWidth, cellWidth * kCellAspect);
    // Rounds up to whole rows: 7 robots need 3 rows, 3 need 1, and an empty list needs none.
    const std::size_t rowCount = (robots_.size() + 2) / 3;
    const auto rows = static_cast<float>(rowCount);
    // The grid stands on top of the block that ends one gap above the rank picture. Three rows of
    // 324.3 plus 8, the margin of 16 and a block of 510 make about 1523.
    const float contentHeight =
        (cell.height + kCellGap) * rows + kGridMargin + (rankY + rankHeight / 2 + kRankGap);
    for (std::size_t i = 0; i < robots_.size(); ++i) {
        constructRobotCell(i, contentHeight, cell);
    }

    // Short content shrinks the view to fit and leaves nothing to scroll; taller content keeps the
    // view at the space under the header and scrolls inside it. The jump comes after both sizes
    // are set, because the top depends on them.
    const float viewHeight = std::min(contentHeight, spaceUnderHeader);
    scrollView_->setContentSize(engine::Size(width, viewHeight));
    scrollView_->setInnerContainerSize(engine::Size(width, std::max(contentHeight, viewHeight)));
    scrollView_->jumpToTop();

    std::vector<float> scales;
    for (engine::Sprite* picture : robotPictures_) {
        // One scale is added per pass, so the number of scales so far is the index of the current
        // picture. Measuring works although the pictures stand at scale 0, since the content size
        // leaves the scale out.
        const float tagHeight = robotTags_[scales.size()]->contentSize().height;
        scales.push_back(robotScale(picture->contentSize(), cell, tagHeight));
    }
    runEntrance(scales);
}

void ResultLayer::constructRobotCell(std::size_t index, float contentHeight, engine::Size cell) {
    const auto [type, id] = robots_[index];
    const auto column = static_cast<float>(index % 3);
    const std::size_t rowIndex = index / 3;
    const auto row = static_cast<float>(rowIndex);
    // A clear cell: a plain node, since a clear rectangle's opacity would hide what it holds.
    engine::Node* box = engine::Node::create();
    box->setContentSize(cell);
    // Rows count downwards while y grows upwards, so the height is taken off the top. With a
    // content height of 1522.8 and cells 324.3 high, the first row starts at about 1182.5 and ends
    // 16 below the top.
    box->setPosition((cell.width + kCellGap) * column + kCellGap,
                     (contentHeight - kCellGap) - (cell.height + kCellGap) * (row + 1));
    scrollView_->container()->addChild(box);

    auto* tag = engine::Sprite::createWithFrameName(robotFrame("tag_robot_", type, id));
    tag->setAnchorPoint(engine::Point(0.5f, 0));
    tag->setPosition(cell.width / 2, 0);
    tag->setOpacity(0);
    box->addChild(tag);

    auto* picture = engine::Sprite::createWithFrameName(robotFrame("robot_", type, id));
    // The middle of the room between the tag's upper edge and the cell's, raised by 4.
    picture->setPosition(cell.width / 2, (tag->contentSize().height + cell.height) / 2 + 4);
    picture->setScale(0);
    box->addChild(picture);

    robotPictures_.push_back(picture);
    robotTags_.push_back(tag);
}

// The game's own figures beside the rank it earned: the score to the left of the rank picture,
// the days to the right, each centred in the room between the picture and the screen's edge,
// in the teal of the game screen's banners.
void ResultLayer::constructSummaries(float rankY, float rankWidth) {
    // Half the room beside the picture. With the centre at 320 and a picture 200 wide, side is
    // 110, so the score is centred at 110 and, on a width of 640, the days at 530.
    const float centreX = VisibleRect::center().x;
    const float side = (centreX - rankWidth / 2) / 2;
    scoreSummary_ = summary("Score", score_, side, rankY);
    daysSummary_ = summary("Days", days_, VisibleRect::width() - side, rankY);
}

engine::Node* ResultLayer::summary(const char* title, int value, float centreX, float centreY) {
    auto* titleLabel = engine::Label::create(title, Fonts::kNumbers, kSummaryTitleSize);
    auto* valueLabel =
        engine::Label::create(std::to_string(value), Fonts::kNumbers, kSummaryValueSize);
    titleLabel->setTextColor(Palette::kTeal);
    valueLabel->setTextColor(Palette::kTeal);
    const float titleHeight = titleLabel->contentSize().height;
    const float valueHeight = valueLabel->contentSize().height;
    const float width = std::max(titleLabel->contentSize().width, valueLabel->contentSize().width);
    // One box carries both labels, so the entrance can fade them with a single action. It is as
    // wide as the wider label, which keeps the other centred, and the value stands below the
    // title.
    engine::Node* box = engine::Node::create();
    box->setContentSize(engine::Size(width, titleHeight + valueHeight));
    box->setAnchorPoint(engine::Point(0.5f, 0.5f));
    box->setPosition(centreX, centreY);
    titleLabel->setPosition(width / 2, valueHeight + titleHeight / 2);
    valueLabel->setPosition(width / 2, valueHeight / 2);
    box->addChild(titleLabel);
    box->addChild(valueLabel);
    box->setOpacity(0);
    scrollView_->container()->addChild(box, 2);
    return box;
}

// The steps run one after another: one per robot, then the rank with both summaries, then OK, then
// the tip. Four robots make 7 steps of 0.3 seconds, 2.1 in all; without robots it begins with the
// rank. robotScales must have an entry for each picture.
void ResultLayer::runEntrance(const std::vector<float>& robotScales) {
    std::vector<engine::IntervalAction*> steps;
    for (std::size_t i = 0; i < robotPictures_.size(); ++i) {
        steps.push_back(engine::Together::create(
            {engine::BoundAction::create(robotPictures_[i],
                                         engine::ScaleTo::create(kStepSeconds, robotScales[i])),
             engine::BoundAction::create(robotTags_[i], engine::FadeIn::create(kStepSeconds))}));
    }
    steps.push_back(engine::Together::create(
        {engine::BoundAction::create(rankPicture_, engine::FadeIn::create(kStepSeconds)),
         engine::BoundAction::create(scoreSummary_, engine::FadeIn::create(kStepSeconds)),
         engine::BoundAction::create(daysSummary_, engine::FadeIn::create(kStepSeconds))}));
    for (engine::Node* node :
         {static_cast<engine::Node*>(okButton_), static_cast<engine::Node*>(tipLabel_)}) {
        steps.push_back(engine::BoundAction::create(node, engine::FadeIn::create(kStepSeconds)));
    }
    runAction(engine::Sequence::create(steps));
}

void ResultLayer::btnOkPressed(engine::Button*, engine::TouchEventType) {
    engine::Scene* scene = engine::Runtime::shared().runningScene();
    RankingLayer* ranking = RankingLayer::create();
    if (scene == nullptr || ranking == nullptr) {
        return;
    }
    // Made invisible before it joins the scene, so that it cannot show at full strength ahead of
    // the fade.
    ranking->setOpacity(0);
    // The ranking goes into the scene and not into this layer, so it outlives the removal below,
    // and its V button finds a scene as parent and starts the next game.
    scene->addChild(ranking);
    // The action runs on the ranking, so it can outlast this layer's place in the tree; the
    // counted reference keeps the layer alive until the callback has run.
    engine::RefPtr<ResultLayer> self(this);
    ranking->runAction(engine::Sequence::create(
        {engine::FadeIn::create(kRankingFadeSeconds), engine::CallFunction::create([self] {
             self->removeFromParent();
             // The ranking leads to the next game, whose screen finds the pictures the ended
             // one let go decoded while the ranking shows.
             GamePlayLayer::prefetchAtlases();
         })}));
}

void ResultLayer::btnRankInstructionPressed(engine::Button*, engine::TouchEventType) {
    ModalOverlay* overlay = ModalOverlay::create(engine::Color(0, 0, 0, 100));
    if (overlay == nullptr) {
        return;
    }
    // The tag is how btnClosePressed() finds the overlay again, so no pointer to it is kept.
    addChild(overlay, kOverlayZOrder, ModalOverlay::kTag);

    auto* board = engine::Sprite::createWithFrameName("score_rank_board.png");
    const engine::Size size = contentSize();
    board->setPosition(size.width / 2, size.height / 2);
    overlay->addChild(board, kBoardZOrder);

    // A child of the board, so its position counts from the board's lower left corner.
    engine::Button* close = button(&ResultLayer::btnClosePressed, "btn_close.png",
                                   engine::Point(board->contentSize().width / 2, kBoardCloseY), 0);
    close->setAnchorPoint(engine::Point(0.5f, 0));
    board->addChild(close);
}

void ResultLayer::btnClosePressed(engine::Button*, engine::TouchEventType) {
    // Removing the overlay takes the board and its close button along; when no overlay is there,
    // the press does nothing.
    if (engine::Node* overlay = childByTag(ModalOverlay::kTag)) {
        overlay->removeFromParent();
    }
}
