/*
 * Feeds small property lists to `AtlasFile::parse` and checks the frames that come out. Different
 * generations of the format name the same facts differently, and the tests expect them to end up
 * in the same `AtlasFrame` fields. `plist` wraps the part under test in a complete document,
 * `parse` turns it into an optional atlas, and `find` picks a frame by name. Two kinds of failure
 * are kept apart: a document without usable structure gives no atlas, while a bad frame is left
 * out and named in the `skipped` list.
 */
#include <gtest/gtest.h>

#include "engine/render/AtlasFile.h"

namespace engine {
namespace {

// Both arguments are pasted in as raw XML inside their dictionaries, so a test can pass broken
// entries. Empty `metadata` still leaves an empty dictionary in the document.
std::string plist(const std::string& frames, const std::string& metadata) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>frames</key><dict>)" +
           frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

// Looks up by name so that the tests do not depend on frame order. The pointer leads into
// `atlas.frames` and is valid while that atlas lives unchanged. Null means the name is absent.
const AtlasFrame* find(const AtlasFile& atlas, const std::string& name) {
    for (const AtlasFrame& f : atlas.frames) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

TEST(AtlasFileTest, ReadsFormatTwoWithRotatedAndTrimmedFrames) {
    std::string xml = plist(R"(
        <key>plain.png</key><dict>
          <key>frame</key><string>{{2,4},{75,70}}</string>
          <key>offset</key><string>{0,0}</string>
          <key>rotated</key><false/>
          <key>sourceColorRect</key><string>{{0,0},{75,70}}</string>
          <key>sourceSize</key><string>{75,70}</string>
        </dict>
        <key>turned.png</key><dict>
          <key>frame</key><string>{{80,4},{30,10}}</string>
          <key>offset</key><string>{-2.5,3}</string>
          <key>rotated</key><true/>
          <key>sourceSize</key><string>{40,20}</string>
        </dict>)",
                            R"(<key>format</key><integer>2</integer>
          <key>realTextureFileName</key><string>sheet.png</string>
          <key>size</key><string>{128,64}</string>
          <key>textureFileName</key><string>sheet-old.png</string>)");
    // Collects the names of frames that were left out. It has to stay empty here, so a frame lost
    // in parsing cannot go unnoticed.
    std::vector<std::string> skipped;
    auto atlas = AtlasFile::parse(xml, &skipped);
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(skipped.empty());
    // The metadata holds two names, and `realTextureFileName` wins over `textureFileName` even
    // though the latter comes last in the document.
    EXPECT_EQ(atlas->textureFileName, "sheet.png");
    EXPECT_EQ(atlas->textureSize, Size(128, 64));
    ASSERT_EQ(atlas->frames.size(), 2u);

    const AtlasFrame* plain = find(*atlas, "plain.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->rect, Rect(2, 4, 75, 70));
    EXPECT_FALSE(plain->rotated);
    // The source size equals the frame's own size, so this frame is untrimmed.
    EXPECT_EQ(plain->originalSize, Size(75, 70));

    const AtlasFrame* turned = find(*atlas, "turned.png");
    ASSERT_TRUE(turned);
    // The rectangle keeps width 30 and height 10 as written in the file. The rotation is reported
    // in the flag alone and the sides are not swapped.
    EXPECT_EQ(turned->rect, Rect(80, 4, 30, 10));
    EXPECT_TRUE(turned->rotated);
    EXPECT_EQ(turned->offset, Point(-2.5f, 3));
    // Larger than the 30 by 10 frame because transparent borders were trimmed. The offset of -2.5
    // also shows that fractions and signs are read.
    EXPECT_EQ(turned->originalSize, Size(40, 20));
}

TEST(AtlasFileTest, ReadsFormatThreeWithAliases) {
    std::string xml = plist(R"(
        <key>gear.png</key><dict>
          <key>aliases</key><array><string>gear_copy.png</string></array>
          <key>spriteOffset</key><string>{1,-1}</string>
          <key>spriteSize</key><string>{20,30}</string>
          <key>spriteSourceSize</key><string>{24,34}</string>
          <key>textureRect</key><string>{{5,6},{20,30}}</string>
          <key>textureRotated</key><true/>
        </dict>)",
                            R"(<key>format</key><integer>3</integer>
          <key>textureFileName</key><string>gears.png</string>)");
    // Called without a list for skipped names, which is optional.
    auto atlas = AtlasFile::parse(xml);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->textureFileName, "gears.png");
    // One entry with one alias makes two frames: the alias becomes a full frame of its own.
    ASSERT_EQ(atlas->frames.size(), 2u);
    // The alias must agree with its original in all fields, not just exist under the second name.
    for (const char* name : {"gear.png", "gear_copy.png"}) {
        const AtlasFrame* f = find(*atlas, name);
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->rect, Rect(5, 6, 20, 30));
        EXPECT_TRUE(f->rotated);
        EXPECT_EQ(f->offset, Point(1, -1));
        EXPECT_EQ(f->originalSize, Size(24, 34));
    }
}

