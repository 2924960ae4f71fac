/*
 * Runs the rules demo as a separate program and judges it by its printed text and exit status. The
 * tests are skipped where the program has not been built. One test compares repeated runs with the
 * same seed, the other checks the data directory and the refusal of bad flags.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "unit/engine/platform/TempDirectory.h"

namespace {

std::string demoPath() {
    const char* binaryDir = std::getenv("QUORVEL_BINARY_DIR");
    // Without the variable the path is empty, which SetUp takes as a reason to skip.
    return binaryDir ? std::string(binaryDir) + "/tools/rules-demo/quorvel-rules-demo" : "";
}

// Runs the demo and answers what it printed, or nothing when it failed.
std::optional<std::string> runDemo(const std::string& arguments) {
    std::string command = demoPath() + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return std::nullopt;
    }
    std::string output;
    std::array<char, 4096> buffer;
    // Reads until the stream ends, so the demo can write all its output before pclose waits for
    // it.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        output.append(buffer.data(), n);
    }
    // A status other than 0 gives nothing, even if some text was printed.
    return pclose(pipe) == 0 ? std::optional<std::string>(output) : std::nullopt;
}

class RulesDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        if (demoPath().empty() || !std::filesystem::exists(demoPath())) {
            GTEST_SKIP() << "quorvel-rules-demo is not built";
        }
    }
};

TEST_F(RulesDemo, ASeedRepeatsTheSameGamesAndTheGamesEnd) {
    for (const char* player : {"random", "greedy"}) {
        std::string arguments = std::string("--seed 11 --player ") + player;
        std::optional<std::string> first = runDemo(arguments);
        ASSERT_TRUE(first.has_value()) << player;
        // Compares the entire output, so one different move or score is enough to fail.
        EXPECT_EQ(runDemo(arguments), first) << player;
        EXPECT_NE(first->find("game over: score "), std::string::npos) << player;
        EXPECT_NE(first->find("day    1  drop"), std::string::npos) << player;

        std::optional<std::string> many = runDemo(arguments + " --games 5");
        ASSERT_TRUE(many.has_value()) << player;
        // rfind from position 0 accepts the summary only at the very start of the output.
        EXPECT_EQ(many->rfind("5 games\nscore   min ", 0), 0u) << *many;
        EXPECT_EQ(runDemo(arguments + " --games 5"), many) << player;
    }
}

TEST_F(RulesDemo, KeepsItsStoreWhereItIsToldAndRefusesBadFlags) {
    TempDirectory dir;
    // The directory is new, so a settings.db found in it afterwards comes from this run.
    ASSERT_TRUE(runDemo("--seed 3 --data-dir " + dir.path()).has_value());
    EXPECT_TRUE(std::filesystem::exists(dir.file("settings.db")));
    // Each of these must end the demo with a failure status; falling back to a default would make
    // the run succeed.
    for (const char* bad : {"--games 0", "--seed -1", "--seed x", "--player smart", "--bogus"}) {
        EXPECT_FALSE(runDemo(bad).has_value()) << bad;
    }
}

}  // namespace
