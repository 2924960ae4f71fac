/*
 * Converts cairo's premultiplied pixels to straight-alpha RGBA bytes and moves such bytes to and
 * from PNG files through libpng. The surface form of write runs straightRgba, which calls
 * unpremultiply for each colour channel, and passes the result to the form that encodes it.
 * Reading uses libpng's simplified API and does not involve cairo. Failures come back as false or
 * as an empty optional.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>

std::uint8_t PngFile::unpremultiply(std::uint8_t channel, std::uint8_t alpha) {
    // A fully transparent pixel has no colour left to recover, and the division below would be by
    // zero.
    if (alpha == 0) {
        return 0;
    }
    // Adding half of alpha rounds to the nearest value: channel 64 at alpha 128 gives (16320 + 64)
    // / 128 = 128. A channel larger than its alpha would pass 255, hence the clamp.
    const unsigned value = (channel * 255u + alpha / 2u) / alpha;
    return static_cast<std::uint8_t>(value > 255u ? 255u : value);
}

std::vector<std::uint8_t> PngFile::straightRgba(cairo_surface_t* surface) {
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Rows lie stride bytes apart, which may be more than width * 4; the output is packed.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        std::uint8_t* out = rgba.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];  // native-endian 0xAARRGGBB
            const auto a = static_cast<std::uint8_t>(p >> 24);
            out[x * 4 + 0] = unpremultiply(static_cast<std::uint8_t>(p >> 16), a);
            out[x * 4 + 1] = unpremultiply(static_cast<std::uint8_t>(p >> 8), a);
            out[x * 4 + 2] = unpremultiply(static_cast<std::uint8_t>(p), a);
            out[x * 4 + 3] = a;
        }
    }
    return rgba;
}

bool PngFile::write(const std::string& path, int width, int height,
                    const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Set only after the last row is out; a libpng error jumps back with it still false.
    volatile bool ok = false;
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        // Level 6 with the adaptive filters keeps the pages small; higher levels cost much time
        // for a few per cent.
        png_set_compression_level(png, 6);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            png_write_row(png, rgba.data() + static_cast<size_t>(y) * width * 4);
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    // Both the normal path and a libpng error arrive here; null pointers after a failed creation
    // are accepted.
    png_destroy_write_struct(&png, &info);
    // fclose stands first so that the file is closed even when encoding failed; its result catches
    // a failed last flush.
    return std::fclose(file) == 0 && ok;
}

bool PngFile::write(const std::string& path, cairo_surface_t* surface) {
    return write(path, cairo_image_surface_get_width(surface),
                 cairo_image_surface_get_height(surface), straightRgba(surface));
}

std::optional<PngFile::Decoded> PngFile::read(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return std::nullopt;
    }
    // PNG_IMAGE_SIZE depends on the format, so this must be set before the buffer is sized.
    image.format = PNG_FORMAT_RGBA;
    Decoded decoded;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return decoded;
}
