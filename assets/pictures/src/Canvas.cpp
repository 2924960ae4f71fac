/*
 * Lays down cairo paths for shapes and text and paints them. The shape functions only build a
 * path; fill, stroke and fillVertical paint it and, unless keep is set, clear it. Shapes such as
 * circle and polygon open a new sub-path without clearing older ones, so the last paint of a shape
 * has to run without keep, or its outline joins the next shape. Panels, buttons, screws and gears
 * stack such path-and-paint pairs from back to front. Text goes through a Pango layout from
 * makeLayout, rebuilt at smaller sizes when it must fit a width.
 */
#include "Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "Fonts.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

const char* faceOf(Face face) {
    return face == Face::Display ? Fonts::kDisplayFace : Fonts::kRoundedFace;
}

PangoAlignment pangoAlign(Align align) {
    return align == Align::Left ? PANGO_ALIGN_LEFT : PANGO_ALIGN_CENTER;
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Prepares text for Pango markup, where a raw & or < would make the whole string fail to parse.
// Working byte by byte suits UTF-8, because no byte of a multi-byte character equals one of these
// three.
std::string escapeMarkup(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool isLatinLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Pango markup of `text` in which every run of two or more Latin letters (spaces allowed
// inside) is set in the display face, as the game sets Latin words; the Japanese and the
// digits stay in the rounded face. The display face is drawn a little larger: its letters
// are short beside the kana.
std::string latinInDisplayFace(const std::string& text, double size) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // A run starts at a letter and takes a space only when a letter follows: "OK GO 3" gives
        // the run "OK GO" and leaves the second space and the digit outside.
        size_t end = i;
        while (end < text.size() &&
               (isLatinLetter(text[end]) || (text[end] == ' ' && end + 1 < text.size() &&
                                             isLatinLetter(text[end + 1]) && end > i))) {
            ++end;
        }
        if (end - i >= 2) {
            out += "<span font=\"" + std::string(Fonts::kDisplayFace) + " " +
                   std::to_string(static_cast<int>(size * 1.2)) + "px\">" +
                   escapeMarkup(text.substr(i, end - i)) + "</span>";
            i = end;
        } else {
            // A lone letter is copied as it is; anything else moves on by one byte, so a
            // multi-byte character passes through over several rounds and comes out whole.
            const size_t next = end > i ? end : i + 1;
            out += escapeMarkup(text.substr(i, next - i));
            i = next;
        }
    }
    return out;
}

// A layout of `text` at `size` pixels; the caller unrefs it.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, double boxWidth,
                        const TextStyle& style, double size) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(faceOf(style.face));
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_width(layout, static_cast<int>(boxWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, pangoAlign(style.align));
    // Only rounded text goes through markup; display text is set raw and needs no escaping.
    if (style.face == Face::Rounded) {
        pango_layout_set_markup(layout, latinInDisplayFace(text, size).c_str(), -1);
    } else {
        pango_layout_set_text(layout, text.c_str(), -1);
    }
    return layout;
}

double widestLine(PangoLayout* layout) {
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    return logical.width;
}

}  // namespace

// Four arcs run clockwise from the top right, and cairo joins each to the last with a straight
// line, which gives the sides. The radius is cut to half the shorter side: 50 on a 200 x 92 box
// becomes 46, and the ends turn into half circles.
void Canvas::roundedRect(double x, double y, double w, double h, double radius) {
    const double r = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
}

void Canvas::circle(double cx, double cy, double r) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr_);
}

void Canvas::polygon(const std::vector<Point2>& points) {
    cairo_new_sub_path(cr_);
    for (const Point2& p : points) {
        cairo_line_to(cr_, p.x, p.y);
    }
    cairo_close_path(cr_);
}

