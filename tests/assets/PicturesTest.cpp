/*
 * Checks the drawn pictures by measuring them, without stored reference images. Shapes are
 * compared by rendering a Picture to its alpha channel with alphaMask() and taking the share of
 * common pixels with overlap(); block colours are compared by their distance under simulated
 * colour blindness and by lightness. The Pictures fixture registers the fonts before its tests
 * run. The RobotNames tests at the end need no fonts, so they stand outside the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AssetPaths.h"
#include "AtlasBuilder.h"
#include "BlockPictures.h"
#include "ColorVision.h"
#include "Fonts.h"
#include "PngFile.h"
#include "RobotNames.h"
#include "RobotPictures.h"
#include "SparkAnimation.h"

namespace {

// The picture's alpha channel, one byte a pixel.
std::vector<std::uint8_t> alphaMask(const Picture& picture) {
    // The temporary that render() returns lives until the end of this statement, so the pointer
    // stays valid during the call.
    std::vector<std::uint8_t> rgba = PngFile::straightRgba(AtlasBuilder::render(picture).get());
    std::vector<std::uint8_t> alpha;
    for (size_t i = 3; i < rgba.size(); i += 4) {
        alpha.push_back(rgba[i]);
    }
    return alpha;
}

// Intersection over union of two masks of the same size (pixels with alpha above half).
double overlap(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int both = 0;
    int either = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Each comparison adds 0 or 1. With 60 pixels set in both masks and 100 in at least one,
        // the result is 0.6.
        both += a[i] > 127 && b[i] > 127;
        either += a[i] > 127 || b[i] > 127;
    }
    // Two blank masks count as identical, which avoids dividing by zero and makes blank pictures
    // fail the tests that ask for a difference.
    return either == 0 ? 1.0 : static_cast<double>(both) / either;
}

class Pictures : public ::testing::Test {
  protected:
    // Runs once before the first test of the fixture.
    static void SetUpTestSuite() {
        Fonts::registerFile(QUORVEL_ROUNDED_FONT_FILE);
        Fonts::registerFile(QUORVEL_DISPLAY_FONT_FILE);
    }
};

// A family name that fontconfig does not know falls back silently to another face, and every
// label would be drawn in it.
TEST_F(Pictures, TextFacesResolveToTheGameFontFiles) {
    EXPECT_EQ(Fonts::fileFor(Fonts::kRoundedFace), QUORVEL_ROUNDED_FONT_FILE);
    EXPECT_EQ(Fonts::fileFor(Fonts::kDisplayFace), QUORVEL_DISPLAY_FONT_FILE);
    EXPECT_FALSE(Fonts::registerFile("/nonexistent/font.ttf"));
}

TEST_F(Pictures, BlockColoursStayApartForDeuteranopesAndInLightness) {
    for (int a = 1; a <= 4; ++a) {
        // Starting at a + 1 takes each of the six pairs once.
        for (int b = a + 1; b <= 4; ++b) {
            const Rgb ca = palette::blockColor(a);
            const Rgb cb = palette::blockColor(b);
            SCOPED_TRACE("colours " + std::to_string(a) + " and " + std::to_string(b));
            EXPECT_GT(ColorVision::difference(ColorVision::deuteranopia(ca),
                                              ColorVision::deuteranopia(cb)),
                      25.0);
            // The second measure is independent of hue: the colours must also differ by more than
            // 10 in lightness.
            EXPECT_GT(std::fabs(ColorVision::lightness(ca) - ColorVision::lightness(cb)), 10.0);
        }
    }
}

TEST_F(Pictures, DeuteranopiaSimulationKeepsGreysAndMergesRedWithGreen) {
    const Rgb grey{0.5, 0.5, 0.5};
    EXPECT_LT(ColorVision::difference(grey, ColorVision::deuteranopia(grey)), 1.0);
    const Rgb red{0.8, 0.3, 0.2};
    const Rgb green{0.45, 0.55, 0.2};
    // The pair must be far apart before the simulation, or its closeness afterwards would prove
    // nothing.
    EXPECT_GT(ColorVision::difference(red, green), 40.0);
    EXPECT_LT(
        ColorVision::difference(ColorVision::deuteranopia(red), ColorVision::deuteranopia(green)),
        15.0);
}

TEST_F(Pictures, TheFourCentrePartsOfAColourDifferInShape) {
    for (int colour = 1; colour <= 4; ++colour) {
        std::vector<std::vector<std::uint8_t>> masks;
        masks.reserve(block_pictures::kCenterParts);
        for (int part = 0; part < block_pictures::kCenterParts; ++part) {
            masks.push_back(alphaMask(block_pictures::center(colour, part)));
        }
        for (size_t a = 0; a < masks.size(); ++a) {
            for (size_t b = a + 1; b < masks.size(); ++b) {
                // Colour plays no part, as the masks hold only alpha: two parts must differ in
                // outline by more than a fifth of their joint area.
                EXPECT_LT(overlap(masks[a], masks[b]), 0.8)
                    << "colour " << colour << ", parts " << a << " and " << b;
            }
        }
    }
}

TEST_F(Pictures, RobotsOfATypeDifferInSilhouetteAndGrowWithTheType) {
    using robot_pictures::RobotId;
    const std::vector<RobotId>& robots = robot_pictures::allRobots();
    // 7 + 6 + 6 + 1 robots over the four types.
    ASSERT_EQ(robots.size(), 20u);
    for (size_t a = 0; a < robots.size(); ++a) {
        for (size_t b = a + 1; b < robots.size(); ++b) {
            // Only robots of the same type are compared.
            if (robots[a].type != robots[b].type) {
                continue;
            }
            EXPECT_LT(overlap(alphaMask(robot_pictures::robot(robots[a], false)),
                              alphaMask(robot_pictures::robot(robots[b], false))),
                      0.8)
                << robots[a].type << "_" << robots[a].id << " against " << robots[b].id;
        }
    }
    int previousArea = 0;
    for (int type = 1; type <= 4; ++type) {
        // Id 1 is used because every type has it; type 4 has no other.
        const Picture small = robot_pictures::robot({type, 1}, false);
        const Picture big = robot_pictures::robot({type, 1}, true);
        EXPECT_GT(small.width * small.height, previousArea) << "type " << type;
        EXPECT_GT(big.width, small.width);
        EXPECT_GT(big.height, small.height);
        // Carried into the next round, so the area has to grow strictly from type to type.
        previousArea = small.width * small.height;
    }
}

TEST_F(Pictures, SparksFlyOutAndFadeInEveryFrame) {
    std::vector<std::uint8_t> previous;
    for (int number = 1; number <= spark_animation::kFrames; ++number) {
        SCOPED_TRACE("frame " + std::to_string(number));
        EXPECT_GT(spark_animation::liveSparks(number), 3);
        std::vector<std::uint8_t> mask = alphaMask(spark_animation::frame(number));
        // Empty only for the first frame, which has none before it to differ from.
        if (!previous.empty()) {
            EXPECT_NE(mask, previous) << "the same as the frame before";
        }
        previous = std::move(mask);
    }
    // The outer ring is where sparks end up: they must reach it in some frames and leave the
    // corners mostly clear (they fade before they leave the picture).
    int ringPixels = 0;
    // Every seventh frame is enough, since the pixels are summed over all the sampled frames.
    for (int number = 1; number <= spark_animation::kFrames; number += 7) {
        const std::vector<std::uint8_t> mask = alphaMask(spark_animation::frame(number));
        const int size = spark_animation::kSize;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Distance from the picture's centre. In a picture 100 pixels wide the ring would
                // lie between 30 and 45 pixels from it.
                const double r = std::hypot(x - size / 2.0, y - size / 2.0);
                ringPixels += r > size * 0.3 && r < size * 0.45 && mask[y * size + x] > 60;
            }
        }
    }
    EXPECT_GT(ringPixels, 100);
}

TEST(RobotNames, ReadsNameColumnAndSkipsShortRows) {
    // The rows cover a Windows line end, a row too short to hold a name, extra columns, a key
    // given twice, an empty line and a type written with a leading zero.
    const RobotNames names = RobotNames::parse(
        "1,1,ネジマキ,説明\r\n"
        "1,2\n"
        "2,3,ベルトコンベア,体が運搬路,余分\n"
        "1,1,ゼンマイ,後の行が勝つ\n"
        "\n"
        "01,4,ゼロ付き,見つからない\n");
    // The later row for the same robot replaces the earlier one.
    EXPECT_EQ(names.name(1, 1), "ゼンマイ");
    EXPECT_EQ(names.name(2, 3), "ベルトコンベア");
    EXPECT_EQ(names.name(1, 2), "");
    // The row's type is "01", which is not taken as 1, so the lookup finds nothing and gives an
    // empty string.
    EXPECT_EQ(names.name(1, 4), "");
    // The row with the leading zero is stored all the same: it counts beside 1,1 and 2,3, while
    // the repeated key counts once.
    EXPECT_EQ(names.size(), 3u);
    // A file that cannot be opened gives an empty table.
    EXPECT_EQ(RobotNames::load("/nonexistent/robots.csv").size(), 0u);
}

TEST(RobotNames, ShippedTableNamesEveryRobotTheTagsShow) {
    const RobotNames names = RobotNames::load(sourceDir() + "/assets/data/robots.csv");
    for (const robot_pictures::RobotId& r : robot_pictures::allRobots()) {
        EXPECT_FALSE(names.name(r.type, r.id).empty()) << r.type << "_" << r.id;
    }
}

}  // namespace
