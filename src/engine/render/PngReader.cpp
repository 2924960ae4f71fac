#include "engine/render/PngReader.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/RowShrinker.h"

namespace engine {

namespace {

// The width and height a PNG file's header claims, read from its first 24 bytes: the signature,
// then the IHDR chunk's length and name, then its two big-endian 32-bit sizes.
struct PngSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

std::optional<PngSize> pngSize(std::FILE* file) {
    static constexpr std::array<std::uint8_t, 16> kStart = {
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    std::array<std::uint8_t, 24> bytes{};
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        !std::equal(kStart.begin(), kStart.end(), bytes.begin())) {
        return std::nullopt;
    }
    const auto bigEndian = [&bytes](std::size_t at) {
        return std::uint64_t{bytes[at]} << 24 | std::uint64_t{bytes[at + 1]} << 16 |
               std::uint64_t{bytes[at + 2]} << 8 | std::uint64_t{bytes[at + 3]};
    };
    return PngSize{bigEndian(16), bigEndian(20)};
}

std::string refusalOf(const std::optional<PngSize>& size) {
    if (!size) {
        return "not a PNG file";
    }
    if (size->width * size->height > Image::kMostPixels) {
        return "claims " + std::to_string(size->width) + " x " + std::to_string(size->height) +
               " pixels, more than the " + std::to_string(Image::kMostPixels) +
               " a picture may have";
    }
    return "";
}

int shownPixels(std::uint32_t pixels, float shown) {
    return static_cast<int>(std::ceil(static_cast<double>(pixels) * shown));
}

// A damaged file is said so by the caller (TextureCache), once per name.
void quietWarning(png_structp, png_const_charp) {}
[[noreturn]] void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// What a read fills in. It lives outside the function that libpng may jump back into, so that
// whatever it holds is freed however the read ends.
struct PngRead {
    float shown = 1.0f;
    std::size_t bandBytes = 0;
    PngReader::BandSink whenBand;
    std::size_t bandsHanded = 0;
    std::vector<std::uint8_t> row;
    std::vector<png_bytep> rows;
    std::optional<RowShrinker> shrinker;
    BandedImage picture;
};

// Every PNG as four bytes a pixel, red first: palettes and grey expanded, 16-bit channels cut to
// 8, an opaque alpha added where the file has none.
void askForRgba(png_structp png) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
}

// Hands the bands whose rows are all among the first `rowsIn` to the sink.
void handOver(BandedImage& picture, int rowsIn, PngRead& read) {
    std::size_t& next = read.bandsHanded;
    while (read.whenBand && next < picture.bandCount() &&
           picture.firstRow(next) + picture.rowsOf(next) <= rowsIn) {
        read.whenBand(picture, next++);
    }
}

// The whole picture, into `read.picture`, in bands of `bandRows` rows; row by row unless it is
// interlaced.
void readWhole(png_structp png, int width, int height, int bandRows, int passes, PngRead& read) {
    read.picture = BandedImage(width, height, bandRows);
    if (passes == 1) {
        for (int y = 0; y < height; ++y) {
            png_read_row(png, read.picture.row(y), nullptr);
            handOver(read.picture, y + 1, read);
        }
        return;
    }
    read.rows.resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        read.rows[static_cast<std::size_t>(y)] = read.picture.row(y);
    }
    png_read_image(png, read.rows.data());
}

// Reads the PNG file, at its start, into `read.picture`; false on a damaged file (libpng jumps
// back here).
bool readPng(png_structp png, png_infop info, std::FILE* file, PngRead& read) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    askForRgba(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::uint32_t width = png_get_image_width(png, info);
    const std::uint32_t height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
        return false;
    }
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const int toWidth = shownPixels(width, read.shown);
    const int toHeight = shownPixels(height, read.shown);
    if (read.shown >= 1.0f) {
        readWhole(png, w, h, BandedImage::rowsWithin(read.bandBytes, w), passes, read);
    } else if (passes > 1) {
        readWhole(png, w, h, h, passes, read);
        read.picture = std::move(read.picture).shrunkTo(toWidth, toHeight, read.bandBytes);
    } else {
        read.row.resize(static_cast<std::size_t>(width) * 4);
        read.shrinker.emplace(w, h, toWidth, toHeight,
                              BandedImage::rowsWithin(read.bandBytes, toWidth));
        for (int y = 0; y < h; ++y) {
            png_read_row(png, read.row.data(), nullptr);
            read.shrinker->addRow(read.row.data());
            handOver(read.shrinker->picture(), read.shrinker->rowsDone(), read);
        }
        read.picture = read.shrinker->finish();
    }
    handOver(read.picture, read.picture.height(), read);
    return true;
}

std::optional<BandedImage> readPicture(std::FILE* file, PngRead& read) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool done = info && readPng(png, info, file, read);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!done) {
        return std::nullopt;
    }
    return std::move(read.picture);
}

}  // namespace

std::optional<BandedImage> PngReader::read(const std::string& path,
                                           const std::function<float()>& scale, Size* fullSize,
                                           std::size_t bandBytes, const BandSink& whenBand) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return std::nullopt;
    }
    // The size is read from the same open file that is then decoded.
    const std::optional<PngSize> size = pngSize(file);
    std::optional<BandedImage> picture;
    if (refusalOf(size).empty() && std::fseek(file, 0, SEEK_SET) == 0) {
        PngRead read;
        read.shown = std::min(1.0f, scale());
        read.bandBytes = bandBytes;
        read.whenBand = whenBand;
        picture = readPicture(file, read);
    }
    std::fclose(file);
    if (picture && fullSize) {
        *fullSize = Size(static_cast<float>(size->width), static_cast<float>(size->height));
    }
    return picture;
}

std::string PngReader::refusal(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return "";
    }
    std::string reason = refusalOf(pngSize(file));
    std::fclose(file);
    return reason;
}

}  // namespace engine
