/*
 * Lays out the ranking screen from the stored scores and leads on to the next game or back to the
 * opener. init() holds the atlas before a sprite asks for a frame, and onEnter() then runs
 * constructLayout(), which works up from the ad banner through the V button to the list and down
 * from the header. The rows are measured from their own pictures and labels, so a change of
 * artwork moves the neighbours with it. A press on V looks at the parent node to choose between
 * closing and startNextGame().
 */
#include "scenes/RankingLayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/Palette.h"
#include "app/SoundController.h"
#include "app/SoundNames.h"
#include "app/Subroutine.h"
#include "app/VisibleRect.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ListView.h"
#include "platform/AdsController.h"
#include "platform/Fonts.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/TouchSwallower.h"

namespace {

constexpr const char* kAtlas = "ranking-0001.plist";

const engine::Color kRowGrey(166, 166, 166, 255);
constexpr float kPositionFontSize = 50.0f;
constexpr float kValueFontSize = 40.0f;
constexpr float kRankLift = 8.0f;
constexpr const char* kEmptyText =
    "まだプレイした記録がありません。\nゲームを終えると、ここにスコアが並びます。";
constexpr float kEmptyTextSize = 28.0f;
// Two thirds up the list, where the first rows would stand.
constexpr float kEmptyTextHeight = 0.67f;

// The anchor decides which edge of the text stays put: with x 0 a longer number grows to the
// right, with x 1 it grows to the left.
engine::Label* rowLabel(const std::string& text, float size, engine::Point anchor,
                        engine::Point position) {
    engine::Label* label = engine::Label::create(text, Fonts::kNumbers, size);
    label->setTextColor(kRowGrey);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

}  // namespace

void RankingLayer::prefetchAtlases() {
    engine::SpriteFrameCache::shared().prefetchFramesFromFile(kAtlas);
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& RankingLayer::atlases() {
    static const std::vector<std::string> files{kAtlas};
    return files;
}

RankingLayer* RankingLayer::create() {
    auto* layer = new RankingLayer();
    if (!layer->init()) {
        // The new object has one reference, so release() destroys it here. On success
        // autorelease() takes that reference over, and the caller has to add the layer to a parent
        // or retain it.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool RankingLayer::init() {
    if (!initWithColor(engine::Color(0, 0, 0, 0))) {
        return false;
    }
    backdrop_.takeFrom(*this);
    atlases_.add(atlases());
    TouchSwallower::install(this);
    return true;
}

void RankingLayer::onEnter() {
    BaseLayer::onEnter();
    // Runs on every entry, so a layer that is added again reads the scores anew.
    constructLayout();
}

void RankingLayer::constructLayout() {
    // Both pointers are null on the first entry. On a later one the background takes the header,
    // list, rows and empty message with it as its children, while the V button is a child of the
    // layer and has to be removed separately.
    for (engine::Node* node :
         {static_cast<engine::Node*>(background_), static_cast<engine::Node*>(vButton_)}) {
        if (node != nullptr) {
            node->removeFromParent();
        }
    }
    const float width = VisibleRect::width();

    background_ = engine::Sprite::createWithFrameName("bg_ranking.png");
    background_->setContentSize(VisibleRect::getVisibleRect().size);
    background_->setAnchorPoint(engine::Point(0, 0));
    background_->setPosition(0, 0);
    addChild(background_);
    const engine::Size bgSize = background_->contentSize();

    auto* header = engine::Sprite::createWithFrameName("ranking_header.png");
    header->setAnchorPoint(engine::Point(0.5f, 1));
    header->setPosition(bgSize.width / 2, bgSize.height);
    background_->addChild(header);

    // The lowest free height: above the safe area's lower edge and the banner. With an edge at 34
    // and a banner of 100, the button's lower edge stands at 134.
    const float bottom = engine::Runtime::shared().view().safeAreaRect().origin.y +
                         static_cast<float>(AdsController::getInstance()->getBannerAdHeight());
    vButton_ = Subroutine::myButton(
        engine::Point(contentSize().width / 2, bottom),
        [this](engine::Button* sender, engine::TouchEventType type) { btnVPressed(sender, type); },
        SoundNames::kButtonTap, 2, "btn_v.png", "", "", engine::TextureSource::SpriteFrame);
    vButton_->setAnchorPoint(engine::Point(0.5f, 0));
    // The ratio is the picture's width over the visible width: a picture narrower than the
    // screen is drawn smaller still, a wider one at its own size.
    const float ratio = width > 0 ? vButton_->contentSize().width / width : 1.0f;
    // A picture 480 wide on a screen 640 wide gives 0.75 and is drawn 360 wide.
    vButton_->setScale(ratio <= 1.0f ? ratio : 1.0f);
    addChild(vButton_);

    // Uses the bounding box, which includes the scale, so the button must be scaled before this
    // line; its content size would leave a gap under the list.
    const float listY = bottom + vButton_->boundingBox().size.height;
    // The room left between button and header. With a background of 1136, listY 200, a header of
    // 120 and the gap of 16, the list is 800 high. On a very low screen the result can be
    // negative, hence the clamp to 0 below.
    const float listHeight = bgSize.height - listY - header->contentSize().height - kListTopGap;
    listView_ = engine::ListView::create(engine::Size(bgSize.width, std::max(0.0f, listHeight)));
    listView_->setPosition(0, listY);
    background_->addChild(listView_, 1);

    const std::vector<ScoreModel> scores = AppController::getInstance()->getRankedScores();
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // The place is the index plus one, so equal scores still get different places, in the
        // order in which the scores arrive.
        listView_->pushBackItem(constructRow(static_cast<int>(i) + 1, scores[i].score,
                                             scores[i].time, scores[i].rank, bgSize.width));
    }
    // An earlier message went away with the old background, so the pointer is cleared before
    // emptyMessage() can hand it out again.
    emptyMessage_ = nullptr;
    if (scores.empty()) {
        constructEmptyMessage();
    }
}

// An empty list says why it is empty, in the list's own place, as the other screens' texts on
// light panels read: rounded face, grey.
void RankingLayer::constructEmptyMessage() {
    emptyMessage_ = engine::Label::create(kEmptyText, Fonts::kText, kEmptyTextSize, engine::Size(),
                                          engine::TextAlign::Center, engine::VerticalAlign::Top);
    emptyMessage_->setTextColor(Palette::kPanelText);
    emptyMessage_->setMaxLineWidth(listView_->contentSize().width - 2 * kRowInset);
    const engine::Point listPosition = listView_->position();
    const engine::Size listSize = listView_->contentSize();
    // The message is a child of the background and not of the list, so the list's own position is
    // added. A list at y 200 and 800 high puts it at 736.
    emptyMessage_->setPosition(listPosition.x + listSize.width / 2,
                               listPosition.y + listSize.height * kEmptyTextHeight);
    background_->addChild(emptyMessage_, 1);
}

engine::Node* RankingLayer::constructRow(int position, int score, int days, const std::string& rank,
                                         float width) {
    auto* picture = engine::Sprite::createWithFrameName("ranking_item.png");
    const engine::Size natural = picture->contentSize();
    // Keeps the picture's proportions at the full row width: 600 by 120 on a width of 640 becomes
    // 128 high. The check avoids a division by zero.
    const float height = natural.width > 0 ? width * natural.height / natural.width : 0;
    picture->setContentSize(engine::Size(width, height));
    picture->setAnchorPoint(engine::Point(0, 0));
    picture->setPosition(0, 0);

    engine::Node* row = engine::Node::create();
    row->setContentSize(engine::Size(width, height));
    row->addChild(picture);

    engine::Label* positionLabel =
        rowLabel(std::to_string(position) + ".", kPositionFontSize, engine::Point(0, 0.5f),
                 engine::Point(kRowInset, height / 2));
    row->addChild(positionLabel);

    // The rank text becomes part of the frame name, so each rank that a stored score can carry
    // needs its small picture in the atlas.
    auto* rankPicture = engine::Sprite::createWithFrameName("rank_" + rank + "_small.png");
    rankPicture->setAnchorPoint(engine::Point(1, 0.5f));
    rankPicture->setPosition(width - kRowInset, height / 2 + kRankLift);
    row->addChild(rankPicture);

    const float labelY = positionLabel->position().y;
    row->addChild(rowLabel(
        "SCORE: " + std::to_string(score), kValueFontSize, engine::Point(0, 0.5f),
        engine::Point(kRowInset + positionLabel->contentSize().width + kLabelGap, labelY)));
    // Laid out from the right: on a width of 640 with a rank picture 80 wide, the picture spans
    // 528 to 608 and the text ends at 512.
    row->addChild(rowLabel(
        "DAYS: " + std::to_string(days), kValueFontSize, engine::Point(1, 0.5f),
        engine::Point(rankPicture->position().x - rankPicture->contentSize().width - kLabelGap,
                      labelY)));
    return row;
}

void RankingLayer::btnVPressed(engine::Button*, engine::TouchEventType) {
    // Leaves straight after startNextGame(), which removes this layer itself, or keeps it on
    // screen when no new game screen could be made.
    if (dynamic_cast<engine::Scene*>(parent()) != nullptr) {
        startNextGame();
        return;
    }
    removeFromParent();
}

// After a game the ranking lies in the scene over the ended game screen: the next game takes
// its place, and only the new screen is left.
void RankingLayer::startNextGame() {
    engine::Node* scene = parent();
    GamePlayLayer* next = GamePlayLayer::create();
    if (next == nullptr) {
        return;
    }
    // The ended screens are collected first, because removing a child while walking the scene's
    // children would disturb the loop. This also happens before the new screen is added, so that
    // one is not among them.
    std::vector<engine::RefPtr<engine::Node>> ended;
    for (engine::Node* child : scene->children()) {
        if (dynamic_cast<GamePlayLayer*>(child) != nullptr) {
            ended.emplace_back(child);
        }
    }
    scene->addChild(next);
    for (const auto& screen : ended) {
        screen->removeFromParent();
    }
    // This may drop the last reference to the layer, so nothing after it may touch a member.
    removeFromParent();
    SoundController::getInstance()->changeBgMusic();
    AdsController::getInstance()->requestShowAdmobAd("gameover", true, nullptr);
}

void RankingLayer::draw(engine::RenderQueue& queue, const engine::Transform& toScene,
                        engine::Color color) {
    BaseLayer::draw(queue, toScene, backdrop_.drawColor(color));
}
