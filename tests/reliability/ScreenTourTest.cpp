// The bot's tour of every screen, played in this process on the virtual clock: each stop
// really opens its screens and gets back to the game, the video pays for a centre part, the
// no-fill stop meets the notice, and a confirmed retry starts a new game. On the way, the
// screen named as the one on the stage is always the front-most one shown.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <typeinfo>

#include "InProcessAutoplay.h"
#include "app/AppController.h"
#include "engine/scene/Sprite.h"
#include "platform/desktop/DesktopAdOverlay.h"
#include "scenes/CatalogLayer.h"
#include "scenes/ConfirmRetryPopup.h"
#include "scenes/CreditLayer.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/RankingLayer.h"
#include "scenes/ReviewPopupLayer.h"
#include "scenes/ScreenTour.h"
#include "scenes/SettingsLayer.h"
#include "scenes/ShapeUnlockLayer.h"
#include "scenes/StageScreen.h"
#include "scenes/TutorialLayer.h"

namespace {

namespace fs = std::filesystem;

// What the tour showed: the screens met on the stage (all of them, and those of the last frame
// looked at), the notice, the video and the last page of the catalog.
struct Seen {
    std::set<std::string> screens;
    std::set<std::string> nowShown;
    bool notice = false;
    bool video = false;
    bool catalogLastPage = false;

    void look(const engine::Node* node) {
        if (!node->isVisible()) {
            return;
        }
        for (const char* name :
             {"SettingsLayer", "CatalogLayer", "ShapeUnlockLayer", "RankingLayer", "CreditLayer",
              "ReviewPopupLayer", "TutorialLayer", "ConfirmRetryPopup"}) {
            if (std::string(typeid(*node).name()).find(name) != std::string::npos) {
                screens.insert(name);
                nowShown.insert(name);
            }
        }
        if (const auto* catalog = dynamic_cast<const CatalogLayer*>(node)) {
            catalogLastPage |= catalog->currentPage() == catalog->pageCount();
        }
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) {
            notice |= sprite->frameName() == "ads_not_available.png";
        }
        if (const auto* ads = dynamic_cast<const DesktopAdOverlay*>(node)) {
            video |= ads->isShowingFullScreen();
        }
        for (const engine::Node* child : node->children()) {
            look(child);
        }
    }

    void lookAtFrame(const engine::Node* scene) {
        nowShown.clear();
        look(scene);
    }
};

int unlockedCentreParts() {
    int unlocked = 0;
    for (int colour = 1; colour <= 4; ++colour) {
        for (int part = 0; part < ShapeUnlockLayer::kPartsPerColor; ++part) {
            unlocked += AppController::getInstance()->doesCenterPartUnlocked(colour, part) ? 1 : 0;
        }
    }
    return unlocked;
}

TEST(ScreenTourTest, EveryStopOpensItsScreensAndComesBack) {
    const fs::path data =
        fs::temp_directory_path() / ("quorvel-screen-tour-" + std::to_string(getpid()));
    fs::remove_all(data);
    Seen seen;
    std::set<std::string> stageNames;
    int framesNamingTheMenuUnderAScreen = 0;
    int newGamesWithoutGameOver = 0;
    int partsBefore = 0;
    int partsAfter = 0;
    {
        InProcessAutoplay autoplay(data, 21, nullptr, true);
        partsBefore = unlockedCentreParts();
        const ScreenTour& tour = *autoplay.bot().tour();
        const GamePlayLayer* shown = nullptr;
        auto allVisited = [&] {
            for (int k = 0; k < ScreenTour::kStopCount; ++k) {
                if (tour.visits(static_cast<ScreenTour::Stop>(k)) == 0) {
                    return false;
                }
            }
            // The second retry question is the one answered yes.
            return tour.visits(ScreenTour::Stop::Retry) >= 2;
        };
        // At most twenty minutes of game time.
        for (int frame = 0; frame < 72000 && !(allVisited() && !tour.inStop()); ++frame) {
            autoplay.frame();
            seen.lookAtFrame(autoplay.harness().scene());
            const std::string onStage = StageScreen::nameOf(autoplay.harness().scene());
            stageNames.insert(onStage);
            // Every screen opened from the menu lies over it.
            if (onStage == "menu" && seen.nowShown.size() > 1) {
                ++framesNamingTheMenuUnderAScreen;
            }
            const GamePlayLayer* screen = nullptr;
            for (engine::Node* child : autoplay.harness().scene()->children()) {
                if (auto* game = dynamic_cast<GamePlayLayer*>(child)) {
                    screen = game;
                }
            }
            if (shown && screen != shown && !shown->isGameOver()) {
                ++newGamesWithoutGameOver;
            }
            shown = screen;
        }
        for (int k = 0; k < ScreenTour::kStopCount; ++k) {
            EXPECT_GE(tour.visits(static_cast<ScreenTour::Stop>(k)), 1)
                << ScreenTour::nameOf(static_cast<ScreenTour::Stop>(k));
        }
        EXPECT_EQ(tour.skippedSteps(), 0) << tour.summary();
        EXPECT_FALSE(autoplay.bot().isStalled());
        EXPECT_GE(tour.visits(ScreenTour::Stop::Retry), 2) << tour.summary();
        partsAfter = unlockedCentreParts();
    }
    EXPECT_EQ(seen.screens.size(), 8u);
    for (const char* name : {"game", "menu", "catalog", "centre parts", "ranking", "credits",
                             "review prompt", "how-to pages", "retry question"}) {
        EXPECT_EQ(stageNames.count(name), 1u) << name << " was never named on the stage";
    }
    EXPECT_EQ(framesNamingTheMenuUnderAScreen, 0);
    EXPECT_TRUE(seen.catalogLastPage);
    EXPECT_TRUE(seen.video) << "the video stop showed no video";
    EXPECT_TRUE(seen.notice) << "the no-fill stop showed no notice";
    EXPECT_GT(partsAfter, partsBefore) << "the video paid for no centre part";
    EXPECT_EQ(newGamesWithoutGameOver, 1) << "one confirmed retry";
    fs::remove_all(data);
}

}  // namespace
