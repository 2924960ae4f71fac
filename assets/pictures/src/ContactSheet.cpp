#include "ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "PngFile.h"

namespace {

constexpr int kColumns = 4;
constexpr int kCell = 480;
constexpr int kCaption = 40;

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    const double square = 12;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.82, 0.82, 0.82);
    for (int row = 0; row * square < h; ++row) {
        for (int col = row % 2; col * square < w; col += 2) {
            cairo_rectangle(cr, x + col * square, y + row * square, square, square);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

bool ContactSheet::write(const std::vector<BuiltAtlas>& atlases, const std::string& path) {
    const int rows = static_cast<int>((atlases.size() + kColumns - 1) / kColumns);
    const int width = kColumns * kCell;
    const int height = rows * (kCell + kCaption);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    Canvas canvas(cr, width, height);
    for (size_t i = 0; i < atlases.size(); ++i) {
        const BuiltAtlas& atlas = atlases[i];
        const double x = (i % kColumns) * kCell;
        const double y = (i / kColumns) * (kCell + kCaption);
        const double pw = cairo_image_surface_get_width(atlas.page.get());
        const double ph = cairo_image_surface_get_height(atlas.page.get());
        const double scale = std::min((kCell - 16) / pw, (kCell - 16) / ph);
        const double dx = x + (kCell - pw * scale) / 2;
        const double dy = y + kCaption + (kCell - 16 - ph * scale) / 2;
        checkerboard(cr, dx, dy, pw * scale, ph * scale);
        cairo_save(cr);
        cairo_translate(cr, dx, dy);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, atlas.page.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        TextStyle caption{Face::Display, 26, palette::kInk, Align::Left};
        const std::string text = atlas.name + "   " + std::to_string(static_cast<int>(pw)) + " x " +
                                 std::to_string(static_cast<int>(ph)) + "   " +
                                 std::to_string(atlas.frames.size()) + " frames";
        canvas.text(text, x + 10, y + 8, kCell - 20, caption);
    }
    cairo_destroy(cr);
    const bool ok = PngFile::write(path, sheet);
    cairo_surface_destroy(sheet);
    return ok;
}
