#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "PngFile.h"
#include "engine/render/AtlasWait.h"
#include "engine/render/Image.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Keeps the rows each update puts into a texture, and the bands as they came.
class BandRecorder : public NullRenderer {
  public:
    struct Band {
        int y;
        int rows;
    };

    bool updateTexture(Texture& texture, int x, int y, const Image& band) override {
        if (refuseFrom >= 0 && static_cast<int>(bands.size()) >= refuseFrom) {
            return false;
        }
        bands.push_back({y, band.height()});
        Image& kept = pixels[&texture];
        if (kept.empty()) {
            kept = Image(texture.width(), texture.height());
        }
        const std::size_t rowBytes = static_cast<std::size_t>(texture.width()) * 4;
        for (int row = 0; row < band.height(); ++row) {
            std::memcpy(kept.data() + rowBytes * static_cast<std::size_t>(y + row) +
                            static_cast<std::size_t>(x) * 4,
                        band.data() + static_cast<std::size_t>(band.width()) * 4 * row,
                        static_cast<std::size_t>(band.width()) * 4);
        }
        return true;
    }

    std::vector<Band> bands;
    std::map<const Texture*, Image> pixels;
    // From this band on every update is refused; never when negative.
    int refuseFrom = -1;
};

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
        TextureCache::shared().setPictureScale(1.0f);
        decoder.setScale(1.0f);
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

    // Frames of the virtual clock, with real time between them for the worker, until `done`.
    void stepUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 4000 && !done(); ++frame) {
            Runtime::shared().step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // An atlas of one frame, "a.png", on a picture of its own.
    std::string atlasFile(const std::string& name) {
        picture(name + ".png", 64, 32);
        const std::string atlas = (dir / (name + ".plist")).string();
        std::ofstream(atlas) << "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>"
                                "frame</key><string>{{0,0},{16,16}}</string></dict></dict><key>"
                                "metadata</key><dict><key>textureFileName</key><string>"
                             << name << ".png</string></dict></dict></plist>";
        return atlas;
    }

    fs::path dir;
    BandRecorder renderer;
    ImageDecoder& decoder = ImageDecoder::shared();
};

// Rows of distinct pixels, wider than a band's budget allows whole: 1024 x 1100 is 4.3 MiB.
Image rowsPicture(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, Color(y % 256, y / 256, x % 256, 255));
        }
    }
    return image;
}

// A picture decoded ahead goes to its texture a band of rows a frame, within the budget, and the
// cache hands the texture out only once every row is in.
TEST_F(ImageDecoderTest, DecodedPictureIsUploadedInBandsAndCachedWhole) {
    const Image source = rowsPicture(1024, 1100);
    const std::string path = (dir / "rows.png").string();
    ASSERT_TRUE(source.savePng(path));
    TextureCache& cache = TextureCache::shared();
    cache.prefetch(path);
    EXPECT_TRUE(cache.isLoading(path));
    std::vector<std::size_t> bandsByFrame;
    stepUntil([&] {
        bandsByFrame.push_back(renderer.bands.size());
        EXPECT_TRUE(cache.contains(path) || cache.isLoading(path));
        return cache.contains(path);
    });
    ASSERT_TRUE(cache.contains(path));
    EXPECT_FALSE(cache.isLoading(path));
    ASSERT_EQ(renderer.bands.size(), 3u);
    const int budgetRows = static_cast<int>(TextureCache::kUploadBytesPerFrame / (1024 * 4));
    EXPECT_EQ(renderer.bands[0].y, 0);
    EXPECT_EQ(renderer.bands[0].rows, budgetRows);
    EXPECT_EQ(renderer.bands[1].y, budgetRows);
    EXPECT_EQ(renderer.bands[2].y + renderer.bands[2].rows, 1100);
    for (std::size_t frame = 1; frame < bandsByFrame.size(); ++frame) {
        EXPECT_LE(bandsByFrame[frame] - bandsByFrame[frame - 1], 1u) << "one band a frame";
    }
    const Image& uploaded = renderer.pixels[cache.texture(path)];
    EXPECT_EQ(std::memcmp(uploaded.data(), source.data(), 1024u * 1100u * 4u), 0);
}

// Asked for while its bands are going up, a texture is finished at once, not decoded again.
TEST_F(ImageDecoderTest, TextureAskedForMidUploadIsFinishedAtOnce) {
    const std::string path = (dir / "rows.png").string();
    ASSERT_TRUE(rowsPicture(1024, 1100).savePng(path));
    TextureCache::shared().prefetch(path);
    stepUntil([&] { return !renderer.bands.empty(); });
    ASSERT_EQ(renderer.bands.size(), 1u);
    ASSERT_TRUE(TextureCache::shared().isLoading(path));
    Texture* texture = TextureCache::shared().texture(path);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->height(), 1100);
    ASSERT_EQ(renderer.bands.size(), 3u) << "the other two bands, at once";
    for (std::size_t band = 1; band < renderer.bands.size(); ++band) {
        EXPECT_EQ(renderer.bands[band].y,
                  renderer.bands[band - 1].y + renderer.bands[band - 1].rows);
    }
    EXPECT_EQ(renderer.bands.back().y + renderer.bands.back().rows, 1100);
    Runtime::shared().step(1.0 / 60);
    EXPECT_EQ(renderer.bands.size(), 3u) << "nothing left to upload";
    EXPECT_EQ(TextureCache::shared().texture(path), texture);
}

