/*
 * Opens a CatalogLayer in the fixture's scene, taps its buttons on the virtual clock and reads the
 * outcome from the layer's getters and from the nodes left in its panel. Unlocks go through the
 * shared AppController and are made before the catalog under test is opened. Page turns take time,
 * so a tap on the next button must be followed by enough clock time before another one counts.
 */
#include <algorithm>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "scenes/CatalogLayer.h"
#include "screens/overlays/OverlayFixture.h"

class CatalogTest : public OverlayTest {
  protected:
    CatalogLayer* openCatalog() {
        CatalogLayer* catalog = CatalogLayer::create();
        EXPECT_NE(catalog, nullptr);
        harness.scene()->addChild(catalog);
        return catalog;
    }

    // The frame names of the panel's pictures, in the order they were added.
    static std::vector<std::string> pictures(const CatalogLayer* catalog) {
        std::vector<std::string> names;
        for (const engine::Node* child : catalog->itemPanel()->children()) {
            if (auto* sprite = dynamic_cast<const engine::Sprite*>(child)) {
                names.push_back(sprite->frameName());
            }
        }
        return names;
    }

    static int countOf(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    // The wait must outlast the page change, because a tap made during one is ignored and the loop
    // in the page-count test would fall behind.
    void turnToNextPage() {
        tapButton("next.png");
        harness.advance(0.25);
    }
};

TEST_F(CatalogTest, LastPageExistsOnlyOnceTheBiggestRobotWasBuilt) {
    // The unlocked case must come second: nothing here locks the robot again, so the other order
    // would have it built in both passes.
    for (const bool built : {false, true}) {
        SCOPED_TRACE(built ? "robot 4_1 built" : "robot 4_1 not built");
        if (built) {
            AppController::getInstance()->unlockRobot(4, 1);
        }
        CatalogLayer* catalog = openCatalog();
        const int pages = built ? 7 : 6;
        EXPECT_EQ(catalog->pageCount(), pages);
        EXPECT_FALSE(catalog->prevButton()->isVisible());
        // Starts at 2 since the catalog opens on page 1: six pages take five taps, seven take six.
        for (int page = 2; page <= pages; ++page) {
            turnToNextPage();
            EXPECT_EQ(catalog->currentPage(), page);
        }
        EXPECT_FALSE(catalog->nextButton()->isVisible());
        EXPECT_TRUE(catalog->prevButton()->isVisible());
        if (built) {
            EXPECT_EQ(countOf(pictures(catalog), "robot_4_1_big.png"), 1);
        }
        // The old catalog must go before the next pass, since tapButton searches the whole scene
        // by picture name.
        catalog->removeFromParent();
        harness.step();
    }
}

TEST_F(CatalogTest, PagesStartTheirIdsAfterThePreviousPageOfTheSameType) {
    AppController::getInstance()->unlockRobot(4, 1);
    CatalogLayer* catalog = openCatalog();
    // Each 1 marks the first page of a new type. Page 2 goes on with type 1 at id 5, after the
    // four robots of page 1; page 7 exists only because of the unlock above.
    const int firstIds[] = {1, 5, 1, 4, 1, 4, 1};
    for (int page = 1; page <= 7; ++page) {
        EXPECT_EQ(catalog->firstRobotIdOfPage(page), firstIds[page - 1]) << "page " << page;
    }
}

TEST_F(CatalogTest, LockedRobotKeepsItsTagButShowsPlaceholdersInsteadOfPictureAndText) {
    AppController* record = AppController::getInstance();
    record->unlockRobot(1, 2);
    record->unlockRobot(1, 4);
    CatalogLayer* catalog = openCatalog();
    const std::vector<std::string> names = pictures(catalog);
    for (int id = 1; id <= 4; ++id) {
        EXPECT_EQ(countOf(names, "tag_robot_1_" + std::to_string(id) + ".png"), 1) << id;
    }
    EXPECT_EQ(countOf(names, "robot_1_2.png"), 1);
    EXPECT_EQ(countOf(names, "robot_1_4.png"), 1);
    EXPECT_EQ(countOf(names, "robot_1_1.png"), 0);
    // Of the four robots on page 1, ids 1 and 3 are still locked, which gives two of each
    // placeholder.
    EXPECT_EQ(countOf(names, "robot_unknown.png"), 2);
    EXPECT_EQ(countOf(names, "robot_info_unknown.png"), 2);

    int shownDescriptions = 0;
    for (const engine::Node* child : catalog->itemPanel()->children()) {
        auto* label = dynamic_cast<const engine::Label*>(child);
        // Descriptions are told from other labels by their 200-high text area alone, so changing
        // that height in the layer breaks this count.
        if (label != nullptr && label->style().dimensions.height == 200 && label->isVisible()) {
            ++shownDescriptions;
        }
    }
    EXPECT_EQ(shownDescriptions, 2);
    const auto& children = catalog->itemPanel()->children();
    ASSERT_GE(children.size(), 2u);
    auto* title = dynamic_cast<engine::Label*>(children[0]);
    auto* subtitle = dynamic_cast<engine::Label*>(children[1]);
    ASSERT_TRUE(title && subtitle);
    EXPECT_EQ(title->text(), "小型編");
    EXPECT_EQ(subtitle->text(), "1個以上の部品から制作可能");
}

TEST_F(CatalogTest, SecondNextDuringAPageChangeIsIgnored) {
    for (int id = 5; id <= 7; ++id) {
        AppController::getInstance()->unlockRobot(1, id);
    }
    CatalogLayer* catalog = openCatalog();
    tapButton("next.png");
    harness.advance(0.05);
    EXPECT_TRUE(catalog->isBusy());
    // Had this tap been counted or queued, the layer would end on page 3.
    tapButton("next.png");
    harness.advance(0.3);
    EXPECT_FALSE(catalog->isBusy());
    EXPECT_EQ(catalog->currentPage(), 2);
    const std::vector<std::string> names = pictures(catalog);
    EXPECT_EQ(countOf(names, "robot_1_5.png"), 1);
    EXPECT_EQ(countOf(names, "robot_unknown.png"), 0);
    EXPECT_EQ(countOf(names, "robot_info_unknown.png"), 0);
    // Exactly one panel is left once the change is over.
    int panels = 0;
    for (const engine::Node* child : catalog->children()) {
        panels += dynamic_cast<const engine::Sprite*>(child) != nullptr &&
                          static_cast<const engine::Sprite*>(child)->isSolid()
                      ? 1
                      : 0;
    }
    EXPECT_EQ(panels, 1);
}

TEST_F(CatalogTest, BannerIsHiddenWhileTheCatalogIsUpAndBarClosesIt) {
    engine::Node* opener = engine::Node::create();
    harness.scene()->addChild(opener);
    opener->addChild(CatalogLayer::create());
    EXPECT_EQ(ads->hidden, std::vector<std::string>{"footer"});
    // Counted beforehand so that closing is seen to add exactly one request to show the banner.
    const std::size_t shown = ads->shown.size();
    tapButton("btn_v.png");
    EXPECT_TRUE(opener->children().empty());
    ASSERT_EQ(ads->shown.size(), shown + 1);
    EXPECT_EQ(ads->shown.back(), "footer");
}
