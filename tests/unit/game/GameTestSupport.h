#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/Utils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "game/GamePlayController.h"
#include "game/RandomStream.h"
#include "unit/engine/platform/TempDirectory.h"

// Every test of the rules and the player record gets its own settings store in a fresh
// directory, a player record with nothing cached, the shipped tables on the search paths and a
// seeded random source.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::SettingsStore::openSharedAt(dataDir.path());
        engine::Files::shared().setSearchPaths({"data", "res", "fonts", "sounds"});
        resetRecord();
        Utils::seedRandom(20261223);
        RandomStream::seedNewGames(20261223);
    }
    void TearDown() override {
        engine::AutoreleasePool::shared().drain();
        engine::SettingsStore::resetShared();
        Utils::useSystemRandom();
        RandomStream::useSystemSeeds();
        resetRecord();
    }

    // Drops what the player record keeps in memory, as a new launch would.
    static void resetRecord() {
        AppController* record = AppController::getInstance();
        record->gameOverCounter = 0;
        record->resultTipsIndex = 0;
        record->rankedScores.clear();
        record->unreadableRanking.clear();
        record->selectedCenterParts.clear();
        record->robotNames.clear();
        record->robotInfos.clear();
    }
    // Closes the store and opens it again, with the record's memory dropped: a restart.
    void restart() {
        engine::SettingsStore::resetShared();
        engine::SettingsStore::openSharedAt(dataDir.path());
        resetRecord();
    }

    engine::RefPtr<GamePlayController> newController() {
        return engine::RefPtr<GamePlayController>(GamePlayController::create());
    }

    TempDirectory dataDir;
};

// Board pictures, one string per row from the top: '.' empty, '1'-'4' a plain block of that
// colour, 'A'-'D' a super block of colour 1-4.
inline void setBoard(GameState& controller, const std::vector<std::string>& rows) {
    controller.boardColors.assign(36, 0);
    controller.superFlags.assign(36, false);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            char cell = rows[r][c];
            std::size_t index = r * 6 + c;
            if (cell >= '1' && cell <= '4') {
                controller.boardColors[index] = cell - '0';
            } else if (cell >= 'A' && cell <= 'D') {
                controller.boardColors[index] = cell - 'A' + 1;
                controller.superFlags[index] = true;
            }
        }
    }
}

inline std::vector<std::string> boardPicture(const GameState& controller) {
    std::vector<std::string> rows(6, std::string(6, '.'));
    for (std::size_t index = 0; index < 36; ++index) {
        int color = controller.boardColors[index];
        if (color != 0) {
            rows[index / 6][index % 6] =
                static_cast<char>(controller.superFlags[index] ? 'A' + color - 1 : '0' + color);
        }
    }
    return rows;
}

// A shape from a row-major picture of its box: '.' a hole, '1'-'4' a plain block.
inline ShapeModel makeShape(int rows, int columns, const std::string& cells) {
    ShapeModel shape{rows, columns, {}};
    for (char cell : cells) {
        shape.blocks.push_back(BlockModel{cell == '.' ? 0 : cell - '0', false, false, 0});
    }
    return shape;
}
