/*
 * Plays games one by one and turns each into a record. A planner picks a move from the
 * controller's state and the controller carries it out, until the game is over, no move is left or
 * the move limit is reached. Seeding and clearing saved progress must come before the controller
 * is created.
 */
#include "BalanceRun.h"

#include "app/AppController.h"
#include "app/Utils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/GamePlayController.h"
#include "game/RandomStream.h"

std::vector<GameRecord> BalanceRun::play(int games, const Progress& progress) const {
    std::vector<GameRecord> records;
    records.reserve(static_cast<std::size_t>(games > 0 ? games : 0));
    for (int game = 0; game < games; ++game) {
        records.push_back(playOne(game));
        if (progress) {
            progress(game, records.back());
        }
    }
    return records;
}

GameRecord BalanceRun::playOne(int game) const {
    Utils::seedRandom(seed_ + static_cast<std::uint32_t>(game));
    RandomStream::seedNewGames(seed_ + static_cast<std::uint32_t>(game));
    GamePlayController::swipeGameProgress();
    engine::RefPtr<GamePlayController> controller(GamePlayController::create());
    // The planner's stream gets its seed after Utils::seedRandom() has run for this game, so its
    // choices repeat too.
    MovePlanner planner(strategy_, RandomStream(Utils::drawSeed()));
    GameRecord record;
    for (int count = 0; count < kMoveLimit; ++count) {
        const GameMove move = planner.nextMove(controller->state());
        if (move.kind == GameMove::Kind::None) {
            break;
        }
        const MoveOutcome outcome = controller->playMove(move);
        // The range check keeps the type within the entries that the report reads, 1 to 4.
        if (outcome.kind == MoveOutcome::Kind::RobotBuilt && outcome.robotType >= 1 &&
            outcome.robotType <= 4) {
            ++record.robotsByType[static_cast<std::size_t>(outcome.robotType)];
        }
        // A rotation adds no stock entry, but it still counts towards the move limit.
        if (outcome.kind != MoveOutcome::Kind::Rotated) {
            record.torchStock.push_back(controller->getTouchBlockCounter());
        }
        if (outcome.gameOver) {
            break;
        }
    }
    AppController::getInstance()->finishGame(controller->getScore(), controller->getStepCounter());
    record.score = controller->getScore();
    record.days = controller->getStepCounter();
    controller.reset();
    engine::AutoreleasePool::shared().drain();
    return record;
}
