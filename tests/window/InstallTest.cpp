#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/Image.h"
#include "unit/engine/platform/TempDirectory.h"
#include "window/ProgramRun.h"

namespace fs = std::filesystem;

// `cmake --install` into a temporary prefix, and the installed program run from there with no
// hint where its assets are: it finds them beside itself.
TEST(InstallTest, TheInstalledProgramRunsFromItsPrefix) {
    TempDirectory prefix;
    const ProgramRun install = ProgramRun::of(
        "--install " + std::string(QUORVEL_BUILD_DIR) + " --prefix " + prefix.path(), "cmake");
    ASSERT_EQ(install.status, 0) << install.output;

    const fs::path root(prefix.path());
    for (const char* file :
         {"games/quorvel", "share/applications/quorvel.desktop",
          "share/icons/hicolor/256x256/apps/quorvel.png", "share/doc/quorvel/NOTICE.md",
          "share/quorvel/data/score.csv", "share/quorvel/data/robots.csv",
          "share/quorvel/res/splash-0001.plist", "share/quorvel/res/quorvel-icon.png",
          "share/quorvel/fonts/Impact.ttf", "share/quorvel/fonts/Makinas-Scrap-5.otf",
          "share/quorvel/fonts/NOTICE.md", "share/quorvel/fonts/licenses"}) {
        EXPECT_TRUE(fs::exists(root / file)) << file;
    }
    EXPECT_FALSE(fs::is_empty(root / "share/quorvel/sounds"));
    const auto icon =
        engine::Image::load((root / "share/icons/hicolor/256x256/apps/quorvel.png").string());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 256);
    EXPECT_EQ(icon->height(), 256);

    // The test environment points at the build's assets; the installed program must not need it.
    const ProgramRun run = ProgramRun::of(
        "--headless --seconds 3 --data-dir " + prefix.file("data") + " --screenshot " +
            prefix.file("shot.png"),
        (root / "games/quorvel").string(), "env -u QUORVEL_ASSETS -u QUORVEL_DATA_DIR");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(prefix.file("shot.png")));
    EXPECT_TRUE(fs::exists(prefix.file("data/settings.db")));
}
