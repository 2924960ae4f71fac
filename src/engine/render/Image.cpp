#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/base/FileReplacement.h"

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

// The source pixels one new pixel along an axis covers, with the share of each (summing to 1).
struct Coverage {
    int first = 0;
    std::vector<float> weights;
};

std::vector<Coverage> coverages(int from, int to) {
    std::vector<Coverage> all(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double begin = i * step;
        const double end = std::min<double>(from, (i + 1) * step);
        Coverage& c = all[static_cast<std::size_t>(i)];
        c.first = static_cast<int>(begin);
        for (int s = c.first; s < end; ++s) {
            const double overlap = std::min<double>(end, s + 1) - std::max<double>(begin, s);
            c.weights.push_back(static_cast<float>(overlap / (end - begin)));
        }
    }
    return all;
}

// One source row taken to the new width, alpha-weighted: red, green and blue times alpha, then
// alpha, all in 0..255.
void shrinkRow(const std::uint8_t* row, const std::vector<Coverage>& columns, float* out) {
    for (const Coverage& c : columns) {
        float r = 0, g = 0, b = 0, a = 0;
        const std::uint8_t* p = row + static_cast<std::size_t>(c.first) * 4;
        for (float w : c.weights) {
            const float wa = w * p[3];
            r += wa * p[0];
            g += wa * p[1];
            b += wa * p[2];
            a += wa;
            p += 4;
        }
        out[0] = r / 255.0f;
        out[1] = g / 255.0f;
        out[2] = b / 255.0f;
        out[3] = a;
        out += 4;
    }
}

std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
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

}  // namespace

Image Image::shrink(const std::uint8_t* pixels, int width, int height, std::size_t pitch,
                    int toWidth, int toHeight) {
    toWidth = std::clamp(toWidth, 1, std::max(1, width));
    toHeight = std::clamp(toHeight, 1, std::max(1, height));
    Image out(toWidth, toHeight);
    const std::vector<Coverage> columns = coverages(width, toWidth);
    const std::vector<Coverage> rows = coverages(height, toHeight);
    const std::size_t rowValues = static_cast<std::size_t>(toWidth) * 4;
    std::vector<float> shrunk(rowValues);
    std::vector<float> sum(rowValues);
    std::uint8_t* target = out.data();
    for (const Coverage& r : rows) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        int y = r.first;
        for (float w : r.weights) {
            shrinkRow(pixels + static_cast<std::size_t>(y++) * pitch, columns, shrunk.data());
            for (std::size_t i = 0; i < rowValues; ++i) {
                sum[i] += w * shrunk[i];
            }
        }
        for (std::size_t i = 0; i < rowValues; i += 4) {
            const float alpha = sum[i + 3];
            const float toStraight = alpha > 0 ? 255.0f / alpha : 0.0f;
            target[0] = channel(sum[i] * toStraight);
            target[1] = channel(sum[i + 1] * toStraight);
            target[2] = channel(sum[i + 2] * toStraight);
            target[3] = channel(alpha);
            target += 4;
        }
    }
    return out;
}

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
    if (!refusalOf(pngSize(file)).empty() || SDL_RWseek(file, 0, RW_SEEK_SET) != 0) {
        SDL_RWclose(file);
        return std::nullopt;
    }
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
    if (const float shown = scale(); shown < 1.0f) {
        image =
            shrink(source, rgba->w, rgba->h, pitch, static_cast<int>(std::ceil(rgba->w * shown)),
                   static_cast<int>(std::ceil(rgba->h * shown)));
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
    return shrink(pixels_.data(), width_, height_, static_cast<std::size_t>(width_) * 4, width,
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
