// Any four stored values of an unfinished game, restored by a new controller: whatever they
// hold, the game must come up with a board of 36 cells and a tray of three shapes that fit it,
// and stay so, with counters that never run negative, over up to 50 moves played on it.
// The input holds the board text and the three tray texts separated by 0x1E bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/PersistentStoreHelper.h"
#include "app/Utils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/SettingsStore.h"
#include "game/GamePlayController.h"
#include "game/MovePlanner.h"
#include "game/RandomStream.h"

namespace {

std::array<std::string, 4> splitRecords(const std::string& input) {
    std::array<std::string, 4> records;
    std::size_t start = 0;
    for (std::size_t i = 0; i < records.size() && start <= input.size(); ++i) {
        const std::size_t end = input.find('\x1e', start);
        records[i] =
            input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return records;
}

bool sound(const GamePlayController& controller) {
    if (controller.boardColors.size() != 36 || controller.superFlags.size() != 36) {
        return false;
    }
    const auto shapes = controller.getReleasedShapes();
    if (shapes.size() != 3) {
        return false;
    }
    for (const auto& shape : shapes) {
        const bool fitsBoard =
            shape.rows >= 0 && shape.columns >= 0 && shape.rows <= 6 && shape.columns <= 6;
        if (!fitsBoard) {
            return false;
        }
        const int cells = shape.rows * shape.columns;
        if (shape.blocks.size() != static_cast<std::size_t>(cells)) {
            return false;
        }
    }
    return controller.getScore() >= 0 && controller.getStepCounter() >= 0 &&
           controller.getTouchBlockCounter() >= 0;
}

constexpr int kMovesPlayed = 50;
constexpr int kLargestPayment = 139970;

// Without the shipped table every robot pays the table's largest sum, the hardest case for the
// score's arithmetic.
void payEveryChainTheMost(GamePlayController& controller) {
    if (!controller.scoreMap.empty()) {
        return;
    }
    for (int size = 1; size <= 36; ++size) {
        controller.scoreMap[size] = kLargestPayment;
    }
}

bool playsSoundly(GamePlayController& controller) {
    MovePlanner planner(MovePlanner::Strategy::Random, RandomStream(1));
    for (int move = 0; move < kMovesPlayed && !controller.isGameOver(); ++move) {
        const GameMove next = planner.nextMove(controller);
        if (next.kind == GameMove::Kind::None) {
            break;
        }
        controller.playMove(next);
        if (!sound(controller)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::SettingsStore::openSharedAt("");
        Utils::seedRandom(1);
        RandomStream::seedNewGames(1);
        return true;
    }();
    (void)ready;

    const auto records = splitRecords(std::string(reinterpret_cast<const char*>(data), size));
    PersistentStoreHelper::storeString("key_saved_board_data", records[0]);
    for (int slot = 0; slot < 3; ++slot) {
        const std::string key = "key_placing_shape_at_" + std::to_string(slot);
        PersistentStoreHelper::storeString(key.c_str(), records[slot + 1]);
    }

    GamePlayController* controller = GamePlayController::create();
    if (controller == nullptr || !sound(*controller)) {
        std::abort();
    }
    payEveryChainTheMost(*controller);
    if (!playsSoundly(*controller)) {
        std::abort();
    }
    engine::AutoreleasePool::shared().drain();
    return 0;
}
