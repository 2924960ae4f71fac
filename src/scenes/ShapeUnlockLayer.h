#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CommonPopupLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/render/AtlasHold.h"
#include "engine/ui/Button.h"
#include "scenes/PanelSwap.h"

namespace engine {
class Sprite;
}

// The centre-part screen: the sixteen (colour, centre part) pairs on two pages, each shown as a
// block of that colour with that part. Pressing an unlocked item chooses the part for its colour
// and tells the game screen with the custom event "notification_select_center_part"; pressing a
// locked one offers a rewarded video, which unlocks the part when it pays.
//
// The settings menu adds it as its child; it covers the screen in white, swallows every touch,
// hides the "footer" banner advertisement while it is on the stage and removes itself when its
// bar is pressed. Choices and unlocks live in the player record.
//
// The reward may arrive after the screen has closed and gone: the reward callback holds only a
// shared handle that the screen clears when it is destroyed, so a late reward stores the unlock
// and touches nothing of the screen.
class ShapeUnlockLayer : public CommonPopupLayer {
  public:
    static constexpr int kPageCount = 2;
    static constexpr int kItemsPerPage = 8;
    static constexpr int kPartsPerColor = 4;
    static constexpr float kItemGap = 8.0f;
    static constexpr float kPanelGap = 16.0f;
    static constexpr float kBlockSize = 75.0f;
    static constexpr float kBlockX = 88.0f;

    // An autoreleased screen at page 1, or nullptr when it cannot be built. Loads
    // "block_unlock-0001.plist" and "gear_extension-0001.plist".
    static ShapeUnlockLayer* create();
    // The atlases it draws from, so that it can be opened once their pictures are ready.
    static const std::vector<std::string>& atlases();

    void onEnter() override;
    void onExit() override;

    // Empties `panel` and fills it with the eight items of `page`.
    void constructItemLayout(int page, engine::Sprite* panel);
    // The animated change to the current page; ignored while a change is running.
    void showPage();
    void syncPrevNextButtonStatus();
    void showVideoWatchingPopup();
    void showAdsNotAvailablePopup();

    void btnVPressed(engine::Button* sender, engine::TouchEventType type);
    void btnPrevPressed(engine::Button* sender, engine::TouchEventType type);
    void btnNextPressed(engine::Button* sender, engine::TouchEventType type);
    void btnCharItemPressed(engine::Button* sender, engine::TouchEventType type);
    void btnWatchAdPressed(engine::Button* sender, engine::TouchEventType type);
    void btnClosePressed(engine::Button* sender, engine::TouchEventType type);

    // The item picture for a (colour, part) pair as the player record has it now.
    static const char* itemPicture(int colorCode, int part);
    static int colorOfItem(int item) { return item / kPartsPerColor + 1; }
    static int partOfItem(int item) { return item % kPartsPerColor; }

    int currentPage() const { return page_; }
    int pageCount() const { return pageCount_; }
    bool isBusy() const { return panels_.busy(); }
    engine::Sprite* itemPanel() const { return panels_.current(); }
    // The item button of `item` (0 to 15) on the current panel; nullptr when it is on the other
    // page.
    engine::Button* itemButton(int item) const;
    engine::Button* barButton() const { return barButton_; }
    engine::Button* prevButton() const { return prevButton_; }
    engine::Button* nextButton() const { return nextButton_; }

  protected:
    ShapeUnlockLayer();
    ~ShapeUnlockLayer() override;
    bool init();
    void constructLayout();

  private:
    engine::Sprite* createPanel() const;
    engine::Node* openPopup(const char* picture, int tag);
    void closeButtonOn(engine::Node* picture, engine::Button::Callback callback);
    // The reward's answer on the screen, when the screen is still up.
    void showUnlocked(int item);

    int page_ = 1;
    int pageCount_ = kPageCount;
    engine::Button* barButton_ = nullptr;
    engine::Button* prevButton_ = nullptr;
    engine::Button* nextButton_ = nullptr;
    PanelSwap panels_;
    engine::Point panelPosition_;
    engine::Size panelSize_;
    // The tag of the item button pressed last, the item a video unlock applies to.
    int lastPressedItem_ = -1;
    // Shared with pending reward callbacks; points at this screen until it is destroyed.
    std::shared_ptr<ShapeUnlockLayer*> self_;

    // Released with the screen; the pictures go with it.
    engine::AtlasHold atlases_;
};
