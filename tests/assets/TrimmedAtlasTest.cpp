#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "../support/DifferingPixels.h"
#include "AtlasBuilder.h"
#include "BuiltAtlases.h"
#include "SparkAnimation.h"
#include "engine/render/AtlasFile.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"

namespace {

namespace fs = std::filesystem;

// An atlas as the game reads it: its frames and its page.
struct ReadAtlas {
    engine::AtlasFile atlas;
    engine::Image page;
};

std::optional<ReadAtlas> writeAndRead(const AtlasPlan& plan, const fs::path& folder) {
    BuiltAtlas built = AtlasBuilder::build(plan);
    std::string error = built.error;
    if (!error.empty() || !AtlasBuilder::write(built, folder.string(), error)) {
        ADD_FAILURE() << plan.name << ": " << error;
        return std::nullopt;
    }
    auto atlas = engine::AtlasFile::parse(readFile((folder / (plan.name + ".plist")).string()));
    auto page = engine::Image::load((folder / (plan.name + ".png")).string());
    if (!atlas || !page) {
        return std::nullopt;
    }
    return ReadAtlas{*atlas, *page};
}

// The whole picture of `name` as a sprite shows it: the kept part put where the engine puts a
// trimmed frame (SpriteFrame::trimmedRect), on a transparent picture of the original size.
std::optional<engine::Image> shown(const ReadAtlas& read, const std::string& name) {
    for (const engine::AtlasFrame& f : read.atlas.frames) {
        if (f.name != name) {
            continue;
        }
        auto frame =
            engine::SpriteFrame::create(nullptr, f.rect, f.rotated, f.offset, f.originalSize);
        const engine::Rect at = frame->trimmedRect();
        const int width = static_cast<int>(f.originalSize.width);
        const int height = static_cast<int>(f.originalSize.height);
        engine::Image whole(width, height);
        const int left = static_cast<int>(at.minX());
        const int top = height - static_cast<int>(at.maxY());  // y up to rows from the top
        for (int y = 0; y < static_cast<int>(f.rect.size.height); ++y) {
            for (int x = 0; x < static_cast<int>(f.rect.size.width); ++x) {
                whole.setPixel(left + x, top + y,
                               read.page.pixel(static_cast<int>(f.rect.minX()) + x,
                                               static_cast<int>(f.rect.minY()) + y));
            }
        }
        return whole;
    }
    return std::nullopt;
}

// The construction sparks packed trimmed show every pixel of every frame where the untrimmed
// page showed it, on a smaller page (the sparks fly out to the frames' edges, so the kept parts
// are most of each frame).
TEST(TrimmedAtlas, SparkFramesShowTheSamePixelsAsUntrimmedOnASmallerPage) {
    const fs::path folder =
        fs::temp_directory_path() / ("trimmed-atlas-" + std::to_string(::getpid()));
    fs::create_directories(folder / "whole");
    fs::create_directories(folder / "trimmed");
    AtlasPlan plan{"sparks", {}};
    const std::vector<int> numbers{1, 2, 17, 45, 67, 100, 133, spark_animation::kFrames};
    for (int number : numbers) {
        plan.pictures.push_back(spark_animation::frame(number));
    }
    std::optional<ReadAtlas> whole = writeAndRead(plan, folder / "whole");
    plan.trimmed = true;
    std::optional<ReadAtlas> trimmed = writeAndRead(plan, folder / "trimmed");
    ASSERT_TRUE(whole && trimmed);

    for (int number : numbers) {
        const std::string name = "frame_" + std::to_string(number) + ".png";
        std::optional<engine::Image> before = shown(*whole, name);
        std::optional<engine::Image> after = shown(*trimmed, name);
        ASSERT_TRUE(before && after) << name;
        ASSERT_EQ(after->width(), spark_animation::kSize) << name;
        EXPECT_EQ(differingPixels(*before, *after), 0) << name;
    }
    const double pageShare = static_cast<double>(trimmed->page.width()) * trimmed->page.height() /
                             (static_cast<double>(whole->page.width()) * whole->page.height());
    EXPECT_LT(pageShare, 0.95) << "trimmed page " << trimmed->page.width() << " x "
                               << trimmed->page.height();
    fs::remove_all(folder);
}

TEST(TrimmedAtlas, TheShippedSparkAtlasIsTrimmed) {
    const auto& atlases = builtAtlases();
    auto sparks = atlases.find("animation_construct-0001");
    ASSERT_NE(sparks, atlases.end());
    int trimmedFrames = 0;
    for (const engine::AtlasFrame& f : sparks->second.frames) {
        trimmedFrames += f.rect.size.width < f.originalSize.width;
    }
    EXPECT_GT(trimmedFrames, spark_animation::kFrames / 2);
}

}  // namespace
