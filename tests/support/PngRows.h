#pragma once

#include <png.h>

#include <cstdio>
#include <functional>
#include <string>

// Writes a PNG file through libpng for the tests of the reader: `height` rows of `width` pixels,
// row `y` being `row(y)` as the file holds it (bytes of the colour type and bit depth given);
// `beforeHeader`, when given, adds what the colour type needs (a palette) before it is written.
// An interlaced file gets each row once per pass.
inline bool writePngRows(const std::string& path, int width, int height, int bitDepth,
                         int colorType, int interlace,
                         const std::function<const unsigned char*(int)>& row,
                         const std::function<void(png_structp, png_infop)>& beforeHeader = {}) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 bitDepth, colorType, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (beforeHeader) {
        beforeHeader(png, info);
    }
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            png_write_row(png, row(y));
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}
