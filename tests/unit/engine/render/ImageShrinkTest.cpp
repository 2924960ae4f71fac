/*
 * Checks that shrinking a picture averages by area with colours weighted by alpha, and that every
 * route to a shrunk picture gives the same pixels. The first tests shrink small pictures in memory
 * and compare against values worked out by hand, within a small tolerance. The later ones write a
 * patterned PNG to the temporary folder, load it at a scale or in bands, and require exact
 * equality with the file loaded whole and then shrunk. Each file is written both row by row and
 * interlaced.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "DifferingPixels.h"
#include "PngRows.h"
#include "engine/render/BandedImage.h"
#include "engine/render/Image.h"
#include "engine/render/PngReader.h"

namespace engine {
namespace {

struct ShrinkCase {
    const char* what;
    Image picture;
    int width;
    int height;
    // The expected pixel at (0, 0) of the result.
    Color first;
};

// Every row is the same, so only the horizontal scale can affect the averages expected of these
// pictures.
Image stripes(int width, int height, Color a, Color b) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, x % 2 == 0 ? a : b);
        }
    }
    return image;
}

class ImageShrinkTest : public ::testing::TestWithParam<ShrinkCase> {};

// The weighting shows in the red and transparent stripes: an average of the bytes alone would
// halve red to about 128, while weighting by alpha keeps it at 255 and halves only the alpha.
TEST_P(ImageShrinkTest, EachPixelIsTheAlphaWeightedAverageOfTheAreaItCovers) {
    const ShrinkCase& c = GetParam();
    Image shrunk = c.picture.shrunkTo(c.width, c.height);
    ASSERT_EQ(shrunk.width(), c.width) << c.what;
    ASSERT_EQ(shrunk.height(), c.height) << c.what;
    Color got = shrunk.pixel(0, 0);
    // The tolerance of 1 leaves the rounding open: black and white halved give 127.5, which may
    // become 127 or 128.
    EXPECT_NEAR(got.r, c.first.r, 1) << c.what;
    EXPECT_NEAR(got.g, c.first.g, 1) << c.what;
    EXPECT_NEAR(got.b, c.first.b, 1) << c.what;
    EXPECT_NEAR(got.a, c.first.a, 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageShrinkTest,
    ::testing::Values(
        ShrinkCase{"one colour stays that colour", Image(10, 6, Color(30, 140, 220, 200)), 7, 4,
                   Color(30, 140, 220, 200)},
        ShrinkCase{"black and white columns halved give grey",
                   stripes(8, 2, Color(0, 0, 0), Color(255, 255, 255)), 4, 1, Color(128, 128, 128)},
        // A third of the second column falls into the first new pixel: 2/3 black, 1/3 white.
        ShrinkCase{"a scale of two thirds weighs the columns by their share",
                   stripes(6, 3, Color(0, 0, 0), Color(255, 255, 255)), 4, 2, Color(85, 85, 85)},
        ShrinkCase{"transparent pixels lend the edge no colour, only transparency",
                   stripes(4, 4, Color(255, 0, 0), Color(0, 0, 0, 0)), 2, 2,
                   Color(255, 0, 0, 128)}));

TEST(ImageShrinkCoverage, AThinLineKeepsItsInkAtANonWholeScale) {
    // The background is white but fully transparent, so any colour it lent the line would show as
    // a red value above 1.
    Image picture(40, 40, Color(255, 255, 255, 0));
    for (int y = 0; y < 40; ++y) {
        picture.setPixel(17, y, Color(0, 0, 0));
    }
    // Each new pixel covers 40/29 old ones, so column 17 lands on 12.325 to 13.05: pixel 12 gets
    // about 0.675 of the ink and pixel 13 about 0.05, together 29/40.
    Image shrunk = picture.shrunkTo(29, 29);
    double ink = 0;
    for (int x = 0; x < shrunk.width(); ++x) {
        ink += shrunk.pixel(x, 14).a / 255.0;
        // This is checked at every x, so pixels the line does not reach must not come out white
        // either.
        EXPECT_LE(shrunk.pixel(x, 14).r, 1) << "a black line stays black where it shows, x " << x;
    }
    EXPECT_NEAR(ink, 29.0 / 40, 0.02) << "the line covers as much of the row as it did";
}

// A picture whose pixels tell apart every place and both directions.
Image patterned(int width, int height) {
    Image picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha wraps at 256 and takes in transparent and partly opaque pixels, so alpha
            // weighting matters here too. Red and green stay distinct for each column and row only
            // up to 256 wide and 128 high.
            const auto a = static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
            picture.setPixel(x, y,
                             Color(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 2),
                                   static_cast<std::uint8_t>((x ^ y) & 0xff), a));
        }
    }
    return picture;
}

// Writes `picture` as an interlaced PNG, whose rows come in several passes.
bool saveInterlaced(const Image& picture, const std::string& path) {
    return writePngRows(path, picture.width(), picture.height(), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                        PNG_INTERLACE_ADAM7, [&picture](int y) {
                            // Rows lie without gaps at four bytes a pixel, so row y can be found
                            // by its number alone, whatever pass asks for it.
                            return picture.data() +
                                   static_cast<std::size_t>(y) * picture.width() * 4;
                        });
}

// A file read at a scale below 1 is shrunk as libpng inflates its rows, or, interlaced, read
// whole and then shrunk: either way the picture must be the one the whole file,
// read and then shrunk, gives.
TEST(ImageShrinkWhileRead, AFileReadShrunkIsTheWholeFileShrunk) {
    const Image picture = patterned(203, 117);
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "row by row");
        // The process id keeps test processes running side by side from overwriting each other's
        // file.
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("shrink-while-read-" + std::to_string(::getpid()) + ".png"))
                                     .string();
        ASSERT_TRUE(interlaced ? saveInterlaced(picture, path) : picture.savePng(path));
        Size fullSize;
        std::optional<Image> read = Image::load(
            path, [] { return 0.625f; }, &fullSize);
        std::optional<Image> whole = Image::load(path);
        // Removed before the results are checked, so a failed assertion below leaves no file
        // behind.
        std::filesystem::remove(path);
        ASSERT_TRUE(read && whole);
        EXPECT_EQ(fullSize, Size(203, 117));
        // Sizes round up: 203 * 0.625 = 126.875 gives 127, and 117 * 0.625 = 73.125 gives 74.
        ASSERT_EQ(read->width(), 127);
        ASSERT_EQ(read->height(), 74);
        EXPECT_EQ(differingPixels(*read, whole->shrunkTo(127, 74)), 0);
    }
}

// Taking the bands by value lets a caller pass a copy and keep its own, or move them in.
Image joined(BandedImage bands) {
    return std::move(bands).joined();
}

// Read in bands of a few rows, whole or shrunk, from a file read row by row or interlaced, the
// picture is the one read in one piece; the bands hold the rows asked for, the last the rest.
TEST(ImageReadInBands, BandsJoinIntoThePictureReadWhole) {
    const Image picture = patterned(203, 117);
    for (const bool interlaced : {false, true}) {
        for (const float scale : {1.0f, 0.625f}) {
            SCOPED_TRACE(std::string(interlaced ? "interlaced" : "row by row") + " at " +
                         std::to_string(scale));
            const std::string path = (std::filesystem::temp_directory_path() /
                                      ("read-in-bands-" + std::to_string(::getpid()) + ".png"))
                                         .string();
            ASSERT_TRUE(interlaced ? saveInterlaced(picture, path) : picture.savePng(path));
            const auto at = [scale] { return scale; };
            std::optional<Image> whole = Image::load(path, at, nullptr);
            std::vector<std::pair<std::size_t, Image>> handed;
            std::optional<BandedImage> bands = PngReader::read(
                path, at, nullptr, 150 * 4 * 10, [&handed](BandedImage& picture, std::size_t band) {
                    // The pair stores the band's pixels as they are at this moment, so a later
                    // change to the band would show in the comparison below.
                    handed.emplace_back(band, picture.band(band));
                });
            std::filesystem::remove(path);
            ASSERT_TRUE(whole && bands);
            // Must stop the test on a mismatch, since the loop below uses the same index for both.
            ASSERT_EQ(handed.size(), bands->bandCount()) << "every band handed over once";
            for (std::size_t i = 0; i < handed.size(); ++i) {
                EXPECT_EQ(handed[i].first, i) << "in order";
                EXPECT_EQ(differingPixels(handed[i].second, bands->band(i)), 0)
                    << "band " << i << " was whole when handed over";
            }
            const int rows = BandedImage::rowsWithin(150 * 4 * 10, bands->width());
            // The division rounds up to count a partly filled last band: at 7 rows a band, 117
            // rows would give 123 / 7 = 17 bands, the last holding 5.
            EXPECT_EQ(static_cast<int>(bands->bandCount()), (bands->height() + rows - 1) / rows);
            EXPECT_EQ(bands->band(0).height(), rows);
            EXPECT_EQ(bands->band(bands->bandCount() - 1).height(),
                      bands->height() - bands->firstRow(bands->bandCount() - 1));
            EXPECT_EQ(differingPixels(joined(*bands), *whole), 0);
            // Comes last because it moves the bands away; the check above joined a copy.
            EXPECT_EQ(differingPixels(joined(std::move(*bands).shrunkTo(50, 31, 50 * 4 * 7)),
                                      whole->shrunkTo(50, 31)),
                      0)
                << "shrunk band by band";
        }
    }
}

}  // namespace
}  // namespace engine