// A picture not decoded ahead goes into its texture band by band as it is read, in the one call,
// in bands smaller than those of a picture decoded ahead; a renderer that refuses a band gets the
// picture whole, the file read again.
TEST_F(ImageDecoderTest, APictureReadWhenAskedForGoesUpAsItIsRead) {
    const Image source = rowsPicture(1024, 1100);
    const std::string path = (dir / "rows.png").string();
    ASSERT_TRUE(source.savePng(path));
    Texture* texture = TextureCache::shared().texture(path);
    ASSERT_TRUE(texture);
    const int bandRows = static_cast<int>(TextureCache::kReadBandBytes / (1024 * 4));
    ASSERT_LT(bandRows, 1100 / 3);
    ASSERT_EQ(renderer.bands.size(), static_cast<std::size_t>((1100 + bandRows - 1) / bandRows));
    EXPECT_EQ(renderer.bands[0].y, 0);
    for (std::size_t band = 1; band < renderer.bands.size(); ++band) {
        EXPECT_EQ(renderer.bands[band - 1].rows, bandRows);
        EXPECT_EQ(renderer.bands[band].y,
                  renderer.bands[band - 1].y + renderer.bands[band - 1].rows);
    }
    EXPECT_EQ(renderer.bands.back().y + renderer.bands.back().rows, 1100);
    EXPECT_EQ(std::memcmp(renderer.pixels[texture].data(), source.data(), 1024u * 1100u * 4u), 0);

    TextureCache::shared().removeAll();
    renderer.bands.clear();
    renderer.refuseFrom = 1;
    Texture* whole = TextureCache::shared().texture(path);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width(), 1024);
    EXPECT_EQ(whole->height(), 1100);
    EXPECT_EQ(whole->contentSize(), Size(1024, 1100));
}

// A screen's opening waits for its atlases' pictures, once, for as long as its owner lives; it
// holds the atlases while it opens, and leaves them to go when nothing else holds them.
TEST_F(ImageDecoderTest, AtlasWaitOpensOnceThePicturesAreIn) {
    const std::string atlas = atlasFile("menu");
    int opened = 0;
    bool framesThere = false;
    {
        AtlasWait wait;
        EXPECT_TRUE(wait.start({atlas}, [&] {
            ++opened;
            framesThere = SpriteFrameCache::shared().hasFramesFromFile(atlas);
        }));
        EXPECT_EQ(opened, 0) << "not in the frame that asked";
        EXPECT_TRUE(wait.pending());
        EXPECT_FALSE(wait.start({atlas}, [&] { opened += 10; })) << "one wait at a time";
        stepUntil([&] { return opened > 0; });
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(framesThere);
        EXPECT_FALSE(wait.pending());
        EXPECT_FALSE(SpriteFrameCache::shared().hasFramesFromFile(atlas)) << "released again";

        EXPECT_TRUE(wait.start({atlas}, [&] { ++opened; }));
        EXPECT_TRUE(wait.pending()) << "its picture went with the atlas";
    }
    stepUntil([&] { return !TextureCache::shared().isLoading((dir / "menu.png").string()); });
    for (int frame = 0; frame < 5; ++frame) {
        Runtime::shared().step(1.0 / 60);
    }
    EXPECT_EQ(opened, 1) << "a wait that is gone opens nothing";
    EXPECT_FALSE(TextureCache::shared().contains((dir / "menu.png").string()))
        << "and leaves no picture behind that nothing draws from";

    // Left while another wait is for the same picture, or once its atlas is loaded anyway, it
    // leaves the picture to them.
    AtlasWait second;
    {
        AtlasWait first;
        EXPECT_TRUE(first.start({atlas}, [&] { opened += 100; }));
        EXPECT_TRUE(second.start({atlas}, [&] { ++opened; }));
    }
    stepUntil([&] { return !second.pending(); });
    EXPECT_EQ(opened, 2);
    const std::string loaded = atlasFile("ranking");
    {
        AtlasWait left;
        EXPECT_TRUE(left.start({loaded}, [&] { opened += 100; }));
        SpriteFrameCache::shared().addFramesFromFile(loaded);
    }
    for (int frame = 0; frame < 5; ++frame) {
        Runtime::shared().step(1.0 / 60);
    }
    EXPECT_TRUE(SpriteFrameCache::shared().hasFramesFromFile(loaded));
    EXPECT_TRUE(TextureCache::shared().contains((dir / "ranking.png").string()));
    EXPECT_EQ(opened, 2);

    decoder.setDecodingAhead(false);
    AtlasWait wait;
    EXPECT_TRUE(wait.start({atlasFile("credits")}, [&] { ++opened; }));
    decoder.setDecodingAhead(true);
    EXPECT_EQ(opened, 3) << "without decoding ahead, at once";
    EXPECT_FALSE(wait.pending());
}

