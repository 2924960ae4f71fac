#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/RecordingAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"
#include "platform/AdsController.h"
#include "platform/NullAdService.h"
#include "unit/engine/platform/TempDirectory.h"
#include "unit/platform/FakeAdService.h"

// The views on a headless 750 x 1334 stage, on the virtual clock, with a settings store of their
// own (sound on), a recording audio service and an ad service that records hides and shows.
//
// Pictures are frames of known sizes put straight into the sprite-frame cache, so that layouts
// can be checked against numbers worked out by hand.
class ViewsTest : public ::testing::Test {
  protected:
    static constexpr float kWidth = 750.0f;
    static constexpr float kHeight = 1334.0f;

    void SetUp() override {
        engine::SettingsStore::openSharedAt(dataDir.path());
        useFontsWithoutAtlases();
        engine::Files::shared().setSearchPaths({"data", "res", "fonts", "sounds"});
        engine::Runtime::shared().setAudio(&audio);
        ads = std::make_shared<FakeAdService>();
        AdsController::getInstance()->setService(ads);
        AdsController::getInstance()->initAd();
        addPictures();
    }

    void TearDown() override {
        harness.scene()->removeAllChildren();
        harness.step();
        AdsController::getInstance()->setService(std::make_shared<NullAdService>());
        AdsController::getInstance()->initAd();
        engine::Runtime::shared().setAudio(nullptr);
        engine::AutoreleasePool::shared().drain();
        engine::SettingsStore::resetShared();
        engine::Files::shared().setAssetRoot(assetRoot);
    }

    // An asset root with the game's fonts and no atlases, so that a view loading its atlas
    // keeps the frames of known sizes below.
    void useFontsWithoutAtlases() {
        assetRoot = engine::Files::shared().assetRoot();
        std::filesystem::create_directories(assets.path() + "/res");
        std::filesystem::create_directory_symlink(assetRoot + "/fonts", assets.path() + "/fonts");
        engine::Files::shared().setAssetRoot(assets.path());
    }

    void addFrame(const std::string& name, int width, int height) {
        engine::RefPtr<engine::Texture> texture =
            harness.nullRenderer().createSizedTexture(width, height);
        engine::SpriteFrameCache::shared().addFrame(name, engine::SpriteFrame::create(texture));
    }

    void addPictures() {
        addFrame("block_super.png", 75, 75);
        addFrame("bolt_1.png", 20, 40);
        addFrame("voltage.png", 60, 60);
        addFrame("block_torch.png", 75, 75);
        for (int colour = 1; colour <= 4; ++colour) {
            addFrame("gear_" + std::to_string(colour) + ".png", 80, 80);
            for (int part = 0; part < 4; ++part) {
                addFrame(
                    "block_center_" + std::to_string(colour) + "_" + std::to_string(part) + ".png",
                    50, 50);
            }
        }
        addFrame("robot_construct_decor.png", 40, 300);
        addFrame("btn_yes.png", 300, 80);
        addFrame("btn_no.png", 300, 60);
        addFrame("bg_robot_appear.png", 500, 300);
        addFrame("robot_1_1.png", 100, 60);
        addFrame("robot_3_2.png", 200, 400);
        addFrame("btn_red.png", 375, 50);
        addFrame("v_symbol.png", 40, 30);
        addFrame("prev.png", 100, 80);
        addFrame("next.png", 100, 80);
        addFrame("page_indicator_bg.png", 120, 60);
        for (int page = 1; page <= 4; ++page) {
            addFrame("no" + std::to_string(page) + ".png", 600, 1200);
        }
    }

    // A node under everything else that claims every touch and counts the ones it is given.
    engine::Node* addTouchCounter(int& began) {
        engine::Node* floor = engine::Node::create();
        floor->setContentSize(engine::Size(kWidth, kHeight));
        auto* listener = engine::TouchListener::create();
        listener->began = [&began](const engine::Touch&) {
            ++began;
            return true;
        };
        harness.scene()->addChild(floor, -10);
        engine::Runtime::shared().eventDispatcher().addTouchListener(listener, floor);
        return floor;
    }

    static engine::Point worldCentre(const engine::Node* node) {
        const engine::Rect box = node->worldBoundingBox();
        return {box.midX(), box.midY()};
    }

    TempDirectory dataDir;
    TempDirectory assets;
    std::string assetRoot;
    engine::Harness harness;
    engine::RecordingAudio audio;
    std::shared_ptr<FakeAdService> ads;
};
