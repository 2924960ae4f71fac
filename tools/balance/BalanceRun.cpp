#include "BalanceRun.h"

#include "app/Utils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/GamePlayController.h"
#include "game/RulesMoves.h"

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
    GamePlayController::swipeGameProgress();
    engine::RefPtr<GamePlayController> controller(GamePlayController::create());
    GameRecord record;
    for (int count = 0; count < kMoveLimit; ++count) {
        const PlannedMove move = planner_.nextMove(*controller);
        if (move.kind == PlannedMove::Kind::None) {
            break;
        }
        const RulesMoves::Outcome outcome = RulesMoves::play(*controller, move);
        if (move.kind == PlannedMove::Kind::Robot && outcome.robotType >= 1 &&
            outcome.robotType <= 4) {
            ++record.robotsByType[static_cast<std::size_t>(outcome.robotType)];
        }
        if (move.kind != PlannedMove::Kind::Rotate) {
            record.torchStock.push_back(controller->getTouchBlockCounter());
        }
        if (RulesMoves::isGameOver(*controller)) {
            break;
        }
    }
    RulesMoves::finishGame(*controller);
    record.score = controller->getScore();
    record.days = controller->getStepCounter();
    controller.reset();
    engine::AutoreleasePool::shared().drain();
    return record;
}
