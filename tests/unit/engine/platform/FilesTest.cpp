/*
 * Checks how the shared `Files` object finds and reads assets, and where it places the asset root
 * and the writable folder. The tests work on one process-wide object, so whatever they change has
 * to be put back. The fixture does that for the root and the search paths, and `Environment` does
 * it for variables. The location tests change the variables first, then call `resetLocations()`,
 * then ask for a path. Real folders from `TempDirectory` stand behind the paths, so lookups run
 * against the actual file system.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/platform/Files.h"
#include "unit/engine/platform/TempDirectory.h"

namespace {

using engine::Files;

class FilesTest : public ::testing::Test {
  protected:
    // Saves the shared settings before replacing them. `table.csv` is put in both `data` and `res`
    // so that the search order shows in the result, while `top.txt` lies in no search folder and
    // can be found through the root alone.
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
    // Runs after a failed assertion too, so a failing test does not leave the shared object
    // pointing at a folder that `assets_` is about to delete.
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
        // `table.csv` must come from `data`, which is listed before `res`. Naming `res/table.csv`
        // still reaches the second copy, because the name is then resolved from the root. A
        // missing file and an empty name both give an empty string.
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
    // Both temporary folders are siblings, so `../<name of outside>/secret.txt` leads from the
    // asset root to a file that does exist. An empty answer is therefore a refusal and not a
    // failed search.
    std::string climb =
        "../" + std::filesystem::path(outside.path()).filename().string() + "/secret.txt";
    // `substr(3)` drops the leading `../`, so the second name goes down into `data` and then up
    // twice. `data/../top.txt` would end inside the root at an existing file, yet it is refused as
    // well.
    for (const std::string& name : {climb, "data/../../" + climb.substr(3),
                                    std::string("data/../top.txt"), std::string("..")}) {
        EXPECT_EQ(files().fullPath(name), "") << name;
        EXPECT_FALSE(files().readAll(name).has_value()) << name;
    }
    // An absolute name is taken as it stands.
    EXPECT_EQ(files().fullPath(outside.file("secret.txt")), outside.file("secret.txt"));
}

TEST_F(FilesTest, ReadAllGivesTheWholeFileOrNothing) {
    // The explicit length of 5 keeps the zero byte and what follows it. Built from the bare
    // literal, the string would end after `a`, and a read that stops at a zero byte would go
    // unnoticed.
    assets_.write("data/binary.bin", std::string("a\0b\nc", 5));
    EXPECT_EQ(files().readAll("binary.bin"), std::string("a\0b\nc", 5));
    EXPECT_FALSE(files().readAll("missing.bin").has_value());
    EXPECT_FALSE(files().readAll("data").has_value()) << "a folder is not a file";
}

TEST(FilesWritableDirectory, IsCreatedWithItsParentsOnFirstUse) {
    TempDirectory base;
    // Neither `a` nor `a/b` exists yet, so the parents have to be created too.
    std::string nested = base.file("a/b/quorvel");
    Files& files = Files::shared();
    std::string saved = files.writableDirectory();
    files.setWritableDirectory(nested);
    EXPECT_EQ(files.writableDirectory(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    // The checks above are EXPECTs, which do not leave the test, so this restore is reached even
    // when they fail.
    files.setWritableDirectory(saved);
}

}  // namespace

namespace {

// Sets environment variables for the life of the object and puts the old values back after.
class Environment {
  public:
    // A null `value` unsets the variable. The old value is copied into a string before the change,
    // because the pointer from `getenv` may stop being valid once the variable is set again.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~Environment() {
        // Undone newest first, so when a name was set twice the value from before the first call
        // is the one that remains.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
        // Has to follow the restoring loop, so that locations are worked out from the old
        // environment again.
        Files::shared().resetLocations();
    }

  private:
    // An empty optional means the variable was not set, which differs from one set to an empty
    // string.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(FilesLocations, WritableDirectoryComesFromTheEnvironmentInOrder) {
    TempDirectory base;
    std::string data = base.file("data");
    std::string xdg = base.file("xdg");
    std::string home = base.file("home");
    // A null member means the variable is unset for that case. `QUORVEL_DATA_DIR` is used as
    // given, while the two fallbacks get a `quorvel` folder appended.
    struct Case {
        const char* name;
        const char* dataDir;
        const char* xdgHome;
        std::string expected;
    } cases[] = {
        {"QUORVEL_DATA_DIR first", data.c_str(), xdg.c_str(), data},
        {"then XDG_DATA_HOME", nullptr, xdg.c_str(), xdg + "/quorvel"},
        {"then the home folder", nullptr, nullptr, home + "/.local/share/quorvel"},
        {"an empty variable counts as unset", "", "", home + "/.local/share/quorvel"},
        {"a relative XDG_DATA_HOME is ignored", nullptr, "relative/xdg",
         home + "/.local/share/quorvel"},
    };
    for (const Case& c : cases) {
        // Made anew per case, so its destructor puts the variables back before the next case
        // starts.
        Environment environment;
        environment.set("QUORVEL_DATA_DIR", c.dataDir);
        environment.set("XDG_DATA_HOME", c.xdgHome);
        // Set in all cases, so the fallback lands in the temporary folder and not in the real home
        // of whoever runs the tests.
        environment.set("HOME", home.c_str());
        Files::shared().resetLocations();
        EXPECT_EQ(Files::shared().writableDirectory(), c.expected) << c.name;
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.name;
    }
}

TEST(FilesLocations, AssetRootComesFromTheEnvironmentElseTheBuildsFolder) {
    TempDirectory assets;
    {
        // The block ends this override before the second `Environment` records the variable, and
        // the check after it shows that the first root is not kept.
        Environment environment;
        environment.set("QUORVEL_ASSETS", assets.path().c_str());
        Files::shared().resetLocations();
        EXPECT_EQ(Files::shared().assetRoot(), assets.path());
    }
    Environment environment;
    environment.set("QUORVEL_ASSETS", nullptr);
    Files::shared().resetLocations();
    // The build's asset folder when it exists, else the installed one beside the executable.
    std::string root = Files::shared().assetRoot();
    EXPECT_NE(root, assets.path());
    // `share/quorvel` has 13 characters. The size check comes first because a shorter root would
    // make `root.size() - 13` wrap around, and `compare` would throw.
    EXPECT_TRUE(std::filesystem::is_directory(root) ||
                (root.size() >= 13 && root.compare(root.size() - 13, 13, "share/quorvel") == 0))
        << root;
}

}  // namespace
