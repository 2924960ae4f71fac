/*
 * Draws quads and text into an offscreen window and checks the resulting pixels, draw call counts
 * and captured files. Most tests follow one path: startFrame() opens a frame on a fresh queue,
 * quads are added, flushing hands them to the renderer, the pixels are read back, and endFrame()
 * closes the frame. The text tests also go through the shared TextRenderer, whose content scale
 * and packing outlive a test, so they set the scale they rely on first. The whole suite runs once
 * per kind of renderer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "OffscreenWindow.h"
#include "engine/base/Transform.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/View.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/text/TextRenderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A 200 x 200 offscreen window showing a 100 x 100 scene (two pixels per unit), drawn by the
// accelerated renderer and by the software fallback through the same code. Pixels are probed in
// the frame read back before it is presented.
class SdlRenderingTest : public ::testing::TestWithParam<testing::Drawing> {
  protected:
    void SetUp() override {
        window = testing::offscreenWindow(GetParam());
        ASSERT_TRUE(window) << "no offscreen renderer";
        ASSERT_EQ(window->pixelSize(), Size(200, 200));
        // Makes sure the case runs on the renderer it is named after; otherwise both cases could
        // pass on the same one.
        ASSERT_EQ(window->accelerated(), GetParam() == testing::Drawing::Accelerated)
            << window->rendererName();
        Renderer::setCurrent(&window->renderer());
        // Left half white, right half green, so a sampled texture shows where it was read.
        Image picture(16, 16, Color(255, 255, 255));
        for (int y = 0; y < 16; ++y) {
            for (int x = 8; x < 16; ++x) {
                picture.setPixel(x, y, Color(0, 255, 0));
            }
        }
        texture = window->renderer().createTexture(picture);
        frame = SpriteFrame::create(texture);
    }
    // gtest calls this even when SetUp stopped early, so the frame and texture may still be empty.
    // Both references are dropped while the renderer that made the texture is still current.
    void TearDown() override {
        frame.reset();
        texture.reset();
        Renderer::setCurrent(nullptr);
    }

    // A 20 x 20 unit square of the picture centred at `centre`, turned by `degrees`
    // (anticlockwise) and scaled, drawn with `color`.
    void square(Point centre, float degrees, float scale, Color color) {
        float radians = degrees * 3.14159265f / 180.0f;
        // The picture is 16 pixels wide and should cover 20 units, so at scale 1 a pixel takes 20
        // / 16 = 1.25 units.
        float k = scale * 20.0f / 16.0f;
        Transform t{k * std::cos(radians),
                    k * std::sin(radians),
                    -k * std::sin(radians),
                    k * std::cos(radians),
                    0,
                    0};
        // Rotation and scale work about the picture's corner, so the offset is found afterwards
        // from where its middle (8, 8) lands. Unturned at scale 1 that is (10, 10); for a centre
        // of (20, 80) the offset becomes (10, 70) and the square spans 10 to 30 by 70 to 90.
        Point middle = t.apply(Point(8, 8));
        t.tx = centre.x - middle.x;
        t.ty = centre.y - middle.y;
        Vertex v[4];
        frame->corners(t, color, v);
        queue->addQuad(texture.get(), v);
    }

    // The pixel under a scene point.
    Color at(const Image& image, Point scene) {
        // Scene x 14 is pixel column 28. The probes stay well away from edges, so cutting off a
        // fraction does not matter.
        Point p = view.sceneToWindow(scene);
        return image.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // The flush has to come first: quads still waiting in the queue would be missing from the
    // pixels read back.
    Image drawn() {
        queue->flush();
        return window->renderer().readPixels();
    }

    SdlWindow* window = nullptr;
    View view{Size(200, 200), Size(100, 100), ResolutionPolicy::Stretch};
    std::unique_ptr<RenderQueue> queue;
    RefPtr<Texture> texture;
    RefPtr<SpriteFrame> frame;

    // Makes a new queue each time, so no quads or clips carry over from an earlier frame. The
    // frame is cleared to black, which is what the tests expect wherever nothing was drawn.
    void startFrame() {
        queue = std::make_unique<RenderQueue>(window->renderer(), view);
        queue->beginFrame();
        window->renderer().beginFrame(Color(0, 0, 0));
    }
};

// Compares red, green and blue but not alpha. The tolerance leaves room for the two renderers to
// round differently.
void expectColor(Color actual, Color expected, const char* what, int tolerance = 8) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

TEST_P(SdlRenderingTest, DrawsTransformedFadedAndClippedQuads) {
    startFrame();
    square({20, 80}, 0, 1, Color(255, 255, 255));       // plain: white left, green right
    square({80, 80}, 180, 1, Color(255, 255, 255));     // turned half round: green left
    // Twice the size about the same centre: x runs from 0 to 40 instead of 10 to 30, so the probes
    // at 3 and 37 hit it and the one at 42 misses.
    square({20, 25}, 0, 2, Color(255, 255, 255));       // scaled: 40 x 40 units
    square({75, 25}, 0, 1, Color(255, 255, 255, 128));  // faded to half over black
    queue->pushClip(Rect(40, 40, 10, 10));
    // The square spans 40 to 60 both ways and the clip keeps 40 to 50. The tint multiplies the
    // picture, so the white left half turns red.
    square({50, 50}, 0, 1, Color(255, 0, 0));  // only the clipped corner shows
    queue->popClip();
    Image image = drawn();
    ASSERT_EQ(image.width(), 200);

    expectColor(at(image, {14, 80}), Color(255, 255, 255), "plain left");
    expectColor(at(image, {26, 80}), Color(0, 255, 0), "plain right");
    expectColor(at(image, {74, 80}), Color(0, 255, 0), "turned left");
    expectColor(at(image, {86, 80}), Color(255, 255, 255), "turned right");
    expectColor(at(image, {3, 25}), Color(255, 255, 255), "scaled reaches further left");
    expectColor(at(image, {37, 25}), Color(0, 255, 0), "scaled reaches further right");
    expectColor(at(image, {42, 25}), Color(0, 0, 0), "scaled ends");
    // White at alpha 128 over black gives about 255 * 128 / 255 = 128 per channel; blending gets a
    // wider tolerance.
    expectColor(at(image, {70, 25}), Color(128, 128, 128), "faded", 12);
    expectColor(at(image, {45, 45}), Color(255, 0, 0), "inside the clip");
    expectColor(at(image, {55, 55}), Color(0, 0, 0), "outside the clip");
    // This point is in the square's left half, which would be red here without the clip.
    expectColor(at(image, {42, 55}), Color(0, 0, 0), "above the clip");
    window->renderer().endFrame();
}

TEST_P(SdlRenderingTest, TexturesOfOtherRenderersDrawNothing) {
    NullRenderer null;
    RefPtr<Texture> sizeOnly = null.createSizedTexture(16, 16);
    // A texture outliving the window that made it: its SDL texture is gone with that renderer.
    RefPtr<Texture> orphan;
    {
        auto closed = SdlWindow::open("closed", 50, 50, SdlWindow::Mode::Offscreen);
        ASSERT_TRUE(closed);
        orphan = closed->renderer().createTexture(Image(16, 16, Color(255, 0, 0)));
    }
    // Made by the window of the other kind, so this texture is still alive but belongs to a
    // different renderer.
    RefPtr<Texture> other = testing::offscreenWindow(GetParam() == testing::Drawing::Accelerated
                                                         ? testing::Drawing::Software
                                                         : testing::Drawing::Accelerated)
                                ->renderer()
                                .createTexture(Image(16, 16, Color(0, 0, 255)));
    startFrame();
    const std::pair<Texture*, Point> drawnAt[] = {
        {sizeOnly.get(), {10, 10}}, {orphan.get(), {60, 60}}, {other.get(), {10, 60}}};
    for (const auto& [texture, origin] : drawnAt) {
        Vertex v[4];
        // Doubles the 16 pixels to 32 units: from (10, 10) the quad reaches 42, and the probe at
        // (26, 26) is its middle.
        SpriteFrame::create(texture)->corners(Transform{2, 0, 0, 2, origin.x, origin.y}, Color(),
                                              v);
        queue->addQuad(texture, v);
    }
    Image image = drawn();
    expectColor(at(image, {26, 26}), Color(0, 0, 0), "size-only texture");
    expectColor(at(image, {76, 76}), Color(0, 0, 0), "texture of a closed window");
    expectColor(at(image, {26, 76}), Color(0, 0, 0), "texture of another window");
    // Updating is refused as well, with a false result, once the renderer that made the texture is
    // gone.
    EXPECT_FALSE(window->renderer().updateTexture(*orphan, 0, 0, Image(2, 2)));
    window->renderer().endFrame();
}

TEST_P(SdlRenderingTest, BatchedQuadsGoOutInOneCall) {
    startFrame();
    // Position, rotation, scale and tint end up in the vertices, so squares that differ in all of
    // these can still share a batch. What they have in common is the texture and the absence of a
    // clip.
    for (int i = 0; i < 10; ++i) {
        square({10.0f * i + 5, 50}, 36.0f * i, 0.4f, Color(255, 255, 255));
    }
    square({50, 10}, 0, 1, Color(0, 0, 255));
    queue->flush();
    window->renderer().endFrame();
    // Read after endFrame(), as the count is that of the last finished frame.
    EXPECT_EQ(window->renderer().drawCallsLastFrame(), 1);
}

TEST_P(SdlRenderingTest, CapturesTheNextFrameToPng) {
    // Each renderer's case runs in its own process, possibly at the same time: one file each.
    fs::path file = fs::path(::testing::TempDir()) /
                    ("capture-test-" + std::to_string(static_cast<int>(GetParam())) + "-" +
                     std::to_string(::getpid()) + ".png");
    // A leftover file could otherwise be loaded below and pass for a new capture.
    fs::remove(file);
    int calls = 0;
    bool succeeded = false;
    std::string reported;
    // The callback writes to locals by reference, so it has to run before the test returns; the
    // endFrame() below sees to that.
    window->renderer().captureNextFrame(file.string(), [&](bool ok, const std::string& path) {
        ++calls;
        succeeded = ok;
        reported = path;
    });
    startFrame();
    // At scale 5 the square is 100 units wide and fills the scene, with red on the left half only.
    square({50, 50}, 0, 5, Color(255, 0, 0));
    queue->flush();
    EXPECT_EQ(calls, 0) << "the frame is not finished yet";
    window->renderer().endFrame();
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(reported, file.string());
    auto saved = Image::load(file.string());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width(), 200);
    // Column 60 is scene x 30, inside the red half that ends at column 100.
    expectColor(saved->pixel(60, 100), Color(255, 0, 0), "captured left of the centre");

    // One request, one answer: the next frame is not captured again.
    startFrame();
    queue->flush();
    window->renderer().endFrame();
    EXPECT_EQ(calls, 1);

    // `succeeded` is still true from the first capture, so finding it false below also proves that
    // this callback ran.
    window->renderer().captureNextFrame("/nonexistent-dir/x.png",
                                        [&](bool ok, const std::string&) { succeeded = ok; });
    startFrame();
    window->renderer().endFrame();
    EXPECT_FALSE(succeeded) << "an unwritable path fails";
    fs::remove(file);
}

// Prefers the font of the assets; an empty path means it was not found there, and a system font
// takes its place.
std::string japaneseFont() {
    std::string inAssets = Files::shared().fullPath("fonts/Makinas-Scrap-5.otf");
    return inAssets.empty() ? "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf" : inAssets;
}

TEST_P(SdlRenderingTest, DrawsJapaneseLabelWithOutline) {
    TextRenderer& text = TextRenderer::shared();
    text.setContentScale(view.contentScale());
    TextStyle style;
    style.fontFile = japaneseFont();
    style.fontSize = 30;
    style.color = Color(255, 255, 255);
    style.outlineColor = Color(255, 0, 0);
    style.outlineWidth = 2;
    RenderedText label = text.render("ロボ", style);
    ASSERT_TRUE(label.texture);
    // Two pixels per unit in this view, so the texture is twice as wide as the label's size says.
    EXPECT_NEAR(label.size.width * 2, label.texture->width(), 1.0f)
        << "size in units, pixels at the content scale";
    EXPECT_GT(label.size.width, 50);  // two full-width glyphs of 30 units
    EXPECT_LT(label.size.width, 80);

    startFrame();
    auto whole = SpriteFrame::create(label.texture);
    // A frame's corners count texture pixels as units; the factor 0.5 brings the label back to its
    // size in the scene.
    Transform toScene{0.5f, 0, 0, 0.5f, 10, 40};
    Vertex v[4];
    whole->corners(toScene, Color(), v);
    queue->addQuad(label.texture.get(), v);
    Image image = drawn();
    int white = 0;
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            Color c = image.pixel(x, y);
            // Counts over the whole image rather than probing points, because the glyph shapes
            // depend on the font found.
            white += c.r > 200 && c.g > 200 && c.b > 200;
            red += c.r > 200 && c.g < 60 && c.b < 60;
        }
    }
    EXPECT_GT(white, 100) << "glyph bodies";
    EXPECT_GT(red, 100) << "their outline";
    window->renderer().endFrame();
}

TEST_P(SdlRenderingTest, PackedLabelsShareAPageAndDrawInOneBatch) {
    TextRenderer& text = TextRenderer::shared();
    text.setContentScale(view.contentScale());
    text.setPacking(true);
    TextStyle style;
    style.fontFile = japaneseFont();
    style.fontSize = 16;
    style.color = Color(255, 255, 0);
    RenderedText first = text.render("一", style);
    RenderedText second = text.render("二", style);
    // Switched off before the first assertion, since a failing ASSERT leaves the test at once and
    // packing would stay on for later tests.
    text.setPacking(false);
    ASSERT_TRUE(first.frame && second.frame);
    // One page for both labels, but a separate area of it for each.
    EXPECT_EQ(first.texture, second.texture);
    EXPECT_NE(first.frame->rect(), second.frame->rect());

    startFrame();
    Vertex v[4];
    first.frame->corners(Transform{0.5f, 0, 0, 0.5f, 10, 60}, Color(), v);
    queue->addQuad(first.frame->texture(), v);
    second.frame->corners(Transform{0.5f, 0, 0, 0.5f, 60, 60}, Color(), v);
    queue->addQuad(second.frame->texture(), v);
    Image image = drawn();
    EXPECT_EQ(queue->drawCalls(), 1);
    // Each label shows its own glyph: yellow in its own area, nothing of the other's page.
    auto yellowIn = [&](Rect area) {
        // Steps of half a unit are one pixel each, so the count is in pixels.
        int count = 0;
        for (float y = area.minY(); y < area.maxY(); y += 0.5f) {
            for (float x = area.minX(); x < area.maxX(); x += 0.5f) {
                Color c = at(image, {x, y});
                count += c.r > 200 && c.g > 200 && c.b < 80;
            }
        }
        return count;
    };
    Rect firstArea(10, 60, first.size.width, first.size.height);
    Rect secondArea(60, 60, second.size.width, second.size.height);
    EXPECT_GT(yellowIn(firstArea), 5);
    // Two thirds is enough: with 90 pixels in the first label the second needs more than 60.
    EXPECT_GT(yellowIn(secondArea), 2 * yellowIn(firstArea) / 3) << "二 has about as much ink";
    // The first label starts at 10 and is about 16 wide, the second starts at 60, so 30 to 55 lies
    // clear of both.
    EXPECT_EQ(yellowIn(Rect(30, 60, 25, 20)), 0) << "nothing between the labels";
    window->renderer().endFrame();
}

TEST_P(SdlRenderingTest, LabelsBreakAndAlignInFixedDimensions) {
    TextRenderer& text = TextRenderer::shared();
    text.setContentScale(1);
    TextStyle style;
    style.fontFile = japaneseFont();
    style.fontSize = 20;
    Size oneLine = text.measure("あいうえおかきくけこ", style);
    // Half the line plus 5 units holds five of the ten kana but not a sixth, which would need
    // about 20 more.
    style.dimensions = Size(oneLine.width / 2 + 5, 100);
    style.horizontal = TextAlign::Center;
    style.vertical = VerticalAlign::Center;
    RenderedText boxed = text.render("あいうえおかきくけこ", style);
    // With fixed dimensions the result has the size of the box, not that of the text in it.
    EXPECT_EQ(boxed.size, style.dimensions);
    ASSERT_TRUE(boxed.texture);
    // Clears the box so that only the line width limits the text and the measured size shows the
    // two lines.
    style.dimensions = Size();
    style.maxLineWidth = oneLine.width / 2 + 5;
    Size broken = text.measure("あいうえおかきくけこ", style);
    EXPECT_NEAR(broken.height, oneLine.height * 2, 1.0f);
    EXPECT_LE(broken.width, style.maxLineWidth);
}

TEST_P(SdlRenderingTest, MissingFontFallsBackToAJapaneseFace) {
    TextRenderer& text = TextRenderer::shared();
    text.setContentScale(1);
    TextStyle style;
    // Warnings come once per file name and process; each renderer asks for a name of its own.
    style.fontFile = "no-such-font-" + std::to_string(static_cast<int>(GetParam())) + ".otf";
    style.fontSize = 20;
    ::testing::internal::CaptureStderr();
    RenderedText first = text.render("テスト", style);
    RenderedText second = text.render("テスト", style);
    std::string warnings = ::testing::internal::GetCapturedStderr();
    // Two renders but one line on stderr: the second finds the warning already given.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    ASSERT_TRUE(first.texture);
    // Three full-width glyphs of 20 units make about 60, so more than 40 means that real glyphs
    // were drawn.
    EXPECT_GT(first.size.width, 40);
    EXPECT_EQ(first.size, second.size);
}

// The last argument names each case after its renderer; gtest needs these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Renderers, SdlRenderingTest,
                         ::testing::Values(testing::Drawing::Accelerated,
                                           testing::Drawing::Software),
                         [](const auto& info) { return testing::drawingName(info.param); });

}  // namespace
}  // namespace engine
