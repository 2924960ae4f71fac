#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "PngFile.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ImageDecoderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("image-decoder-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Renderer::setCurrent(&renderer);
        Runtime::shared().reset();
        Runtime::shared().start();
    }
    void TearDown() override {
        Runtime::shared().reset();
        TextureCache::shared().removeAll();
        SpriteFrameCache::shared().removeAll();
        Renderer::setCurrent(nullptr);
        fs::remove_all(dir);
    }

    std::string picture(const std::string& name, int width, int height) {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(Image(width, height, Color(0, 128, 255)).savePng(path));
        return path;
    }

    fs::path dir;
    NullRenderer renderer;
    ImageDecoder& decoder = ImageDecoder::shared();
};

TEST_F(ImageDecoderTest, TakesWhatWasPrefetchedOnceAndNothingElse) {
    const std::string path = picture("sheet.png", 40, 20);
    EXPECT_FALSE(decoder.take(path)) << "not asked for";
    decoder.prefetch(path, nullptr);
    decoder.prefetch(path, nullptr);
    EXPECT_TRUE(decoder.isPending(path));
    auto taken = decoder.take(path);
    ASSERT_TRUE(taken);
    ASSERT_TRUE(*taken);
    EXPECT_EQ((*taken)->width(), 40);
    EXPECT_EQ((*taken)->pixel(3, 3), Color(0, 128, 255));
    EXPECT_FALSE(decoder.isPending(path));
    EXPECT_FALSE(decoder.take(path)) << "taken already";

    const std::string broken = (dir / "broken.png").string();
    std::ofstream(broken) << "not a png";
    decoder.prefetch(broken, nullptr);
    auto failed = decoder.take(broken);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(*failed) << "an unreadable file decodes to nothing";
}

// The finished decode comes back through the next-frame queue, where the texture is made; a
// texture asked for before that waits for the decode and is not decoded twice.
TEST_F(ImageDecoderTest, PrefetchedTextureIsMadeInALaterFrameOnTheMainThread) {
    const std::string path = picture("late.png", 8, 4);
    TextureCache::shared().prefetch(path);
    for (int frame = 0; frame < 2000 && TextureCache::shared().size() == 0; ++frame) {
        Runtime::shared().step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(TextureCache::shared().size(), 1u);
    EXPECT_FALSE(decoder.isPending(path));
    ASSERT_TRUE(TextureCache::shared().texture(path));
    EXPECT_EQ(TextureCache::shared().texture(path)->width(), 8);

    const std::string atlasPicture = picture("sheet.png", 64, 32);
    const std::string atlas = (dir / "sheet.plist").string();
    std::ofstream(atlas) << "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame"
                            "</key><string>{{0,0},{16,16}}</string></dict></dict><key>metadata"
                            "</key><dict><key>textureFileName</key><string>sheet.png</string>"
                            "</dict></dict></plist>";
    SpriteFrameCache::shared().prefetchFramesFromFile(atlas);
    EXPECT_TRUE(decoder.isPending(atlasPicture) || TextureCache::shared().size() == 2u);
    ASSERT_TRUE(SpriteFrameCache::shared().addFramesFromFile(atlas));
    EXPECT_FALSE(decoder.isPending(atlasPicture)) << "the frames took the decoded picture";
    EXPECT_EQ(SpriteFrameCache::shared().frame("a.png")->texture()->height(), 32);
}

// A picture's header is read before its pixels: one claiming more than the bound is refused
// without being decoded, by the worker too, whatever it holds.
TEST_F(ImageDecoderTest, PicturesClaimingMoreThanTheBoundAreNotDecoded) {
    const auto write = [this](const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    const std::string small = write("small.png", PngFile::blank(3, 2));
    ASSERT_TRUE(Image::load(small)) << "the made file is a sound PNG";
    EXPECT_EQ(Image::load(small)->width(), 3);

    // One row over the bound, and small on disk: without the bound it decodes to 64 MiB.
    const std::string over = write("over.png", PngFile::blank(4097, 4096));
    EXPECT_FALSE(Image::load(over));
    decoder.prefetch(over, nullptr);
    auto taken = decoder.take(over);
    ASSERT_TRUE(taken);
    EXPECT_FALSE(*taken);

    const struct {
        std::string bytes;
        std::string refusal;
    } cases[] = {
        {PngFile::claiming(4096, 4096), ""},
        {PngFile::claiming(16777216, 1), ""},
        {PngFile::claiming(4097, 4096), "claims 4097 x 4096 pixels, more than the 16777216"},
        {PngFile::claiming(20000, 20000), "claims 20000 x 20000 pixels"},
        {PngFile::claiming(0xffffffff, 0xffffffff), "claims 4294967295 x 4294967295 pixels"},
        {PngFile::claiming(1, 1).substr(0, 20), "not a PNG file"},
        {"GIF89a", "not a PNG file"},
    };
    for (const auto& c : cases) {
        const std::string path = write("claims.png", c.bytes);
        EXPECT_EQ(Image::refusal(path).substr(0, c.refusal.size()), c.refusal) << c.refusal;
        EXPECT_EQ(Image::refusal(path).empty(), c.refusal.empty()) << c.refusal;
    }
}

}  // namespace
}  // namespace engine