// Each tooth adds four points, its last root point falling on the first of the next tooth. With 8
// teeth a step is 45 degrees, so a tip spans 19.8 of them and the opening between tips 25.2.
void Canvas::gear(double cx, double cy, double rootRadius, double tipRadius, int teeth,
                  double phase) {
    const double step = 2 * kPi / teeth;
    cairo_new_sub_path(cr_);
    for (int i = 0; i < teeth; ++i) {
        const double a = phase + i * step;
        // Root, rise, flat tip, fall: the tip is narrower than the gap for a friendly look.
        const double pts[4][2] = {{a - step * 0.50, rootRadius},
                                  {a - step * 0.22, tipRadius},
                                  {a + step * 0.22, tipRadius},
                                  {a + step * 0.50, rootRadius}};
        for (const auto& p : pts) {
            cairo_line_to(cr_, cx + std::cos(p[0]) * p[1], cy + std::sin(p[0]) * p[1]);
        }
    }
    cairo_close_path(cr_);
}

// Outer and inner corners alternate, starting at the top because y runs down: 5 points give 10
// corners, 36 degrees apart.
void Canvas::star(double cx, double cy, double outer, double inner, int points, double phase) {
    std::vector<Point2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const double a = phase - kPi / 2 + i * kPi / points;
        const double r = i % 2 == 0 ? outer : inner;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    polygon(pts);
}

void Canvas::regularPolygon(double cx, double cy, double r, int sides, double phase) {
    std::vector<Point2> pts;
    for (int i = 0; i < sides; ++i) {
        const double a = phase + i * 2 * kPi / sides;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    polygon(pts);
}

void Canvas::fill(Rgb color, double alpha, bool keep) {
    setColor(cr_, color, alpha);
    keep ? cairo_fill_preserve(cr_) : cairo_fill(cr_);
}

void Canvas::stroke(Rgb color, double width, double alpha, bool keep) {
    setColor(cr_, color, alpha);
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    keep ? cairo_stroke_preserve(cr_) : cairo_stroke(cr_);
}

void Canvas::fillVertical(Rgb top, Rgb bottom, double y0, double y1, double alpha, bool keep) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr_, pattern);
    keep ? cairo_fill_preserve(cr_) : cairo_fill(cr_);
    cairo_pattern_destroy(pattern);
}

// Each layer has alpha / steps and is smaller than the one before, so the middle gets them all and
// the rim only one. With blur 10 and alpha 0.18, ten layers of 0.018 reach 5 pixels past each side
// and build up to about 0.17 in the middle.
void Canvas::softShadow(double x, double y, double w, double h, double radius, double blur,
                        double dy, double alpha) {
    const int steps = std::max(1, static_cast<int>(blur));
    for (int i = steps; i >= 1; --i) {
        const double grow = blur * i / steps;
        roundedRect(x - grow / 2, y + dy - grow / 2, w + grow, h + grow, radius + grow / 2);
        fill(palette::kInk, alpha / steps);
    }
}

void Canvas::panel(double x, double y, double w, double h, double radius, Rgb face, Rgb edge) {
    softShadow(x, y, w, h, radius, 10, 4);
    roundedRect(x, y, w, h, radius);
    fill(face, 1, true);
    stroke(edge, 2);
}

// The lip is the face's own pill moved down, and together they fill h: at h 100 the lip is 8, the
// face 92 tall, and the darker copy ends at y + 100.
void Canvas::buttonFace(double x, double y, double w, double h, Rgb color) {
    const double r = h / 2;
    const double lip = std::max(4.0, h * 0.08);
    softShadow(x, y, w, h - lip, r, 6, 3, 0.15);
    roundedRect(x, y + lip, w, h - lip, r);
    fill(color.shade(-0.25));
    roundedRect(x, y, w, h - lip, r);
    fillVertical(color.shade(0.12), color, y, y + h - lip);
    roundedRect(x + r * 0.5, y + 3, w - r, (h - lip) * 0.32, (h - lip) * 0.16);
    fill(palette::kPaper, 0.22);
}

void Canvas::screw(double cx, double cy, double r, double angle) {
    circle(cx, cy + r * 0.15, r);
    fill(palette::kInk, 0.25);
    circle(cx, cy, r);
    fillVertical(palette::kSteelLight, palette::kSteel, cy - r, cy + r, 1, true);
    stroke(palette::kSteelDark, std::max(1.0, r * 0.2));
    cairo_move_to(cr_, cx - std::cos(angle) * r * 0.6, cy - std::sin(angle) * r * 0.6);
    cairo_line_to(cr_, cx + std::cos(angle) * r * 0.6, cy + std::sin(angle) * r * 0.6);
    stroke(palette::kSteelDark, std::max(1.0, r * 0.28));
}

