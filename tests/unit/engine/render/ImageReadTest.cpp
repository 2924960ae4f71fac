/*
 * Writes small PNG files to the temporary folder and checks what Image makes of them. A table of
 * two-pixel rows runs through writePng and Image::load, once at full size and once at half scale,
 * to check the conversion to RGBA. The damage tests save a sound picture, spoil its bytes on disk
 * and expect both ways of loading to return nothing. The last test goes the other way, from pixels
 * through savePng and back. Each test reuses one path for its files, so a file must be written
 * anew before each load that depends on it.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "PngRows.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

// A 2 x 2 picture of one colour type and bit depth: both rows are `row`, the bytes of two
// pixels as the file holds them.
struct FormatCase {
    const char* what;
    int colorType;
    int bitDepth;
    // Packed as PNG packs it, so its length follows from type and depth: six bytes for 8-bit RGB,
    // sixteen for 16-bit RGBA, one for both pixels of a four-bit palette.
    std::vector<std::uint8_t> row;
    Color left;
    Color right;
};

// The process id keeps test processes running at the same time from writing over each other's
// files; within one process the same name gives the same path.
std::string temporaryPng(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string(name) + "-" + std::to_string(::getpid()) + ".png"))
        .string();
}

// The palette, when the colour type asks for one: red, half transparent, then opaque blue.
bool writePng(const std::string& path, const FormatCase& c, int interlace = PNG_INTERLACE_NONE) {
    return writePngRows(
        path, 2, 2, c.bitDepth, c.colorType, interlace, [&c](int) { return c.row.data(); },
        [&c](png_structp png, png_infop info) {
            if (c.colorType != PNG_COLOR_TYPE_PALETTE) {
                return;
            }
            png_color palette[] = {{255, 0, 0}, {0, 0, 255}};
            // One entry for two colours: PNG treats palette entries beyond the transparency list
            // as opaque, so red gets alpha 128 and blue 255.
            png_byte transparency[] = {128};
            png_set_PLTE(png, info, palette, 2);
            png_set_tRNS(png, info, transparency, 1, nullptr);
        });
}

class ImageFormatTest : public ::testing::TestWithParam<FormatCase> {};

// Every colour type comes out as four bytes a pixel, read whole or shrunk row by row alike.
TEST_P(ImageFormatTest, ReadsAsRgbaWholeAndShrunk) {
    const FormatCase& c = GetParam();
    const std::string path = temporaryPng("image-format");
    ASSERT_TRUE(writePng(path, c)) << c.what;
    std::optional<Image> whole = Image::load(path);
    std::optional<Image> shrunk = Image::load(
        path, [] { return 0.5f; }, nullptr);
    // Removed before the assertions, since a failing ASSERT returns from the test at once and
    // would leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(whole && shrunk) << c.what;
    ASSERT_EQ(whole->width(), 2);
    ASSERT_EQ(whole->height(), 2);
    // The second row is the one compared, so a reader that stopped after the first or misplaced
    // the next would fail.
    EXPECT_EQ(whole->pixel(0, 1), c.left) << c.what;
    EXPECT_EQ(whole->pixel(1, 1), c.right) << c.what;
    ASSERT_EQ(shrunk->width(), 1);
    // At scale 0.5 the 2 x 2 picture becomes a single pixel, which must equal the one got by
    // loading everything and shrinking afterwards.
    EXPECT_EQ(shrunk->pixel(0, 0), whole->shrunkTo(1, 1).pixel(0, 0)) << c.what;
}

// The packed rows read from the high bits down. One-bit 0x40 is 01000000, so the left pixel is 0,
// black, and the right is 1, white. Four-bit 0x01 is palette entry 0, then entry 1. In the 16-bit
// row each channel is two bytes, high byte first, so 0xab 0x12 comes out as 0xab.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, ImageFormatTest,
    ::testing::Values(
        FormatCase{"RGB",
                   PNG_COLOR_TYPE_RGB,
                   8,
                   {10, 20, 30, 40, 50, 60},
                   Color(10, 20, 30),
                   Color(40, 50, 60)},
        FormatCase{"grey", PNG_COLOR_TYPE_GRAY, 8, {0, 200}, Color(0, 0, 0), Color(200, 200, 200)},
        FormatCase{
            "one-bit grey", PNG_COLOR_TYPE_GRAY, 1, {0x40}, Color(0, 0, 0), Color(255, 255, 255)},
        FormatCase{"grey and alpha",
                   PNG_COLOR_TYPE_GRAY_ALPHA,
                   8,
                   {100, 50, 7, 255},
                   Color(100, 100, 100, 50),
                   Color(7, 7, 7)},
        FormatCase{
            "16-bit RGBA keeps the high bytes",
            PNG_COLOR_TYPE_RGB_ALPHA,
            16,
            {0xab, 0x12, 0x01, 0xff, 0x80, 0x00, 0xff, 0xff, 0, 0, 0x10, 0, 0x20, 0, 0x40, 0},
            Color(0xab, 0x01, 0x80, 0xff),
            Color(0, 0x10, 0x20, 0x40)},
        FormatCase{"four-bit palette with a transparent entry",
                   PNG_COLOR_TYPE_PALETTE,
                   4,
                   {0x01},
                   Color(255, 0, 0, 128),
                   Color(0, 0, 255)}));

// A picture whose bytes do not compress away, so that its data fills most of the file.
Image noise(int width, int height) {
    Image picture(width, height);
    unsigned state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps, and the fixed seed gives the same picture on every run.
            // The colours come from the upper bytes because the low bits of such a generator
            // repeat after short periods.
            state = state * 1103515245u + 12345u;
            picture.setPixel(x, y,
                             Color(static_cast<std::uint8_t>(state >> 24),
                                   static_cast<std::uint8_t>(state >> 16),
                                   static_cast<std::uint8_t>(state >> 8), 255));
        }
    }
    return picture;
}

std::vector<char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<char>& bytes) {
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before anything loads it. Opening it also empties the file, leaving nothing of the previous
    // bytes.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A damaged file gives no picture, never a part of one, whichever way it is read.
TEST(ImageDamagedFile, TruncatedOrCorruptedGivesNothing) {
    const std::string path = temporaryPng("image-damaged");
    ASSERT_TRUE(noise(64, 48).savePng(path));
    const std::vector<char> sound = bytesOf(path);
    struct Damage {
        const char* what;
        std::vector<char> bytes;
    };
    std::vector<Damage> damages;
    // 33 bytes are the 8-byte signature and the 25-byte IHDR chunk: the size is known, but there
    // is no pixel data.
    damages.push_back({"only the header", {sound.begin(), sound.begin() + 33}});
    damages.push_back(
        {"cut in the middle of the data", {sound.begin(), sound.begin() + sound.size() / 2}});
    // The closing IEND chunk takes 12 bytes, so cutting 40 also reaches into what stands before
    // it.
    damages.push_back({"cut just before the last data", {sound.begin(), sound.end() - 40}});
    std::vector<char> flipped = sound;
    // XOR with a non-zero value is certain to change the byte, and the file keeps its length, so
    // only its contents can give the damage away.
    flipped[sound.size() / 2] = static_cast<char>(flipped[sound.size() / 2] ^ 0x5a);
    damages.push_back({"a byte of the data changed", flipped});
    for (const Damage& damage : damages) {
        writeBytes(path, damage.bytes);
        EXPECT_FALSE(Image::load(path)) << damage.what;
        EXPECT_FALSE(Image::load(
            path, [] { return 0.5f; }, nullptr))
            << damage.what << ", shrunk";
    }
    std::filesystem::remove(path);
}

// An interlaced file is read whole before it is shrunk; cut short it gives nothing either.
TEST(ImageDamagedFile, TruncatedInterlacedGivesNothing) {
    const std::string path = temporaryPng("image-interlaced");
    // The expected colours stay at their defaults because writePng reads only the type, the depth
    // and the row.
    FormatCase grey{"grey", PNG_COLOR_TYPE_GRAY, 8, {0, 200}, Color(), Color()};
    ASSERT_TRUE(writePng(path, grey, PNG_INTERLACE_ADAM7));
    ASSERT_TRUE(Image::load(path)) << "the sound file reads";
    std::vector<char> bytes = bytesOf(path);
    // Sixteen bytes are the 12-byte IEND chunk and the 4-byte checksum of the chunk before it.
    bytes.resize(bytes.size() - 16);
    writeBytes(path, bytes);
    EXPECT_FALSE(Image::load(path));
    EXPECT_FALSE(Image::load(
        path, [] { return 0.5f; }, nullptr));
    std::filesystem::remove(path);
}

// A screenshot is a PNG of four channels that reads back pixel for pixel.
TEST(ImageSave, WritesRgbaThatReadsBackTheSame) {
    const std::string path = temporaryPng("image-save");
    Image picture = noise(9, 7);
    // The noise is opaque throughout, so these two pixels bring in alpha. The first is fully
    // transparent yet must keep its colour 1, 2, 3.
    picture.setPixel(3, 2, Color(1, 2, 3, 0));
    picture.setPixel(4, 2, Color(200, 100, 50, 77));
    ASSERT_TRUE(picture.savePng(path));
    const std::vector<char> bytes = bytesOf(path);
    ASSERT_GT(bytes.size(), 26u);
    // Offset 25 is the signature (8), chunk length and type (8), width and height (8) and bit
    // depth (1).
    EXPECT_EQ(bytes[25], PNG_COLOR_TYPE_RGB_ALPHA) << "the IHDR's colour type";
    std::optional<Image> read = Image::load(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->width(), 9);
    ASSERT_EQ(read->height(), 7);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x) {
            ASSERT_EQ(read->pixel(x, y), picture.pixel(x, y)) << x << ", " << y;
        }
    }
    const std::string folder = (std::filesystem::temp_directory_path() / "no-such-folder").string();
    EXPECT_FALSE(picture.savePng(folder + "/shot.png")) << "a place that cannot be written";
}

}  // namespace
}  // namespace engine
