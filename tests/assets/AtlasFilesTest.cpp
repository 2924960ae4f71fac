/*
 * Checks each atlas the build promises, as found in the built asset root. The parameterised tests
 * run once for every name in builtAtlasNames(): one reads the property list as raw XML, the others
 * parse it with engine::AtlasFile and compare the frames with the decoded pixels of the page it
 * names. A separate test compares that list of names with the one the generator's catalog yields.
 * The tests only read, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <pugixml.hpp>
#include <set>

#include "AtlasCatalog.h"
#include "BuiltAtlases.h"
#include "PngFile.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

// The value element after <key>name</key> in a property-list dictionary.
pugi::xml_node valueOf(pugi::xml_node dict, const char* name) {
    // A dictionary's keys and values are siblings in turn, so the value is the element right after
    // its key. A missing name gives a null node, whose name and text pugixml reports as empty
    // strings; the comparisons then fail instead of crashing.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::string(key.text().get()) == name) {
            return key.next_sibling();
        }
    }
    return {};
}

// The parameter is an atlas's base name, without folder or extension, such as "block-0001".
class BuiltAtlasTest : public ::testing::TestWithParam<std::string> {};

// The construction sparks are packed trimmed (their frames checked against untrimmed ones in
// TrimmedAtlasTest); every other atlas keeps its pictures whole.
TEST_P(BuiltAtlasTest, IsAFormatThreePropertyListOfUnrotatedFramesUntrimmedButTheSparks) {
    const std::string name = GetParam();
    const bool trimmed = name == "animation_construct-0001";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(readFile(resPath(name + ".plist")).c_str())) << name;
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node metadata = valueOf(root, "metadata");
    EXPECT_STREQ(valueOf(metadata, "format").text().get(), "3");
    EXPECT_STREQ(valueOf(metadata, "pixelFormat").text().get(), "RGBA8888");
    // Property-list booleans are empty elements, <true/> or <false/>, so the element's name is
    // compared and not its text.
    EXPECT_STREQ(valueOf(metadata, "premultiplyAlpha").name(), "false");
    EXPECT_EQ(valueOf(metadata, "textureFileName").text().get(), name + ".png");
    EXPECT_EQ(valueOf(metadata, "realTextureFileName").text().get(), name + ".png");
    pugi::xml_node frames = valueOf(root, "frames");
    ASSERT_STREQ(frames.name(), "dict");
    int count = 0;
    // Stepping by key visits each frame once; the count is advanced along with it for the check
    // after the loop.
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key"), ++count) {
        pugi::xml_node frame = key.next_sibling("dict");
        const std::string size = valueOf(frame, "spriteSize").text().get();
        SCOPED_TRACE(key.text().get());
        EXPECT_STREQ(valueOf(frame, "aliases").name(), "array");
        EXPECT_FALSE(valueOf(frame, "aliases").first_child());
        if (!trimmed) {
            EXPECT_STREQ(valueOf(frame, "spriteOffset").text().get(), "{0,0}");
            EXPECT_EQ(valueOf(frame, "spriteSourceSize").text().get(), size);
        }
        EXPECT_STREQ(valueOf(frame, "textureRotated").name(), "false");
        // The rectangle's text holds the size as its second pair: "{{2,2},{68,68}}" contains
        // "{68,68}". Only the size is compared here.
        EXPECT_NE(std::string(valueOf(frame, "textureRect").text().get()).find(size),
                  std::string::npos);
    }
    // Without this an atlas with no frames would pass, as the loop would check nothing.
    EXPECT_GT(count, 0);
}

TEST_P(BuiltAtlasTest, FramesLieApartInsideAValidPageOfTheStatedSize) {
    const std::string name = GetParam();
    std::vector<std::string> skipped;
    std::optional<engine::AtlasFile> atlas =
        engine::AtlasFile::parse(readFile(resPath(name + ".plist")), &skipped);
    ASSERT_TRUE(atlas) << name;
    EXPECT_TRUE(skipped.empty());
    // The page is found through the name inside the property list, as a reader of the atlas would
    // find it, so a wrong name fails here.
    std::optional<PngFile::Decoded> page = PngFile::read(resPath(atlas->textureFileName));
    ASSERT_TRUE(page) << atlas->textureFileName << " is not a readable PNG";
    EXPECT_EQ(page->width, atlas->textureSize.width);
    EXPECT_EQ(page->height, atlas->textureSize.height);
    EXPECT_LE(std::max(page->width, page->height), 2048);

    // Frames are looked up by name, so a second one of the same name could not be told from the
    // first; insert() reports it.
    std::set<std::string> names;
    const auto& frames = atlas->frames;
    for (size_t i = 0; i < frames.size(); ++i) {
        const engine::AtlasFrame& f = frames[i];
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(names.insert(f.name).second) << "named twice";
        EXPECT_FALSE(f.rotated);
        EXPECT_GT(f.rect.size.width, 0);
        EXPECT_GT(f.rect.size.height, 0);
        // Inside the page with the 2-pixel border, and drawn: some pixel is not transparent.
        const int x0 = static_cast<int>(f.rect.origin.x);
        const int y0 = static_cast<int>(f.rect.origin.y);
        const int x1 = x0 + static_cast<int>(f.rect.size.width);
        const int y1 = y0 + static_cast<int>(f.rect.size.height);
        // These four are fatal because the pixel loop below indexes the page by these corners and
        // would read outside it.
        ASSERT_GE(x0, 2);
        ASSERT_GE(y0, 2);
        ASSERT_LE(x1, page->width - 2);
        ASSERT_LE(y1, page->height - 2);
        bool drawn = false;
        for (int y = y0; y < y1 && !drawn; ++y) {
            for (int x = x0; x < x1 && !drawn; ++x) {
                // Four bytes a pixel, row by row, alpha last. In a page 200 wide, pixel (2, 2) has
                // its alpha at (2 * 200 + 2) * 4 + 3 = 1611. Both loops stop at the first visible
                // pixel.
                drawn = page->rgba[(static_cast<size_t>(y) * page->width + x) * 4 + 3] > 0;
            }
        }
        EXPECT_TRUE(drawn) << "an empty picture";
        for (size_t j = i + 1; j < frames.size(); ++j) {
            const engine::Rect& a = f.rect;
            const engine::Rect& b = frames[j].rect;
            // Two frames are apart if a gap of at least 2 pixels separates them on any one side. A
            // frame at x 2 that is 68 wide allows a neighbour to its right from x 72 on.
            const bool apart = a.origin.x + a.size.width + 2 <= b.origin.x ||
                               b.origin.x + b.size.width + 2 <= a.origin.x ||
                               a.origin.y + a.size.height + 2 <= b.origin.y ||
                               b.origin.y + b.size.height + 2 <= a.origin.y;
            EXPECT_TRUE(apart) << "closer than 2 pixels to " << frames[j].name;
        }
    }
}

// Solid quads drawn among a page's pictures sample the page's white square, by the name the
// engine looks for: it must be there, opaque white through and through.
TEST_P(BuiltAtlasTest, CarriesAnOpaqueWhiteSquareForSolidQuads) {
    const std::string name = GetParam();
    std::optional<engine::AtlasFile> atlas =
        engine::AtlasFile::parse(readFile(resPath(name + ".plist")));
    ASSERT_TRUE(atlas) << name;
    std::optional<PngFile::Decoded> page = PngFile::read(resPath(atlas->textureFileName));
    ASSERT_TRUE(page);
    const auto square =
        std::find_if(atlas->frames.begin(), atlas->frames.end(), [](const engine::AtlasFrame& f) {
            return f.name == engine::SpriteFrameCache::kSolidWhiteFrame;
        });
    // Fatal, since the lines below dereference the iterator.
    ASSERT_NE(square, atlas->frames.end());
    // The minimum size also ensures that the loops below have pixels to check.
    ASSERT_GE(square->rect.size.width, 2);
    ASSERT_GE(square->rect.size.height, 2);
    const int x0 = static_cast<int>(square->rect.origin.x);
    const int y0 = static_cast<int>(square->rect.origin.y);
    for (int y = y0; y < y0 + static_cast<int>(square->rect.size.height); ++y) {
        for (int x = x0; x < x0 + static_cast<int>(square->rect.size.width); ++x) {
            const std::uint8_t* p = &page->rgba[(static_cast<size_t>(y) * page->width + x) * 4];
            EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255)
                << "pixel " << x << ", " << y;
        }
    }
}

// GoogleTest allows only letters, digits and underscores in the names of parameterised tests, so
// "block-0001" is shown as "block_0001". Two atlases whose names differ only in such characters
// would collide.
INSTANTIATE_TEST_SUITE_P(EveryAtlas, BuiltAtlasTest, ::testing::ValuesIn(builtAtlasNames()),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

TEST(AtlasList, BuildRulesAndGeneratorNameTheSameAtlases) {
    std::vector<std::string> generated;
    // An empty robot table is enough here, as only the plans' names are used.
    for (const AtlasPlan& plan : AtlasCatalog::atlases(RobotNames{})) {
        generated.push_back(plan.name);
    }
    std::vector<std::string> built = builtAtlasNames();
    // Both lists are sorted so that order does not count, but a name missing from one or repeated
    // in it still makes them differ.
    std::sort(generated.begin(), generated.end());
    std::sort(built.begin(), built.end());
    EXPECT_EQ(generated, built);
}

}  // namespace
