/*
 * Checks how a sprite frame turns a texture region into four vertices, listed as bottom-left,
 * bottom-right, top-left, top-right. Most tests build a frame over the fixture's texture, ask for
 * its corners under a transform, and compare positions and texture coordinates. Positions grow
 * upwards while v grows downwards, so a bottom corner carries the larger v.
 */
#include <gtest/gtest.h>

#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrame.h"

namespace engine {
namespace {

// A 100 x 50 texture; texture coordinates are then easy to read: u = x / 100, v = y / 50.
class SpriteFrameTest : public ::testing::Test {
  protected:
    // Declared before the texture because the texture's initializer calls it; members are
    // destroyed in reverse, so the texture reference goes first.
    NullRenderer renderer;
    RefPtr<Texture> texture = renderer.createSizedTexture(100, 50);
};

void expectCorner(const Vertex& v, Point position, Point texCoord, const char* which) {
    // A failed check reports a line in this helper, so the trace names the corner that was being
    // compared.
    SCOPED_TRACE(which);
    EXPECT_NEAR(v.position.x, position.x, 1e-4f);
    EXPECT_NEAR(v.position.y, position.y, 1e-4f);
    EXPECT_NEAR(v.texCoord.x, texCoord.x, 1e-4f);
    EXPECT_NEAR(v.texCoord.y, texCoord.y, 1e-4f);
}

TEST_F(SpriteFrameTest, PlainFrameMapsRegionCorners) {
    auto frame = SpriteFrame::create(texture, Rect(10, 5, 20, 10), false, Point(), Size(20, 10));
    Vertex v[4];
    frame->corners(Transform::identity(), Color(1, 2, 3, 4), v);
    // The region spans x 10 to 30 and y 5 to 15, giving u 0.1 to 0.3 and v 0.1 to 0.3.
    expectCorner(v[0], {0, 0}, {0.1f, 0.3f}, "bottom-left");
    expectCorner(v[1], {20, 0}, {0.3f, 0.3f}, "bottom-right");
    expectCorner(v[2], {0, 10}, {0.1f, 0.1f}, "top-left");
    expectCorner(v[3], {20, 10}, {0.3f, 0.1f}, "top-right");
    for (const Vertex& corner : v) {
        EXPECT_EQ(corner.color, Color(1, 2, 3, 4));
    }
}

TEST_F(SpriteFrameTest, RotatedFrameReadsTheRegionTurned) {
    // Shown 20 x 10, stored turned clockwise as 10 x 20 at (10, 5).
    auto frame = SpriteFrame::create(texture, Rect(10, 5, 20, 10), true, Point(), Size(20, 10));
    Vertex v[4];
    frame->corners(Transform::identity(), Color(), v);
    // The stored region spans x 10 to 20 and y 5 to 25, so u ends at 0.2 and v at 0.5. Walking
    // along the shown bottom edge changes only v.
    expectCorner(v[0], {0, 0}, {0.1f, 0.1f}, "bottom-left at region top-left");
    expectCorner(v[1], {20, 0}, {0.1f, 0.5f}, "bottom-right at region bottom-left");
    expectCorner(v[2], {0, 10}, {0.2f, 0.1f}, "top-left at region top-right");
    expectCorner(v[3], {20, 10}, {0.2f, 0.5f}, "top-right at region bottom-right");
}

TEST_F(SpriteFrameTest, TrimmedFrameSitsWhereTheOffsetSays) {
    // Original 40 x 30, kept part 20 x 10 moved 3 right and 2 up from the centre.
    auto frame = SpriteFrame::create(texture, Rect(0, 0, 20, 10), false, Point(3, 2), Size(40, 30));
    // Centring gives (40 - 20) / 2 = 10 and (30 - 10) / 2 = 10; the offset then makes 13 and 12.
    EXPECT_EQ(frame->trimmedRect(), Rect(13, 12, 20, 10));
    Transform moved;
    moved.tx = 100;
    moved.ty = 200;
    Vertex v[4];
    frame->corners(moved, Color(), v);
    EXPECT_EQ(v[0].position, Point(113, 212));
    EXPECT_EQ(v[3].position, Point(133, 222));
}

TEST_F(SpriteFrameTest, FlipsSwapTextureCoordinates) {
    auto frame = SpriteFrame::create(texture, Rect(0, 0, 100, 50), false, Point(), Size(100, 50));
    Vertex v[4];
    frame->corners(Transform::identity(), Color(), v, true, false);
    // Unflipped, corner 0 reads (0, 1) and corner 3 reads (1, 0). A horizontal flip swaps u alone,
    // a vertical flip v alone; positions are not involved.
    EXPECT_EQ(v[0].texCoord, Point(1, 1));
    EXPECT_EQ(v[3].texCoord, Point(0, 0));
    frame->corners(Transform::identity(), Color(), v, false, true);
    EXPECT_EQ(v[0].texCoord, Point(0, 0));
    EXPECT_EQ(v[3].texCoord, Point(1, 1));
}

TEST_F(SpriteFrameTest, WholeTextureFrameAndSolidCornersFollowTheTransform) {
    auto whole = SpriteFrame::create(texture);
    EXPECT_EQ(whole->rect(), Rect(0, 0, 100, 50));
    EXPECT_EQ(whole->originalSize(), Size(100, 50));

    // Turned a quarter anticlockwise: (x, y) -> (-y, x).
    Transform turn{0, 1, -1, 0, 0, 0};
    Vertex v[4];
    solidCorners(Size(4, 2), turn, Color(9, 9, 9, 9), v);
    // Corner 1 starts at (4, 0) and corner 2 at (0, 2), so the turn sends them to (0, 4) and (-2,
    // 0).
    EXPECT_EQ(v[1].position, Point(0, 4));
    EXPECT_EQ(v[2].position, Point(-2, 0));
    EXPECT_EQ(v[3].color, Color(9, 9, 9, 9));
}

}  // namespace
}  // namespace engine