TEST_F(ImageDecoderTest, TakesWhatWasPrefetchedOnceAndNothingElse) {
    const std::string path = picture("sheet.png", 40, 20);
    EXPECT_FALSE(decoder.take(path)) << "not asked for";
    decoder.prefetch(path, nullptr);
    decoder.prefetch(path, nullptr);
    EXPECT_TRUE(decoder.isPending(path));
    auto taken = decoder.take(path);
    ASSERT_TRUE(taken);
    ASSERT_TRUE(*taken);
    EXPECT_EQ((*taken)->image.width(), 40);
    EXPECT_EQ((*taken)->image.pixel(3, 3), Color(0, 128, 255));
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

// Pictures are held at the window's scale (rounded up to eighths) when it is below 1, measured
// in the units they were drawn in, so that their frames still cut the same parts out of them.
TEST_F(ImageDecoderTest, PicturesAreHeldAtTheWindowScaleBelowOne) {
    const std::string path = picture("scaled.png", 64, 32);
    struct Case {
        float pixelsPerUnit;
        int width;
    };
    for (const Case c :
         {Case{0.728f, 48}, Case{0.5f, 32}, Case{0.3f, 24}, Case{1.0f, 64}, Case{1.7f, 64}}) {
        TextureCache::shared().removeAll();
        TextureCache::shared().setPictureScale(c.pixelsPerUnit);
        Texture* texture = TextureCache::shared().texture(path);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->width(), c.width) << "at " << c.pixelsPerUnit << " pixels per unit";
        EXPECT_EQ(texture->height(), c.width / 2) << "at " << c.pixelsPerUnit;
        EXPECT_EQ(texture->contentSize(), Size(64, 32)) << "at " << c.pixelsPerUnit;
        TextureCache::shared().setPictureScale(1.0f);
    }

    TextureCache::shared().removeAll();
    TextureCache::shared().setPictureScale(0.728f);
    TextureCache::shared().prefetch(path);
    Texture* prefetched = TextureCache::shared().texture(path);
    ASSERT_TRUE(prefetched);
    EXPECT_EQ(prefetched->width(), 48) << "decoded ahead at the same scale";
    RefPtr<SpriteFrame> whole = SpriteFrame::create(RefPtr<Texture>(prefetched));
    EXPECT_EQ(whole->originalSize(), Size(64, 32)) << "shown at the size it was drawn";

    TextureCache::shared().removeAll();
    TextureCache::shared().prefetch(path);
    for (int frame = 0; frame < 2000 && !TextureCache::shared().contains(path); ++frame) {
        Runtime::shared().step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(TextureCache::shared().contains(path)) << "uploaded in bands over frames";
    EXPECT_EQ(TextureCache::shared().texture(path)->width(), 48);
    EXPECT_EQ(TextureCache::shared().texture(path)->contentSize(), Size(64, 32));
}

// The splash inflates before the window's size is known: a picture decoded larger than the scale
// set later is shrunk on the worker before it is taken.
TEST_F(ImageDecoderTest, APictureDecodedBeforeTheScaleWasKnownIsTakenAtIt) {
    const std::string path = picture("early.png", 64, 32);
    bool decoded = false;
    decoder.prefetch(path, [&](const std::string&) { decoded = true; });
    for (int frame = 0; frame < 2000 && !decoded; ++frame) {
        Runtime::shared().step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(decoded);
    decoder.setScale(0.5f);
    auto taken = decoder.take(path);
    ASSERT_TRUE(taken && *taken);
    EXPECT_EQ((*taken)->image.width(), 32);
    EXPECT_EQ((*taken)->image.height(), 16);
    EXPECT_EQ((*taken)->contentSize, Size(64, 32));
    EXPECT_EQ((*taken)->image.pixel(5, 5), Color(0, 128, 255));
}

TEST_F(ImageDecoderTest, AGrownWindowMakesItsSmallerPicturesAgainInPlace) {
    const std::string path = picture("grown.png", 64, 32);
    TextureCache::shared().setPictureScale(0.5f);
    RefPtr<Texture> held(TextureCache::shared().texture(path));
    ASSERT_TRUE(held);
    ASSERT_EQ(held->width(), 32);
    const unsigned long stamp = held->stamp();

    TextureCache::shared().setPictureScale(0.728f);
    EXPECT_EQ(held->width(), 48) << "the texture a sprite holds is the one made again";
    EXPECT_NE(held->stamp(), stamp) << "what showed it is drawn again";
    EXPECT_EQ(TextureCache::shared().texture(path), held.get());

    TextureCache::shared().setPictureScale(0.5f);
    EXPECT_EQ(held->width(), 48) << "a smaller window keeps the pictures it has";
    TextureCache::shared().setPictureScale(1.25f);
    EXPECT_EQ(held->width(), 64);
    EXPECT_EQ(held->contentSize(), Size(64, 32));
}

}  // namespace
}  // namespace engine
