// The first frame drawn on the processor must look like the renderer's: a picture's area
// filtered between texel centres into its rectangle, laid over black, black around it.
#include <gtest/gtest.h>

#include "engine/render/EarlyFrame.h"

namespace engine {
namespace {

BandedImage picture(int width, int height, const std::vector<Color>& pixels) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color c = pixels[static_cast<std::size_t>(y * width + x)];
            std::uint8_t* p = image.data() + (y * width + x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return BandedImage(std::move(image));
}

TEST(EarlyFrame, SamplesBetweenTexelCentresAndLaysTheResultOverBlack) {
    // Two columns, red then blue, drawn twice as wide: the outer pixels sit a quarter texel
    // from the edges (clamped to the edge texel), the inner ones a quarter of the way across.
    const BandedImage redBlue = picture(2, 1, {Color(255, 0, 0), Color(0, 0, 255)});
    const Image wide = EarlyFrame::draw(Size(4, 1), redBlue, Rect(0, 0, 2, 1), Rect(0, 0, 4, 1));
    EXPECT_EQ(wide.pixel(0, 0), Color(255, 0, 0, 255));
    EXPECT_EQ(wide.pixel(1, 0), Color(191, 0, 64, 255));
    EXPECT_EQ(wide.pixel(2, 0), Color(64, 0, 191, 255));
    EXPECT_EQ(wide.pixel(3, 0), Color(0, 0, 255, 255));

    // Straight alpha is filtered with the colour, then covers black by what it filtered to.
    const BandedImage fading = picture(2, 1, {Color(255, 255, 255, 255), Color(255, 255, 255, 0)});
    const Image faded = EarlyFrame::draw(Size(2, 1), fading, Rect(0, 0, 2, 1), Rect(0, 0, 2, 1));
    EXPECT_EQ(faded.pixel(0, 0), Color(255, 255, 255, 255));
    EXPECT_EQ(faded.pixel(1, 0), Color(0, 0, 0, 255));
    const Image between = EarlyFrame::draw(Size(1, 1), fading, Rect(0, 0, 2, 1), Rect(0, 0, 1, 1));
    EXPECT_EQ(between.pixel(0, 0), Color(128, 128, 128, 255));
}

TEST(EarlyFrame, DrawsOnlyTheAreaAskedForIntoItsRectangle) {
    // A 4 x 4 picture whose top-left 2 x 2 is green and the rest red; only the green area is
    // drawn, into the middle of a 6 x 6 frame.
    std::vector<Color> pixels(16, Color(255, 0, 0));
    for (int i : {0, 1, 4, 5}) {
        pixels[static_cast<std::size_t>(i)] = Color(0, 255, 0);
    }
    const Image frame =
        EarlyFrame::draw(Size(6, 6), picture(4, 4, pixels), Rect(0, 0, 2, 2), Rect(2, 2, 2, 2));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 2 && x < 4 && y >= 2 && y < 4;
            EXPECT_EQ(frame.pixel(x, y), inside ? Color(0, 255, 0, 255) : Color(0, 0, 0, 255))
                << x << "," << y;
        }
    }
}

TEST(EarlyFrame, AnEmptyPictureOrRectangleLeavesTheFrameBlack) {
    const BandedImage white = picture(1, 1, {Color(255, 255, 255)});
    const struct {
        const char* name;
        BandedImage picture;
        Rect destination;
    } cases[] = {
        {"no picture", BandedImage(), Rect(0, 0, 2, 2)},
        {"no area", white, Rect(1, 1, 0, 0)},
        {"outside the frame", white, Rect(5, 5, 2, 2)},
    };
    for (const auto& c : cases) {
        const Image frame =
            EarlyFrame::draw(Size(2, 2), c.picture, Rect(0, 0, 1, 1), c.destination);
        ASSERT_EQ(frame.width(), 2) << c.name;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                EXPECT_EQ(frame.pixel(x, y), Color(0, 0, 0, 255)) << c.name;
            }
        }
    }
}

}  // namespace
}  // namespace engine
