#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/Files.h"
#include "engine/render/AtlasFile.h"
#include "engine/render/Image.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::string output;
};

// Runs the program with `arguments` (and the test environment), answering its exit status and
// everything it printed.
ProgramRun runProgram(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + " " + QUORVEL_PROGRAM + " " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) {
        run.output += buffer;
    }
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A picture of the splash sheet, cut out of its atlas texture.
std::optional<engine::Image> splashPicture(const std::string& frameName) {
    auto& files = engine::Files::shared();
    files.setSearchPaths({"data", "res", "fonts", "sounds"});
    const std::string atlasPath = files.fullPath("splash-0001.plist");
    const auto text = files.readAll("splash-0001.plist");
    if (atlasPath.empty() || !text) {
        return std::nullopt;
    }
    const auto atlas = engine::AtlasFile::parse(*text);
    if (!atlas) {
        return std::nullopt;
    }
    const auto texture =
        engine::Image::load((fs::path(atlasPath).parent_path() / atlas->textureFileName).string());
    if (!texture) {
        return std::nullopt;
    }
    for (const auto& frame : atlas->frames) {
        if (frame.name != frameName || frame.rotated) {
            continue;
        }
        const int w = static_cast<int>(frame.rect.size.width);
        const int h = static_cast<int>(frame.rect.size.height);
        engine::Image picture(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                picture.setPixel(x, y,
                                 texture->pixel(static_cast<int>(frame.rect.origin.x) + x,
                                                static_cast<int>(frame.rect.origin.y) + y));
            }
        }
        return picture;
    }
    return std::nullopt;
}

bool close(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

// Whether the shot shows `expected` at (x, y) or a pixel beside it: the renderer may place a
// picture half a pixel off, which moves the anti-aliased edges of its text and shapes.
bool shownNear(const engine::Image& shot, int x, int y, engine::Color expected) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = std::clamp(x + dx, 0, shot.width() - 1);
            const int py = std::clamp(y + dy, 0, shot.height() - 1);
            if (close(shot.pixel(px, py), expected)) {
                return true;
            }
        }
    }
    return false;
}

// The share of the picture's inked pixels (opaque and not near white, so a light screen behind
// cannot pass for the picture), sampled on a grid, that the screenshot shows at the same place
// when the picture is drawn centred on it.
double shareShown(const engine::Image& shot, const engine::Image& picture) {
    int compared = 0;
    int matching = 0;
    const int left = (shot.width() - picture.width()) / 2;
    const int top = (shot.height() - picture.height()) / 2;
    for (int y = 0; y < picture.height(); y += 7) {
        for (int x = 0; x < picture.width(); x += 7) {
            const auto expected = picture.pixel(x, y);
            const int sx = left + x;
            const int sy = top + y;
            const bool nearWhite = expected.r > 215 && expected.g > 215 && expected.b > 215;
            if (expected.a < 250 || nearWhite || sx < 0 || sy < 0 || sx >= shot.width() ||
                sy >= shot.height()) {
                continue;
            }
            ++compared;
            matching += shownNear(shot, sx, sy, expected) ? 1 : 0;
        }
    }
    return compared == 0 ? 0.0 : static_cast<double>(matching) / compared;
}

class QuorvelRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Of this process alone: builds of other checkouts may run the same test at the same time.
        directory_ = fs::temp_directory_path() /
                     ("quorvel-run-" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                      "-" + std::to_string(getpid()));
        fs::remove_all(directory_);
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }

    // A headless run of `seconds` that leaves its last frame in a screenshot.
    std::optional<engine::Image> shotAfter(double seconds) {
        const std::string shot = (directory_ / "shot.png").string();
        const ProgramRun run =
            runProgram("--headless --seconds " + std::to_string(seconds) + " --screenshot " + shot +
                       " --data-dir " + (directory_ / "data").string());
        EXPECT_EQ(run.status, 0) << run.output;
        return engine::Image::load(shot);
    }

    fs::path directory_;
};

