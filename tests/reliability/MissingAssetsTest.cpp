// With an empty asset root nothing can be drawn, heard or read from the tables, yet the game
// starts, plays whole games on its own and keeps its record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "FailureReports.h"
#include "ProgramRun.h"
#include "StoredStateCheck.h"

namespace {

namespace fs = std::filesystem;

TEST(MissingAssetsTest, AnEmptyAssetRootStillPlaysAndSaves) {
    // Of this process alone: builds of other checkouts may run the same test at the same time.
    const fs::path root =
        fs::temp_directory_path() / ("quorvel-missing-assets-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "assets");
    const auto run =
        ProgramRun::of({"--headless", "--autoplay", "--games", "1", "--seed", "5", "--assets",
                        (root / "assets").string(), "--data-dir", (root / "data").string()},
                       (root / "output.txt").string());
    EXPECT_TRUE(run.exit.exited && run.exit.code == 0) << run.output;
    EXPECT_TRUE(failureReportsIn(run.output).empty()) << run.output;

    const StoredState state =
        StoredState::read((root / "data").string(), (root / "check").string());
    EXPECT_TRUE(StoredStateCheck::problems(state, {}, nullptr).empty());
    ASSERT_TRUE(state.ranking.has_value());
    EXPECT_NE(state.ranking->find("\"score\""), std::string::npos) << *state.ranking;
    fs::remove_all(root);
}

}  // namespace
