// The kill test is only as good as its checks: each row stores a state a crash could leave and
// expects the check to name the fault (or to find none).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MoveLogReader.h"
#include "StoredStateCheck.h"
#include "engine/platform/SettingsStore.h"
#include "game/SavedGame.h"
#include "game/ShapeModel.h"

namespace {

namespace fs = std::filesystem;

// A board of 36 cells (one colour-2 super block at row 1, column 4) and three distinct shapes;
// `score` tells the moves apart.
StoredGame gameWithScore(int score) {
    // The second value is the score divided by three in whole numbers, so 30, 33 and 36 give 10,
    // 11 and 12: games three points apart read as consecutive moves.
    SavedGame::Board board{
        score, score / 3, 2, std::vector<int>(36, 0), std::vector<bool>(36, false), {"1_4"}};
    // Cells are stored row by row, six to a row, so row 1, column 4 is index 10. Colour, flag and
    // the key "1_4" have to name the same cell.
    board.colors[1 * 6 + 4] = 2;
    board.superFlags[1 * 6 + 4] = true;
    StoredGame game{SavedGame::writeBoard(board, 6), {}};
    // Slot 0 gets a single of colour 1, slot 1 a 1 x 2 bar of colour 2, slot 2 a 1 x 3 bar of
    // colour 3, so no two slots hold the same text.
    for (int slot = 0; slot < 3; ++slot) {
        const ShapeModel shape{1, slot + 1, std::vector<BlockModel>(slot + 1, {slot + 1})};
        game.slots[slot] = shape.csvString();
    }
    return game;
}

void storeGame(engine::SettingsStore& store, const StoredGame& game) {
    store.setString("key_saved_board_data", game.board);
    for (int slot = 0; slot < 3; ++slot) {
        store.setString("key_placing_shape_at_" + std::to_string(slot), game.slots[slot]);
    }
}

const std::string kRanking =
    R"([{"score":900,"time":40,"rank":"D"},{"score":300,"time":12,"rank":"D"}])";

// Gives each test a data directory for the store and a scratch directory for the reader, both
// under root_ so that one removal takes them together.
class StoredStateCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Of this process alone: builds of other checkouts may run the same test at the same time.
        root_ = fs::temp_directory_path() /
                ("quorvel-stored-check-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(getpid()));
        // An earlier process with the same id may have ended before its TearDown; its files must
        // not be read as this test's state.
        fs::remove_all(root_);
        fs::create_directories(data());
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string data() const { return (root_ / "data").string(); }

    // The store lives just for this call, so it is destroyed before read() looks at the files.
    void write(const std::function<void(engine::SettingsStore&)>& writes) {
        engine::SettingsStore store(data());
        writes(store);
    }
    StoredState read() const { return StoredState::read(data(), (root_ / "scratch").string()); }

    fs::path root_;
};

struct Case {
    const char* name;
    std::function<void(engine::SettingsStore&)> writes;  // empty: no database at all
    std::vector<StoredGame> logged;
    std::string expectedProblem;  // a part of the one problem expected; empty for none
};

TEST_F(StoredStateCheckTest, NamesEveryFaultOfOneStoredState) {
    // The log that most rows compare with. Its last move scores 36, so 39 is the one step allowed
    // beyond it and 42 is one too many.
    const std::vector<StoredGame> threeMoves = {gameWithScore(30), gameWithScore(33),
                                                gameWithScore(36)};
    // Cutting the first "0_0," takes out one plain cell and leaves 35. Were the text not found,
    // replace would throw instead of quietly testing a whole board.
    StoredGame shortBoard = gameWithScore(9);
    shortBoard.board.replace(shortBoard.board.find("0_0,"), 4, "");
    StoredGame badSlot = gameWithScore(9);
    // The header announces one row of two blocks, but a single block follows. This game and the
    // short board are also logged in their rows, so the comparison with the log adds no second
    // problem.
    badSlot.slots[1] = "1,2\n1_0_0\n";
    // The inner lambda copies the text, because the string passed in may be a temporary that is
    // gone when the row runs.
    const auto ranking = [](const std::string& text) {
        return [text](engine::SettingsStore& s) { s.setString("key_ranked_scores", text); };
    };
    const std::vector<Case> cases = {
        {"nothing stored yet", nullptr, {}, ""},
        {"between games", ranking(kRanking), threeMoves, ""},
        {"the last logged move", [&](auto& s) { storeGame(s, threeMoves[2]); }, threeMoves, ""},
        {"the move before it: the log is written after the commit",
         [&](auto& s) { storeGame(s, threeMoves[1]); }, threeMoves,
         "neither the last logged move nor the one after it"},
        {"the next move, stored and not yet logged",
         [&](auto& s) { storeGame(s, gameWithScore(39)); }, threeMoves, ""},
        {"two moves past the log", [&](auto& s) { storeGame(s, gameWithScore(42)); }, threeMoves,
         "neither the last logged move nor the one after it"},
        {"an older move", [&](auto& s) { storeGame(s, threeMoves[0]); }, threeMoves,
         "neither the last logged move nor the one after it"},
        {"a move never logged",
         [&](auto& s) { storeGame(s, threeMoves[2]); },
         {},
         "neither the last logged move nor the one after it"},
        {"a board without its tray",
         [&](auto& s) { s.setString("key_saved_board_data", threeMoves[2].board); }, threeMoves,
         "1 of its four values"},
        {"a board of 35 cells",
         [&](auto& s) { storeGame(s, shortBoard); },
         {shortBoard},
         "36 cells"},
        {"a slot that is no shape",
         [&](auto& s) { storeGame(s, badSlot); },
         {badSlot},
         "slot 1 does not read"},
        {"a ranking that is no JSON", ranking("[{\"score\":900,"), {}, "does not read"},
        {"a ranking out of order",
         ranking(R"([{"score":1,"time":1,"rank":"D"},{"score":5,"time":1,"rank":"D"}])"),
         {},
         "not what the writer makes (out of order"},
        {"a ranking with a bad letter",
         ranking(R"([{"score":1,"time":1,"rank":"E"}])"),
         {},
         "bad rank letter"},
        {"a ranking not as written",
         ranking(R"([ {"score":1,"time":1,"rank":"D"} ])"),
         {},
         "not what the writer makes"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Without a new directory the keys of the row before would remain: the ranking rows, for
        // example, would still find a board.
        fs::remove_all(data());
        fs::create_directories(data());
        if (row.writes) {
            write(row.writes);
        }
        const auto problems = StoredStateCheck::problems(read(), row.logged, nullptr);
        if (row.expectedProblem.empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            // Exactly one problem, so a fault that also sets off an unrelated message fails here,
            // and problems[0] is sure to exist.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(row.expectedProblem), std::string::npos) << problems[0];
        }
    }
}

TEST_F(StoredStateCheckTest, NamesWhatThePlayerRecordLostSinceTheLastCheck) {
    write([](auto& s) {
        s.setBool("key_first_launch", false);
        s.setBool("key_color_2_part_0_unlocked", true);
        s.setBool("key_robotType_1_id_4_unlocked", true);
        s.setString("key_ranked_scores", kRanking);
    });
    const StoredState before = read();
    EXPECT_TRUE(StoredStateCheck::problems(before, {}, &before).empty());

    // Three losses at once: the flag is back to true, an unlock is gone and the 900 entry is
    // missing. The colour unlock stays and the shorter ranking is still well formed, so neither
    // may add a problem.
    write([](auto& s) {
        s.setBool("key_first_launch", true);
        s.remove("key_robotType_1_id_4_unlocked");
        s.setString("key_ranked_scores", R"([{"score":300,"time":12,"rank":"D"}])");
    });
    const auto problems = StoredStateCheck::problems(read(), {}, &before);
    const std::vector<std::string> expected = {"key_first_launch", "key_robotType_1_id_4_unlocked",
                                               "ranking lost entries"};
    ASSERT_EQ(problems.size(), expected.size());
    for (const std::string& part : expected) {
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(part) != std::string::npos;
        })) << part;
    }
}

