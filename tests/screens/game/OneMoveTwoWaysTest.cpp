// The game screen plays every move through the same function as the tools: a seeded sequence of
// moves made with real touches leaves the same stored values as the move function alone, and
// the time a player takes between moves changes nothing the rules deal.

#include <map>
#include <set>

#include "engine/ui/Button.h"
#include "game/GameMove.h"
#include "game/GameStore.h"
#include "game/StoredKeys.h"
#include "scenes/ConfirmBuildRobotPopup.h"
#include "screens/game/GameScreenFixture.h"

namespace {

// A store in memory for the move function's side, seeded with the same saved game.
class MemoryGameStore : public GameStore {
  public:
    std::string getString(const std::string& key) override {
        auto found = strings.find(key);
        return found == strings.end() ? "" : found->second;
    }
    int getInt(const std::string&, int defaultValue) override { return defaultValue; }
    void apply(const Change& change) override {
        for (const auto& [key, text] : change.strings) {
            strings[key] = text;
        }
        flags.insert(change.flagsSet.begin(), change.flagsSet.end());
        for (const std::string& key : change.removed) {
            strings.erase(key);
        }
    }

    std::map<std::string, std::string> strings;
    std::set<std::string> flags;
};

// What the rules leave in the store: the four saved-game values and the robots unlocked.
struct Stored {
    std::vector<std::string> values;
    std::set<std::string> unlocked;

    bool operator==(const Stored&) const = default;
};

std::vector<const char*> savedKeys() {
    std::vector<const char*> keys{StoredKeys::kSavedBoard};
    keys.insert(keys.end(), StoredKeys::kTraySlots.begin(), StoredKeys::kTraySlots.end());
    return keys;
}

std::ostream& operator<<(std::ostream& out, const Stored& stored) {
    for (const std::string& value : stored.values) {
        out << "[" << value << "] ";
    }
    for (const std::string& key : stored.unlocked) {
        out << key << " ";
    }
    return out;
}

struct Sequence {
    const char* name;
    std::uint32_t seed;
    int score, days, torches;
    std::vector<std::string> board;
    std::vector<std::string> tray;  // three shapes as "rows columns colours"
    std::vector<GameMove> moves;
};

const std::vector<Sequence>& sequences() {
    using M = GameMove;
    static const std::vector<Sequence> table = {
        {"a cycle, a chain completed and merged, drops into refilled slots",
         11,
         0,
         0,
         2,
         {"11...."},
         {"1 1 1", "1 2 23", "1 3 414"},
         {M::rotate(1), M::drop(0, Point(0, 2)), M::tap(Point(0, 1)), M::drop(1, Point(3, 3)),
          M::drop(2, Point(5, 0)), M::rotate(0), M::drop(0, Point(2, 0))}},
        {"a robot built on the hundredth day, then drops",
         12,
         50,
         99,
         1,
         {"AB....", ".C....", ".D...4"},
         {"1 1 3", "1 2 23", "1 1 2"},
         {M::tap(Point(0, 0)), M::acceptRobot(Point(0, 0)), M::drop(0, Point(4, 0)),
          M::drop(1, Point(5, 2)), M::drop(2, Point(3, 3))}},
        {"a long chain pays a torch block, an offer declined changes nothing",
         13,
         10,
         5,
         0,
         {"......", "222222", "22222.", "......", "A....."},
         {"1 1 2", "1 2 13", "1 1 3"},
         {M::drop(0, Point(2, 5)), M::tap(Point(1, 0)), M::tap(Point(4, 0)), M::denyRobot(),
          M::drop(2, Point(5, 5)), M::drop(1, Point(3, 0))}},
    };
    return table;
}

}  // namespace

class OneMoveTwoWaysTest : public GameScreenTest {
  protected:
    // A fresh store (the next folder under the test's own) with the sequence's saved game.
    void seedSequence(const Sequence& sequence) {
        if (screen) {
            screen->removeFromParent();
            screen.reset();
            engine::AutoreleasePool::shared().drain();
        }
        engine::SettingsStore::openSharedAt(dataDir.path() + "/" + std::to_string(stores_++));
        PersistentStoreHelper::storeBool("key_first_launch", false);
        PersistentStoreHelper::storeBool("user_did_finish_tutorial", true);
        seedBoard(sequence.score, sequence.days, sequence.torches, sequence.board);
        std::vector<ShapeModel> tray;
        for (const std::string& text : sequence.tray) {
            tray.push_back(shape(text[0] - '0', text[2] - '0', text.substr(4)));
        }
        seedTray(tray[0], tray[1], tray[2]);
    }

