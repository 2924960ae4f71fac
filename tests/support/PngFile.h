#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// PNG files made byte by byte for the tests of the picture size bound: the header may claim any
// size, and a whole file of one colour stays small however many pixels it holds.
struct PngFile {
    // Signature and IHDR (8-bit RGBA) claiming `width` x `height`, and nothing after it.
    static std::string claiming(std::uint32_t width, std::uint32_t height) {
        std::string png = "\x89PNG\r\n\x1a\n";
        std::string header = bigEndian(width) + bigEndian(height);
        header += std::string("\x08\x06\x00\x00\x00", 5);
        png += chunk("IHDR", header);
        return png;
    }

    // A whole picture of transparent black pixels that any PNG reader decodes.
    static std::string blank(std::uint32_t width, std::uint32_t height) {
        z_stream stream{};
        deflateInit(&stream, Z_BEST_COMPRESSION);
        std::vector<unsigned char> row(1 + std::size_t{width} * 4, 0);  // filter byte, pixels
        std::string packed;
        std::vector<unsigned char> out(1 << 16);
        for (std::uint32_t y = 0; y <= height; ++y) {
            const bool last = y == height;
            stream.next_in = last ? nullptr : row.data();
            stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
            do {
                stream.next_out = out.data();
                stream.avail_out = static_cast<uInt>(out.size());
                deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
                packed.append(reinterpret_cast<const char*>(out.data()),
                              out.size() - stream.avail_out);
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
        return claiming(width, height) + chunk("IDAT", packed) + chunk("IEND", "");
    }

  private:
    static std::string bigEndian(std::uint32_t value) {
        return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                static_cast<char>(value >> 8), static_cast<char>(value)};
    }

    static std::string chunk(const std::string& name, const std::string& data) {
        const std::string named = name + data;
        const auto crc =
            crc32(0, reinterpret_cast<const Bytef*>(named.data()), static_cast<uInt>(named.size()));
        return bigEndian(static_cast<std::uint32_t>(data.size())) + named +
               bigEndian(static_cast<std::uint32_t>(crc));
    }
};
