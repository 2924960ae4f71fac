/*
 * Checks how ProgramOptions turns argument lists into settings. Parsing gives either options or an
 * error text, so tests that expect success assert the options before reading them, and the
 * rejection test compares the exact message. Two later steps work on options already parsed: the
 * recording header, which is written and read back, and the environment, which fills in folders no
 * flag has named. The environment test changes variables of the whole process and unsets them at
 * its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/ProgramOptions.h"

namespace {

using Args = std::vector<std::string>;

TEST(ProgramOptionsTest, ReadsEveryFlagInBothForms) {
    // A value may follow as the next argument, as 42 does after --seed, or be joined by an equals
    // sign, as in --seconds=2.5. Mixing the two forms in one list also shows that taking a
    // separate value does not swallow the flag behind it.
    const auto parsed =
        ProgramOptions::parse({"--headless", "--data-dir", "/tmp/d", "--assets=/tmp/a", "--seed",
                               "42", "--frame-size=1080x1920", "--density", "3", "--ads", "nofill",
                               "--seconds=2.5", "--screenshot", "out.png"});
    // Stops the test here with the parser's message, since the next line dereferences the options.
    ASSERT_TRUE(parsed.options) << parsed.error;
    const auto& o = *parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDirectory, "/tmp/d");
    EXPECT_EQ(o.assetDirectory, "/tmp/a");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.frameSizeGiven);
    EXPECT_EQ(o.frameSize, engine::Size(1080, 1920));
    EXPECT_EQ(o.density, 3.0f);
    EXPECT_EQ(o.ads, DesktopAdService::Fill::NoFill);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.screenshot, "out.png");
}

TEST(ProgramOptionsTest, AutoplayModesAndTheFocusSetting) {
    struct Row {
        std::vector<std::string> arguments;
        bool autoplay;
        bool tour;
    };
    // A bare --autoplay means the same as play, and tour switches on autoplay as well as the tour
    // flag.
    const Row rows[] = {{{"--autoplay"}, true, false},
                        {{"--autoplay=play"}, true, false},
                        {{"--autoplay=tour"}, true, true},
                        {{}, false, false}};
    for (const auto& row : rows) {
        const auto parsed = ProgramOptions::parse(row.arguments);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(parsed.options->autoplay, row.autoplay);
        EXPECT_EQ(parsed.options->tour, row.tour);
    }
    // The setting has three states: on, off and not given. An empty optional equals neither true
    // nor false, so these comparisons also prove that a value was stored.
    EXPECT_EQ(
        ProgramOptions::parse({"--background-on-focus-loss=on"}).options->backgroundOnFocusLoss,
        true);
    EXPECT_EQ(
        ProgramOptions::parse({"--background-on-focus-loss", "off"}).options->backgroundOnFocusLoss,
        false);
    EXPECT_FALSE(ProgramOptions::parse({}).options->backgroundOnFocusLoss.has_value());
}

TEST(ProgramOptionsTest, DefaultsWithoutArguments) {
    const auto parsed = ProgramOptions::parse({});
    ASSERT_TRUE(parsed.options);
    EXPECT_FALSE(parsed.options->headless);
    EXPECT_EQ(parsed.options->frameSize, engine::Size(750, 1334));
    EXPECT_EQ(parsed.options->density, 1.0f);
    EXPECT_EQ(parsed.options->ads, DesktopAdService::Fill::Fill);
    EXPECT_FALSE(parsed.options->seconds);
    EXPECT_FALSE(parsed.options->seed);
}

TEST(ProgramOptionsTest, RejectsWhatCannotBeUsed) {
    struct Row {
        Args arguments;
        const char* error;
    };
    // Numbers must be used up to their last character (12ab fails), be finite and lie in range.
    // 0x100 is read as a width of 0 and a height of 100, not as hexadecimal. A flag at the end of
    // the list lacks its value, while --data-dir= has an empty one and is reported as bad. A flag
    // that takes no value is unknown once one is joined to it.
    const Row rows[] = {
        {{"--fullscreen"}, "unknown option: --fullscreen"},
        {{"--seconds"}, "missing value for --seconds"},
        {{"--seconds", "-1"}, "bad value for --seconds: -1"},
        {{"--seconds", "nan"}, "bad value for --seconds: nan"},
        {{"--seed", "12ab"}, "bad value for --seed: 12ab"},
        {{"--seed", "-3"}, "bad value for --seed: -3"},
        {{"--frame-size", "1080"}, "bad value for --frame-size: 1080"},
        {{"--frame-size", "0x100"}, "bad value for --frame-size: 0x100"},
        {{"--frame-size", "10x-5"}, "bad value for --frame-size: 10x-5"},
        {{"--density", "0"}, "bad value for --density: 0"},
        {{"--density", "inf"}, "bad value for --density: inf"},
        {{"--ads", "sometimes"}, "bad value for --ads: sometimes"},
        {{"--data-dir="}, "bad value for --data-dir: "},
        {{"--headless=yes"}, "unknown option: --headless=yes"},
        {{"--autoplay=sometimes"}, "bad value for --autoplay: sometimes"},
        {{"--background-on-focus-loss", "yes"}, "bad value for --background-on-focus-loss: yes"},
    };
    for (const auto& row : rows) {
        const auto parsed = ProgramOptions::parse(row.arguments);
        EXPECT_FALSE(parsed.options) << row.error;
        EXPECT_EQ(parsed.error, row.error);
    }
}

// A recording's header is what its replay starts from: a value it would carry only rounded
// would start another run, so recording with it is refused.
TEST(ProgramOptionsTest, RecordingIsRefusedForValuesItsHeaderCannotCarryExactly) {
    struct Row {
        Args arguments;
        const char* problem;  // empty: recorded as given
    };
    // 4294967295 is the largest 32-bit unsigned seed. 2.625 is 21/8, which binary floating point
    // holds exactly. 2147483647 has already become 2147483648 in the message, because the nearest
    // float is 2 to the power 31, one more than a 32-bit int can hold.
    const Row rows[] = {
        {{"--seed", "4294967295", "--ads", "nofill"}, ""},
        {{"--density", "2.625", "--frame-size", "1125x2001"}, ""},
        {{"--density", "1e-7"}, "the density 1e-07 cannot be recorded exactly"},
        {{"--density", "1.2345678"}, "the density 1.2345678 cannot be recorded exactly"},
        {{"--frame-size", "2147483647x100"}, "the frame-size 2147483648x100 cannot be recorded"},
    };
    for (const auto& row : rows) {
        auto parsed = ProgramOptions::parse(row.arguments);
        // Even the rows refused for recording parse without error; only the header check turns
        // them down.
        ASSERT_TRUE(parsed.options) << parsed.error;
        const std::string problem = parsed.options->recordingHeaderProblem();
        if (*row.problem == '\0') {
            EXPECT_EQ(problem, "") << row.arguments.front();
            const auto replayed =
                ProgramOptions::fromRecordingHeader(parsed.options->recordingHeader());
            ASSERT_TRUE(replayed.options) << replayed.error;
            EXPECT_EQ(replayed.options->density, parsed.options->density);
            EXPECT_EQ(replayed.options->frameSize, parsed.options->frameSize);
            EXPECT_EQ(replayed.options->ads, parsed.options->ads);
        } else {
            // A result of 0 from rfind with start 0 means the text begins with the expected
            // problem, so the message may go on after it.
            EXPECT_EQ(problem.rfind(row.problem, 0), 0u) << problem;
        }
    }
}

TEST(ProgramOptionsTest, EnvironmentFillsOnlyWhatTheFlagsLeftOpen) {
    setenv("QUORVEL_DATA_DIR", "/env/data", 1);
    setenv("QUORVEL_ASSETS", "/env/assets", 1);
    // Taken by value, because the parse result is a temporary that is gone after this statement.
    auto fromEnvironment = *ProgramOptions::parse({}).options;
    fromEnvironment.applyEnvironment();
    EXPECT_EQ(fromEnvironment.dataDirectory, "/env/data");
    EXPECT_EQ(fromEnvironment.assetDirectory, "/env/assets");

    // Each folder is decided separately: the flag keeps its data folder while the asset folder
    // still comes from the environment.
    auto fromFlags = *ProgramOptions::parse({"--data-dir", "/flag/data"}).options;
    fromFlags.applyEnvironment();
    EXPECT_EQ(fromFlags.dataDirectory, "/flag/data");
    EXPECT_EQ(fromFlags.assetDirectory, "/env/assets");
    unsetenv("QUORVEL_DATA_DIR");
    unsetenv("QUORVEL_ASSETS");
}

}  // namespace
