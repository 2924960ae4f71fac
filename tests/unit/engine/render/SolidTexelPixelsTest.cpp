#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Image.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/View.h"
#include "engine/sdl/SdlRenderer.h"
#include "unit/engine/sdl/OffscreenWindow.h"

namespace engine {
namespace {

// Solid quads drawn through a page's white texel must look exactly as drawn untextured: the
// same frame is drawn once with a page that carries the square (one batch) and once with one
// that does not (solid quads in a batch of their own), on the real offscreen renderers.
class SolidTexelPixelsTest : public ::testing::TestWithParam<testing::Drawing> {
  protected:
    void SetUp() override {
        window = testing::offscreenWindow(GetParam());
        ASSERT_TRUE(window) << "no offscreen renderer";
        Renderer::setCurrent(&window->renderer());
    }
    void TearDown() override { Renderer::setCurrent(nullptr); }

    // A 16 x 16 green picture with a white 4 x 4 square at (8, 8).
    RefPtr<Texture> page(bool withTexel) {
        Image picture(16, 16, Color(0, 160, 0));
        for (int y = 8; y < 12; ++y) {
            for (int x = 8; x < 12; ++x) {
                picture.setPixel(x, y, Color(255, 255, 255));
            }
        }
        RefPtr<Texture> texture = window->renderer().createTexture(picture);
        if (withTexel) {
            texture->setSolidTexel(Point(10.0f / 16, 10.0f / 16));
        }
        return texture;
    }

    void rect(RenderQueue& queue, const Texture* texture, Rect r, Color color) {
        Vertex v[4];
        Transform t{r.size.width / 16, 0, 0, r.size.height / 16, r.minX(), r.minY()};
        if (texture) {
            SpriteFrame::create(RefPtr<Texture>(const_cast<Texture*>(texture)))
                ->corners(t, color, v);
        } else {
            solidCorners(Size(16, 16), t, color, v);
        }
        queue.addQuad(texture, v);
    }

    // Pictures and solid quads, opaque and half transparent, over black and over a picture.
    Image drawFrame(const Texture* texture, int& drawCalls) {
        RenderQueue queue(window->renderer(), view);
        window->renderer().beginFrame(Color(0, 0, 0));
        queue.beginFrame();
        rect(queue, texture, Rect(0, 0, 40, 40), Color());
        rect(queue, nullptr, Rect(50, 0, 20, 20), kOpaque);
        rect(queue, nullptr, Rect(10, 10, 20, 20), kHalf);
        rect(queue, nullptr, Rect(50, 50, 20, 20), kHalf);
        rect(queue, texture, Rect(0, 60, 20, 20), Color());
        queue.flush();
        drawCalls = queue.drawCalls();
        Image image = window->renderer().readPixels();
        window->renderer().endFrame();
        return image;
    }

    Color at(const Image& image, Point scene) const {
        Point p = view.sceneToWindow(scene);
        return image.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    static constexpr Color kOpaque{200, 40, 90, 255};
    static constexpr Color kHalf{20, 120, 250, 128};
    SdlWindow* window = nullptr;
    View view{Size(200, 200), Size(100, 100), ResolutionPolicy::Stretch};
};

void expectNear(Color actual, Color expected, int tolerance, const char* what) {
    EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << what;
    EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << what;
    EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << what;
}

TEST_P(SolidTexelPixelsTest, SolidQuadsThroughTheWhiteTexelDrawTheirExactColourAndOpacity) {
    RefPtr<Texture> withSquare = page(true);
    RefPtr<Texture> without = page(false);
    int batchedCalls = 0;
    int plainCalls = 0;
    Image batched = drawFrame(withSquare.get(), batchedCalls);
    Image plain = drawFrame(without.get(), plainCalls);
    ASSERT_FALSE(batched.empty());
    EXPECT_EQ(batchedCalls, 1);
    EXPECT_EQ(plainCalls, 2);

    expectNear(at(batched, {60, 10}), kOpaque, 0, "opaque solid");
    // Half of each channel over black.
    expectNear(at(batched, {60, 60}), Color(10, 60, 125), 2, "half transparent over black");
    const Point probes[] = {{5, 5}, {15, 15}, {25, 25}, {60, 10}, {60, 60}, {10, 70}};
    for (Point p : probes) {
        SCOPED_TRACE(::testing::Message() << "at " << p.x << ", " << p.y);
        expectNear(at(batched, p), at(plain, p), 1, "same as drawn untextured");
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, SolidTexelPixelsTest,
                         ::testing::Values(testing::Drawing::Accelerated,
                                           testing::Drawing::Software),
                         [](const auto& info) { return testing::drawingName(info.param); });

}  // namespace
}  // namespace engine
