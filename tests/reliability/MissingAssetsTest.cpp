// The asset root and the score table are what the rules cannot play without: an empty root is
// refused at start, before anything is stored. Pictures, fonts and sounds are not: with the tables
// alone the game starts, plays whole games on its own and keeps its record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FailureReports.h"
#include "ProgramRun.h"
#include "StoredStateCheck.h"

namespace {

namespace fs = std::filesystem;

class MissingAssetsTest : public ::testing::Test {
  protected:
    // Of this process alone: builds of other checkouts may run the same test at the same time.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("quorvel-missing-assets-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "assets");
    }
    void TearDown() override { fs::remove_all(root_); }

    ProgramRun playOneGame() const {
        return ProgramRun::of(
            {"--headless", "--autoplay", "--games", "1", "--seed", "5", "--assets",
             (root_ / "assets").string(), "--data-dir", (root_ / "data").string()},
            (root_ / "output.txt").string());
    }

    fs::path root_;
};

TEST_F(MissingAssetsTest, AnEmptyAssetRootIsRefusedBeforeAnythingIsStored) {
    const auto run = playOneGame();
    EXPECT_TRUE(run.exit.exited && run.exit.code == 6) << run.output;
    EXPECT_NE(run.output.find("score.csv is missing from the asset root " +
                              (root_ / "assets").string() + "; the game cannot start"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(root_ / "data")) << "the data folder is made only for a game";
}

TEST_F(MissingAssetsTest, TheTablesAloneStillPlayAndSave) {
    const fs::path built = std::getenv("QUORVEL_ASSETS");
    fs::copy(built / "data", root_ / "assets" / "data");
    const auto run = playOneGame();
    EXPECT_TRUE(run.exit.exited && run.exit.code == 0) << run.output;
    EXPECT_TRUE(failureReportsIn(run.output).empty()) << run.output;

    const StoredState state =
        StoredState::read((root_ / "data").string(), (root_ / "check").string());
    EXPECT_TRUE(StoredStateCheck::problems(state, {}, nullptr).empty());
    ASSERT_TRUE(state.ranking.has_value());
    EXPECT_NE(state.ranking->find("\"score\""), std::string::npos) << *state.ranking;
}

}  // namespace
