#pragma once

#include <cairo.h>

#include <cstdint>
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
};