    Stored playByFunction(const Sequence& sequence) {
        seedSequence(sequence);
        auto store = std::make_shared<MemoryGameStore>();
        for (const char* key : savedKeys()) {
            store->strings[key] = stored(key);
        }
        RandomStream::seedNewGames(sequence.seed);
        engine::RefPtr<GamePlayController> controller(GamePlayController::create(store));
        for (const GameMove& move : sequence.moves) {
            EXPECT_NE(controller->playMove(move).kind, MoveOutcome::Kind::Rejected)
                << "move " << static_cast<int>(move.kind);
        }
        Stored result;
        for (const char* key : savedKeys()) {
            result.values.push_back(store->getString(key));
        }
        result.unlocked = store->flags;
        return result;
    }

    // Each move made as a finger would, then `wait` seconds and until the screen takes touches.
    Stored playOnScreen(const Sequence& sequence, double wait,
                        std::vector<Stored>* afterEachMove = nullptr) {
        seedSequence(sequence);
        RandomStream::seedNewGames(sequence.seed);
        start();
        for (const GameMove& move : sequence.moves) {
            touch(move);
            harness.advance(wait);
            for (int step = 0; step < 40 && screen->isProcessing(); ++step) {
                harness.advance(0.25);
            }
            if (afterEachMove) {
                afterEachMove->push_back(storedNow());
            }
        }
        return storedNow();
    }

    void touch(const GameMove& move) {
        switch (move.kind) {
            case GameMove::Kind::Drop:
                dropSlotAt(move.slot, move.cell);
                break;
            case GameMove::Kind::Rotate: {
                Shape* shape = screen->trayShape(move.slot);
                ASSERT_NE(shape, nullptr);
                harness.tap(shape->parent()->convertToWorldSpace(shape->position()));
                break;
            }
            case GameMove::Kind::Tap:
                tapCell(move.cell);
                break;
            case GameMove::Kind::AcceptRobot:
            case GameMove::Kind::DenyRobot: {
                auto popups = onScreen<ConfirmBuildRobotPopup>();
                ASSERT_FALSE(popups.empty());
                engine::Button* button = move.kind == GameMove::Kind::AcceptRobot
                                             ? popups.front()->yesButton()
                                             : popups.front()->noButton();
                const engine::Rect box = button->worldBoundingBox();
                harness.tap(Point(box.midX(), box.midY()));
                break;
            }
            case GameMove::Kind::None:
                break;
        }
    }

    Stored storedNow() const {
        Stored result;
        for (const char* key : savedKeys()) {
            result.values.push_back(stored(key));
        }
        for (int type = 1; type <= 4; ++type) {
            for (int variant = 1; variant <= GameState::robotVariantCount(type); ++variant) {
                const std::string key = StoredKeys::robotUnlocked(type, variant);
                if (PersistentStoreHelper::getBool(key.c_str(), false)) {
                    result.unlocked.insert(key);
                }
            }
        }
        return result;
    }

    int stores_ = 0;
};

TEST_F(OneMoveTwoWaysTest, TouchesAndTheMoveFunctionStoreTheSameBytes) {
    for (const Sequence& sequence : sequences()) {
        SCOPED_TRACE(sequence.name);
        const Stored byFunction = playByFunction(sequence);
        const Stored onScreen = playOnScreen(sequence, 0.1);
        EXPECT_EQ(onScreen, byFunction);
    }
}

// Sparks, the robot dance (every 10 s) and the bot draw from their own source; waiting through
// dances between moves must deal the same shapes and the same robot.
TEST_F(OneMoveTwoWaysTest, WaitingBetweenMovesDealsTheSameShapesAndRobots) {
    const Sequence& sequence = sequences()[1];
    std::vector<Stored> quick;
    std::vector<Stored> slow;
    playOnScreen(sequence, 0.1, &quick);
    playOnScreen(sequence, 10.5, &slow);
    ASSERT_EQ(quick.size(), sequence.moves.size());
    EXPECT_EQ(slow, quick);
    EXPECT_FALSE(quick.back().unlocked.empty()) << "the sequence builds a robot";
}

// The drop that leaves nothing to do stores the end with itself: killed while its animation
// runs, the game is ranked and no saved game is left to restore onto a board without moves.
TEST_F(OneMoveTwoWaysTest, TheMoveThatEndsTheGameStoresTheEndWithIt) {
    seedOneMoveFromTheEnd();
    start();
    dropSlotAt(1, Point(5, 5));
    ASSERT_TRUE(screen->isProcessing()) << "the move's animation still runs";
    EXPECT_FALSE(screen->isGameOver());
    EXPECT_EQ(stored(StoredKeys::kSavedBoard), "");
    EXPECT_EQ(stored(StoredKeys::kTraySlots[2]), "");
    ASSERT_FALSE(AppController::getInstance()->getRankedScores().empty());
    EXPECT_EQ(AppController::getInstance()->getRankedScores().front().score, 63);

    harness.advance(2.0);
    EXPECT_TRUE(screen->isGameOver());
    EXPECT_EQ(AppController::getInstance()->getRankedScores().size(), 1u) << "ranked once";
    EXPECT_EQ(AppController::getInstance()->getGameOverCounter(), 1);
}
