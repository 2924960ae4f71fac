#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/base/FileReplacement.h"
#include "engine/render/RowShrinker.h"

#ifndef __EMSCRIPTEN__
#include <png.h>
#endif

namespace engine {

namespace {

// The width and height a PNG file's header claims, read from its first 24 bytes: the signature,
// then the IHDR chunk's length and name, then its two big-endian 32-bit sizes.
struct PngSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

std::optional<PngSize> pngSize(SDL_RWops* file) {
    static constexpr std::array<std::uint8_t, 16> kStart = {
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    std::array<std::uint8_t, 24> bytes{};
    if (SDL_RWread(file, bytes.data(), 1, bytes.size()) != bytes.size() ||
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

// The surface in four bytes a pixel, red first: the one loaded when it is so already (as SDL's
// PNG reader gives most pictures), otherwise a converted copy, the loaded one freed.
SDL_Surface* inRgba(SDL_Surface* loaded) {
    if (!loaded || loaded->format->format == SDL_PIXELFORMAT_RGBA32) {
        return loaded;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// The surface's rows, shrunk.
Image shrunkRows(const std::uint8_t* pixels, int width, int height, std::size_t pitch, int toWidth,
                 int toHeight) {
    RowShrinker shrinker(width, height, toWidth, toHeight);
    for (int y = 0; y < height; ++y) {
        shrinker.addRow(pixels + static_cast<std::size_t>(y) * pitch);
    }
    return shrinker.finish();
}

#ifndef __EMSCRIPTEN__
// A damaged file is said so by the caller (TextureCache), once per name.
void quietWarning(png_structp, png_const_charp) {}
[[noreturn]] void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// libpng reads from the file the picture was opened as; a short read is a damaged file.
void readFromFile(png_structp png, png_bytep into, png_size_t length) {
    auto* file = static_cast<SDL_RWops*>(png_get_io_ptr(png));
    if (SDL_RWread(file, into, 1, length) != length) {
        png_error(png, "file ends early");
    }
}

// Reads the rows of a PNG file that is not interlaced, as four bytes a pixel, into a shrinker
// made for its size; false on a damaged file (libpng jumps back here) or an interlaced one.
bool readRows(png_structp png, png_infop info, SDL_RWops* file, int toWidth, int toHeight,
              std::vector<std::uint8_t>& row, std::optional<RowShrinker>& shrinker) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_read_fn(png, file, readFromFile);
    png_read_info(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        return false;
    }
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
        return false;
    }
    row.resize(static_cast<std::size_t>(width) * 4);
    shrinker.emplace(width, height, toWidth, toHeight);
    for (int y = 0; y < height; ++y) {
        png_read_row(png, row.data(), nullptr);
        shrinker->addRow(row.data());
    }
    return true;
}

// The PNG file, read from its start, shrunk as its rows are inflated, so that the picture is
// never held at its full size; nothing when libpng cannot read it row by row (SDL_image then
// reads it whole).
std::optional<Image> shrunkWhileRead(SDL_RWops* file, int toWidth, int toHeight) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<std::uint8_t> row;
    std::optional<RowShrinker> shrinker;
    std::optional<Image> shrunk;
    if (info && readRows(png, info, file, toWidth, toHeight, row, shrinker)) {
        shrunk = shrinker->finish();
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return shrunk;
}
#endif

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
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        return std::nullopt;
    }
    // The size is read from the same open file that is then decoded.
    const std::optional<PngSize> size = pngSize(file);
    if (!refusalOf(size).empty() || SDL_RWseek(file, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(file);
        return std::nullopt;
    }
    const float shown = scale();
    const int toWidth = static_cast<int>(std::ceil(static_cast<double>(size->width) * shown));
    const int toHeight = static_cast<int>(std::ceil(static_cast<double>(size->height) * shown));
#ifndef __EMSCRIPTEN__
    if (shown < 1.0f) {
        if (std::optional<Image> shrunk = shrunkWhileRead(file, toWidth, toHeight)) {
            SDL_RWclose(file);
            if (fullSize) {
                *fullSize = Size(static_cast<float>(size->width), static_cast<float>(size->height));
            }
            return shrunk;
        }
        if (SDL_RWseek(file, 0, RW_SEEK_SET) != 0) {
            SDL_RWclose(file);
            return std::nullopt;
        }
    }
#endif
    SDL_Surface* rgba = inRgba(IMG_LoadPNG_RW(file));
    SDL_RWclose(file);
    if (!rgba) {
        return std::nullopt;
    }
    if (fullSize) {
        *fullSize = Size(static_cast<float>(rgba->w), static_cast<float>(rgba->h));
    }
    SDL_LockSurface(rgba);
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    const auto pitch = static_cast<std::size_t>(rgba->pitch);
    Image image;
    if (shown < 1.0f) {
        image = shrunkRows(source, rgba->w, rgba->h, pitch, toWidth, toHeight);
    } else {
        image = Image(rgba->w, rgba->h);
        const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(image.data() + y * rowBytes, source + y * pitch, rowBytes);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

std::string Image::refusal(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        return "";
    }
    std::string reason = refusalOf(pngSize(file));
    SDL_RWclose(file);
    return reason;
}

bool Image::savePng(const std::string& path) const {
    if (empty()) {
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_,
                                           height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return false;
    }
    FileReplacement file(path);
    const bool saved = IMG_SavePNG(surface, file.temporaryPath().c_str()) == 0 && file.commit();
    SDL_FreeSurface(surface);
    return saved;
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
