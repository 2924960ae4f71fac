#pragma once

#include <vector>

#include "app/CommonPopupLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/render/AtlasHold.h"
#include "engine/ui/Button.h"
#include "scenes/PanelSwap.h"

namespace engine {
class Sprite;
}

// The robot picture book: pages of robots grouped by type, each robot with its picture, name tag
// and description once it has been built at least once, and placeholders until then. The last
// page, the one robot of type 4, exists only once that robot has been built. The settings menu
// adds it as its child; it covers the screen in white, swallows every touch, hides the "footer"
// banner advertisement while it is on the stage, and removes itself when its bar is pressed.
// It only reads the player record, when a page is built.
class CatalogLayer : public CommonPopupLayer {
  public:
    static constexpr int kBasePageCount = 6;
    static constexpr float kPanelGap = 16.0f;
    static constexpr float kPictureInset = 110.0f;

    // An autoreleased catalog at page 1, or nullptr when it cannot be built. Loads
    // "catalog-0001.plist" and "tutorial-0002.plist".
    static CatalogLayer* create();
    // The atlases it draws from, so that it can be opened once their pictures are ready.
    static const std::vector<std::string>& atlases();

    void onEnter() override;
    void onExit() override;

    // Empties `panel` and fills it with the title and the robots of `page`.
    void constructItemLayout(int page, engine::Sprite* panel);
    // The animated change to the current page; ignored while a change is running.
    void showPage();
    void syncPrevNextButtonStatus();

    void btnVPressed(engine::Button* sender, engine::TouchEventType type);
    void btnPrevPressed(engine::Button* sender, engine::TouchEventType type);
    void btnNextPressed(engine::Button* sender, engine::TouchEventType type);

    int currentPage() const { return page_; }
    int pageCount() const { return static_cast<int>(pageRobotCounts_.size()); }
    int robotTypeOfPage(int page) const { return pageRobotTypes_.at(page - 1); }
    int robotCountOfPage(int page) const { return pageRobotCounts_.at(page - 1); }
    // The id of the first robot shown on `page`.
    int firstRobotIdOfPage(int page) const;
    bool isBusy() const { return panels_.busy(); }
    engine::Sprite* itemPanel() const { return panels_.current(); }
    engine::Button* barButton() const { return barButton_; }
    engine::Button* prevButton() const { return prevButton_; }
    engine::Button* nextButton() const { return nextButton_; }

  protected:
    CatalogLayer() = default;
    bool init();
    void constructLayout();

  private:
    void fillPageTable();
    engine::Sprite* createPanel() const;
    void constructRobotRows(engine::Sprite* panel, int type, int first, int count, float top);
    void constructSingleRobot(engine::Sprite* panel, int type, int id, float top,
                              float subtitleHeight);

    int page_ = 1;
    std::vector<int> pageRobotCounts_;
    std::vector<int> pageRobotTypes_;
    engine::Button* barButton_ = nullptr;
    engine::Button* prevButton_ = nullptr;
    engine::Button* nextButton_ = nullptr;
    PanelSwap panels_;
    engine::Point panelPosition_;
    engine::Size panelSize_;

    // Released with the screen; the pictures go with it.
    engine::AtlasHold atlases_;
};
