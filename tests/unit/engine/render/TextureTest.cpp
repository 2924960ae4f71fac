#include <gtest/gtest.h>

#include "engine/render/NullRenderer.h"

namespace engine {
namespace {

// What a frame drawn from a texture at some stamp needs to draw again: the parts changed since,
// in texture coordinates grown by a pixel, or everything once that is not known.
TEST(TextureTest, ChangedSinceTellsThePartsChangedAfterAStampUntilItCannot) {
    NullRenderer renderer;
    RefPtr<Texture> page = renderer.createSizedTexture(100, 50);
    const unsigned long made = page->stamp();
    EXPECT_TRUE(page->changedSince(made) == Rect()) << "nothing changed yet";

    page->pixelsChanged(Rect(10, 10, 20, 10));
    const unsigned long first = page->stamp();
    page->pixelsChanged(Rect(60, 30, 10, 10));
    auto expectEdges = [](const std::optional<Rect>& area, float x0, float y0, float x1, float y1) {
        ASSERT_TRUE(area);
        EXPECT_FLOAT_EQ(area->minX(), x0);
        EXPECT_FLOAT_EQ(area->minY(), y0);
        EXPECT_FLOAT_EQ(area->maxX(), x1);
        EXPECT_FLOAT_EQ(area->maxY(), y1);
    };
    expectEdges(page->changedSince(first), 0.59f, 0.58f, 0.71f, 0.82f);
    expectEdges(page->changedSince(made), 0.09f, 0.18f, 0.71f, 0.82f);

    // Only the latest changes are kept: a stamp older than them can no longer be answered.
    for (int change = 0; change < 40; ++change) {
        page->pixelsChanged(Rect(0, 0, 1, 1));
    }
    EXPECT_FALSE(page->changedSince(made));
    const unsigned long recent = page->stamp();
    page->pixelsChanged(Rect(99, 49, 1, 1));
    EXPECT_TRUE(page->changedSince(recent));

    page->pixelsChanged();
    EXPECT_FALSE(page->changedSince(recent)) << "all of it changed";
}

}  // namespace
}  // namespace engine
