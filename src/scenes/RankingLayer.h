#pragma once

#include <string>
#include <vector>

#include "app/BaseLayer.h"
#include "engine/render/AtlasHold.h"
#include "engine/ui/Button.h"
#include "scenes/LayerBackdrop.h"

namespace engine {
class Label;
class ListView;
class Sprite;
}  // namespace engine

// The ranking of the stored game results, best first: one row per result with its position,
// score, days survived and rank picture, in a list that scrolls between the V button and the
// header. It only reads the player record.
//
// Two ways in, and the V button follows them: added straight to the running scene after a game
// (over the ended game screen), V starts the next game on a new game screen and removes the
// ended one; added to the game screen from the settings menu, V only closes the ranking.
class RankingLayer : public BaseLayer {
  public:
    static constexpr float kRowInset = 32.0f;
    static constexpr float kLabelGap = 16.0f;
    static constexpr float kListTopGap = 16.0f;

    // An autoreleased ranking, or nullptr when it cannot be built. Loads "ranking-0001.plist".
    static RankingLayer* create();
    // The atlases it draws from, so that it can be opened once their pictures are ready.
    static const std::vector<std::string>& atlases();
    // Starts decoding the screen's pictures ahead of it (ImageDecoder).
    static void prefetchAtlases();

    void onEnter() override;

    // Builds the screen afresh from the player record; runs each time the layer enters.
    void constructLayout();

    void btnVPressed(engine::Button* sender, engine::TouchEventType type);

    engine::Button* vButton() const { return vButton_; }
    engine::ListView* listView() const { return listView_; }
    // The line that says no game has been played yet; nullptr when there are results.
    engine::Label* emptyMessage() const { return emptyMessage_; }

  protected:
    void draw(engine::RenderQueue& queue, const engine::Transform& toScene,
              engine::Color color) override;
    RankingLayer() = default;
    bool init() override;

  private:
    engine::Node* constructRow(int position, int score, int days, const std::string& rank,
                               float width);
    void startNextGame();
    void constructEmptyMessage();

    engine::Sprite* background_ = nullptr;
    engine::Button* vButton_ = nullptr;
    engine::ListView* listView_ = nullptr;
    engine::Label* emptyMessage_ = nullptr;
    LayerBackdrop backdrop_;

    // Released with the screen; the pictures go with it.
    engine::AtlasHold atlases_;
};
