#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/AtlasHold.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Atlases written to a folder of their own and loaded by absolute path, with a null renderer
// current (the picture is still read from disk, so a missing or broken picture shows).
class SpriteFrameCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One folder per process: CTest runs the cases of this suite side by side.
        dir = fs::path(::testing::TempDir()) / ("sprite-frame-cache-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Renderer::setCurrent(&renderer);
        ASSERT_TRUE(Image(64, 32, Color(255, 0, 0)).savePng((dir / "sheet.png").string()));
    }
    void TearDown() override {
        Renderer::setCurrent(nullptr);
        fs::remove_all(dir);
    }

    std::string write(const std::string& name, const std::string& text) {
        std::ofstream((dir / name).string()) << text;
        return (dir / name).string();
    }

    std::string atlas(const std::string& texture, const std::string& frameName) {
        return "<plist><dict><key>frames</key><dict><key>" + frameName +
               "</key><dict><key>frame</key><string>{{0,0},{16,16}}</string></dict></dict>"
               "<key>metadata</key><dict><key>textureFileName</key><string>" +
               texture + "</string></dict></dict></plist>";
    }

    fs::path dir;
    NullRenderer renderer;
    SpriteFrameCache& cache = SpriteFrameCache::shared();
};

TEST_F(SpriteFrameCacheTest, AddsFramesWithTheirTextureAndRemovesThemByFile) {
    std::string file = write("one.plist", atlas("sheet.png", "one_block.png"));
    ASSERT_TRUE(cache.addFramesFromFile(file));
    SpriteFrame* frame = cache.frame("one_block.png");
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->texture());
    EXPECT_EQ(frame->texture()->width(), 64);
    EXPECT_EQ(frame->rect(), Rect(0, 0, 16, 16));
    // Loading the same file again is a no-op that succeeds.
    EXPECT_TRUE(cache.addFramesFromFile(file));

    RefPtr<SpriteFrame> kept = frame;
    cache.removeFramesFromFile(file);
    EXPECT_FALSE(cache.hasFrame("one_block.png"));
    EXPECT_EQ(kept->texture()->height(), 32) << "a frame held elsewhere outlives its removal";
}

// A window's first frame, drawn before its renderer exists, from the picture as decoded ahead;
// the picture stays there for the texture made afterwards.
TEST_F(SpriteFrameCacheTest, AFrameIsDrawnEarlyFromItsPrefetchedPictureAndLeftToBeTaken) {
    ASSERT_TRUE(ImageDecoder::shared().decodesAhead());
    const std::string file = write("early.plist", atlas("sheet.png", "early.png"));
    const View view(Size(32, 32), Size(32, 32), ResolutionPolicy::Stretch);
    const Point centre(16, 16);
    EXPECT_FALSE(cache.drawnEarly(file, "early.png", view, centre)) << "not decoded ahead";

    cache.prefetchFramesFromFile(file);
    EXPECT_FALSE(cache.drawnEarly(file, "absent.png", view, centre));
    const std::optional<Image> frame = cache.drawnEarly(file, "early.png", view, centre);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), 32);
    EXPECT_EQ(frame->pixel(8, 8), Color(255, 0, 0, 255));
    EXPECT_EQ(frame->pixel(23, 23), Color(255, 0, 0, 255));
    EXPECT_EQ(frame->pixel(7, 16), Color(0, 0, 0, 255));
    EXPECT_EQ(frame->pixel(16, 24), Color(0, 0, 0, 255));

    EXPECT_TRUE(ImageDecoder::shared().isPending((dir / "sheet.png").string()));
    ASSERT_TRUE(cache.addFramesFromFile(file));
    EXPECT_FALSE(ImageDecoder::shared().isPending((dir / "sheet.png").string()))
        << "the texture took the decoded picture";
}

