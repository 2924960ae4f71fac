#pragma once

#include <utility>
#include <vector>

#include "engine/render/AtlasHold.h"
#include "engine/scene/ColorLayer.h"
#include "engine/ui/Button.h"

namespace engine {
class Label;
class ScrollView;
class Sprite;
}  // namespace engine

// The result of a finished game on opaque white: the robots built in this game one by one in a
// three-column grid, the rank picture of the final score, a tip, and OK, which fades the score
// ranking in over the running scene and then removes this layer. The rank-rule button opens a
// board that explains the rank letters. The game screen adds the layer as its child; it swallows
// every touch, so the ended board underneath can no longer be played.
//
// Everything under the header lies in one vertical scroll view that scrolls when the grid is
// taller than the space under the header.
class ResultLayer : public engine::ColorLayer {
  public:
    using Robots = std::vector<std::pair<int, int>>;

    static constexpr float kGridMargin = 16.0f;
    static constexpr float kCellGap = 8.0f;
    static constexpr float kCellAspect = 1.6f;
    static constexpr float kStepSeconds = 0.3f;
    static constexpr float kRankingFadeSeconds = 0.5f;
    static constexpr int kOverlayZOrder = 10;

    // An autoreleased layer for the distinct robots of the game (type, id), in the order they
    // were first built, the final score and the days the game lasted; nullptr when it cannot be
    // built. Loads "result-0001.plist".
    static ResultLayer* createWithRobots(Robots robots, int score, int days);
    // Starts decoding the pictures of this screen and of the ranking after it (ImageDecoder).
    static void prefetchAtlases();

    void onEnter() override;

    // Builds the whole screen and starts its animation; runs when the layer enters the stage.
    void constructUI();

    void btnOkPressed(engine::Button* sender, engine::TouchEventType type);
    void btnRankInstructionPressed(engine::Button* sender, engine::TouchEventType type);
    void btnClosePressed(engine::Button* sender, engine::TouchEventType type);

    // The final scale of a robot picture of `picture` size in a cell of `cell` size with a
    // name tag `tagHeight` high: the larger of the two fitting ratios, never above 1.
    static float robotScale(engine::Size picture, engine::Size cell, float tagHeight);

    const Robots& robots() const { return robots_; }
    int score() const { return score_; }
    int days() const { return days_; }
    // The final score and days, standing left and right of the rank picture.
    engine::Node* scoreSummary() const { return scoreSummary_; }
    engine::Node* daysSummary() const { return daysSummary_; }
    engine::ScrollView* scrollView() const { return scrollView_; }
    engine::Button* okButton() const { return okButton_; }
    engine::Button* rankRuleButton() const { return rankRuleButton_; }
    engine::Sprite* rankPicture() const { return rankPicture_; }
    engine::Label* tipLabel() const { return tipLabel_; }
    // The robot pictures and their name tags, in list order.
    const std::vector<engine::Sprite*>& robotPictures() const { return robotPictures_; }
    const std::vector<engine::Sprite*>& robotTags() const { return robotTags_; }

  protected:
    ResultLayer() = default;
    bool initWithRobots(Robots robots, int score, int days);

  private:
    engine::Button* button(void (ResultLayer::*handler)(engine::Button*, engine::TouchEventType),
                           const char* picture, engine::Point position, int zOrder);
    void constructRobotCell(std::size_t index, float contentHeight, engine::Size cell);
    void runEntrance(const std::vector<float>& robotScales);
    void constructSummaries(float rankY, float rankWidth);
    engine::Node* summary(const char* title, int value, float centreX, float centreY);

    Robots robots_;
    int score_ = 0;
    int days_ = 0;
    engine::Node* scoreSummary_ = nullptr;
    engine::Node* daysSummary_ = nullptr;
    bool built_ = false;
    engine::ScrollView* scrollView_ = nullptr;
    engine::Button* okButton_ = nullptr;
    engine::Button* rankRuleButton_ = nullptr;
    engine::Sprite* rankPicture_ = nullptr;
    engine::Label* tipLabel_ = nullptr;
    std::vector<engine::Sprite*> robotPictures_;
    std::vector<engine::Sprite*> robotTags_;

    // Released with the screen; the pictures go with it.
    engine::AtlasHold atlases_;
};
