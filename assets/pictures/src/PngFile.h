#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writing pictures as PNG files with straight (not premultiplied) alpha, as the game's texture
// loader expects. Cairo keeps its pixels premultiplied; the conversion happens here.
class PngFile {
  public:
    // RGBA bytes, straight alpha, rows from the top, of an ARGB32 surface.
    static std::vector<std::uint8_t> straightRgba(cairo_surface_t* surface);
    // One premultiplied pixel value back to straight alpha (channel and alpha 0..255).
    static std::uint8_t unpremultiply(std::uint8_t channel, std::uint8_t alpha);
    // False when the file cannot be written.
    static bool write(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba);
    static bool write(const std::string& path, cairo_surface_t* surface);

    struct Decoded {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // straight alpha, rows from the top
    };
    // Any PNG file, converted to 8-bit RGBA; nothing when it is missing or not a valid PNG.
    static std::optional<Decoded> read(const std::string& path);
};
