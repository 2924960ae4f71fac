#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "BuiltAtlases.h"
#include "RequiredPictures.h"

namespace {

bool holds(const engine::AtlasFile& atlas, const std::string& frame) {
    for (const engine::AtlasFrame& f : atlas.frames) {
        if (f.name == frame) {
            return true;
        }
    }
    return false;
}

TEST(PictureNames, EveryAtlasTheGameLoadsIsInTheAssetRoot) {
    for (const std::string& file : requiredAtlases()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(resPath(file))) << file;
        const std::string base = file.substr(0, file.size() - std::string(".plist").size());
        EXPECT_TRUE(builtAtlases().count(base)) << file << " does not parse";
    }
}

TEST(PictureNames, EveryPictureTheGameNamesIsInAnAtlasLoadedWhereItIsUsed) {
    std::vector<std::string> missing;
    for (const RequiredPicture& picture : requiredPictures()) {
        bool found = false;
        for (const std::string& atlas : picture.atlases) {
            auto it = builtAtlases().find(atlas);
            found = found || (it != builtAtlases().end() && holds(it->second, picture.name));
        }
        if (!found) {
            missing.push_back(picture.name + " (" + picture.usedBy + ")");
        }
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST(PictureNames, ListCoversThePatternsOverTheirWholeRanges) {
    std::set<std::string> names;
    for (const RequiredPicture& p : requiredPictures()) {
        names.insert(p.name);
    }
    for (const char* name : {"frame_1.png", "frame_134.png", "robot_1_7.png", "robot_3_6.png",
                             "robot_4_1_big.png", "tag_robot_2_6.png", "block_center_4_3.png",
                             "gear_4.png", "rank_S.png", "rank_D_small.png", "no4.png"}) {
        EXPECT_TRUE(names.count(name)) << name;
    }
    for (const char* name : {"frame_0.png", "frame_135.png", "robot_1_8.png", "robot_4_2.png",
                             "block_center_1_4.png", "gear_0.png", "no5.png"}) {
        EXPECT_FALSE(names.count(name)) << name;
    }
}

}  // namespace