TEST(AtlasFileTest, ReadsFormatZeroNumbers) {
    std::string xml = plist(R"(
        <key>old.png</key><dict>
          <key>x</key><integer>3</integer><key>y</key><integer>7</integer>
          <key>width</key><integer>10</integer><key>height</key><integer>12</integer>
          <key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>
          <key>originalWidth</key><integer>14</integer><key>originalHeight</key><integer>16</integer>
        </dict>)",
                            "");
    // The metadata is empty, so there is no format number to go by and the frame is still read
    // from its separate number keys.
    auto atlas = AtlasFile::parse(xml);
    ASSERT_TRUE(atlas);
    // A missing texture name is no error. It is left empty and the atlas is still returned.
    EXPECT_EQ(atlas->textureFileName, "");
    ASSERT_EQ(atlas->frames.size(), 1u);
    EXPECT_EQ(atlas->frames[0].rect, Rect(3, 7, 10, 12));
    EXPECT_EQ(atlas->frames[0].offset, Point(0.5f, -1));
    // The original size of 14 by 16 comes from its own two keys and differs from the 10 by 12
    // rectangle, so a mix-up would show.
    EXPECT_EQ(atlas->frames[0].originalSize, Size(14, 16));
}

TEST(AtlasFileTest, RejectsFilesThatAreNoAtlas) {
    // The cut-off case keeps 180 characters, which end before the frames dictionary is opened. The
    // last two are well-formed XML, so they are refused for their structure and not for their
    // syntax.
    const std::pair<const char*, std::string> cases[] = {
        {"empty text", ""},
        {"not xml", "{{0,0},{1,1}}"},
        {"cut off", plist("<key>a.png</key><dict>", "").substr(0, 180)},
        {"no frames dictionary", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"frames is no dictionary",
         "<plist><dict><key>frames</key><string>x</string></dict></plist>"},
    };
    for (const auto& [name, xml] : cases) {
        EXPECT_FALSE(AtlasFile::parse(xml)) << name;
    }
}

TEST(AtlasFileTest, LeavesOutUnreadableFramesAndKeepsTheRest) {
    // One good frame among six bad ones: a size with a single number, a negative width, a plain
    // word, a value that is not a number, one too large to represent, and an entry that is a
    // string where a dictionary belongs.
    std::string xml = plist(R"(
        <key>good.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>
        <key>short.png</key><dict><key>frame</key><string>{{0,0},{8}}</string></dict>
        <key>negative.png</key><dict><key>frame</key><string>{{0,0},{-8,8}}</string></dict>
        <key>words.png</key><dict><key>frame</key><string>big</string></dict>
        <key>nan.png</key><dict><key>frame</key><string>{{0,0},{-nan,8}}</string></dict>
        <key>huge.png</key><dict><key>frame</key><string>{{0,0},{1e999,8}}</string></dict>
        <key>nodict.png</key><string>{{0,0},{8,8}}</string>)",
                            "");
    std::vector<std::string> skipped;
    auto atlas = AtlasFile::parse(xml, &skipped);
    // Bad frames do not make the whole parse fail, so an atlas must still come back.
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->frames.size(), 1u);
    EXPECT_EQ(atlas->frames[0].name, "good.png");
    // A frame without "sourceSize" is untrimmed.
    EXPECT_EQ(atlas->frames[0].originalSize, Size(8, 8));
    // Compared as a whole list, so the names must come in document order, without repeats and
    // without `good.png`.
    EXPECT_EQ(skipped, (std::vector<std::string>{"short.png", "negative.png", "words.png",
                                                 "nan.png", "huge.png", "nodict.png"}));
}

}  // namespace
}  // namespace engine
