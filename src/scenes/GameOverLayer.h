#pragma once

#include "app/BaseLayer.h"
#include "engine/render/AtlasHold.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

// The short game-over message: a band that opens over the middle of the screen, the game-over
// picture sliding in from the left over it, and the best score of the ranking under it. The game
// screen adds it (hidden at first), shows it after its own end animation and removes it 2 s
// later; the layer swallows every touch meanwhile. From the second finished game of a run on it
// also asks for the maker-side interstitial 0.5 s after entering the stage.
class GameOverLayer : public BaseLayer {
  public:
    static constexpr float kEntranceSeconds = 0.7f;
    static constexpr float kInterstitialDelay = 0.5f;
    static constexpr float kContainerHeight = 390.0f;

    // An autoreleased layer for a game that ended with `score`, or nullptr when it cannot be
    // built. Loads "game_over-0001.plist".
    static GameOverLayer* create(int score);
    // Starts decoding the message's pictures (ImageDecoder), for a game about to end.
    static void prefetchAtlases();

    void onEnter() override;

    // Builds the pictures afresh and starts the entrance; runs each time the layer enters.
    void constructLayout();

    int score() const { return score_; }
    engine::Sprite* background() const { return background_; }
    engine::Sprite* message() const { return message_; }
    engine::Label* bestScoreLabel() const { return bestScoreLabel_; }

  protected:
    GameOverLayer() = default;
    bool initWithScore(int score);

  private:
    void removeLayout();

    int score_ = 0;
    engine::Sprite* background_ = nullptr;
    engine::Sprite* message_ = nullptr;
    engine::Node* container_ = nullptr;
    engine::Label* bestScoreLabel_ = nullptr;

    // Released with the screen; the pictures go with it.
    engine::AtlasHold atlases_;
};
