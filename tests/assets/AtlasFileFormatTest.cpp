/*
 * Sends the asset tools' output through the engine's own readers: a property list from PlistWriter
 * is parsed by engine::AtlasFile, and a PNG that PngFile writes from a Cairo surface is loaded by
 * engine::Image. Two further tests pin the arithmetic that turns premultiplied channels into
 * straight ones, and the failures PngFile reports as false or as an empty result. The tests share
 * no state.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "AssetPaths.h"
#include "PlistWriter.h"
#include "PngFile.h"
#include "engine/render/AtlasFile.h"
#include "engine/render/Image.h"

namespace {

TEST(PlistWriter, GameReaderGetsBackEveryFrameNameAndPlace) {
    // The second frame and the page name hold characters that XML must escape, so they come back
    // unchanged only if writer and reader agree on the escaping.
    const std::vector<PlistFrame> frames{{"gear_1.png", 2, 2, 68, 68},
                                         {"a&b<c>.png", 72, 2, 30, 40},
                                         {"frame_134.png", 2, 74, 120, 120}};
    std::vector<std::string> skipped;
    std::optional<engine::AtlasFile> atlas =
        engine::AtlasFile::parse(PlistWriter::write(frames, "page & co.png", 200, 196), &skipped);
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(skipped.empty());
    EXPECT_EQ(atlas->textureFileName, "page & co.png");
    EXPECT_EQ(atlas->textureSize.width, 200);
    EXPECT_EQ(atlas->textureSize.height, 196);
    // Fatal on a mismatch, because the loop below indexes the parsed frames by the length of the
    // written list.
    ASSERT_EQ(atlas->frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const engine::AtlasFrame& got = atlas->frames[i];
        SCOPED_TRACE(frames[i].name);
        EXPECT_EQ(got.name, frames[i].name);
        EXPECT_EQ(got.rect.origin.x, frames[i].x);
        EXPECT_EQ(got.rect.origin.y, frames[i].y);
        EXPECT_EQ(got.rect.size.width, frames[i].width);
        EXPECT_EQ(got.rect.size.height, frames[i].height);
        EXPECT_EQ(got.originalSize.width, frames[i].width);
        EXPECT_FALSE(got.rotated);
    }
}

TEST(PngFile, UnpremultipliesEachChannel) {
    struct Row {
        int channel, alpha, straight;
    };
    // Alpha 0 must give 0 without a division. 64 at alpha 128 is 127.5 and rounds up to 128; 120
    // at alpha 100 would be 306 and is held at 255.
    const Row rows[] = {{0, 0, 0},      {0, 255, 0}, {255, 255, 255}, {128, 255, 128},
                        {64, 128, 128}, {1, 2, 128}, {100, 100, 255}, {120, 100, 255}};
    for (const Row& r : rows) {
        EXPECT_EQ(PngFile::unpremultiply(static_cast<std::uint8_t>(r.channel),
                                         static_cast<std::uint8_t>(r.alpha)),
                  r.straight)
            << r.channel << "/" << r.alpha;
    }
}

// A half-transparent red pixel drawn by Cairo (kept premultiplied as 128, 0, 0, 128) must reach
// the game's image loader as full red at half alpha, or every soft edge would turn dark.
TEST(PngFile, WritesStraightAlphaThatTheGameLoaderReadsBack) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
    cairo_rectangle(cr, 0, 0, 1, 1);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.2, 0.4, 1, 1);
    cairo_rectangle(cr, 2, 1, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    // The process id keeps test programs running at the same time from sharing one file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("quorvel-straight-alpha-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    ASSERT_TRUE(PngFile::write(path, surface));
    cairo_surface_destroy(surface);

    std::optional<engine::Image> image = engine::Image::load(path);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 3);
    ASSERT_EQ(image->height(), 2);
    const engine::Color red = image->pixel(0, 0);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_NEAR(red.a, 128, 1);
    const engine::Color blue = image->pixel(2, 1);
    EXPECT_NEAR(blue.r, 51, 1);
    EXPECT_NEAR(blue.g, 102, 1);
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(blue.a, 255);
    // Nothing was painted here, and a new Cairo image surface starts fully transparent.
    EXPECT_EQ(image->pixel(1, 0).a, 0);
    std::filesystem::remove(path);
}

TEST(PngFile, RefusesToWriteWhereItCannotAndToReadWhatIsNoPicture) {
    EXPECT_FALSE(PngFile::write("/nonexistent-folder/x.png", 1, 1, {0, 0, 0, 0}));
    EXPECT_FALSE(PngFile::write("/tmp/never.png", 2, 2, {0, 0, 0, 0}));  // too few bytes
    // This file exists, so the refusal comes from its contents; the next line covers a path that
    // cannot be opened.
    EXPECT_FALSE(PngFile::read(sourceDir() + "/assets/data/robots.csv"));
    EXPECT_FALSE(PngFile::read("/nonexistent-folder/x.png"));
}

}  // namespace
