#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/base/FileReplacement.h"

namespace engine {

namespace {

std::optional<Image> fromSurface(SDL_Surface* loaded) {
    if (!loaded) {
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.data() + y * rowBytes, source + y * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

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
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        return std::nullopt;
    }
    // The size is read from the same open file that is then decoded.
    if (!refusalOf(pngSize(file)).empty() || SDL_RWseek(file, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(file);
        return std::nullopt;
    }
    SDL_Surface* decoded = IMG_LoadPNG_RW(file);
    SDL_RWclose(file);
    return fromSurface(decoded);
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
