#pragma once

#include <string>
#include <vector>

#include "app/CommonPopupLayer.h"
#include "engine/render/AtlasHold.h"
#include "engine/ui/Button.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

// The four how-to-play pages, leafed through with the previous and next buttons. The red bar
// along the bottom closes them, but only on the last page, where it shows a check mark. Covers
// the screen in white, swallows every touch and hides the "footer" banner advertisement while it
// is on the stage. Whoever opens it adds it as a child; it removes itself when closed.
class TutorialLayer : public CommonPopupLayer {
  public:
    static constexpr int kPageCount = 4;
    // The tag of the page-turning animation that runs on the layer.
    static constexpr int kPageTurnActionTag = 5601;

    // An autoreleased layer at page 1, or nullptr when it cannot be built. Loads the pages'
    // sprite atlases.
    static TutorialLayer* create();
    // The atlases it draws from, so that it can be opened once their pictures are ready.
    static const std::vector<std::string>& atlases();

    void onEnter() override;
    void onExit() override;

    // Turns to the current page: the picture and the indicator fade out and in, the buttons and
    // the page label follow at once.
    void showTutorial();
    void syncPrevNextButtonStatus();
    void syncPageIndicator();

    void btnVPressed(engine::Button* sender, engine::TouchEventType type);
    void btnPrevPressed(engine::Button* sender, engine::TouchEventType type);
    void btnNextPressed(engine::Button* sender, engine::TouchEventType type);

    int currentPage() const { return page_; }
    engine::Button* barButton() const { return barButton_; }
    engine::Button* prevButton() const { return prevButton_; }
    engine::Button* nextButton() const { return nextButton_; }
    engine::Sprite* checkMark() const { return checkMark_; }
    engine::Sprite* pagePicture() const { return pagePicture_; }
    engine::Sprite* pageIndicator() const { return pageIndicator_; }
    engine::Label* pageLabel() const { return pageLabel_; }

  protected:
    TutorialLayer() = default;
    bool init();
    void constructLayout();

  private:
    engine::Node* constructButtonBar(float width);
    void constructPageIndicator();
    void showPagePicture(int page);

    int page_ = 1;
    engine::Sprite* pagePicture_ = nullptr;
    engine::Sprite* pageIndicator_ = nullptr;
    engine::Label* pageLabel_ = nullptr;
    engine::Sprite* checkMark_ = nullptr;
    engine::Button* barButton_ = nullptr;
    engine::Button* prevButton_ = nullptr;
    engine::Button* nextButton_ = nullptr;

    // Released with the screen; the pictures go with it.
    engine::AtlasHold atlases_;
};
