/*
 * Compares the picture and atlas names the game uses with the atlases that were built. The names
 * come from two sources: the list kept in RequiredPictures, which also says which atlases are
 * loaded at each use, and the string literals found by scanning the game's sources. Both are
 * looked up in builtAtlases(), which is parsed at the first call and then shared by the tests. The
 * scan searches all atlases, so only the list can show that a picture sits in the wrong one.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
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
        // builtAtlases() is keyed by base name, so "block-0001.plist" is looked up as
        // "block-0001".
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
            // One of the atlases loaded at that place is enough. An atlas that was not built or
            // did not parse counts as not holding the picture.
            found = found || (it != builtAtlases().end() && holds(it->second, picture.name));
        }
        if (!found) {
            missing.push_back(picture.name + " (" + picture.usedBy + ")");
        }
    }
    // Missing names are gathered first so that one run reports them all.
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST(PictureNames, ListCoversThePatternsOverTheirWholeRanges) {
    std::set<std::string> names;
    for (const RequiredPicture& p : requiredPictures()) {
        names.insert(p.name);
    }
    // Mostly the ends of the numbered ranges, with some of the variants such as "_big" and
    // "_small".
    for (const char* name : {"frame_1.png", "frame_134.png", "robot_1_7.png", "robot_3_6.png",
                             "robot_4_1_big.png", "tag_robot_2_6.png", "block_center_4_3.png",
                             "gear_4.png", "rank_S.png", "rank_D_small.png", "no4.png"}) {
        EXPECT_TRUE(names.count(name)) << name;
    }
    // Names just outside the ranges, which catch a loop that starts too early or runs too far.
    for (const char* name : {"frame_0.png", "frame_135.png", "robot_1_8.png", "robot_4_2.png",
                             "block_center_1_4.png", "gear_0.png", "no5.png"}) {
        EXPECT_FALSE(names.count(name)) << name;
    }
}

}  // namespace

namespace {

// Names that the game writes itself rather than loads.
const std::set<std::string> kWrittenAtRunTime{"captured.png"};

// Every string literal in the game's sources that names a picture or an atlas.
std::set<std::string> namesInGameSources() {
    std::set<std::string> names;
    // Group 1 is the name without its quotes. The allowed characters include %, so printf patterns
    // are found too; a literal holding a space or other characters is passed over. The raw string
    // needs its own delimiter because the expression itself contains )".
    const std::regex literal(R"re("([A-Za-z0-9_%./-]+\.(png|plist))")re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceDir() + "/src")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
            continue;
        }
        const std::string text = readFile(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            names.insert((*it)[1].str());
        }
    }
    return names;
}

// A printf pattern such as "robot_%d_%d.png" as a regular expression.
std::regex patternOf(const std::string& name) {
    std::string expression;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 1 < name.size()) {
            // %d stands for digits, any other conversion for a run of characters without a dot:
            // "rank_%s.png" becomes "rank_[^.]+\.png". The extra step skips the conversion letter,
            // so only two-character conversions are understood.
            expression += name[i + 1] == 'd' ? "[0-9]+" : "[^.]+";
            ++i;
        } else if (std::isalnum(static_cast<unsigned char>(name[i])) || name[i] == '_') {
            expression += name[i];
        } else {
            // Escaped so that the dot before the extension matches only a dot.
            expression += std::string("\\") + name[i];
        }
    }
    return std::regex(expression);
}

TEST(PictureNames, EveryNameInTheGameCodeIsBuilt) {
    std::vector<std::string> missing;
    for (const std::string& name : namesInGameSources()) {
        if (kWrittenAtRunTime.count(name)) {
            continue;
        }
        if (name.ends_with(".plist")) {
            // 6 is the length of ".plist".
            if (!builtAtlases().count(name.substr(0, name.size() - 6))) {
                missing.push_back(name);
            }
            continue;
        }
        // A literal such as "_big.png" is the end of a name put together in code.
        const bool fragment = !std::isalnum(static_cast<unsigned char>(name[0]));
        // "_big.png" becomes ".*_big\.png", which "robot_1_1_big.png" matches; 4 is the length of
        // ".png".
        const std::regex pattern =
            fragment ? std::regex(".*" + name.substr(0, name.size() - 4) + "\\.png")
                     : patternOf(name);
        // A loose picture (the window icon) is a file of its own in res/.
        bool found = !fragment && std::filesystem::is_regular_file(resPath(name));
        for (const auto& [atlasName, atlas] : builtAtlases()) {
            for (const engine::AtlasFrame& frame : atlas.frames) {
                // regex_match must cover the whole frame name, so "gear_1.png" does not pass for
                // "big_gear_1.png".
                found = found || std::regex_match(frame.name, pattern);
            }
        }
        if (!found) {
            missing.push_back(name);
        }
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
