#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/PersistentStoreHelper.h"
#include "app/Utils.h"
#include "engine/actions/Action.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Label.h"
#include "engine/testing/Harness.h"
#include "game/RandomStream.h"
#include "scenes/Block.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/Shape.h"
#include "unit/engine/platform/TempDirectory.h"

// A game screen on a headless stage, on the virtual clock, with its own settings store, a
// recording audio service, a seeded random source and the player past the first launch (so no
// how-to-play pages cover the board), and the robot table read. A test seeds the saved game it
// wants before `start()`: the screen's controller restores it, so board, tray and counters are
// known.
class GameScreenTest : public ::testing::Test {
  protected:
    // Time for the tray to come in: the tunnel pulse (0.4 s) and three slides of 0.3 s.
    static constexpr double kTraySettles = 1.5;

    void SetUp() override {
        engine::SettingsStore::openSharedAt(dataDir.path());
        engine::Files::shared().setSearchPaths({"data", "res", "fonts", "sounds"});
        resetRecord();
        // The robot names and texts come from the shipped table, as when the game starts.
        AppController::getInstance()->parseRobotsInfo();
        PersistentStoreHelper::storeBool("key_first_launch", false);
        PersistentStoreHelper::storeBool("user_did_finish_tutorial", true);
        Utils::seedRandom(20261223);
        RandomStream::seedNewGames(20261223);
        engine::Runtime::shared().setAudio(&audio);
    }

    void TearDown() override {
        if (screen) {
            screen->removeFromParent();
            screen.reset();
        }
        engine::Runtime::shared().setAudio(nullptr);
        engine::AutoreleasePool::shared().drain();
        engine::SettingsStore::resetShared();
        Utils::useSystemRandom();
        RandomStream::useSystemSeeds();
        resetRecord();
    }

    static void resetRecord() {
        AppController* record = AppController::getInstance();
        record->gameOverCounter = 0;
        record->rankedScores.clear();
        record->selectedCenterParts.clear();
    }

    // A checkered board of colours 1 and 2 with only the bottom-right cell free, and a tray whose
    // single block (slot 1) fits there: dropping it at (5, 5) ends the game.
    static void seedOneMoveFromTheEnd() {
        std::vector<std::string> rows(6, std::string(6, '.'));
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 6; ++c) {
                rows[r][c] = (r + c) % 2 == 0 ? '1' : '2';
            }
        }
        rows[5][5] = '.';
        seedBoard(60, 20, 0, rows);
        seedTray(shape(1, 2, "12"), shape(1, 1, "1"), shape(1, 3, "343"));
    }

    // The saved game: counters, a board picture of six rows ('.' empty, '1'-'4' a plain block,
    // 'A'-'D' a super block of colour 1-4) and the robot keys.
    static void seedBoard(int score, int days, int torches, const std::vector<std::string>& rows,
                          const std::vector<std::string>& robots = {}) {
        std::string text = std::to_string(score) + "," + std::to_string(days) + "," +
                           std::to_string(torches) + "\n";
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 6; ++c) {
                const char cell = r < static_cast<int>(rows.size()) ? rows[r][c] : '.';
                int colour = 0;
                int super = 0;
                if (cell >= '1' && cell <= '4') {
                    colour = cell - '0';
                } else if (cell >= 'A' && cell <= 'D') {
                    colour = cell - 'A' + 1;
                    super = 1;
                }
                text +=
                    std::to_string(colour) + "_" + std::to_string(super) + (c == 5 ? "\n" : ",");
            }
        }
        for (std::size_t k = 0; k < robots.size(); ++k) {
            text += (k ? "," : "") + robots[k];
        }
        text += "\n";
        PersistentStoreHelper::storeString("key_saved_board_data", text);
    }

    // A tray shape: its box and its colours row by row ('0' a hole).
    static ShapeModel shape(int rows, int columns, const std::string& colours) {
        ShapeModel model{rows, columns, {}};
        for (char colour : colours) {
            model.blocks.push_back(BlockModel{colour - '0', false, false, 0});
        }
        return model;
    }

    static void seedTray(const ShapeModel& a, const ShapeModel& b, const ShapeModel& c) {
        PersistentStoreHelper::storeString("key_placing_shape_at_0", a.csvString());
        PersistentStoreHelper::storeString("key_placing_shape_at_1", b.csvString());
        PersistentStoreHelper::storeString("key_placing_shape_at_2", c.csvString());
    }

    static std::vector<int> colours(const ShapeModel& model) {
        std::vector<int> result;
        for (const BlockModel& block : model.blocks) {
            result.push_back(block.colorCode);
        }
        return result;
    }

    // Builds the screen over whatever was seeded and lets the tray come in.
    void start(double settle = kTraySettles) {
        screen = GamePlayLayer::create();
        ASSERT_TRUE(screen);
        harness.scene()->addChild(screen.get());
        harness.advance(settle);
    }

    GamePlayController& rules() const { return *screen->controller(); }

    // Where the finger must be released so that a dragged shape's top-left box position lands
    // on `cell`: a dragged shape is drawn at scale 1, its own height above the finger.
    Point releasePointFor(Shape* dragged, Point cell) const {
        const engine::Size size = dragged->contentSize();
        const Point centre = screen->cellCentre(cell);
        const int rows = dragged->getModel().rows;
        const float left = centre.x - GamePlayLayer::kCellSize / 2;
        const float bottom = centre.y - GamePlayLayer::kCellSize / 2 -
                             GamePlayLayer::kCellPitch * static_cast<float>(rows - 1);
        return Point(left + size.width / 2, bottom + size.height / 2 - size.height);
    }

    // Drags the tray shape of `slot` from its centre and drops it so its box starts at `cell`.
    void dropSlotAt(int slot, Point cell) {
        Shape* dragged = screen->trayShape(slot);
        ASSERT_NE(dragged, nullptr);
        harness.drag(dragged->position(), releasePointFor(dragged, cell));
    }

    void tapCell(Point cell) { harness.tap(screen->cellCentre(cell)); }

    // Positions that eased moves reach within rounding.
    static bool near(Point a, Point b) {
        return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
    }

    std::string stored(const char* key) const { return PersistentStoreHelper::getString(key, ""); }

    std::string text(engine::Label* label) const { return label ? label->text() : "<none>"; }

    bool isLooping(const std::string& file) const {
        for (const auto& call : audio.calls()) {
            if (call.op == engine::RecordingAudio::Op::PlayEffect && call.flag &&
                call.file == file && audio.runningLoops().count(call.id)) {
                return true;
            }
        }
        return false;
    }

    int timesPlayed(const std::string& file) const {
        const auto played = audio.effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), file));
    }

    template <typename T>
    std::vector<T*> onScreen() const {
        return engine::Harness::findAll<T>(screen.get());
    }

    TempDirectory dataDir;
    engine::RecordingAudio audio;
    engine::Harness harness;
    engine::RefPtr<GamePlayLayer> screen;
};
