#include <gtest/gtest.h>

#include <optional>

#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/text/TextAtlas.h"

namespace engine {
namespace {

// A renderer whose textures cannot be changed once made.
class FixedTextureRenderer : public NullRenderer {
  public:
    bool updateTexture(Texture&, int, int, const Image&) override { return false; }
};

// Places with their one-pixel border, to check that no two pictures share a pixel.
Rect withBorder(const SpriteFrame& frame) {
    Rect r = frame.rect();
    return {r.origin.x - 1, r.origin.y - 1, r.size.width + 2, r.size.height + 2};
}

class TextAtlasTest : public ::testing::Test {
  protected:
    void SetUp() override { Renderer::setCurrent(&renderer); }
    void TearDown() override { Renderer::setCurrent(nullptr); }

    NullRenderer renderer;
    TextAtlas atlas{64};
};

TEST_F(TextAtlasTest, PacksPicturesWithoutOverlapOnOnePage) {
    // Mixed sizes, widths and heights differing, as labels of a few font sizes are; the page
    // holds them and its white square for solid quads.
    TextAtlas page(72);
    const Size sizes[] = {{30, 10}, {20, 10}, {10, 20}, {40, 9}, {5, 5}, {12, 18}, {30, 12}};
    std::vector<RefPtr<SpriteFrame>> frames;
    for (Size s : sizes) {
        frames.push_back(page.add(static_cast<int>(s.width), static_cast<int>(s.height), nullptr));
        ASSERT_TRUE(frames.back());
        EXPECT_EQ(frames.back()->originalSize(), s);
        EXPECT_LE(withBorder(*frames.back()).maxX(), 72);
        EXPECT_LE(withBorder(*frames.back()).maxY(), 72);
    }
    EXPECT_EQ(page.pageCount(), 1);
    const std::optional<Point>& texel = frames[0]->texture()->solidTexel();
    ASSERT_TRUE(texel) << "a page carries a white square";
    // The square with the border linear filtering reads: 4 x 4 around the texel, plus one.
    const Rect square(texel->x * 72 - 3, texel->y * 72 - 3, 6, 6);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i]->texture(), frames[0]->texture());
        EXPECT_FALSE(frames[i]->rect().intersects(square)) << "picture " << i << " on the square";
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            EXPECT_FALSE(withBorder(*frames[i]).intersects(withBorder(*frames[j])))
                << "pictures " << i << " and " << j;
        }
    }
}

TEST_F(TextAtlasTest, FreedPlacesAreReusedAndFullPagesAddPages) {
    RefPtr<SpriteFrame> first = atlas.add(60, 20, nullptr);
    Rect place = first->rect();
    first.reset();
    RefPtr<SpriteFrame> again = atlas.add(60, 20, nullptr);
    EXPECT_EQ(again->rect(), place) << "the freed place is taken again";

    // A changing score on a page of a realistic size: each new text replaces the old one, so
    // the page never fills up.
    TextAtlas large(256);
    RefPtr<SpriteFrame> score;
    for (int i = 0; i < 500; ++i) {
        score = large.add(20 + i * 13 % 50, 16, nullptr);
        ASSERT_TRUE(score);
    }
    EXPECT_EQ(large.pageCount(), 1);

    constexpr int kFrames = 3;
    std::vector<RefPtr<SpriteFrame>> kept;
    kept.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        kept.push_back(atlas.add(60, 20, nullptr));
    }
    EXPECT_EQ(atlas.pageCount(), 2) << "a full page is followed by another";
    EXPECT_NE(kept.back()->texture(), again->texture());
}

TEST_F(TextAtlasTest, RefusesWhatCannotBePacked) {
    EXPECT_FALSE(atlas.add(63, 10, nullptr)) << "wider than a page with its border";
    EXPECT_FALSE(atlas.add(0, 10, nullptr));
    Image pixels(8, 8, Color(255, 255, 255));
    EXPECT_TRUE(atlas.add(8, 8, &pixels));

    FixedTextureRenderer fixed;
    Renderer::setCurrent(&fixed);
    EXPECT_FALSE(atlas.add(8, 8, &pixels)) << "textures that cannot change hold no packed text";
    Renderer::setCurrent(nullptr);
    EXPECT_FALSE(atlas.add(8, 8, nullptr));
}

TEST_F(TextAtlasTest, NewRendererGetsNewPagesWhileOldFramesStayValid) {
    // The new renderer is made where the old one was, so only the change itself tells them apart.
    std::optional<NullRenderer> slot;
    slot.emplace();
    Renderer::setCurrent(&*slot);
    RefPtr<SpriteFrame> old = atlas.add(10, 10, nullptr);
    Texture* oldPage = old->texture();
    Renderer* oldAddress = &*slot;
    slot.reset();
    slot.emplace();
    ASSERT_EQ(&*slot, oldAddress);
    Renderer::setCurrent(&*slot);
    RefPtr<SpriteFrame> fresh = atlas.add(10, 10, nullptr);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->texture(), oldPage);
    EXPECT_EQ(atlas.pageCount(), 1);
    EXPECT_EQ(old->texture()->width(), 64) << "a frame keeps its page alive";
}

}  // namespace
}  // namespace engine
