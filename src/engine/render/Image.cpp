#include "engine/render/Image.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/base/FileReplacement.h"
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

// The rows, shrunk.
Image shrunkRows(const std::uint8_t* pixels, int width, int height, std::size_t pitch, int toWidth,
                 int toHeight) {
    RowShrinker shrinker(width, height, toWidth, toHeight);
    for (int y = 0; y < height; ++y) {
        shrinker.addRow(pixels + static_cast<std::size_t>(y) * pitch);
    }
    return shrinker.finish();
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
    std::vector<std::uint8_t> row;
    std::vector<png_bytep> rows;
    std::optional<RowShrinker> shrinker;
    Image picture;
};

// Every PNG as four bytes a pixel, red first: palettes and grey expanded, 16-bit channels cut to
// 8, an opaque alpha added where the file has none.
void askForRgba(png_structp png) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
}

// The whole picture, into `read.picture`.
void readWhole(png_structp png, int width, int height, PngRead& read) {
    read.picture = Image(width, height);
    read.rows.resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        read.rows[static_cast<std::size_t>(y)] =
            read.picture.data() + static_cast<std::size_t>(y) * width * 4;
    }
    png_read_image(png, read.rows.data());
}

// Reads the PNG file, at its start, into `read.picture`, shrunk to `shown` of its size when that
// is below 1; false on a damaged file (libpng jumps back here). A picture shrunk is taken row by
// row as libpng inflates it, so that it is never held at its full size; an interlaced one, whose
// rows come in several passes, is read whole first.
bool readPng(png_structp png, png_infop info, std::FILE* file, float shown, PngRead& read) {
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
    if (shown >= 1.0f || passes > 1) {
        readWhole(png, w, h, read);
        if (shown < 1.0f) {
            read.picture =
                read.picture.shrunkTo(shownPixels(width, shown), shownPixels(height, shown));
        }
        return true;
    }
    read.row.resize(static_cast<std::size_t>(width) * 4);
    read.shrinker.emplace(w, h, shownPixels(width, shown), shownPixels(height, shown));
    for (int y = 0; y < h; ++y) {
        png_read_row(png, read.row.data(), nullptr);
        read.shrinker->addRow(read.row.data());
    }
    read.picture = read.shrinker->finish();
    return true;
}

std::optional<Image> readPicture(std::FILE* file, float shown) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngRead read;
    const bool done = info && readPng(png, info, file, shown, read);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!done) {
        return std::nullopt;
    }
    return std::move(read.picture);
}

}  // namespace

Image::Image(int width, int height, Color fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

std::optional<Image> Image::load(const std::string& path) {
    return load(
        path, [] { return 1.0f; }, nullptr);
}

std::optional<Image> Image::load(const std::string& path, const std::function<float()>& scale,
                                 Size* fullSize) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return std::nullopt;
    }
    // The size is read from the same open file that is then decoded.
    const std::optional<PngSize> size = pngSize(file);
    std::optional<Image> picture;
    if (refusalOf(size).empty() && std::fseek(file, 0, SEEK_SET) == 0) {
        picture = readPicture(file, scale());
    }
    std::fclose(file);
    if (picture && fullSize) {
        *fullSize = Size(static_cast<float>(size->width), static_cast<float>(size->height));
    }
    return picture;
}

std::string Image::refusal(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return "";
    }
    std::string reason = refusalOf(pngSize(file));
    std::fclose(file);
    return reason;
}

bool Image::savePng(const std::string& path) const {
    if (empty()) {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    FileReplacement file(path);
    const bool written = png_image_write_to_file(&image, file.temporaryPath().c_str(), 0,
                                                 pixels_.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written && file.commit();
}

Image Image::shrunkTo(int width, int height) const {
    if (empty()) {
        return *this;
    }
    return shrunkRows(pixels_.data(), width_, height_, static_cast<std::size_t>(width_) * 4, width,
                      height);
}

Color Image::pixel(int x, int y) const {
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color color) {
    std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

}  // namespace engine
