/*
 * Checks that a file is replaced whole or not at all. The new content is written to a temporary
 * path by the test, and commit puts it in the target's place. A FileReplacement destroyed without
 * a commit removes its temporary file and leaves the target as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/base/FileReplacement.h"
#include "unit/engine/platform/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

std::string contentsOf(const std::string& path) {
    // Binary mode compares the bytes as stored; a file that can't be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileReplacement, ThePlaceHoldsTheOldFileUntilTheNewOneIsCommitted) {
    TempDirectory folder;
    folder.write("shot.png", "old");
    {
        engine::FileReplacement file(folder.file("shot.png"));
        // Being in the target's folder keeps both paths on one filesystem, where a rename can swap
        // them.
        EXPECT_EQ(fs::path(file.temporaryPath()).parent_path(), fs::path(folder.path()));
        std::ofstream(file.temporaryPath()) << "half";
        EXPECT_EQ(contentsOf(folder.file("shot.png")), "old");
        // The unnamed stream closes at the end of its statement, so the text is on disk before
        // commit. Opening it again truncates, so "half" is gone.
        std::ofstream(file.temporaryPath()) << "new";
        EXPECT_TRUE(file.commit());
        EXPECT_FALSE(fs::exists(file.temporaryPath()));
    }
    EXPECT_EQ(contentsOf(folder.file("shot.png")), "new");
    // Counted after the replacement is destroyed: one entry means no temporary file stayed.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(FileReplacement, AWriteGivenUpOrThatCannotLandLeavesNothingBehind) {
    TempDirectory folder;
    folder.write("run.rec", "old");
    // An optional lets the test destroy the moved-from object early and see that it doesn't delete
    // the new owner's file.
    std::optional<engine::FileReplacement> abandoned(std::in_place, folder.file("run.rec"));
    std::ofstream(abandoned->temporaryPath()) << "new";
    // Moved, the replacement is the new owner's to finish.
    engine::FileReplacement owner(std::move(*abandoned));
    abandoned.reset();
    EXPECT_TRUE(fs::exists(owner.temporaryPath()));
    // Copied first, since owner gives its path away in the next move.
    const std::string temporary = owner.temporaryPath();
    { engine::FileReplacement gone(std::move(owner)); }
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(contentsOf(folder.file("run.rec")), "old");

    // The folder doesn't exist, so commit must report failure and not create it.
    engine::FileReplacement unwritten(folder.file("missing/run.rec"));
    EXPECT_FALSE(unwritten.commit());
    EXPECT_FALSE(fs::exists(folder.file("missing")));
}

}  // namespace
