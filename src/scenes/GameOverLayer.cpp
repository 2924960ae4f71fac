/*
 * Plays the entrance of the game-over screen and shows the best score under it. create() stores
 * the score, adds the atlas and blocks touches; the nodes themselves are built each time the layer
 * enters the stage. constructLayout() first clears what an earlier entry left, then puts the nodes
 * in their starting state, starts one combined animation and, if AppController allows it,
 * schedules an interstitial.
 */
#include "scenes/GameOverLayer.h"

#include <string>

#include "app/AppController.h"
#include "app/VisibleRect.h"
#include "engine/actions/BoundAction.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Together.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "platform/AdManager.h"
#include "platform/Fonts.h"
#include "scenes/TouchSwallower.h"

namespace {

const char* const kInterstitialSchedule = "maker_interstitial";
constexpr const char* kAtlas = "game_over-0001.plist";
const engine::Color kScoreColor(103, 102, 104, 255);

}  // namespace

// Uses the same atlas name as initWithScore(), so what is fetched ahead is what the screen later
// adds.
void GameOverLayer::prefetchAtlases() {
    engine::SpriteFrameCache::shared().prefetchFramesFromFile(kAtlas);
}

GameOverLayer* GameOverLayer::create(int score) {
    auto* layer = new GameOverLayer();
    if (!layer->initWithScore(score)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameOverLayer::initWithScore(int score) {
    if (!initWithColor(engine::Color(255, 255, 255, 0))) {
        return false;
    }
    score_ = score;
    atlases_.add(kAtlas);
    TouchSwallower::install(this);
    return true;
}

void GameOverLayer::onEnter() {
    BaseLayer::onEnter();
    constructLayout();
}

// Safe to call before the first layout, when the pointers are still null. The casts give the list
// one common element type.
void GameOverLayer::removeLayout() {
    for (engine::Node* node : {static_cast<engine::Node*>(background_),
                               static_cast<engine::Node*>(message_), container_}) {
        if (node != nullptr) {
            node->removeFromParent();
        }
    }
    background_ = nullptr;
    message_ = nullptr;
    container_ = nullptr;
    // The label is a child of the container and went with it, so only the pointer is cleared.
    bestScoreLabel_ = nullptr;
}

void GameOverLayer::constructLayout() {
    removeLayout();
    const engine::Point centre = VisibleRect::center();

    background_ = engine::Sprite::createWithFrameName("bg_gameover_msg.png");
    background_->setPosition(centre);
    // Starts invisible and flat. ScaleTo then opens it vertically to full height while FadeIn
    // brings up its opacity.
    background_->setOpacity(0);
    background_->setScaleY(0);
    addChild(background_);

    message_ = engine::Sprite::createWithFrameName("gameover_msg.png");
    // Minus its full width puts the message past the left edge: 400 wide, it starts at x = -400
    // and slides to the centre.
    message_->setPosition(-message_->contentSize().width, centre.y);
    addChild(message_);

    container_ = engine::Node::create();
    container_->setContentSize(engine::Size(VisibleRect::width(), kContainerHeight));
    container_->setAnchorPoint(engine::Point(0, 0));
    // With its lower left corner at the origin, the container's coordinates equal the layer's, so
    // the label's y of 200 is also its height above the bottom.
    container_->setPosition(0, 0);
    addChild(container_);

    bestScoreLabel_ = engine::Label::create(
        "Best: " + std::to_string(AppController::getInstance()->bestScore()), Fonts::kNumbers, 30);
    bestScoreLabel_->setTextColor(kScoreColor);
    bestScoreLabel_->setPosition(centre.x, 200);
    container_->addChild(bestScoreLabel_);

    // Each part is bound to its own node, so the layer can run them as one action and they all
    // finish together.
    runAction(engine::Together::create(
        {engine::BoundAction::create(background_, engine::FadeIn::create(kEntranceSeconds)),
         engine::BoundAction::create(background_, engine::ScaleTo::create(kEntranceSeconds, 1)),
         engine::BoundAction::create(message_, engine::MoveTo::create(kEntranceSeconds, centre))}));

    // Asked anew at each entry. The callback captures nothing, so it does not depend on the
    // layer's nodes.
    if (AppController::getInstance()->shouldShowPelmoInterstitial()) {
        scheduleOnce(
            kInterstitialSchedule, [](float) { AdManager::showInterstitial(); },
            kInterstitialDelay);
    }
}
