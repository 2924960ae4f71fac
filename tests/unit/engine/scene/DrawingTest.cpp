/*
 * Checks what scene nodes send to the renderer: where their corners land, which colours they
 * carry, and how many draw calls they share. A recording renderer keeps each call of the latest
 * frame; tests add nodes to the harness scene, step, and read the batches. Neighbouring quads with
 * the same texture, or with none, arrive as one batch, so quad n starts at vertex 4n when nothing
 * is cut. The frame cache and the text renderer are shared between tests, so changes to them are
 * undone at the end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/actions/AnimateFrames.h"
#include "engine/actions/Animation.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ClippingRect.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/FilledRect.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/text/TextRenderer.h"

namespace engine {
namespace {

// Keeps what the frame's last draw calls and clips were.
class RecordingRenderer : public NullRenderer {
  public:
    // Holds its own copy of the vertices, so it can be read after the draw call returns. The
    // texture is a plain pointer used only for comparison, null for solid shapes.
    struct Batch {
        const Texture* texture;
        std::vector<Vertex> vertices;
        std::optional<Rect> clip;
    };

    void beginFrame(Color clear) override {
        // Starting afresh here keeps the batches of one frame only; after a step they describe
        // that step's frame, not a sum.
        batches.clear();
        clip.reset();
        NullRenderer::beginFrame(clear);
    }
    void drawTriangles(const Texture* texture, const Vertex* vertices, int count,
                       const int* indices, int indexCount) override {
        // Stores the clip in force at the time of the call, since a later setClip would change it.
        batches.push_back({texture, std::vector<Vertex>(vertices, vertices + count), clip});
        NullRenderer::drawTriangles(texture, vertices, count, indices, indexCount);
    }
    void setClip(const Rect* pixels) override {
        // A null pointer means that clipping is off, kept as an empty optional.
        clip = pixels ? std::optional<Rect>(*pixels) : std::nullopt;
        NullRenderer::setClip(pixels);
    }

    std::vector<Batch> batches;
    std::optional<Rect> clip;
};

class DrawingTest : public ::testing::Test {
  protected:
    // The renderer is declared before the harness, so it is ready when handed over here and is
    // destroyed after the harness.
    DrawingTest() { harness.useRenderer(&renderer); }
    // The cache outlives each test. Emptying it here, before the members go, releases the frames
    // while the renderer that made their textures still exists.
    ~DrawingTest() override { SpriteFrameCache::shared().removeAll(); }

    RecordingRenderer renderer;
    Harness harness;
};

TEST_F(DrawingTest, TrimmedFrameKeepsItsOriginalSizeAndIsStretchedByContentSize) {
    auto texture = renderer.createSizedTexture(64, 64);
    // A 20 x 10 picture kept out of a 40 x 30 original, moved 2 right and 3 up.
    SpriteFrameCache::shared().addFrame(
        "trimmed.png",
        SpriteFrame::create(texture, Rect(0, 0, 20, 10), false, Point(2, 3), Size(40, 30)));
    Sprite* sprite = Sprite::createWithFrameName("trimmed.png");
    EXPECT_EQ(sprite->contentSize(), Size(40, 30));
    sprite->setAnchorPoint(Point(0, 0));
    sprite->setPosition(100, 100);
    harness.scene()->addChild(sprite);
    harness.step();
    ASSERT_EQ(renderer.batches.size(), 1u);
    // Scene y is up, window y down (1334 high, one pixel per unit); corner 0 is the bottom-left.
    Point bottomLeft = renderer.batches[0].vertices[0].position;
    // The kept part starts at (40 - 20) / 2 + 2 = 12 across and (30 - 10) / 2 + 3 = 13 up within
    // the original size.
    EXPECT_NEAR(bottomLeft.x, 100 + 12, 1e-3);
    EXPECT_NEAR(bottomLeft.y, 1334 - (100 + 13), 1e-3);

    sprite->setContentSize(Size(80, 30));
    harness.step();
    // Width 80 over the original 40 doubles everything across, the trimmed margin included: 12
    // becomes 24.
    EXPECT_NEAR(renderer.batches[0].vertices[0].position.x, 100 + 24, 1e-3);
}

TEST_F(DrawingTest, MissingFrameDrawsNothingAndHasNoSize) {
    Sprite* sprite = Sprite::createWithFrameName("no_such_frame.png");
    EXPECT_EQ(sprite->contentSize(), Size());
    harness.scene()->addChild(sprite);
    harness.step();
    EXPECT_TRUE(renderer.batches.empty());
}

TEST_F(DrawingTest, SolidShapesCarryTheCascadedOpacityAndTint) {
    Node* parent = Node::create();
    parent->setOpacity(128);
    harness.scene()->addChild(parent);
    Sprite* solid = Sprite::create();
    solid->setTextureRect(Rect(0, 0, 10, 10));
    solid->setColor(Color(255, 0, 0));
    solid->setOpacity(128);
    FilledRect* filled = FilledRect::create(Point(2, 2), Point(8, 6), Color(255, 255, 255, 191));
    // The box comes from the two corners given: it starts at (2, 2) and measures 8 - 2 by 6 - 2.
    EXPECT_EQ(filled->boundingBox(), Rect(2, 2, 6, 4));
    parent->addChild(solid);
    parent->addChild(filled);
    // A plain node's colour is its children's tint, and its opacity is multiplied into theirs.
    parent->setColor(Color(255, 255, 0));
    harness.step();
    // All untextured: one batch, two quads.
    ASSERT_EQ(renderer.batches.size(), 1u);
    const auto& v = renderer.batches[0].vertices;
    ASSERT_EQ(v.size(), 8u);
    // Opacities multiply: 128 * 128 / 255 is 64, and 191 * 128 / 255 rounds to 96. The yellow tint
    // leaves red as it is and turns white into yellow.
    EXPECT_EQ(v[0].color, Color(255, 0, 0, 64));
    EXPECT_EQ(v[4].color, Color(255, 255, 0, 96));
}

TEST_F(DrawingTest, ColorLayerKeepsItsColourAndOpacityToItsOwnFill) {
    ColorLayer* layer = ColorLayer::create(Color(0, 0, 0, 128));
    // Created without a size, the layer takes that of the whole scene.
    EXPECT_EQ(layer->contentSize(), Size(750, 1334));
    harness.scene()->addChild(layer);
    ColorLayer* transparent = ColorLayer::create(Color(0, 0, 0, 0));
    layer->addChild(transparent);
    Sprite* solid = Sprite::create();
    solid->setTextureRect(Rect(0, 0, 10, 10));
    solid->setColor(Color(255, 0, 0));
    transparent->addChild(solid);
    layer->setColor(Color(255, 255, 0));
    harness.step();
    // The half-dark layer draws its fill; the transparent one draws nothing; the sprite inside
    // both is drawn as if they were not there.
    ASSERT_EQ(renderer.batches.size(), 1u);
    const auto& v = renderer.batches[0].vertices;
    ASSERT_EQ(v.size(), 8u);
    // setColor replaced the black but left the opacity of 128 given at creation. Unlike the plain
    // node in the test above, the layer passes neither on to its children.
    EXPECT_EQ(v[0].color, Color(255, 255, 0, 128));
    EXPECT_EQ(v[4].color, Color(255, 0, 0, 255));
    EXPECT_EQ(solid->displayedOpacity(), 255);
    EXPECT_EQ(solid->displayedColor(), Color(255, 0, 0, 255));
}

TEST_F(DrawingTest, ClippingRectClipsOnlyItsChildren) {
    ClippingRect* clip = ClippingRect::create(Size(100, 50));
    clip->setPosition(10, 20);
    harness.scene()->addChild(clip);
    Sprite* inside = Sprite::create();
    // Far larger than the 100 x 50 clip, so uncut corners would fall outside the limits checked
    // below.
    inside->setTextureRect(Rect(0, 0, 500, 500));
    clip->addChild(inside);
    auto texture = renderer.createSizedTexture(4, 4);
    // The temporary reference keeps the frame alive until the sprite has been created from it.
    Sprite* after = Sprite::createWithFrame(SpriteFrame::create(texture).get());
    harness.scene()->addChild(after);
    harness.step();
    ASSERT_EQ(renderer.batches.size(), 2u);
    // The child's geometry is cut to the clip; nothing after it is.
    for (const auto& batch : renderer.batches) {
        EXPECT_FALSE(batch.clip.has_value()) << "clipping sets no scissor";
    }
    for (const Vertex& v : renderer.batches[0].vertices) {
        // The clip covers scene x 10 to 110 and y 20 to 70; in window pixels, y then runs from
        // 1334 - 70 to 1334 - 20.
        EXPECT_GE(v.position.x, 10);
        EXPECT_LE(v.position.x, 110);
        EXPECT_GE(v.position.y, 1334 - 70);
        EXPECT_LE(v.position.y, 1334 - 20);
    }
    EXPECT_EQ(renderer.batches[1].vertices.size(), 4u);
}

TEST_F(DrawingTest, NegativeZChildrenDrawBeforeTheirParent) {
    auto texture = renderer.createSizedTexture(4, 4);
    Sprite* parent = Sprite::createWithFrame(SpriteFrame::create(texture).get());
    Sprite* below = Sprite::create();
    // Left without a texture so that the two draw calls can be told apart by their texture
    // pointers.
    below->setTextureRect(Rect(0, 0, 4, 4));
    parent->addChild(below, -1);
    harness.scene()->addChild(parent);
    harness.step();
    ASSERT_EQ(renderer.batches.size(), 2u);
    EXPECT_EQ(renderer.batches[0].texture, nullptr);
    EXPECT_EQ(renderer.batches[1].texture, texture.get());
}

TEST_F(DrawingTest, LabelMeasuresWithTheNullRendererAndRendersOnlyAfterChanges) {
    Label* label = Label::create("0", "Impact.ttf", 20);
    label->enableOutline(Color(0, 0, 0), 2);
    Size one = label->contentSize();
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 0);
    harness.scene()->addChild(label);
    harness.advance(0.5);
    // 30 frames were stepped, yet the text was rendered once: unchanged text is reused.
    EXPECT_EQ(label->renderCount(), 1);
    // Setting the values the label already has must not count as a change.
    label->setText("0");
    label->setTextColor(label->textColor());
    harness.step();
    EXPECT_EQ(label->renderCount(), 1);
    label->setText("10000");
    // The new size is available at once, before any step, so layout code need not wait for a
    // frame.
    EXPECT_GT(label->contentSize().width, one.width);
    harness.step();
    EXPECT_EQ(label->renderCount(), 2);

    Label* lines = Label::create("a\nb", "Impact.ttf", 20);
    EXPECT_GT(lines->contentSize().height, one.height * 1.5f);
}

TEST_F(DrawingTest, LabelCoversItsSizeWhetherItsTextHasATextureOrAPlaceOnAPage) {
    // Packing is a setting of the shared text renderer, so the test switches it off again after
    // the loop.
    for (bool packing : {false, true}) {
        SCOPED_TRACE(packing ? "packed" : "own texture");
        TextRenderer::shared().setPacking(packing);
        Label* label = Label::create("スコア 12", "Impact.ttf", 28);
        label->setAnchorPoint(Point(0, 0));
        label->setPosition(50, 60);
        harness.scene()->addChild(label);
        harness.step();
        ASSERT_EQ(renderer.batches.size(), 1u);
        const auto& v = renderer.batches[0].vertices;
        Size size = label->contentSize();
        EXPECT_NEAR(v[1].position.x - v[0].position.x, size.width, 1e-3);
        // Window y runs down, so the bottom corner 0 has the larger y and the difference is
        // positive.
        EXPECT_NEAR(v[0].position.y - v[2].position.y, size.height, 1e-3);
        EXPECT_NEAR(v[0].position.x, 50, 1e-3);
        // Without this the first label would still be drawn in the second round and upset its
        // batch count and vertex order.
        label->removeFromParent();
    }
    TextRenderer::shared().setPacking(false);
}

TEST_F(DrawingTest, PackedLabelsDrawInOneBatch) {
    TextRenderer::shared().setPacking(true);
    for (int i = 0; i < 5; ++i) {
        harness.scene()->addChild(Label::create("得点 " + std::to_string(i), "Impact.ttf", 24));
    }
    harness.step();
    // The five texts differ but lie on one page, so they share a texture and need no separate draw
    // calls.
    EXPECT_EQ(renderer.batches.size(), 1u);
    TextRenderer::shared().setPacking(false);
}

TEST_F(DrawingTest, FrameAnimationShowsEachFrameForItsDelay) {
    auto texture = renderer.createSizedTexture(64, 64);
    // Each frame is 10 wider than the one before, so the sprite's width tells which one is
    // showing.
    for (int i = 1; i <= 3; ++i) {
        SpriteFrameCache::shared().addFrame(
            "frame_" + std::to_string(i) + ".png",
            SpriteFrame::create(texture, Rect(0, 0, 10.0f * i, 10), false, Point(),
                                Size(10.0f * i, 10)));
    }
    Sprite* sprite = Sprite::createWithFrameName("frame_1.png");
    harness.scene()->addChild(sprite);
    sprite->runAction(AnimateFrames::create(
        Animation::create({"frame_1.png", "frame_2.png", "frame_3.png"}, 0.1f, 2)));
    std::vector<float> widths;
    for (double t : {0.05, 0.15, 0.25, 0.35, 0.55, 0.7}) {
        // The times are absolute, while advance takes a duration, hence the subtraction of the
        // current time.
        harness.advance(t - Runtime::shared().time());
        widths.push_back(sprite->contentSize().width);
    }
    // One round lasts 0.3 s and there are two. At 0.35 the second round shows frame 1 again, at
    // 0.55 frame 3; at 0.7 the animation has ended and the last frame stays.
    EXPECT_EQ(widths, (std::vector<float>{10, 20, 30, 10, 30, 30}));
    EXPECT_EQ(sprite->runningActionCount(), 0);
}

}  // namespace
}  // namespace engine
