#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppController.h"
#include "app/PersistentStoreHelper.h"
#include "app/Utils.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "game/RandomStream.h"
#include "platform/AdsController.h"
#include "platform/HostClasses.h"
#include "platform/NullAdService.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/Shape.h"
#include "unit/engine/platform/TempDirectory.h"
#include "unit/platform/FakeAdService.h"

// The screens over the game on a headless 750 x 1334 stage, on the virtual clock, with a
// settings store of their own, a recording audio service, an ad service that records what it is
// asked, a recording address opener and a host that counts maker-side interstitials. The player
// is past the first launch and the in-game tutorial, so nothing else covers the screens.
//
// The screens load their real atlases from the asset root; pictures that the root does not hold
// (yet) stand in as frames of plausible sizes, so taps still land. Tests work positions out of
// the frames actually loaded, never out of fixed numbers.
class OverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::SettingsStore::openSharedAt(dataDir.path());
        engine::Files::shared().setSearchPaths({"data", "res", "fonts", "sounds"});
        resetRecord();
        AppController::getInstance()->parseRobotsInfo();
        PersistentStoreHelper::storeBool("key_first_launch", false);
        PersistentStoreHelper::storeBool("user_did_finish_tutorial", true);
        Utils::seedRandom(20261223);
        RandomStream::seedNewGames(20261223);
        engine::Runtime::shared().setAudio(&audio);
        ads = std::make_shared<FakeAdService>();
        useAdService(ads);
        engine::Application::setUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        auto host = std::make_shared<engine::HostCalls::Registry>();
        host->add(HostClasses::kAdModule, HostClasses::kShowInterstitialView,
                  HostClasses::kShowInterstitialViewSignature,
                  [this](const engine::HostCalls::Arguments&) {
                      ++makerInterstitials;
                      return engine::HostCalls::Value{};
                  });
        engine::HostCalls::setBackend(host);
        addStandInPictures();
    }

    void TearDown() override {
        harness.scene()->removeAllChildren();
        harness.step();
        useAdService(std::make_shared<NullAdService>());
        // The last request's reward callback outlives every screen; leave none behind.
        AdsController::getInstance()->requestShowAdmobAd("footer", false, nullptr);
        engine::HostCalls::setBackend(nullptr);
        engine::Application::setUrlHandler(nullptr);
        engine::Runtime::shared().setAudio(nullptr);
        engine::AutoreleasePool::shared().drain();
        engine::SettingsStore::resetShared();
        Utils::useSystemRandom();
        RandomStream::useSystemSeeds();
        resetRecord();
    }

    // The controller lives for the process: requests left waiting by an earlier test are
    // dropped with the service they were made of.
    static void useAdService(std::shared_ptr<AdService> service) {
        AdsController* controller = AdsController::getInstance();
        for (const char* placement : {"footer", "gameover", "char_unlock"}) {
            controller->removeAdFromWaitingList(placement);
        }
        controller->setService(std::move(service));
        controller->initAd();
    }

    static void resetRecord() {
        AppController* record = AppController::getInstance();
        record->gameOverCounter = 0;
        record->resultTipsIndex = 0;
        record->rankedScores.clear();
        record->selectedCenterParts.clear();
    }

    void addStandInPicture(const std::string& name, int width, int height) {
        if (engine::SpriteFrameCache::shared().hasFrame(name)) {
            return;
        }
        engine::RefPtr<engine::Texture> texture =
            harness.nullRenderer().createSizedTexture(width, height);
        engine::SpriteFrameCache::shared().addFrame(name, engine::SpriteFrame::create(texture));
    }

    void addStandInPictures() {
        const std::vector<std::pair<const char*, std::pair<int, int>>> pictures = {
            {"btn_menu.png", {96, 96}},
            {"bg_gameover_msg.png", {750, 300}},
            {"gameover_msg.png", {600, 160}},
            {"result_header.png", {750, 160}},
            {"btn_score_rank.png", {160, 60}},
            {"btn_ok.png", {300, 100}},
            {"score_rank_board.png", {600, 700}},
            {"btn_close.png", {300, 90}},
            {"bg_ranking.png", {750, 1334}},
            {"ranking_header.png", {750, 160}},
            {"btn_v.png", {750, 120}},
            {"ranking_item.png", {750, 150}},
            {"bg_settings_dim.png", {750, 1334}},
            {"bg_settings_popup.png", {578, 760}},
            {"btn_settings_close.png", {240, 80}},
            {"btn_settings_retry.png", {120, 120}},
            {"btn_settings_how_to_play.png", {120, 120}},
            {"btn_settings_sound.png", {120, 120}},
            {"btn_settings_sound_off.png", {120, 120}},
            {"btn_settings_store_not_available.png", {120, 120}},
            {"btn_settings_credit.png", {120, 120}},
            {"btn_settings_review.png", {120, 120}},
            {"btn_settings_ranking.png", {120, 120}},
            {"btn_settings_picture.png", {120, 120}},
            {"btn_settings_char.png", {120, 120}},
            {"review_box.png", {560, 500}},
            {"btn_review.png", {300, 90}},
            {"confirm_retry_bg.png", {750, 360}},
            {"confirm_retry_btn_ok.png", {260, 90}},
            {"confirm_retry_btn_cancel.png", {260, 90}},
            {"catalog_header.png", {750, 160}},
            {"prev.png", {100, 80}},
            {"next.png", {100, 80}},
            {"robot_unknown.png", {160, 200}},
            {"robot_info_unknown.png", {300, 120}},
            {"item_locked.png", {340, 160}},
            {"item_unlocked.png", {340, 160}},
            {"item_selected.png", {340, 160}},
            {"bg_popup_watch_ad.png", {560, 460}},
            {"btn_watch_ad.png", {300, 100}},
            {"ads_not_available.png", {560, 460}},
            {"credit.png", {750, 1200}},
            {"btn_privacy.png", {300, 80}},
            {"twitter.png", {300, 80}},
        };
        for (const auto& [name, size] : pictures) {
            addStandInPicture(name, size.first, size.second);
        }
        for (const char* rank : {"S", "A", "B", "C", "D"}) {
            addStandInPicture(std::string("rank_") + rank + ".png", 240, 240);
            addStandInPicture(std::string("rank_") + rank + "_small.png", 90, 90);
        }
        for (int type = 1; type <= 4; ++type) {
            for (int id = 1; id <= 7; ++id) {
                const std::string key = std::to_string(type) + "_" + std::to_string(id);
                addStandInPicture("robot_" + key + ".png", 150, 220);
                addStandInPicture("robot_" + key + "_big.png", 400, 500);
                addStandInPicture("tag_robot_" + key + ".png", 180, 44);
            }
        }
    }

    // The front-most shown button whose normal picture is `picture`, under `root` (the one a
    // finger on it would press); nullptr when none.
    static engine::Button* buttonNamed(const engine::Node* root, const std::string& picture) {
        const std::string mark = "button=\"" + picture + "\"";
        engine::Button* found = nullptr;
        for (engine::Button* button : engine::Harness::findAll<engine::Button>(root)) {
            if (button->description().find(mark) != std::string::npos &&
                button->isVisibleOnStage()) {
                found = button;
            }
        }
        return found;
    }

    engine::Button* buttonNamed(const std::string& picture) const {
        return buttonNamed(harness.scene(), picture);
    }

    static engine::Point worldCentre(const engine::Node* node) {
        const engine::Rect box = node->worldBoundingBox();
        return {box.midX(), box.midY()};
    }

    // A real tap on the middle of the shown button with that picture; fails the test when there
    // is none.
    void tapButton(const std::string& picture) {
        engine::Button* button = buttonNamed(picture);
        ASSERT_NE(button, nullptr) << "no button " << picture << "\n" << harness.printTree();
        harness.tap(worldCentre(button));
    }

    // A saved game one drop from its end: the board full but for the cell (0, 0), in a pattern
    // where no two neighbours share a colour (so no chain and no super block), and a tray whose
    // first shape is a single colour-1 block. Dropping it fills the board and ends the game.
    static void seedLastMove(int score, int days) {
        std::string board = std::to_string(score) + "," + std::to_string(days) + ",2\n";
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 6; ++column) {
                const int colour = row == 0 && column == 0 ? 0 : (row % 2) * 2 + column % 2 + 1;
                board += std::to_string(colour) + "_0" + (column == 5 ? "\n" : ",");
            }
        }
        board += "\n";
        PersistentStoreHelper::storeString("key_saved_board_data", board);
        const ShapeModel single{1, 1, {BlockModel{1, false, false, 0}}};
        const ShapeModel bar{1,
                             3,
                             {BlockModel{2, false, false, 0}, BlockModel{3, false, false, 0},
                              BlockModel{4, false, false, 0}}};
        PersistentStoreHelper::storeString("key_placing_shape_at_0", single.csvString());
        PersistentStoreHelper::storeString("key_placing_shape_at_1", bar.csvString());
        PersistentStoreHelper::storeString("key_placing_shape_at_2", bar.csvString());
    }

    // Drags the tray shape of `slot` and lets it go where its top-left box position lands on
    // `cell` (a dragged shape is drawn at scale 1, its own height above the finger).
    void dropSlotAt(GamePlayLayer* screen, int slot, Point cell) {
        Shape* dragged = screen->trayShape(slot);
        ASSERT_NE(dragged, nullptr);
        const engine::Size size = dragged->contentSize();
        const Point centre = screen->cellCentre(cell);
        const int rows = dragged->getModel().rows;
        const float left = centre.x - GamePlayLayer::kCellSize / 2;
        const float bottom = centre.y - GamePlayLayer::kCellSize / 2 -
                             GamePlayLayer::kCellPitch * static_cast<float>(rows - 1);
        harness.drag(dragged->position(),
                     Point(left + size.width / 2, bottom + size.height / 2 - size.height));
    }

    // Runs the clock in small steps until `done` holds, for at most `seconds`.
    template <typename Condition>
    bool advanceUntil(Condition done, double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.05) {
            if (done()) {
                return true;
            }
            harness.advance(0.05);
        }
        return done();
    }

    template <typename T>
    std::vector<T*> all() const {
        return harness.findAll<T>();
    }

    template <typename T>
    int count() const {
        return static_cast<int>(harness.findAll<T>().size());
    }

    // A game screen in the scene, built and settled.
    GamePlayLayer* startGame() {
        GamePlayLayer* screen = GamePlayLayer::create();
        EXPECT_NE(screen, nullptr);
        if (screen != nullptr) {
            harness.scene()->addChild(screen);
            harness.advance(1.5);
        }
        return screen;
    }

    int timesPlayed(const std::string& file) const {
        int times = 0;
        for (const std::string& played : audio.effectsPlayed()) {
            times += played == file ? 1 : 0;
        }
        return times;
    }

    TempDirectory dataDir;
    engine::RecordingAudio audio;
    engine::Harness harness;
    std::shared_ptr<FakeAdService> ads;
    std::vector<std::string> opened;
    int makerInterstitials = 0;
};