TEST_F(QuorvelRunTest, SplashIsDrawnThenHandsOverToTheGame) {
    const auto first = splashPicture("splash_1.png");
    const auto second = splashPicture("splash_2.png");
    ASSERT_TRUE(first && second) << "the splash sheet is missing from the asset root";

    const auto early = shotAfter(0.5);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->width(), 750);
    EXPECT_EQ(early->height(), 1334);
    EXPECT_GT(shareShown(*early, *first), 0.9);

    const auto faded = shotAfter(2.0);
    ASSERT_TRUE(faded);
    EXPECT_GT(shareShown(*faded, *second), 0.9);

    const auto game = shotAfter(3.0);
    ASSERT_TRUE(game);
    EXPECT_LT(shareShown(*game, *second), 0.5);
    EXPECT_LT(shareShown(*game, *first), 0.5);
}

// SDL_ttf and fontconfig are opened when the first text is drawn; where they cannot be (here
// files of their names that are no libraries, found first), the game says so once each and goes
// on past the splash with its texts empty, as when no face can be opened.
TEST_F(QuorvelRunTest, WithoutTheTextLibrariesTheGameGoesOnWithoutText) {
    const auto second = splashPicture("splash_2.png");
    ASSERT_TRUE(second) << "the splash sheet is missing from the asset root";
    const fs::path broken = directory_ / "libraries";
    fs::create_directories(broken);
    for (const char* name : {"libSDL2_ttf-2.0.so.0", "libfontconfig.so.1"}) {
        std::ofstream(broken / name) << "not a library\n";
    }
    const std::string shot = (directory_ / "shot.png").string();
    const ProgramRun run = runProgram("--headless --seconds 3 --screenshot " + shot +
                                          " --data-dir " + (directory_ / "data").string(),
                                      "LD_LIBRARY_PATH=" + broken.string());
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* says : {"warning: no text: SDL_ttf cannot be started",
                             "warning: no fallback face: fontconfig cannot be opened"}) {
        const std::size_t first = run.output.find(says);
        EXPECT_NE(first, std::string::npos) << says << "\n" << run.output;
        EXPECT_EQ(run.output.find(says, first + 1), std::string::npos) << says;
    }
    const auto game = engine::Image::load(shot);
    ASSERT_TRUE(game);
    EXPECT_LT(shareShown(*game, *second), 0.5);
}

TEST_F(QuorvelRunTest, FrameSizeSetsTheScreenshot) {
    const std::string shot = (directory_ / "small.png").string();
    const ProgramRun run =
        runProgram("--headless --frame-size 480x800 --seconds 0.5 --screenshot " + shot +
                   " --data-dir " + (directory_ / "data").string());
    ASSERT_EQ(run.status, 0) << run.output;
    const auto image = engine::Image::load(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 480);
    EXPECT_EQ(image->height(), 800);
}

TEST_F(QuorvelRunTest, ExitStatusesForUsersMistakes) {
    struct Row {
        const char* arguments;
        const char* environment;
        int status;
        const char* says;
    };
    const Row rows[] = {
        {"--help", "", 0, "--screenshot FILE"},
        {"--version", "", 0, "quorvel "},
        {"--ads sometimes", "", 2, "bad value for --ads"},
        {"--seconds 1", "SDL_VIDEODRIVER=offscreen", 2, "no display available"},
    };
    for (const auto& row : rows) {
        const ProgramRun run = runProgram(row.arguments, row.environment);
        EXPECT_EQ(run.status, row.status) << row.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(row.says), std::string::npos) << row.arguments;
    }
}

TEST_F(QuorvelRunTest, UnwritableScreenshotFailsTheRun) {
    const ProgramRun run = runProgram(
        "--headless --seconds 0.2 --screenshot /nonexistent/dir/shot.png "
        "--data-dir " +
        (directory_ / "data").string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("could not write the screenshot"), std::string::npos);
}

}  // namespace