TEST_F(SpriteFrameCacheTest, BadAtlasesAddNothing) {
    write("broken.png", "not a png");
    const std::pair<const char*, std::string> cases[] = {
        {"missing file", (dir / "absent.plist").string()},
        {"malformed", write("bad.plist", "<plist><dict><key>frames</key>")},
        {"missing picture", write("nopic.plist", atlas("absent.png", "a.png"))},
        {"broken picture", write("broken.plist", atlas("broken.png", "b.png"))},
    };
    for (const auto& [name, file] : cases) {
        EXPECT_FALSE(cache.addFramesFromFile(file)) << name;
    }
    EXPECT_FALSE(cache.hasFrame("a.png"));
    EXPECT_FALSE(cache.hasFrame("b.png"));
}

TEST_F(SpriteFrameCacheTest, MissingFrameIsNullAndWarnedOnce) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(cache.frame("nowhere.png"), nullptr);
    EXPECT_EQ(cache.frame("nowhere.png"), nullptr);
    EXPECT_EQ(cache.frame("elsewhere.png"), nullptr);
    std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 2) << warnings;
}

TEST_F(SpriteFrameCacheTest, ChangingRendererEmptiesTheCaches) {
    ASSERT_TRUE(cache.addFramesFromFile(write("two.plist", atlas("sheet.png", "two.png"))));
    EXPECT_GT(TextureCache::shared().size(), 0u);
    NullRenderer other;
    Renderer::setCurrent(&other);
    EXPECT_FALSE(cache.hasFrame("two.png"));
    EXPECT_EQ(TextureCache::shared().size(), 0u);
}

// A screen's atlas lives as long as some screen holds it: the last hold takes its frames and
// picture out of the caches (a sprite still showing one keeps its texture), and a frame asked
// for afterwards brings the atlas back.
TEST_F(SpriteFrameCacheTest, HeldAtlasesLeaveTheCachesWithTheirLastHold) {
    const std::string file = write("held.plist", atlas("sheet.png", "held.png"));
    RefPtr<SpriteFrame> shown;
    {
        AtlasHold first;
        ASSERT_TRUE(first.add(file));
        {
            AtlasHold second;
            ASSERT_TRUE(second.add(file));
        }
        EXPECT_TRUE(cache.hasFrame("held.png")) << "one hold is left";
        shown = cache.frame("held.png");
        EXPECT_EQ(TextureCache::shared().size(), 1u);
    }
    EXPECT_FALSE(cache.hasFrame("held.png"));
    EXPECT_EQ(TextureCache::shared().size(), 0u);
    EXPECT_EQ(shown->texture()->width(), 64) << "a sprite still showing it keeps its texture";

    ::testing::internal::CaptureStderr();
    SpriteFrame* again = cache.frame("held.png");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rect(), Rect(0, 0, 16, 16));

    AtlasHold broken;
    EXPECT_FALSE(broken.add((dir / "absent.plist").string()));
}

// Two sheets may both carry a frame of one name (a close button drawn on several screens'
// sheets): the sheet released last must not take the name from the one still held, or the
// screen still showing it would read its sheet again in the frame it is touched.
TEST_F(SpriteFrameCacheTest, AFrameTwoAtlasesShareStaysWhileEitherIsHeld) {
    ASSERT_TRUE(Image(32, 32, Color(0, 0, 255)).savePng((dir / "other.png").string()));
    const std::string menu = write("menu.plist", atlas("sheet.png", "close.png"));
    const std::string unlock = write("unlock.plist", atlas("other.png", "close.png"));
    AtlasHold menuHold;
    ASSERT_TRUE(menuHold.add(menu));
    {
        AtlasHold unlockHold;
        ASSERT_TRUE(unlockHold.add(unlock));
        ASSERT_TRUE(cache.frame("close.png"));
        EXPECT_EQ(cache.frame("close.png")->texture()->width(), 32) << "the newer sheet is shown";
    }
    ASSERT_TRUE(cache.hasFrame("close.png")) << "the held sheet still has it";
    EXPECT_EQ(cache.frame("close.png")->texture()->width(), 64);
    EXPECT_EQ(TextureCache::shared().size(), 1u) << "the released sheet was not read again";

    cache.removeFramesFromFile(menu);
    EXPECT_FALSE(cache.hasFrame("close.png"));
}

}  // namespace
}  // namespace engine