TEST_F(StoredStateCheckTest, ADamagedDatabaseFailsTheIntegrityCheck) {
    write([](auto& s) {
        for (int i = 0; i < 300; ++i) {
            s.setString("filler_" + std::to_string(i), std::string(200, 'x'));
        }
    });
    const fs::path file = fs::path(data()) / "settings.db";
    ASSERT_GT(fs::file_size(file), 3u * 4096u);
    {
        // Opening for both reading and writing keeps the content; out alone would truncate the
        // file.
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        // The 600 bytes cover offsets 8200 to 8799, inside the 12,288 bytes that the size check
        // above demands, so the file is damaged without growing.
        bytes.seekp(2 * 4096 + 8);
        const std::string garbage(600, '\x5a');
        bytes.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    const auto problems = StoredStateCheck::problems(read(), {}, nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("integrity check"), std::string::npos) << problems[0];
}

TEST(MoveLogTest, ReadsTheFourEscapedValuesOfALine) {
    struct Row {
        const char* line;
        std::optional<StoredGame> expected;
    };
    // In these literals \\n is a backslash and an n, as the log holds it, while \t is the real tab
    // between values. The second row therefore decodes to a backslash and an n, not to a line
    // break. The refused rows have three values, five values, an unknown escape and a lone
    // backslash at the end.
    const std::vector<Row> rows = {
        {"1,2,3\\n0_0\\n\t1,1\\n1_0_0\\n\tb\tc",
         StoredGame{"1,2,3\n0_0\n", {"1,1\n1_0_0\n", "b", "c"}}},
        {"a\\\\n\t\t\t", StoredGame{"a\\n", {"", "", ""}}},
        {"a\tb\tc", std::nullopt},
        {"a\tb\tc\td\te", std::nullopt},
        {"a\\t\tb\tc\td", std::nullopt},
        {"a\tb\tc\td\\", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(MoveLogReader::parseLine(row.line), row.expected);
    }
}

TEST(MoveLogTest, ALineCutShortByTheKillIsNoMove) {
    const fs::path file = fs::temp_directory_path() /
                          ("quorvel-move-log-test-" + std::to_string(::getpid()) + ".log");
    {
        // The stream closes at the end of this block, so the whole text is in the file before it
        // is read. The last line lacks both its fourth value and its line break.
        std::ofstream log(file, std::ios::binary);
        log << "a\tb\tc\td\n"
            << "e\tf\tg\th\n"
            << "i\tj\tk";
    }
    const auto moves = MoveLogReader::read(file.string());
    // Removed before the assertions, since a failing ASSERT leaves the test at once and the file
    // would stay behind.
    fs::remove(file);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].board, "e");
}

}  // namespace
