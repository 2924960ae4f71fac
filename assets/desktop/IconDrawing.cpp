// Draws the program icon: a rounded plate with a 3 x 3 corner of the board, plain blocks of the
// four colours around a large super block with its bolt. Usage: quorvel_icon OUT SIZE, where OUT
// ending in .svg gives the scalable drawing (SIZE its nominal size), any other a PNG.
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Two output formats share one drawing: main picks writeSvg or writePng by the ending of OUT, and
// both hand a cairo context to drawIcon. It paints from back to front, plate, board, nine cells,
// then the blocks over them. Every length is a fraction of the size passed in, so the picture
// keeps its proportions at any SIZE. A shape takes two calls in order: roundedRect leaves a path
// on the context, then fill paints it.
struct Rgb {
    // Channels run from 0 to 1, as cairo takes them; the darker rims multiply by less than 1 and
    // so stay in range.
    double r, g, b;
};

constexpr Rgb kPlate{0.17, 0.71, 0.70};
constexpr Rgb kBoard{0.93, 0.95, 0.96};
constexpr Rgb kCell{1.0, 1.0, 1.0};
constexpr Rgb kColours[] = {
    {0.90, 0.36, 0.24}, {0.20, 0.36, 0.68}, {0.96, 0.78, 0.20}, {0.33, 0.74, 0.62}};
constexpr Rgb kSteel{0.62, 0.66, 0.70};
constexpr Rgb kBolt{0.98, 0.80, 0.12};

// Only the corners are drawn: cairo_arc joins each arc to the last with a straight line, which
// gives the sides. Angles grow clockwise on screen because y points down, so -90 to 0 degrees is
// the top-right corner. The radius must not exceed half the shorter side.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fill(cairo_t* cr, Rgb colour) {
    // cairo_fill also clears the path, so the next shape starts from an empty one.
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_fill(cr);
}

// A plain block: its colour with a darker rim and a gear-like hub.
void drawBlock(cairo_t* cr, double x, double y, double size, Rgb colour) {
    roundedRect(cr, x, y, size, size, size * 0.16);
    fill(cr, {colour.r * 0.8, colour.g * 0.8, colour.b * 0.8});
    // The inner square covers all but a rim: at size 100 it is 84 wide and leaves 8 of the darker
    // colour on each side.
    const double inset = size * 0.08;
    roundedRect(cr, x + inset, y + inset, size - 2 * inset, size - 2 * inset, size * 0.12);
    fill(cr, colour);
    cairo_arc(cr, x + size / 2, y + size / 2, size * 0.17, 0, 2 * M_PI);
    fill(cr, {1.0, 1.0, 1.0});
}

// The super block: a steel plate with a lightning bolt.
void drawSuperBlock(cairo_t* cr, double x, double y, double size) {
    roundedRect(cr, x, y, size, size, size * 0.14);
    fill(cr, {kSteel.r * 0.75, kSteel.g * 0.75, kSteel.b * 0.75});
    const double inset = size * 0.06;
    roundedRect(cr, x + inset, y + inset, size - 2 * inset, size - 2 * inset, size * 0.1);
    fill(cr, kSteel);
    // Corners in order round the bolt, as fractions of the block's side from its top-left.
    const double points[][2] = {{0.58, 0.12}, {0.28, 0.55}, {0.47, 0.55}, {0.38, 0.88},
                                {0.72, 0.42}, {0.53, 0.42}, {0.64, 0.12}};
    cairo_move_to(cr, x + size * points[0][0], y + size * points[0][1]);
    for (const auto& point : points) {
        cairo_line_to(cr, x + size * point[0], y + size * point[1]);
    }
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, kBolt.r, kBolt.g, kBolt.b);
    // The path must survive this fill, since the stroke below outlines the same bolt.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.55, 0.40, 0.05);
    cairo_set_line_width(cr, size * 0.02);
    cairo_stroke(cr);
}

void drawIcon(cairo_t* cr, double size) {
    roundedRect(cr, 0, 0, size, size, size * 0.2);
    fill(cr, kPlate);
    const double margin = size * 0.12;
    const double board = size - 2 * margin;
    roundedRect(cr, margin, margin, board, board, size * 0.07);
    fill(cr, kBoard);
    const double gap = board * 0.035;
    // Three cells and four gaps fill the board. At size 1000 the margin is 120, the board 760, the
    // gap 26.6 and a cell about 217.9, so the last cell ends at 853.4, one gap short of the
    // board's edge at 880.
    const double cell = (board - 4 * gap) / 3;
    // Serves rows as well, because the board is square.
    auto cellX = [&](int column) { return margin + gap + column * (cell + gap); };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            roundedRect(cr, cellX(column), cellX(row), cell, cell, cell * 0.12);
            fill(cr, kCell);
        }
    }
    // Two cells' worth in the top-left corner hold the super block; the others hold blocks.
    drawSuperBlock(cr, cellX(0), cellX(0), 2 * cell + gap);
    // Arguments go column first, then row. Five cells stay free for four colours, so the last
    // colour is used twice.
    drawBlock(cr, cellX(2), cellX(0), cell, kColours[0]);
    drawBlock(cr, cellX(2), cellX(1), cell, kColours[1]);
    drawBlock(cr, cellX(0), cellX(2), cell, kColours[2]);
    drawBlock(cr, cellX(1), cellX(2), cell, kColours[3]);
    drawBlock(cr, cellX(2), cellX(2), cell, kColours[3]);
}

bool endsWith(const std::string& text, const std::string& ending) {
    // The length test comes first, as the subtraction below would wrap round for a text shorter
    // than the ending. Case counts: "icon.SVG" is written as a PNG.
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

bool writeSvg(const char* path, int size) {
    cairo_surface_t* surface = cairo_svg_surface_create(path, size, size);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr, size);
    cairo_destroy(cr);
    // Finishing writes out the rest of the file, so the status is read after it, and before the
    // surface is destroyed.
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

bool writePng(const char* path, int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr, size);
    cairo_destroy(cr);
    // Earlier failures need no check of their own: cairo ignores drawing on a failed surface and
    // this call returns the error.
    const bool written = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT.png|OUT.svg SIZE\n", argv[0]);
        return 2;
    }
    // Text that is no number gives 0, which the range check turns away.
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "%s: SIZE must be 16 to 4096\n", argv[0]);
        return 2;
    }
    const bool written =
        endsWith(argv[1], ".svg") ? writeSvg(argv[1], size) : writePng(argv[1], size);
    if (!written) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
