#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Files.h"
#include "unit/engine/platform/TempDirectory.h"

namespace {

using engine::Files;

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRoot_ = files().assetRoot();
        savedPaths_ = files().searchPaths();
        assets_.write("data/table.csv", "1,2\n");
        assets_.write("res/table.csv", "shadowed\n");
        assets_.write("res/picture.png", "png");
        assets_.write("top.txt", "top");
        files().setAssetRoot(assets_.path());
        files().setSearchPaths({"data", "res", "fonts", "sounds"});
    }
    void TearDown() override {
        files().setAssetRoot(savedRoot_);
        files().setSearchPaths(savedPaths_);
    }
    static Files& files() { return Files::shared(); }

    TempDirectory assets_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(FilesTest, FullPathSearchesFoldersInOrderThenTheRoot) {
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"table.csv", assets_.file("data/table.csv")},
        {"picture.png", assets_.file("res/picture.png")},
        {"top.txt", assets_.file("top.txt")},
        {"res/table.csv", assets_.file("res/table.csv")},
        {"missing.png", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files().fullPath(c.name), c.expected) << c.name;
    }
}

TEST_F(FilesTest, RelativeNamesCannotClimbOutOfTheAssetRoot) {
    TempDirectory outside;
    outside.write("secret.txt", "secret");
    std::string climb =
        "../" + std::filesystem::path(outside.path()).filename().string() + "/secret.txt";
    for (const std::string& name : {climb, "data/../../" + climb.substr(3),
                                    std::string("data/../top.txt"), std::string("..")}) {
        EXPECT_EQ(files().fullPath(name), "") << name;
        EXPECT_FALSE(files().readAll(name).has_value()) << name;
    }
    // An absolute name is taken as it stands.
    EXPECT_EQ(files().fullPath(outside.file("secret.txt")), outside.file("secret.txt"));
}

TEST_F(FilesTest, ReadAllGivesTheWholeFileOrNothing) {
    assets_.write("data/binary.bin", std::string("a\0b\nc", 5));
    EXPECT_EQ(files().readAll("binary.bin"), std::string("a\0b\nc", 5));
    EXPECT_FALSE(files().readAll("missing.bin").has_value());
    EXPECT_FALSE(files().readAll("data").has_value()) << "a folder is not a file";
}

TEST(FilesWritableDirectory, IsCreatedWithItsParentsOnFirstUse) {
    TempDirectory base;
    std::string nested = base.file("a/b/quorvel");
    Files& files = Files::shared();
    std::string saved = files.writableDirectory();
    files.setWritableDirectory(nested);
    EXPECT_EQ(files.writableDirectory(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    files.setWritableDirectory(saved);
}

}  // namespace
