/*
 * Runs the balance tool as a separate process and judges it by its exit status and the files it
 * writes. Each run gets its own temporary output folder, so two runs with one seed can be
 * compared. Without a built tool the tests are skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "unit/engine/platform/TempDirectory.h"

namespace {

std::string balancePath() {
    const char* binaryDir = std::getenv("QUORVEL_BINARY_DIR");
    return binaryDir ? std::string(binaryDir) + "/tools/balance/quorvel-balance" : "";
}

int runBalance(const std::string& arguments) {
    // The shell splits this string, so the arguments and the paths in them must hold no spaces or
    // shell signs. The result is the raw status from system, of which only zero or not zero is
    // used.
    const std::string command = balancePath() + " --quiet " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// A file that cannot be opened reads as an empty string, which the size and text checks then
// reject.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class BalanceTool : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without this check RefusesBadFlags would pass with no tool at all, since the shell also
        // gives a non-zero status for a command it cannot find.
        if (balancePath().empty() || !std::filesystem::exists(balancePath())) {
            GTEST_SKIP() << "quorvel-balance is not built";
        }
    }
};

TEST_F(BalanceTool, WritesChartsAndSummaryThatASeedRepeatsWithoutTouchingThePlayersStore) {
    TempDirectory first;
    TempDirectory second;
    TempDirectory home;
    const std::string player = home.path() + "/player";
    const std::string environment = "QUORVEL_DATA_DIR=" + player + " XDG_DATA_HOME=" + player + " ";
    ASSERT_EQ(runBalance("--games 12 --seed 7 --player random --out " + first.path()), 0);
    // This run builds its own command because the variables must stand before the tool's path. The
    // player folder does not exist yet, so a store opened there would show up as a new folder.
    ASSERT_EQ(std::system((environment + balancePath() +
                           " --quiet --games 12 --seed 7 --player random --out " + second.path() +
                           " >/dev/null 2>&1")
                              .c_str()),
              0);
    EXPECT_FALSE(std::filesystem::exists(player));

    for (const char* chart : {"score.png", "days.png", "robots.png", "torch.png"}) {
        const std::string picture = readFile(first.file(chart));
        ASSERT_GT(picture.size(), 8u) << chart;
        // A PNG file starts with a byte that is not text, followed by these three letters.
        EXPECT_EQ(picture.substr(1, 3), "PNG") << chart;
    }
    const std::string summary = readFile(first.file("README.md"));
    // The runs differ in output folder and time, so the summary can hold neither.
    EXPECT_EQ(summary, readFile(second.file("README.md")));
    EXPECT_NE(summary.find("12 games played by the random player"), std::string::npos) << summary;
    EXPECT_NE(summary.find("| score |"), std::string::npos);
    EXPECT_NE(summary.find("The stock hit 0 in "), std::string::npos);

    // The greedy player is the default.
    TempDirectory greedyRun;
    ASSERT_EQ(runBalance("--games 2 --seed 7 --out " + greedyRun.path()), 0);
    EXPECT_NE(readFile(greedyRun.file("README.md")).find("2 games played by the greedy player"),
              std::string::npos);
}

TEST_F(BalanceTool, RefusesBadFlags) {
    for (const char* bad : {"--games 0", "--games x", "--seed -1", "--player smart", "--bogus"}) {
        EXPECT_NE(runBalance(bad), 0) << bad;
    }
}

}  // namespace