void Canvas::lightning(double x, double y, double w, double h, Rgb color, Rgb edge) {
    const auto at = [&](double u, double v) { return Point2{x + u * w, y + v * h}; };
    polygon({at(0.62, 0.0), at(0.08, 0.58), at(0.44, 0.58), at(0.28, 1.0), at(0.92, 0.36),
             at(0.54, 0.36), at(0.78, 0.0)});
    fill(color, 1, true);
    stroke(edge, std::max(1.0, w * 0.07));
}

void Canvas::checkMark(double x, double y, double w, double h, Rgb color, double lineWidth) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, x + w * 0.08, y + h * 0.52);
    cairo_line_to(cr_, x + w * 0.38, y + h * 0.86);
    cairo_line_to(cr_, x + w * 0.94, y + h * 0.12);
    stroke(color, lineWidth);
}

void Canvas::colouredGear(double cx, double cy, double r, int teeth, Rgb color, double phase) {
    gear(cx, cy, r * 0.78, r, teeth, phase);
    fillVertical(color.shade(0.15), color.shade(-0.12), cy - r, cy + r, 1, true);
    stroke(color.shade(-0.45), std::max(1.0, r * 0.06));
    circle(cx, cy, r * 0.58);
    stroke(color.shade(-0.3), std::max(1.0, r * 0.05), 0.6);
    circle(cx, cy, r * 0.2);
    fill(color.shade(-0.45));
}

double Canvas::text(const std::string& text, double x, double y, double boxWidth,
                    const TextStyle& style, double maxWidth) {
    double size = style.size;
    // With maxWidth the first layout is practically unwrapped, so widestLine sees the natural
    // width of the lines instead of one already cut to the box.
    PangoLayout* layout = makeLayout(cr_, text, maxWidth > 0 ? 100000 : boxWidth, style, size);
    if (maxWidth > 0) {
        // Each pass takes 6 percent off, 24 to 22.56 to about 21.2. The floor at 6 ends the loop
        // for text that would still be too wide.
        while (widestLine(layout) > maxWidth && size > 6) {
            g_object_unref(layout);
            size *= 0.94;
            layout = makeLayout(cr_, text, 100000, style, size);
        }
        // The real box width goes back in, since centring is relative to it.
        pango_layout_set_width(layout, static_cast<int>(boxWidth * PANGO_SCALE));
    }
    int lw = 0;
    int lh = 0;
    pango_layout_get_pixel_size(layout, &lw, &lh);
    cairo_move_to(cr_, x, y);
    if (style.outline > 0) {
        pango_cairo_layout_path(cr_, layout);
        // The stroke straddles the letter edges, so twice the width leaves the full outline
        // outside, and the fill covers the inner half. Stroking also drops the current point,
        // hence the second move.
        stroke(style.outlineColor, style.outline * 2);
        cairo_move_to(cr_, x, y);
    }
    setColor(cr_, style.color, 1);
    pango_cairo_show_layout(cr_, layout);
    g_object_unref(layout);
    cairo_new_path(cr_);
    return lh;
}

double Canvas::textCentered(const std::string& text, double cx, double cy, double boxWidth,
                            const TextStyle& style, double maxWidth) {
    // Measure on a scratch surface first, then draw at the centred top.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* scr = cairo_create(scratch);
    // text() paints while it measures, so this run goes to a 1 x 1 surface that is thrown away.
    // Both calls take the same arguments, so they shrink alike and the height holds for the real
    // one.
    Canvas measure(scr);
    const double h = measure.text(text, 0, 0, boxWidth, style, maxWidth);
    cairo_destroy(scr);
    cairo_surface_destroy(scratch);
    return this->text(text, cx - boxWidth / 2, cy - h / 2, boxWidth, style, maxWidth);
}
