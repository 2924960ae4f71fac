/*
 * Describes 32-bit pixel words to Xlib and tells which windows can take them unconverted; the two
 * halves must agree on one channel layout.
 */
#include "engine/sdl/X11Library.h"

#include <SDL_endian.h>

namespace engine {

QUORVEL_OPENED_LIBRARY(X11Library, QUORVEL_X11_CALLS, QUORVEL_X11_LIBRARY)

XImage X11Library::wordImage(int width, int height, int depth, const std::uint32_t* pixels) {
    XImage image{};
    image.width = width;
    image.height = height;
    image.format = ZPixmap;
    // The image only borrows the pixels, so they must outlive it; the cast merely fits Xlib's
    // non-const field.
    image.data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels));
    image.byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = depth;
    // Rows are packed without padding: 100 pixels make 400 bytes.
    image.bytes_per_line = width * 4;
    image.bits_per_pixel = 32;
    image.red_mask = 0xff0000;
    image.green_mask = 0xff00;
    image.blue_mask = 0xff;
    return image;
}

bool X11Library::takesWords(const XWindowAttributes& window) {
    const Visual* visual = window.visual;
    // These masks mirror wordImage; change both together.
    return visual && (window.depth == 24 || window.depth == 32) &&
           (visual->c_class == TrueColor || visual->c_class == DirectColor) &&
           visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 &&
           visual->blue_mask == 0xff;
}

}  // namespace engine
